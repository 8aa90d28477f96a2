// Makes zmienne.tvr, the organisation header of the printed report:
//   tarvena-naglowek "Laboratorium ..., ul. ..., tel. ..." > zmienne.tvr
// The text is taken as UTF-8 and stored scrambled in Windows-1250.

#include "reports/NaglowekRaportu.h"

#include <QString>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {
void uzycie(std::FILE* dokad) {
    std::fputs(
        "Użycie: tarvena-naglowek [--] \"nagłówek raportu\" > zmienne.tvr\n"
        "Zapisuje nagłówek organizacji drukowany na raporcie, zaszyfrowany, w postaci pliku zmienne.tvr;\n"
        "plik należy umieścić w folderze danych programu Tarvena.\n"
        "  -h, --help  ten opis\n"
        "  --          koniec opcji: nagłówek może zaczynać się od \"-\"\n",
        dokad);
}
}  // namespace

int main(int argc, char** argv) {
    int pierwszy = 1;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        uzycie(stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--") == 0) pierwszy = 2;
    // An option it does not know is a mistake, not a header to be scrambled.
    if (argc - pierwszy != 1 || (pierwszy == 1 && argv[1][0] == '-' && argv[1][1] != '\0')) {
        uzycie(stderr);
        return 2;
    }
    const QString naglowek = QString::fromUtf8(argv[pierwszy]);
    const std::optional<QByteArray> plik = reports::formatujPlikNaglowka(naglowek);
    if (!plik) {
        std::fprintf(stderr, "nagłówek zawiera znak, którego nie można zapisać\n");
        return 1;
    }
    const bool zapisano =
        std::fwrite(plik->constData(), 1, plik->size(), stdout) == size_t(plik->size()) && std::fflush(stdout) == 0;
    if (!zapisano) {
        std::fprintf(stderr, "nie można zapisać nagłówka\n");
        return 1;
    }
    return 0;
}
