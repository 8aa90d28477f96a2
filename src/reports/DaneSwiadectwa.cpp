#include "reports/DaneSwiadectwa.h"

#include "platform/Cp1250.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/StoredText.h"
#include "platform/TextFiles.h"
#include "reports/TrescSwiadectwa.h"

#include <QList>

#include <algorithm>
#include <array>
#include <optional>
#include <type_traits>

namespace reports {

namespace {

// The fields of a line in file order: the key, what was measured, the
// budget, the number of readings; a line of 15 fields ends with the budget's sixth.
template <typename D>
auto polaLinii(D& d) {
    using Pole = std::conditional_t<std::is_const_v<D>, const QString*, QString*>;
    std::array<Pole, kPolaDanychSwiadectwa> pola{
        &d.klucz.nrEwidencyjny, &d.klucz.nrDokumentu, &d.klucz.data, &d.klucz.sprawdzajacy, &d.temperatura,
        &d.wilgotnosc,          &d.zglaszajacy,       &d.wzorzecNr,  &d.wzorzecSwiadectwo,
    };
    for (int k = 0; k < kPolaBudzetu; ++k) pola[9 + k] = &(d.budzet.*kPolaBudzetuNiepewnosci[k].pole);
    pola[9 + kPolaBudzetu] = &d.liczbaOdczytow;
    return pola;
}
static_assert(9 + kPolaBudzetu + 1 == kPolaDanychSwiadectwa);
static_assert(9 + kPolaBudzetuBezModelu == kPolaDanychSwiadectwaBezModelu);

// The texts the dialog takes, with their names in the storage warning.
struct PoleTekstu {
    QString DaneSwiadectwa::*pole;
    const char* nazwa;
};
const PoleTekstu kPolaTekstow[] = {
    {&DaneSwiadectwa::temperatura, "Temperatura"},
    {&DaneSwiadectwa::wilgotnosc, "Wilgotność względna"},
    {&DaneSwiadectwa::zglaszajacy, "Zgłaszający"},
    {&DaneSwiadectwa::wzorzecNr, "Wzorzec - nr fabryczny"},
    {&DaneSwiadectwa::wzorzecSwiadectwo, "Wzorzec - nr świadectwa"},
};

void nieMoznaOtworzyc() {
    platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(kPlikDanychSwiadectw));
}

// One line without its line end, or nullopt when it is not one of this file.
std::optional<DaneSwiadectwa> czytajLinie(const QByteArray& linia) {
    if (!linia.endsWith(';')) return std::nullopt;
    const QList<QByteArray> teksty = linia.chopped(1).split(';');
    if (teksty.size() != kPolaDanychSwiadectwa && teksty.size() != kPolaDanychSwiadectwaBezModelu) return std::nullopt;
    DaneSwiadectwa dane;
    if (teksty.size() == kPolaDanychSwiadectwaBezModelu) dane.budzet = budzetBezModelu();
    const auto pola = polaLinii(dane);
    for (int k = 0; k < teksty.size(); ++k) {
        const std::optional<QString> tekst = odkodujTekstSwiadectwa(platform::fromCp1250(teksty[k]));
        if (!tekst) return std::nullopt;
        *pola[k] = *tekst;
    }
    // A budget that cannot be computed with would print no uncertainty on a reprint.
    if (!liczbyBudzetu(dane.budzet)) return std::nullopt;
    if (!liczbaOdczytowRozrzutu(dane.liczbaOdczytow)) return std::nullopt;
    return dane;
}

}  // namespace

std::optional<int> liczbaOdczytowRozrzutu(const QString& tekst) {
    if (tekst.isEmpty()) return kDomyslnaLiczbaOdczytow;
    for (int n = kNajmniejOdczytow; n <= kNajwiecejOdczytow; ++n)
        if (tekst == QString::number(n)) return n;
    return std::nullopt;
}

bool DaneSwiadectwa::operator==(const DaneSwiadectwa& o) const {
    const auto a = polaLinii(*this);
    const auto b = polaLinii(o);
    for (int k = 0; k < kPolaDanychSwiadectwa; ++k)
        if (*a[k] != *b[k]) return false;
    return budzet.bezModelu == o.budzet.bezModelu;
}

bool liniaBezModelu(const DaneSwiadectwa& dane) {
    return zapisywanyBezModelu(dane.budzet) && dane.liczbaOdczytow.isEmpty();
}

QByteArray liniaDanychSwiadectwa(const DaneSwiadectwa& dane) {
    const auto pola = polaLinii(dane);
    const int ile = liniaBezModelu(dane) ? kPolaDanychSwiadectwaBezModelu : kPolaDanychSwiadectwa;
    QByteArray out;
    for (int k = 0; k < ile; ++k) out += platform::toCp1250(zakodujTekstSwiadectwa(*pola[k])) + ';';
    return out;
}

QByteArray formatujDaneSwiadectw(const std::vector<DaneSwiadectwa>& linie) {
    // A file of older lines alone is what it was: their column line stays with them.
    const bool bezModelu = !linie.empty() && std::all_of(linie.begin(), linie.end(), liniaBezModelu);
    QByteArray out = QByteArray(kNaglowekDanychSwiadectw) + platform::kLineEnd +
                     (bezModelu ? kKolumnyDanychSwiadectwBezModelu : kKolumnyDanychSwiadectw) + platform::kLineEnd;
    for (const DaneSwiadectwa& d : linie) out += liniaDanychSwiadectwa(d) + platform::kLineEnd;
    return out;
}

OdczytDanychSwiadectw parsujDaneSwiadectw(const QByteArray& plik, std::vector<DaneSwiadectwa>& linie) {
    QList<QByteArray> wiersze = plik.split('\n');
    for (QByteArray& w : wiersze)
        if (w.endsWith('\r')) w.chop(1);
    if (wiersze.isEmpty() || wiersze[0] != kNaglowekDanychSwiadectw) return OdczytDanychSwiadectw::ZlyFormat;
    // The column line is not interpreted, as in the other data files.
    std::vector<DaneSwiadectwa> wczytane;
    for (qsizetype n = 2; n < wiersze.size(); ++n) {
        if (wiersze[n].isEmpty()) continue;
        std::optional<DaneSwiadectwa> dane = czytajLinie(wiersze[n]);
        if (!dane) return OdczytDanychSwiadectw::ZlyFormat;
        wczytane.push_back(std::move(*dane));
    }
    linie = std::move(wczytane);
    return OdczytDanychSwiadectw::Wczytano;
}

OdczytDanychSwiadectw czytajDaneSwiadectw(const QString& sciezka, std::vector<DaneSwiadectwa>& linie) {
    return czytajCalyPlik(sciezka, [&](const QByteArray& bajty) { return parsujDaneSwiadectw(bajty, linie); });
}

QString sciezkaDanychSwiadectw() { return platform::dataPath(QLatin1String(kPlikDanychSwiadectw)); }

const DaneSwiadectwa* znajdzDaneSwiadectwa(const std::vector<DaneSwiadectwa>& linie, const KluczSwiadectwa& klucz) {
    for (auto it = linie.rbegin(); it != linie.rend(); ++it)
        if (it->klucz == klucz) return &*it;
    return nullptr;
}

bool zapiszDaneSwiadectwa(const DaneSwiadectwa& dane) {
    const QString skutek = QStringLiteral("Dane świadectwa nie zostaną zapisane.");
    // Escaped, a text holds no ";" or line end: only a letter the code page lacks can be refused.
    for (const PoleTekstu& p : kPolaTekstow)
        if (!platform::checkStorable(QString::fromUtf8(p.nazwa), zakodujTekstSwiadectwa(dane.*p.pole), skutek))
            return false;
    // A line the reader would refuse would make the whole file unreadable.
    QString zlePole;
    if (!liczbyBudzetu(dane.budzet, &zlePole)) {
        platform::ShowMessage(
            QStringLiteral("Pole \"%1\" budżetu niepewności nie jest prawidłową liczbą.\n").arg(zlePole) + skutek);
        return false;
    }
    if (!liczbaOdczytowRozrzutu(dane.liczbaOdczytow)) {
        platform::ShowMessage(QStringLiteral("Pole \"%1\" musi być liczbą całkowitą od %2 do %3 albo puste.\n")
                                  .arg(QString::fromUtf8(kPoleLiczbyOdczytow))
                                  .arg(kNajmniejOdczytow)
                                  .arg(kNajwiecejOdczytow) +
                              skutek);
        return false;
    }

    std::vector<DaneSwiadectwa> linie;
    switch (czytajDaneSwiadectw(sciezkaDanychSwiadectw(), linie)) {
        case OdczytDanychSwiadectw::Wczytano:
        case OdczytDanychSwiadectw::BrakPliku:
            break;
        case OdczytDanychSwiadectw::Nieodczytany:
            // The lines of every other check are in it: never rewritten from what was not read.
            platform::ShowUnreadFileKept(QLatin1String(kPlikDanychSwiadectw));
            return false;
        case OdczytDanychSwiadectw::ZlyFormat:
            platform::ShowMessage(QStringLiteral("Nieprawidlowy format pliku ") + QLatin1String(kPlikDanychSwiadectw));
            return false;
    }
    // The line that counts is the last of its key, so that is the one replaced.
    auto ta =
        std::find_if(linie.rbegin(), linie.rend(), [&](const DaneSwiadectwa& d) { return d.klucz == dane.klucz; });
    if (ta != linie.rend())
        *ta = dane;
    else
        linie.push_back(dane);
    if (!platform::storedTellingUnconfirmed(
            platform::writeFileAtomically(sciezkaDanychSwiadectw(), formatujDaneSwiadectw(linie)),
            QLatin1String(kPlikDanychSwiadectw))) {
        nieMoznaOtworzyc();
        return false;
    }
    return true;
}

bool przygotujDaneSwiadectw(const std::vector<DaneSwiadectwa>& linie, platform::AtomicWriter& nowa) {
    if (!nowa.open() || !nowa.write(formatujDaneSwiadectw(linie))) {
        nieMoznaOtworzyc();
        return false;
    }
    return true;
}

}  // namespace reports
