#include "records/BazaSprawdzen.h"

#include "platform/Conversions.h"
#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/TextFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

QString sciezkaBazy() { return platform::dataPath(QStringLiteral("sprawdze.tvr")); }
QString sciezkaTmp() { return platform::dataPath(QStringLiteral("tmp.tvr")); }

void nieMoznaOtworzycBazy() { platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku sprawdze.tvr")); }
void nieMoznaOtworzycTmp() { platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku tmp.tvr")); }
void nieprawidlowyFormat() { platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku sprawdze.tvr")); }

// One field of a record line, as raw bytes.
struct Pole {
    const char* b;
    const char* e;
};

// Walks the fields of a record line: a field is the bytes up to the next ";".
// Past the end of the line every field is empty, so a short record fails on
// its first missing integer instead of reading beyond the line.
class Pola {
public:
    explicit Pola(const QByteArray& linia) : p_(linia.constData()), koniec_(p_ + linia.size()) {}

    Pole nastepne() {
        const char* b = p_;
        const char* srednik = static_cast<const char*>(std::memchr(p_, ';', static_cast<size_t>(koniec_ - p_)));
        if (!srednik) {
            p_ = koniec_;
            return {b, koniec_};
        }
        p_ = srednik + 1;
        return {b, srednik};
    }
    size_t pozostalo() const { return static_cast<size_t>(koniec_ - p_); }

private:
    const char* p_;
    const char* koniec_;
};

int calkowita(Pole p) { return platform::StrToInt(p.b, p.e); }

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

QByteArray linia(int czujnik, const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy,
                 const TOdchylki& odchylki, const TParametry& parametry, const TWyniki& wyniki) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(64 + 8 * odchylki.size()));
    dopiszCalkowita(out, czujnik);
    dopiszTekst(out, nrDokumentu);
    dopiszTekst(out, data);
    dopiszTekst(out, sprawdzajacy);
    dopiszCalkowita(out, static_cast<long long>(odchylki.size()));
    for (const double v : odchylki) dopiszOdchylke(out, v);
    for (const QString& p : parametry) dopiszTekst(out, p);
    for (const int w : wyniki) dopiszCalkowita(out, w);
    return out;
}

// A ";" or a line end inside a text would shift or split the record.
bool daSieZapisac(const QString& s) {
    return !s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n'));
}

// Opens the database, checks its header line and skips the column line.
bool otworzDoOdczytu(platform::LineReader& czytnik) {
    if (!czytnik.open(sciezkaBazy())) {
        nieMoznaOtworzycBazy();
        return false;
    }
    QByteArray linia;
    if (!czytnik.readLine(linia) || linia != kNaglowekBazySprawdzen) {
        nieprawidlowyFormat();
        return false;
    }
    czytnik.readLine(linia);
    return true;
}

// Fields 2 to 4 joined with ";" equal `szukane`, compared without joining them.
bool rowneZlaczonym(const QByteArray& szukane, Pole a, Pole b, Pole c) {
    const qsizetype la = a.e - a.b, lb = b.e - b.b, lc = c.e - c.b;
    if (szukane.size() != la + lb + lc + 2) return false;
    const char* s = szukane.constData();
    return std::memcmp(s, a.b, la) == 0 && s[la] == ';' && std::memcmp(s + la + 1, b.b, lb) == 0 &&
           s[la + 1 + lb] == ';' && std::memcmp(s + la + lb + 2, c.b, lc) == 0;
}

// The rest of a record after fields 1 to 4, parsed whole before anything is returned.
void wczytajReszte(Pola& pola, sprawdzenieRecord& s) {
    const int n = calkowita(pola.nastepne());
    if (n < 0) throw platform::Exception(QStringLiteral("Nieprawidłowa liczba punktów sprawdzenia: %1").arg(n));
    // Each stored deviation takes at least two bytes, so a damaged n cannot
    // reserve more than the line holds.
    s.odchylki.reserve(std::min<size_t>(static_cast<size_t>(n), pola.pozostalo() / 2 + 1));
    for (int i = 0; i < n; ++i) s.odchylki.push_back(odchylka(pola.nastepne()));
    for (QString& p : s.parametry) p = tekst(pola.nastepne());
    for (int& w : s.wyniki) w = calkowita(pola.nastepne());
}

// tmp.tvr while it is written; closed on every way out.
class PlikTymczasowy {
public:
    ~PlikTymczasowy() {
        if (plik_) std::fclose(plik_);
    }
    bool otworz(const QString& sciezka) {
        // A fresh file rather than an emptied one: emptying an old tmp.tvr
        // makes some file systems flush the whole new content on closing.
        QFile::remove(sciezka);
        plik_ = std::fopen(QFile::encodeName(sciezka).constData(), "wb");
        return plik_ != nullptr;
    }
    void pisz(const std::vector<char>& dane) {
        if (!dane.empty() && std::fwrite(dane.data(), 1, dane.size(), plik_) != dane.size()) blad_ = true;
    }
    // True when every byte reached the file.
    bool zamknij() {
        const bool ok = !blad_ && std::fflush(plik_) == 0 && !std::ferror(plik_);
        const bool zamkniety = std::fclose(plik_) == 0;
        plik_ = nullptr;
        return ok && zamkniety;
    }

private:
    std::FILE* plik_ = nullptr;
    bool blad_ = false;
};

enum class Decyzja { Zachowaj, Usun, Przenumeruj };

// `licznik` counts the records of the filter's gauge seen so far.
Decyzja decyzja(const FiltrPrzepisania& filtr, int czujnik, int& licznik) {
    switch (filtr.rodzaj) {
        case FiltrPrzepisania::Rodzaj::UsunSprawdzenie:
            if (czujnik != filtr.czujnik) return Decyzja::Zachowaj;
            return licznik++ == filtr.sprawdzenie ? Decyzja::Usun : Decyzja::Zachowaj;
        case FiltrPrzepisania::Rodzaj::UsunCzujnik:
            if (czujnik == filtr.czujnik) return Decyzja::Usun;
            return czujnik > filtr.czujnik ? Decyzja::Przenumeruj : Decyzja::Zachowaj;
    }
    return Decyzja::Zachowaj;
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
    return linia(s.czujnik, s.nrDokumentu, s.data, s.sprawdzajacy, s.odchylki, s.parametry, s.wyniki);
}

bool DopiszSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data, const QString& sprawdzajacy,
                       const TOdchylki& odchylki, const TParametry& parametry, const TWyniki& wyniki) {
    std::vector<const QString*> teksty = {&nrDokumentu, &data, &sprawdzajacy};
    for (const QString& p : parametry) teksty.push_back(&p);
    for (const QString* t : teksty) {
        if (!daSieZapisac(*t)) {
            platform::ShowMessage(
                QStringLiteral("Nie można zapisać sprawdzenia: tekst „%1” zawiera znak „;” lub koniec wiersza.")
                    .arg(*t));
            return false;
        }
    }
    const QByteArray rekord = linia(czujnik, nrDokumentu, data, sprawdzajacy, odchylki, parametry, wyniki);
    const QString sciezka = sciezkaBazy();

    const QFileInfo info(sciezka);
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        // Appending alone would leave a record without a header, which no reader accepts.
        if (!platform::writeFileAtomically(sciezka, PustaBazaSprawdzen() + platform::kLineEnd + rekord)) {
            nieMoznaOtworzycBazy();
            return false;
        }
        return true;
    }

    QFile plik(sciezka);
    if (platform::writeFaultFor(sciezka) || !plik.open(QIODevice::WriteOnly | QIODevice::Append)) {
        nieMoznaOtworzycBazy();
        return false;
    }
    const qint64 przed = plik.size();
    const QByteArray dopisek = platform::kLineEnd + rekord;
    if (plik.write(dopisek) != dopisek.size() || !plik.flush()) {
        // Take back a torn record: it would be an unreadable last line.
        plik.resize(przed);
        nieMoznaOtworzycBazy();
        return false;
    }
    return true;
}

namespace {
// Walks the records of one gauge in file order; `naRekordzie` gets the fields
// after the gauge number. False after a message (cannot open, wrong header).
template <typename F>
bool dlaSprawdzenCzujnika(int czujnik, F&& naRekordzie) {
    platform::LineReader czytnik;
    if (!otworzDoOdczytu(czytnik)) return false;
    QByteArray linia;
    while (czytnik.readLine(linia)) {
        if (linia.isEmpty()) continue;
        Pola pola(linia);
        if (calkowita(pola.nastepne()) == czujnik) naRekordzie(pola);
    }
    return true;
}
}  // namespace

std::optional<std::vector<PozycjaSprawdzenia>> WczytajListeSprawdzen(int czujnik) {
    std::vector<PozycjaSprawdzenia> lista;
    const bool przeczytano = dlaSprawdzenCzujnika(czujnik, [&lista](Pola& pola) {
        PozycjaSprawdzenia p;
        p.nrDokumentu = tekst(pola.nastepne());
        p.data = tekst(pola.nastepne());
        p.sprawdzajacy = tekst(pola.nastepne());
        lista.push_back(std::move(p));
    });
    if (!przeczytano) return std::nullopt;
    return lista;
}

std::optional<sprawdzenieRecord> WczytajSprawdzenie(int czujnik, const QString& nrDokumentu, const QString& data,
                                                    const QString& sprawdzajacy) {
    const QByteArray szukane =
        platform::toCp1250(nrDokumentu + QLatin1Char(';') + data + QLatin1Char(';') + sprawdzajacy);
    std::optional<sprawdzenieRecord> znalezione;
    const bool przeczytano = dlaSprawdzenCzujnika(czujnik, [&](Pola& pola) {
        const Pole nr = pola.nastepne();
        const Pole dt = pola.nastepne();
        const Pole kto = pola.nastepne();
        if (!rowneZlaczonym(szukane, nr, dt, kto)) return;
        sprawdzenieRecord s;
        s.czujnik = czujnik;
        s.nrDokumentu = tekst(nr);
        s.data = tekst(dt);
        s.sprawdzajacy = tekst(kto);
        wczytajReszte(pola, s);
        znalezione = std::move(s);  // a later match wins
    });
    if (!przeczytano) return std::nullopt;
    return znalezione;
}

bool PrzepiszBazeSprawdzen(const FiltrPrzepisania& filtr) {
    platform::LineReader czytnik;
    if (!czytnik.open(sciezkaBazy())) {
        nieMoznaOtworzycBazy();
        return false;
    }
    PlikTymczasowy tmp;
    if (platform::writeFaultFor(sciezkaTmp()) || !tmp.otworz(sciezkaTmp())) {
        nieMoznaOtworzycTmp();
        return false;
    }
    QByteArray linia;
    if (!czytnik.readLine(linia) || linia != kNaglowekBazySprawdzen) {
        nieprawidlowyFormat();
        return false;
    }
    // The new version of the database is built beside it from the very bytes
    // that go to tmp.tvr, in the same pass. If it cannot be started, tmp.tvr
    // is still written whole before that is reported.
    platform::AtomicWriter nowa(sciezkaBazy());
    const bool nowaOtwarta = nowa.open();

    // Both files get the text in large pieces; the piece is reused, never freed.
    constexpr size_t kPorcja = 1 << 20;
    std::vector<char> porcja;
    porcja.reserve(kPorcja + 4096);
    const auto dopisz = [&porcja](const char* dane, size_t ile) { porcja.insert(porcja.end(), dane, dane + ile); };
    const auto dopiszLinie = [&dopisz](const QByteArray& l) { dopisz(l.constData(), static_cast<size_t>(l.size())); };
    const auto wypchnij = [&] {
        tmp.pisz(porcja);
        if (nowaOtwarta) nowa.write(porcja.data(), static_cast<qsizetype>(porcja.size()));
        porcja.clear();
    };

    dopiszLinie(linia);
    dopisz(platform::kLineEnd, 2);
    if (czytnik.readLine(linia)) dopiszLinie(linia);
    int licznik = 0;
    while (czytnik.readLine(linia)) {
        if (linia.isEmpty()) continue;
        const char* poczatek = linia.constData();
        const char* srednik = static_cast<const char*>(std::memchr(poczatek, ';', static_cast<size_t>(linia.size())));
        const int czujnik = platform::StrToInt(poczatek, srednik ? srednik : poczatek + linia.size());
        switch (decyzja(filtr, czujnik, licznik)) {
            case Decyzja::Zachowaj:
                dopisz(platform::kLineEnd, 2);
                dopiszLinie(linia);
                break;
            case Decyzja::Przenumeruj: {
                dopisz(platform::kLineEnd, 2);
                dopiszLinie(QByteArray::number(czujnik - 1) + ';');
                if (srednik) dopisz(srednik + 1, static_cast<size_t>(poczatek + linia.size() - srednik - 1));
                break;
            }
            case Decyzja::Usun:
                break;
        }
        if (porcja.size() >= kPorcja) wypchnij();
    }
    wypchnij();
    // Only a tmp.tvr that holds every byte may be followed by the replacement.
    if (!tmp.zamknij()) {
        nieMoznaOtworzycTmp();
        return false;
    }
    if (!nowaOtwarta || !nowa.commit()) {
        nieMoznaOtworzycBazy();
        return false;
    }
    return true;
}
