// The register in the data folder: czujniki.tvr rewritten whole for every
// change, together with the files whose records follow a gauge (the checks
// refer to its row, the certificate data to its registration number).

#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "store/folder/MagazynFolderu.h"

#include <algorithm>

namespace magazyn {

namespace {

std::vector<czujnikRecord> rekordy(const std::vector<Czujnik>& rejestr) {
    std::vector<czujnikRecord> out;
    out.reserve(rejestr.size());
    for (const Czujnik& c : rejestr) out.push_back(c.dane);
    return out;
}

// What a change of the gauges of one registration number does to danesw.tvr.
enum class DaneCzujnika {
    BezZmian,  // no line is that gauge's alone: the file stays as it is
    DoZmiany,  // `linie` holds the whole file, to be changed and rewritten
    Odmowa,    // the file is there but was not read: the command stops, said
};

// Whether danesw.tvr holds lines of the registration number that are one
// gauge's alone (no gauge of `wszystkie` but the one in row `pominiety` has the
// number), with all its lines then.
DaneCzujnika daneCzujnikaDoZmiany(const QString& nrEwidencyjny, const std::vector<czujnikRecord>& wszystkie,
                                  int pominiety, std::vector<reports::DaneSwiadectwa>& linie) {
    for (size_t w = 0; w < wszystkie.size(); ++w)
        if (int(w) != pominiety && wszystkie[w].nrEwidencyjny == nrEwidencyjny) return DaneCzujnika::BezZmian;
    std::vector<reports::DaneSwiadectwa> wczytane;
    switch (daneSwiadectwDoZmiany(wczytane)) {
        case DaneSwiadectwDoZmiany::Wczytane:
            break;
        case DaneSwiadectwDoZmiany::BrakPliku:
            return DaneCzujnika::BezZmian;
        case DaneSwiadectwDoZmiany::Odmowa:
            return DaneCzujnika::Odmowa;
    }
    if (std::none_of(wczytane.begin(), wczytane.end(),
                     [&](const reports::DaneSwiadectwa& d) { return d.klucz.nrEwidencyjny == nrEwidencyjny; }))
        return DaneCzujnika::BezZmian;
    linie = std::move(wczytane);
    return DaneCzujnika::DoZmiany;
}

}  // namespace

rejestr::WynikOdczytu MagazynFolderu::wczytajRejestr(std::vector<Czujnik>& czujniki) {
    std::vector<czujnikRecord> wczytane;
    const rejestr::WynikOdczytu wynik = rejestr::wczytajBazeCzujnikow(wczytane);
    czujniki.clear();
    czujniki.reserve(wczytane.size());
    for (czujnikRecord& c : wczytane) czujniki.push_back({std::move(c), {}});
    return wynik;
}

bool MagazynFolderu::dodajCzujnik(const std::vector<Czujnik>& rejestr, const czujnikRecord& nowy,
                                  KluczCzujnika& klucz) {
    std::vector<czujnikRecord> wszystkie = rekordy(rejestr);
    wszystkie.push_back(nowy);
    klucz = {};
    return rejestr::zapiszBazeCzujnikow(wszystkie);
}

ZapisCzujnika MagazynFolderu::zmienCzujnik(const std::vector<Czujnik>& rejestr, int wiersz, const czujnikRecord& nowy,
                                           KluczCzujnika& klucz) {
    klucz = {};
    const QString staryNr = rejestr[size_t(wiersz)].dane.nrEwidencyjny;
    std::vector<czujnikRecord> wszystkie = rekordy(rejestr);
    wszystkie[size_t(wiersz)] = nowy;
    std::vector<reports::DaneSwiadectwa> dane;
    const DaneCzujnika doZmiany =
        nowy.nrEwidencyjny == staryNr ? DaneCzujnika::BezZmian : daneCzujnikaDoZmiany(staryNr, wszystkie, wiersz, dane);
    if (doZmiany == DaneCzujnika::Odmowa) return ZapisCzujnika::Odmowa;
    if (doZmiany == DaneCzujnika::BezZmian)
        return rejestr::zapiszBazeCzujnikow(wszystkie) ? ZapisCzujnika::Zapisany : ZapisCzujnika::Odmowa;
    // The certificate data of the gauge's checks follow its registration
    // number, in the same step as the register, or they would be lost to it.
    for (reports::DaneSwiadectwa& d : dane)
        if (d.klucz.nrEwidencyjny == staryNr) d.klucz.nrEwidencyjny = nowy.nrEwidencyjny;
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(wszystkie, nowyRejestr) || !reports::przygotujDaneSwiadectw(dane, noweDane))
        return ZapisCzujnika::Odmowa;
    const platform::Replacement zamiana = platform::replaceTogetherOrSay({&nowyRejestr, &noweDane});
    if (zamiana == platform::Replacement::Failed) return ZapisCzujnika::Odmowa;
    if (zamiana == platform::Replacement::MarkerLeft)
        platform::ShowReplacementNoteLeft(QStringLiteral("Czujnik został zapisany"));
    return ZapisCzujnika::Zapisany;
}

bool MagazynFolderu::usunCzujnik(const std::vector<Czujnik>& rejestr, int wiersz) {
    // Checks refer to gauges by their row, so the renumbered checks and the
    // register without the gauge must never be seen one without the other:
    // both are prepared whole, then put in place together, with the gauge's
    // certificate data when it has any. The checks go first: if they cannot
    // be rewritten, the gauge stays.
    std::vector<czujnikRecord> pozostale = rekordy(rejestr);
    const QString nrEwidencyjny = pozostale[size_t(wiersz)].nrEwidencyjny;
    pozostale.erase(pozostale.begin() + wiersz);
    // Before anything is written, tmp.tvr included.
    std::vector<reports::DaneSwiadectwa> dane;
    const DaneCzujnika doZmiany = daneCzujnikaDoZmiany(nrEwidencyjny, pozostale, -1, dane);
    if (doZmiany == DaneCzujnika::Odmowa) return false;
    platform::AtomicWriter noweSprawdzenia(SciezkaBazySprawdzen(), platform::AtomicWriter::Checksummed::Yes);
    if (!PrzygotujPrzepisanie(filtrUsunCzujnik(wiersz), noweSprawdzenia)) return false;
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(pozostale, nowyRejestr)) return false;
    std::vector<platform::AtomicWriter*> pliki = {&noweSprawdzenia, &nowyRejestr};
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    if (doZmiany == DaneCzujnika::DoZmiany) {
        dane.erase(
            std::remove_if(dane.begin(), dane.end(),
                           [&](const reports::DaneSwiadectwa& d) { return d.klucz.nrEwidencyjny == nrEwidencyjny; }),
            dane.end());
        if (!reports::przygotujDaneSwiadectw(dane, noweDane)) return false;
        pliki.push_back(&noweDane);
    }
    const platform::Replacement zamiana = platform::replaceTogetherOrSay(pliki);
    if (zamiana == platform::Replacement::Failed) return false;
    if (zamiana == platform::Replacement::MarkerLeft)
        platform::ShowReplacementNoteLeft(QStringLiteral("Czujnik został usunięty"));
    return true;
}

bool MagazynFolderu::wczytajCzujnik(const std::vector<Czujnik>& rejestr, int wiersz, Czujnik& czujnik) {
    // This bench alone writes its folder: the row holds what the file holds.
    czujnik = rejestr[size_t(wiersz)];
    return true;
}

}  // namespace magazyn
