// Makes zmienne.tvr, the organisation header of the printed report:
//   tarvena-naglowek "Laboratorium ..., ul. ..., tel. ..." > zmienne.tvr
// The text is taken as UTF-8 and stored scrambled in Windows-1250.

#include "reports/NaglowekRaportu.h"

#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "użycie: %s \"nagłówek raportu\" > zmienne.tvr\n", argv[0]);
        return 2;
    }
    const QString naglowek = QString::fromUtf8(argv[1]);
    const QByteArray linia = reports::zaszyfrujNaglowek(naglowek);
    if (linia.isEmpty() && !naglowek.isEmpty()) {
        std::fprintf(stderr, "nagłówek zawiera znak, którego nie można zapisać\n");
        return 1;
    }
    const bool zapisano = std::fwrite(linia.constData(), 1, linia.size(), stdout) == size_t(linia.size()) &&
                          std::fwrite("\r\n", 1, 2, stdout) == 2 && std::fflush(stdout) == 0;
    if (!zapisano) {
        std::fprintf(stderr, "nie można zapisać nagłówka\n");
        return 1;
    }
    return 0;
}
