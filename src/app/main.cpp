/*
 * Program entry: in server builds, registers how the server store opens, then runs the program.
 */
#include "app/Start.h"

#ifdef TARVENA_SERWER
#include "store/PlikSerwera.h"
#include "store/server/MagazynSerwera.h"
#endif

int main(int argc, char** argv) {
#ifdef TARVENA_SERWER
    magazyn::ustawOtwarcieSerwera(serwer::otworzMagazynSerwera);
#endif
    return UruchomProgram(argc, argv);
}
