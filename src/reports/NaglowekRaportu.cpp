#include "reports/NaglowekRaportu.h"

#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/TextFiles.h"

namespace reports {

QByteArray zaszyfrujNaglowek(const QString& naglowek) {
    // A character the code page lacks would be printed as another one.
    if (!platform::firstCharacterOutsideCp1250(naglowek).isEmpty()) return {};
    QByteArray bytes = platform::toCp1250(naglowek);
    for (char& c : bytes) {
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kKluczNaglowka);
        if (c == 0 || c == '\n' || c == '\r') return {};
    }
    return bytes;
}

QString odszyfrujNaglowek(const QByteArray& linia) {
    QByteArray bytes;
    for (char c : linia) {
        if (c == 0) break;
        bytes.append(static_cast<char>(static_cast<unsigned char>(c) ^ kKluczNaglowka));
    }
    return platform::fromCp1250(bytes);
}

bool czytajNaglowek(QString& naglowek) {
    platform::LineReader plik;
    if (!plik.open(platform::dataPath(QString::fromLatin1(kPlikNaglowka)))) return false;
    QByteArray linia;
    // An empty file is an empty header.
    if (!plik.readLine(linia) && plik.failed()) return false;
    naglowek = naglowekZLinii(linia);
    return true;
}

QString naglowekZLinii(QByteArray linia) {
    if (linia.size() >= kNajdluzszyNaglowek) {
        linia.truncate(kNajdluzszyNaglowek);
        // A CR where a longer line is cut is taken for the line end it would begin.
        if (linia.endsWith('\r')) linia.chop(1);
    }
    return odszyfrujNaglowek(linia);
}

std::optional<QByteArray> formatujPlikNaglowka(const QString& naglowek) {
    const QByteArray linia = zaszyfrujNaglowek(naglowek);
    if (linia.isEmpty() && !naglowek.isEmpty()) return std::nullopt;
    return linia + platform::kLineEnd;
}

}  // namespace reports
