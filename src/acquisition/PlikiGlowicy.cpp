/*
 * Reads the head's two small data files and turns their data lines into values.
 * `czytajLinieDanych` gives a line and a status, `zglosStan` reports the status and says whether a
 * line came, and then `ukladZLinii` or `portZLinii` splits the line with `polaLinii` and parses
 * its fields. When either step fails, the result falls back to the defaults of `UkladRamki` or
 * `UstawieniaPortu`. `odchylkaZRamki` then uses the frame layout to cut the reading out of each
 * frame and turn it into a whole-number deviation.
 */
#include "acquisition/PlikiGlowicy.h"

#include "acquisition/PlikUstawien.h"
#include "platform/Conversions.h"
#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/TextFiles.h"

namespace plikiGlowicy {
namespace {

// A whole number, or false for anything else.
bool liczba(const QByteArray& pole, int& wynik) {
    // If StrToInt throws, `wynik` is never assigned, so a caller's default survives a field that
    // is not a number.
    try {
        wynik = platform::StrToInt(pole.constData(), pole.constData() + pole.size());
        return true;
    } catch (const platform::EConvertError&) {
        return false;
    }
}

bool liczba(const QString& pole, int& wynik) {
    try {
        wynik = platform::StrToInt(pole);
        return true;
    } catch (const platform::EConvertError&) {
        return false;
    }
}

// A frame as the operator can read it in a message: control bytes left out.
QString czytelnie(const QByteArray& ramka) {
    QString out = platform::fromCp1250(ramka);
    // Bytes below 0x20 become spaces and the ends are trimmed, so a trailing CR LF of the frame
    // vanishes from the message.
    for (QChar& c : out)
        if (c.unicode() < 0x20) c = QLatin1Char(' ');
    return out.trimmed();
}

}  // namespace

// An empty file after the column line (BrakDanych) shows no message. A file that exists but could
// not be read keeps the default BrakPliku, so it gets the cannot-open message.
bool zglosStan(const LiniaDanych& l, const char* plik) {
    if (l.stan == LiniaDanych::Stan::BrakPliku)
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(plik));
    if (l.stan == LiniaDanych::Stan::ZlyNaglowek)
        platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku ") + QLatin1String(plik));
    return l.jestLinia;
}

std::vector<QByteArray> polaLinii(const QByteArray& linia) {
    std::vector<QByteArray> pola;
    qsizetype p = 0;
    // "1;2;" gives "1" and "2", with no empty piece after the last ";", and "1;;3" gives "1", ""
    // and "3". An empty line gives no fields.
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
    // Only a file that is there but will not open is marked unread; a missing one just stays
    // BrakPliku.
    if (!plik.open(sciezka)) {
        wynik.nieodczytany = !plik.missing();
        return wynik;
    }
    QByteArray linia;
    const bool jestNaglowek = plik.readLine(linia);
    wynik.stan = jestNaglowek && linia == naglowek ? LiniaDanych::Stan::Wczytano : LiniaDanych::Stan::ZlyNaglowek;
    // The second read skips the column line and the third takes the data line; a false header read
    // stops both by short-circuit.
    if (jestNaglowek && plik.readLine(linia) && plik.readLine(linia)) {
        wynik.jestLinia = true;
        wynik.linia = linia;
    } else if (wynik.stan == LiniaDanych::Stan::Wczytano) {
        wynik.stan = LiniaDanych::Stan::BrakDanych;
    }
    // A read error discards anything already read, even a data line, so the caller sees an unread
    // file rather than partial content.
    if (plik.failed()) {
        LiniaDanych nieudany;
        nieudany.nieodczytany = true;
        return nieudany;
    }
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

QString tekstWartosci(double wartosc, const QString& jednostka) {
    return platform::FormatC(jednostka == QLatin1String("cal") ? "%.5f" : "%.3f", wartosc);
}

int odchylkaZRamki(const QByteArray& ramka, const UkladRamki& uklad, double nominalna, const QString& jednostka) {
    QByteArray pole;
    // The start is counted from 1, so it must fall inside the frame; otherwise the field stays
    // empty, and mid clips a length that runs past the frame's end.
    if (uklad.start >= 1 && uklad.start <= ramka.size() && uklad.dlugosc > 0)
        pole = ramka.mid(uklad.start - 1, uklad.dlugosc);
    QString tekst = platform::fromCp1250(pole);
    const qsizetype kropka = tekst.indexOf(QLatin1Char('.'));
    // Only the first point is turned into a comma before StrToFloat reads the text.
    if (kropka >= 0) tekst[kropka] = QLatin1Char(',');
    double odczyt = 0;
    try {
        odczyt = platform::StrToFloat(tekst);
    } catch (const platform::EConvertError& e) {
        throw platform::EConvertError(e.message() + QStringLiteral(" (ramka z głowicy: \"%1\")").arg(czytelnie(ramka)));
    }
    // Rounded as the unit's smallest step and read back without its separator:
    // -0.012 mm is -12 micrometres.
    QString roznica = tekstWartosci(nominalna - odczyt, jednostka);
    // The separator is looked for as a point and then as a comma. In inches, for example, 0.00150
    // becomes "000150", which reads as 150.
    qsizetype separator = roznica.indexOf(QLatin1Char('.'));
    if (separator < 0) separator = roznica.indexOf(QLatin1Char(','));
    if (separator >= 0) roznica.remove(separator, 1);
    return platform::StrToInt(roznica);
}

UstawieniaPortu portZLinii(const QByteArray& linia) {
    UstawieniaPortu u;
    UstawieniaGlowicy teksty;
    // A line that ends before the speed's field gives no port.
    if (ustawieniaZLinii(linia, teksty) < kLiczbaUstawien) return u;
    // Because of short-circuiting, a bad port skips the speed, which stays 0. A good port with a
    // bad speed still sets `port`, but the port stays not configured.
    u.skonfigurowany = liczba(teksty.port, u.port) && liczba(teksty.predkosc, u.predkosc);
    return u;
}

UstawieniaPortu WczytajUstawieniaPortu() {
    const LiniaDanych l = czytajLinieDanych(platform::dataPath(kPlikUstawien), kNaglowekUstawien);
    return zglosStan(l, kPlikUstawien) ? portZLinii(l.linia) : UstawieniaPortu{};
}

}  // namespace plikiGlowicy
