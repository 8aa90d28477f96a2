#include "acquisition/PlikiGlowicy.h"

#include "platform/Conversions.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/TextFiles.h"

#include <cstring>

namespace plikiGlowicy {
namespace {

// A whole number, or false for anything else.
bool liczba(const QByteArray& pole, int& wynik) {
    try {
        wynik = platform::StrToInt(pole.constData(), pole.constData() + pole.size());
        return true;
    } catch (const platform::EConvertError&) {
        return false;
    }
}

// The file's messages, as every data file reports them.
bool zglosStan(const LiniaDanych& l, const char* plik) {
    if (l.stan == LiniaDanych::Stan::BrakPliku)
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(plik));
    if (l.stan == LiniaDanych::Stan::ZlyNaglowek)
        platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku ") + QLatin1String(plik));
    return l.jestLinia;
}

}  // namespace

std::vector<QByteArray> polaLinii(const QByteArray& linia) {
    std::vector<QByteArray> pola;
    qsizetype p = 0;
    while (p < linia.size()) {
        const qsizetype srednik = linia.indexOf(';', p);
        const qsizetype koniec = srednik < 0 ? linia.size() : srednik;
        pola.push_back(linia.mid(p, koniec - p));
        p = koniec + 1;
    }
    return pola;
}

LiniaDanych czytajLinieDanych(const QString& sciezka, const char* naglowek) {
    LiniaDanych wynik;
    platform::LineReader plik;
    if (!plik.open(sciezka)) return wynik;
    QByteArray linia;
    const bool jestNaglowek = plik.readLine(linia);
    wynik.stan = jestNaglowek && linia == naglowek ? LiniaDanych::Stan::Wczytano : LiniaDanych::Stan::ZlyNaglowek;
    if (jestNaglowek && plik.readLine(linia) && plik.readLine(linia)) {
        wynik.jestLinia = true;
        wynik.linia = linia;
    } else if (wynik.stan == LiniaDanych::Stan::Wczytano) {
        wynik.stan = LiniaDanych::Stan::BrakDanych;
    }
    if (plik.failed()) return LiniaDanych{};
    return wynik;
}

UkladRamki ukladZLinii(const QByteArray& linia) {
    UkladRamki u;
    int* const pola[] = {&u.start, &u.dlugosc, &u.prog, &u.zapas1, &u.zapas2, &u.zapas3};
    const std::vector<QByteArray> teksty = polaLinii(linia);
    for (size_t i = 0; i < std::size(pola) && i < teksty.size(); ++i)
        if (!liczba(teksty[i], *pola[i])) break;
    return u;
}

UkladRamki WczytajUkladRamki() {
    const LiniaDanych l = czytajLinieDanych(platform::dataPath(kPlikOffsetow), kNaglowekOffsetow);
    return zglosStan(l, kPlikOffsetow) ? ukladZLinii(l.linia) : UkladRamki{};
}

UstawieniaPortu portZLinii(const QByteArray& linia) {
    UstawieniaPortu u;
    const std::vector<QByteArray> pola = polaLinii(linia);
    if (pola.size() < 18) return u;
    u.skonfigurowany = liczba(pola[16], u.port) && liczba(pola[17], u.predkosc);
    return u;
}

UstawieniaPortu WczytajUstawieniaPortu() {
    const LiniaDanych l = czytajLinieDanych(platform::dataPath(kPlikUstawien), kNaglowekUstawien);
    return zglosStan(l, kPlikUstawien) ? portZLinii(l.linia) : UstawieniaPortu{};
}

}  // namespace plikiGlowicy
