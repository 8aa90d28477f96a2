/*
 * Reads and writes the gauge register: a header line, a column line, then one line per gauge
 * holding its number and its fields, each ended by ";", in Windows-1250. The field table
 * kPolaCzujnika drives every direction: formatujBazeCzujnikow walks it to write a record's fields
 * in order, czytajBazeCzujnikow stores the n-th field after the number into entry n - 1, and
 * operator== compares through it. The public load, save and prepare functions wrap the file work
 * and show the operator's message when it fails, so callers only check the result.
 */
#include "register/BazaCzujnikow.h"

#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"

#include <charconv>
#include <cstring>

namespace rejestr {

// Entries stand in file order; the last one has no dialog control and no message name.
constexpr std::array<PoleCzujnika, kLiczbaPol> kPolaCzujnika = {{
    {&czujnikRecord::nrEwidencyjny, -1, "Edit1", "Nr ewidencyjny", 90, "Nr ewidencyjny"},
    {&czujnikRecord::producent, 0, "Edit2", "Producent", 90, "Producent"},
    {&czujnikRecord::jednostka, 1, "ComboBox1", "Jednostka", 50, "Jednostka"},
    {&czujnikRecord::zakres, 2, "Edit4", "Zakres pomiarowy 0 -", 90, "Zakres pomiarowy"},
    {&czujnikRecord::dzialka, 3, "Edit5", "Dzialka elementarna", 80, "Dzialka elementarna"},
    {&czujnikRecord::zakresNaObrot, 4, "Edit6", "Zakres na obrot wskazowki", 90, "Zakres na obrot wskazowki"},
    {&czujnikRecord::krok, 5, "Edit7", "Krok pomiarowy [jednostka]", 80, "Krok pomiarowy [jednostka]"},
    {&czujnikRecord::krokObroty, 6, "ComboBox2", "Krok pomiarowy [obroty wskazowki]", 50,
     "Krok pomiarowy [obroty wskazowki]"},
    {&czujnikRecord::histereza, 7, "Edit3", "Wymagania - histereza", 50, "Histereza"},
    {&czujnikRecord::bladPelnyZakres, 8, "Edit18", "Wymagania - blad w pelnym zakresie", 50, "Błąd w pełnym zakresie"},
    {&czujnikRecord::blad2Obr, 9, "Edit8", "Wymagania - blad dla 2 obr", 50, "Bład dla 2 obr."},
    {&czujnikRecord::blad1Obr, 10, "Edit9", "Wymagania - blad dla 1 obr", 50, "Błąd dla 1 obr."},
    {&czujnikRecord::blad05Obr, 11, "Edit10", "Wymagania - blad dla 0,5 obr", 50, "Błąd dla 0,5 obr."},
    {&czujnikRecord::blad01Obr, 12, "Edit11", "Wymagania - blad dla 0,1 obr", 50, "Błąd dla 0,1 obr."},
    {&czujnikRecord::rozrzutWskazan, 13, "Edit12", "Wymagania - zakres rozrzutu wskazan", 50,
     "Zakres rozrzutu wskazań"},
    {&czujnikRecord::zmianaWskazan, 14, "Edit13", "Wymagania - zmiana wskazan", 50, "Zmiana wskazań"},
    {&czujnikRecord::naciskOd, 15, "Edit14", "Wymagania - wartosc max nacisku od", 50, "Wartość max nacisku od"},
    {&czujnikRecord::naciskDo, 16, "Edit15", "Wymagania - wartosc max nacisku do", 50, "Wartość max nacisku do"},
    {&czujnikRecord::histerezaNacisku, 17, "Edit16", "Wymagania - histereza nacisku", 50, "Histereza nacisku"},
    {&czujnikRecord::rozrzutNacisku, 18, "Edit17", "Wymagania - Zakres rozrzutu nacisku", 50,
     "Zakres rozrzutu nacisku"},
    {&czujnikRecord::czekboksy, 19, nullptr, "Wymagania - czekboksy", 50, nullptr},
}};

// The list's columns follow the file: field i is sub-item i - 1.
static_assert([] {
    // Checked at compile time, so reordering entries without renumbering their sub-items stops the
    // build.
    for (int i = 0; i < kLiczbaPol; ++i)
        if (kPolaCzujnika[i].subItem != i - 1) return false;
    return true;
}());

const char* const kKolumnyCzujnikow =
    "Id;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;Zakres_na_obrot_wskazowki;"
    "Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;";

QByteArray formatujBazeCzujnikow(const std::vector<czujnikRecord>& czujniki) {
    QByteArray out;
    // A gauge's line is rarely longer: one allocation for the whole register.
    out.reserve(static_cast<qsizetype>(256 + 160 * czujniki.size()));
    // Header and column line always end with CR LF, even for an empty register; only the last
    // gauge line does not.
    out += kNaglowekCzujnikow;
    out += platform::kLineEnd;
    out += kKolumnyCzujnikow;
    out += platform::kLineEnd;
    for (size_t i = 0; i < czujniki.size(); ++i) {
        const czujnikRecord& c = czujniki[i];
        // A line of plain ASCII, as nearly every gauge's is, is copied
        // character by character into room made once: field by field the
        // appends would cost more than writing the file.
        const qsizetype poczatek = out.size();
        // Upper bound for the ASCII path, which writes one byte per UTF-16 unit: 24 for the
        // number, 2 for CR LF, each field plus its ";", and the trailing text.
        qsizetype najwyzej = 24 + 2 + c.nadmiar.size();
        for (const PoleCzujnika& p : kPolaCzujnika) najwyzej += (c.*p.pole).size() + 1;
        out.resize(poczatek + najwyzej);
        char* d = out.data() + poczatek;
        // A size_t has at most 20 decimal digits, so 24 bytes always suffice.
        d = std::to_chars(d, d + 24, i).ptr;
        *d++ = ';';
        // Bytes written while scanning may be truncated non-ASCII units; they are discarded below
        // whenever this OR reaches 0x80.
        char16_t znaki = 0;  // every character OR-ed: 0x80 or more once any is not ASCII
        for (const PoleCzujnika& p : kPolaCzujnika) {
            const QString& tekst = c.*p.pole;
            const char16_t* z = reinterpret_cast<const char16_t*>(tekst.constData());
            for (qsizetype k = 0, n = tekst.size(); k < n; ++k) {
                znaki |= z[k];
                *d++ = static_cast<char>(z[k]);
            }
            *d++ = ';';
        }
        for (const QChar z : c.nadmiar) {
            znaki |= z.unicode();
            *d++ = static_cast<char>(z.unicode());
        }
        // All ASCII: shrink to the bytes actually written, adding CR LF only between lines.
        if (znaki < 0x80) {
            if (i + 1 < czujniki.size()) *d++ = '\r', *d++ = '\n';
            out.resize(d - out.constData());
            continue;
        }
        // Letters of the code page, or a text it lacks: the line again, each field converted.
        out.resize(poczatek);
        char numer[24];
        out.append(numer, std::to_chars(numer, numer + sizeof numer, i).ptr - numer);
        out += ';';
        for (const PoleCzujnika& p : kPolaCzujnika) {
            platform::appendCp1250(out, c.*p.pole);
            out += ';';
        }
        platform::appendCp1250(out, c.nadmiar);
        // The trailing text gets no ";" of its own: it is written exactly as it was read after the
        // last field's ";".
        if (i + 1 < czujniki.size()) out += platform::kLineEnd;
    }
    return out;
}

WynikOdczytu czytajBazeCzujnikow(const QString& sciezka, std::vector<czujnikRecord>& czujniki) {
    platform::LineReader plik;
    // A file that cannot be opened is told apart as missing or unreadable.
    if (!plik.open(sciezka)) return plik.missing() ? WynikOdczytu::BrakPliku : WynikOdczytu::BladOdczytu;
    QByteArrayView linia;
    // The header must match byte for byte; a failed read is an I/O error, while an empty file or
    // another first line is a bad format.
    if (!plik.readLine(linia) || linia != kNaglowekCzujnikow)
        return plik.failed() ? WynikOdczytu::BladOdczytu : WynikOdczytu::ZlyNaglowek;
    // The column line's content is never checked.
    plik.readLine(linia);  // column line
    std::vector<czujnikRecord> wczytane;
    while (plik.readLine(linia)) {
        if (linia.isEmpty()) continue;
        czujnikRecord rekord;
        const char* p = linia.data();
        const char* const koniec = p + linia.size();
        // Field 1, the gauge number, is dropped: the row decides the number.
        for (int pole = 0; pole <= kLiczbaPol && p < koniec; ++pole) {
            // With no ";" left, the field runs to the end of the line.
            const char* srednik = static_cast<const char*>(memchr(p, ';', koniec - p));
            const char* konPola = srednik ? srednik : koniec;
            if (pole > 0) rekord.*kPolaCzujnika[pole - 1].pole = platform::fromCp1250(p, konPola - p);
            p = srednik ? srednik + 1 : koniec;
        }
        // Whatever follows the 22nd ";" is kept whole, semicolons included.
        if (p < koniec) rekord.nadmiar = platform::fromCp1250(p, koniec - p);
        wczytane.push_back(std::move(rekord));
    }
    // A register cut short by a read error is no register: a later write would lose the rest.
    if (plik.failed()) return WynikOdczytu::BladOdczytu;
    // Gauges are moved in only after the whole file was read, and after whatever the vector
    // already holds.
    czujniki.insert(czujniki.end(), std::make_move_iterator(wczytane.begin()), std::make_move_iterator(wczytane.end()));
    return WynikOdczytu::Wczytano;
}

WynikOdczytu wczytajBazeCzujnikow(std::vector<czujnikRecord>& czujniki) {
    const WynikOdczytu wynik = czytajBazeCzujnikow(platform::dataPath(kPlikCzujnikow), czujniki);
    // A missing file and a read error share one message.
    switch (wynik) {
        case WynikOdczytu::Wczytano:
            break;
        case WynikOdczytu::BrakPliku:
        case WynikOdczytu::BladOdczytu:
            platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku czujniki.tvr"));
            break;
        case WynikOdczytu::ZlyNaglowek:
            platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku czujniki.tvr"));
            break;
    }
    return wynik;
}

QString sciezkaBazyCzujnikow() { return platform::dataPath(kPlikCzujnikow); }

bool zapiszBazeCzujnikow(const std::vector<czujnikRecord>& czujniki) {
    // The register is formatted in full before the atomic write begins; any failure reported back
    // shows the open message.
    if (!platform::storedTellingUnconfirmed(
            platform::writeFileAtomically(sciezkaBazyCzujnikow(), formatujBazeCzujnikow(czujniki)),
            QStringLiteral("czujniki.tvr"))) {
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku czujniki.tvr"));
        return false;
    }
    return true;
}

bool przygotujBazeCzujnikow(const std::vector<czujnikRecord>& czujniki, platform::AtomicWriter& nowa) {
    // Only writes into the writer; putting the new file in place is left to the caller.
    if (!nowa.open() || !nowa.write(formatujBazeCzujnikow(czujniki))) {
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku czujniki.tvr"));
        return false;
    }
    return true;
}

}  // namespace rejestr

QString jednostkaBledow(const QString& jednostka) {
    if (jednostka == QLatin1String("mm")) return QStringLiteral("1/1000 mm");
    if (jednostka == QLatin1String("cal")) return QStringLiteral("1/100000 cala");
    return {};
}

// Equality covers exactly the fields of the table plus the trailing text, so a field added to the
// table is compared without further change here.
bool czujnikRecord::operator==(const czujnikRecord& other) const {
    for (const rejestr::PoleCzujnika& p : rejestr::kPolaCzujnika)
        if (this->*p.pole != other.*p.pole) return false;
    return nadmiar == other.nadmiar;
}
