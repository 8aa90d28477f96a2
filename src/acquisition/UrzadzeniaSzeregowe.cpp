// The serial devices the settings dialog offers, on every system: those the
// system lists and those a test adds, each once.

#include "acquisition/Serial.h"
#include "acquisition/SerialSystemu.h"

#include <algorithm>

namespace {
QStringList& urzadzeniaTestu() {
    static QStringList sciezki;
    return sciezki;
}
}  // namespace

void dodajUrzadzeniaDlaTestu(const QStringList& sciezki) { urzadzeniaTestu() = sciezki; }

std::vector<UrzadzenieSzeregowe> urzadzeniaSzeregowe() {
    std::vector<UrzadzenieSzeregowe> out;
    const auto dodaj = [&out](const QString& sciezka, const QString& opis) {
        if (std::none_of(out.begin(), out.end(), [&](const UrzadzenieSzeregowe& u) { return u.sciezka == sciezka; }))
            out.push_back({sciezka, opis});
    };
    urzadzeniaSystemu(dodaj);
    for (const QString& sciezka : urzadzeniaTestu()) dodaj(sciezka, QString());
    std::sort(out.begin(), out.end(), wczesniejszeUrzadzenie);
    return out;
}
