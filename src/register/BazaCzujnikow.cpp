#include "register/BazaCzujnikow.h"

#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"

#include <cstring>

namespace rejestr {

const char* const kKolumnyCzujnikow =
    "Id;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;Zakres_na_obrot_wskazowki;"
    "Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;";

QByteArray formatujBazeCzujnikow(const std::vector<czujnikRecord>& czujniki) {
    QByteArray out;
    out += kNaglowekCzujnikow;
    out += platform::kLineEnd;
    out += kKolumnyCzujnikow;
    out += platform::kLineEnd;
    for (size_t i = 0; i < czujniki.size(); ++i) {
        out += QByteArray::number(qulonglong(i));
        out += ';';
        for (const QString& pole : czujniki[i].pola) {
            out += platform::toCp1250(pole);
            out += ';';
        }
        if (i + 1 < czujniki.size()) out += platform::kLineEnd;
    }
    return out;
}

WynikOdczytu czytajBazeCzujnikow(const QString& sciezka, std::vector<czujnikRecord>& czujniki) {
    platform::LineReader plik;
    if (!plik.open(sciezka)) return WynikOdczytu::BrakPliku;
    QByteArray linia;
    if (!plik.readLine(linia) || linia != kNaglowekCzujnikow) return WynikOdczytu::ZlyNaglowek;
    plik.readLine(linia);  // column line
    while (plik.readLine(linia)) {
        if (linia.isEmpty()) continue;
        czujnikRecord rekord;
        const char* p = linia.constData();
        const char* const koniec = p + linia.size();
        // Field 1, the gauge number, is dropped: the row decides the number.
        for (int pole = 0; pole < 22 && p < koniec; ++pole) {
            const char* srednik = static_cast<const char*>(memchr(p, ';', koniec - p));
            const char* konPola = srednik ? srednik : koniec;
            if (pole > 0) rekord.pola[pole - 1] = platform::fromCp1250(p, konPola - p);
            p = srednik ? srednik + 1 : koniec;
        }
        czujniki.push_back(std::move(rekord));
    }
    return WynikOdczytu::Wczytano;
}

bool wczytajBazeCzujnikow(std::vector<czujnikRecord>& czujniki) {
    switch (czytajBazeCzujnikow(platform::dataPath(kPlikCzujnikow), czujniki)) {
    case WynikOdczytu::Wczytano: return true;
    case WynikOdczytu::BrakPliku: platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku czujniki.tvr")); break;
    case WynikOdczytu::ZlyNaglowek:
        platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku czujniki.tvr"));
        break;
    }
    return false;
}

bool zapiszBazeCzujnikow(const std::vector<czujnikRecord>& czujniki) {
    if (!platform::writeFileAtomically(platform::dataPath(kPlikCzujnikow), formatujBazeCzujnikow(czujniki))) {
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku czujniki.tvr"));
        return false;
    }
    return true;
}

}  // namespace rejestr
