#include "records/RekordySprawdzen.h"

#include "platform/Conversions.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/TextFiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// One field of a record line, as raw bytes.
struct Pole {
    const char* b;
    const char* e;
};

// The next ";" from p, or e. Fields are short: a plain loop finds it sooner
// than a search that first prepares for a long one.
const char* doSrednika(const char* p, const char* e) {
    while (p < e && *p != ';') ++p;
    return p;
}

// Walks the fields of a record line: a field is the bytes up to the next ";".
// Past the end of the line every field is empty, so a short record fails on
// its first missing integer instead of reading beyond the line.
class Pola {
public:
    explicit Pola(QByteArrayView linia) : p_(linia.data()), koniec_(p_ + linia.size()) {}

    Pole nastepne() {
        const char* b = p_;
        const char* srednik = doSrednika(p_, koniec_);
        p_ = srednik == koniec_ ? koniec_ : srednik + 1;
        return {b, srednik};
    }
    size_t pozostalo() const { return static_cast<size_t>(koniec_ - p_); }

private:
    const char* p_;
    const char* koniec_;
};

int calkowita(Pole p) { return platform::StrToInt(p.b, p.e); }

// The gauge number that begins every record, read for every line of the
// file: plain digits are taken here, anything else by the standard
// conversion, which also names a text that is no number.
int numerCzujnika(const char* b, const char* e) {
    if (e > b && e - b <= 9) {
        int v = 0;
        const char* p = b;
        for (; p < e && static_cast<unsigned char>(*p - '0') < 10; ++p) v = v * 10 + (*p - '0');
        if (p == e) return v;
    }
    return platform::StrToInt(b, e);
}

int numerCzujnika(Pole p) { return numerCzujnika(p.b, p.e); }

QString tekst(Pole p) { return platform::fromCp1250(p.b, p.e - p.b); }

// Deviations are stored as plain integers of any magnitude.
double odchylka(Pole p) {
    // Nearly all fit the integer reader, which also names a text that is no number.
    if (p.e - p.b <= 9) return platform::StrToInt(p.b, p.e);
    const char* b = p.b;
    const char* e = p.e;
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    bool ujemna = false;
    if (b < e && (*b == '+' || *b == '-')) ujemna = *b++ == '-';
    if (b < e && std::all_of(b, e, [](char c) { return c >= '0' && c <= '9'; })) {
        double v = 0;
        const auto [koniec, blad] = std::from_chars(b, e, v);
        if (blad == std::errc() && koniec == e && std::isfinite(v)) return ujemna ? -v : v;
    }
    return platform::StrToInt(p.b, p.e);  // not a whole number: the standard conversion error
}

void dopiszTekst(QByteArray& out, const QString& s) {
    out += platform::toCp1250(s);
    out += ';';
}

void dopiszCalkowita(QByteArray& out, long long v) {
    out += QByteArray::number(v);
    out += ';';
}

void dopiszOdchylke(QByteArray& out, double v) {
    if (!std::isfinite(v)) throw platform::Exception(QStringLiteral("Odchyłka %1 nie jest liczbą całkowitą.").arg(v));
    // Deviations are whole; rounding only guards the format (and turns -0 into 0).
    const double r = std::nearbyint(v);
    if (std::fabs(r) < 9.0e15) {
        dopiszCalkowita(out, static_cast<long long>(r));
    } else {
        char bufor[400];  // the widest double has 309 digits
        std::snprintf(bufor, sizeof bufor, "%.0f;", r);
        out += bufor;
    }
}

// Fields 2 to 4 joined with ";" equal `klucz`, compared without joining them.
bool rowneZlaczonym(const QByteArray& klucz, Pole a, Pole b, Pole c) {
    const qsizetype la = a.e - a.b, lb = b.e - b.b, lc = c.e - c.b;
    if (klucz.size() != la + lb + lc + 2) return false;
    const char* s = klucz.constData();
    return std::memcmp(s, a.b, la) == 0 && s[la] == ';' && std::memcmp(s + la + 1, b.b, lb) == 0 &&
           s[la + 1 + lb] == ';' && std::memcmp(s + la + lb + 2, c.b, lc) == 0;
}

}  // namespace

FiltrPrzepisania filtrUsunSprawdzenie(int czujnik, int sprawdzenie) {
    return {FiltrPrzepisania::Rodzaj::UsunSprawdzenie, czujnik, sprawdzenie};
}

FiltrPrzepisania filtrUsunCzujnik(int czujnik) { return {FiltrPrzepisania::Rodzaj::UsunCzujnik, czujnik, -1}; }

QByteArray PustaBazaSprawdzen() {
    return QByteArray(kNaglowekBazySprawdzen) + platform::kLineEnd + kKolumnyBazySprawdzen;
}

QByteArray LiniaSprawdzenia(const sprawdzenieRecord& s) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(64 + 8 * s.odchylki.size()));
    dopiszCalkowita(out, s.czujnik);
    dopiszTekst(out, s.nrDokumentu);
    dopiszTekst(out, s.data);
    dopiszTekst(out, s.sprawdzajacy);
    dopiszCalkowita(out, static_cast<long long>(s.odchylki.size()));
    for (const double v : s.odchylki) dopiszOdchylke(out, v);
    for (const QString& p : s.parametry) dopiszTekst(out, p);
    for (const int w : s.wyniki) dopiszCalkowita(out, w);
    return out;
}

int czujnikLinii(QByteArrayView linia) {
    const char* b = linia.data();
    const char* e = b + linia.size();
    return numerCzujnika(b, doSrednika(b, e));
}

bool czytajPozycje(QByteArrayView linia, int czujnik, PozycjaSprawdzenia& pozycja) {
    Pola pola(linia);
    if (numerCzujnika(pola.nastepne()) != czujnik) return false;
    pozycja.nrDokumentu = tekst(pola.nastepne());
    pozycja.data = tekst(pola.nastepne());
    pozycja.sprawdzajacy = tekst(pola.nastepne());
    return true;
}

QByteArray kluczSprawdzenia(const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy) {
    return platform::toCp1250(nrDokumentu + QLatin1Char(';') + data + QLatin1Char(';') + sprawdzajacy);
}

bool czytajSprawdzenie(QByteArrayView linia, int czujnik, const QByteArray& klucz, sprawdzenieRecord& wynik) {
    Pola pola(linia);
    if (numerCzujnika(pola.nastepne()) != czujnik) return false;
    const Pole nr = pola.nastepne();
    const Pole dt = pola.nastepne();
    const Pole kto = pola.nastepne();
    if (!rowneZlaczonym(klucz, nr, dt, kto)) return false;
    sprawdzenieRecord s;
    s.czujnik = czujnik;
    s.nrDokumentu = tekst(nr);
    s.data = tekst(dt);
    s.sprawdzajacy = tekst(kto);
    const int n = calkowita(pola.nastepne());
    if (n < 0) throw platform::Exception(QStringLiteral("Nieprawidłowa liczba punktów sprawdzenia: %1").arg(n));
    // Each stored deviation takes at least two bytes, so a damaged n cannot
    // reserve more than the line holds.
    s.odchylki.reserve(std::min<size_t>(static_cast<size_t>(n), pola.pozostalo() / 2 + 1));
    for (int i = 0; i < n; ++i) s.odchylki.push_back(odchylka(pola.nastepne()));
    for (QString& p : s.parametry) p = tekst(pola.nastepne());
    for (int& w : s.wyniki) w = calkowita(pola.nastepne());
    wynik = std::move(s);
    return true;
}

void Przepisanie::linia(QByteArrayView linia, std::vector<char>& wynik) {
    const char* poczatek = linia.data();
    const char* koniec = poczatek + linia.size();
    const char* const konPola = doSrednika(poczatek, koniec);
    const char* const srednik = konPola == koniec ? nullptr : konPola;
    const int czujnik = numerCzujnika(poczatek, konPola);
    const auto dopisz = [&wynik](const char* b, const char* e) { wynik.insert(wynik.end(), b, e); };

    bool zachowaj = true;
    bool przenumeruj = false;
    switch (filtr_.rodzaj) {
        case FiltrPrzepisania::Rodzaj::UsunSprawdzenie:
            if (czujnik == filtr_.czujnik) zachowaj = licznik_++ != filtr_.sprawdzenie;
            break;
        case FiltrPrzepisania::Rodzaj::UsunCzujnik:
            zachowaj = czujnik != filtr_.czujnik;
            przenumeruj = czujnik > filtr_.czujnik;
            break;
    }
    if (!zachowaj) return;
    dopisz(platform::kLineEnd, platform::kLineEnd + std::strlen(platform::kLineEnd));
    if (!przenumeruj) {
        dopisz(poczatek, koniec);
        return;
    }
    char numer[16];
    char* const konNumeru = std::to_chars(numer, numer + sizeof numer, czujnik - 1).ptr;
    dopisz(numer, konNumeru);
    wynik.push_back(';');
    if (srednik) dopisz(srednik + 1, koniec);
}
