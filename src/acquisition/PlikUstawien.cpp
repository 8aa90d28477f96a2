/*
 * Writes and reads the settings data line through one table of member pointers, `kPolaUstawien`,
 * so the comparison, the writer and the reader all visit the six texts in the same order.
 * `formatujUstawienia` emits twelve "0" fields before the six texts. `ustawieniaZLinii` skips
 * those twelve fields when reading the line back.
 */
#include "acquisition/PlikUstawien.h"

#include "acquisition/PlikiGlowicy.h"
#include "platform/Cp1250.h"
#include "platform/TextFiles.h"

#include <vector>

namespace plikiGlowicy {

// The order here is the order of the fields in the file; reordering it changes what every written
// file means.
const std::array<QString UstawieniaGlowicy::*, kLiczbaUstawien> kPolaUstawien = {
    &UstawieniaGlowicy::nrFabryczny, &UstawieniaGlowicy::nrSwiadectwa, &UstawieniaGlowicy::dataWzorcowania,
    &UstawieniaGlowicy::producent,   &UstawieniaGlowicy::port,         &UstawieniaGlowicy::predkosc,
};

const char* const kKolumnyUstawien =
    "Histereza;Błąd w pełnym zakresie;Błąd dla 2 obrotów;Błąd dla 1 obrotu;Błąd dla 0.5 obrotu;"
    "Błąd dla 0.1 obrotu;Zakres rozrzutu wskazań;Zmiana wskazań;Wartość max nacisku od;Wartość max nacisku do;"
    "Histereza nacisku;Zakres rozrzutu nacisku;Nr fabryczny glowicy;Nr swiadectwa wzorcowania;Data wzorcowania;"
    "Producent;";

bool UstawieniaGlowicy::operator==(const UstawieniaGlowicy& other) const {
    // Two settings are equal only when all six texts match exactly; the twelve skipped fields play
    // no part.
    for (QString UstawieniaGlowicy::*pole : kPolaUstawien)
        if (this->*pole != other.*pole) return false;
    return true;
}

QByteArray formatujUstawienia(const UstawieniaGlowicy& ustawienia) {
    QByteArray out;
    out += kNaglowekUstawien;
    out += platform::kLineEnd;
    out += platform::toCp1250(QString::fromUtf8(kKolumnyUstawien));
    out += platform::kLineEnd;
    // These zeros stand under the twelve requirement names of the column line, so the six texts
    // land under the last six names.
    for (int i = 0; i < kPominietePola; ++i) out += "0;";
    for (QString UstawieniaGlowicy::*pole : kPolaUstawien) {
        out += platform::toCp1250(ustawienia.*pole);
        out += ';';
    }
    out += platform::kLineEnd;
    return out;
}

int ustawieniaZLinii(const QByteArray& linia, UstawieniaGlowicy& ustawienia) {
    const std::vector<QByteArray> pola = polaLinii(linia);
    int wypelnione = 0;
    // Filling stops at the line's end or after six texts, whichever comes first. For example, a
    // line of 14 fields sets only nrFabryczny and nrSwiadectwa and returns 2; fields past the
    // eighteenth are ignored.
    for (size_t i = kPominietePola; i < pola.size() && wypelnione < kLiczbaUstawien; ++i)
        ustawienia.*kPolaUstawien[size_t(wypelnione++)] = platform::fromCp1250(pola[i]);
    return wypelnione;
}

}  // namespace plikiGlowicy
