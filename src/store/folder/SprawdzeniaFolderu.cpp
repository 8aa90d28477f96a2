// The checks in the data folder: sprawdze.tvr, appended to for a new check,
// rewritten whole for a deletion (with danesw.tvr when the check's
// certificate data leave with it).

#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "store/folder/MagazynFolderu.h"

#include <algorithm>

namespace magazyn {

namespace {

reports::KluczSwiadectwa kluczSprawdzenia(const Czujnik& czujnik, const Sprawdzenie& s) {
    return {czujnik.dane.nrEwidencyjny, s.pozycja.nrDokumentu, s.pozycja.data, s.pozycja.sprawdzajacy};
}

// What deleting a check does to danesw.tvr.
enum class DaneSprawdzenia {
    BezZmian,  // no line leaves: the file stays as it is
    Odchodzi,  // `pozostale` holds the lines that stay
    Odmowa,    // the file is there but was not read: the deletion stops, said
};

// Whether the check's certificate data line is to leave with it, and the
// lines that stay then. The key cannot tell the check from another of the
// gauge's with the same document number, date and checker, nor from one of
// another gauge of the same registration number (whose checks are not
// listed here): the line stays while it may be that one's.
DaneSprawdzenia daneSwiadectwaOdchodza(const std::vector<Czujnik>& rejestr, int czujnik,
                                       const std::vector<Sprawdzenie>& lista, int sprawdzenie,
                                       std::vector<reports::DaneSwiadectwa>& pozostale) {
    const Czujnik& c = rejestr[size_t(czujnik)];
    const reports::KluczSwiadectwa klucz = kluczSprawdzenia(c, lista[size_t(sprawdzenie)]);
    std::vector<reports::DaneSwiadectwa> linie;
    switch (daneSwiadectwDoZmiany(linie)) {
        case DaneSwiadectwDoZmiany::Wczytane:
            break;
        case DaneSwiadectwDoZmiany::BrakPliku:
            return DaneSprawdzenia::BezZmian;
        case DaneSwiadectwDoZmiany::Odmowa:
            return DaneSprawdzenia::Odmowa;
    }
    if (!reports::znajdzDaneSwiadectwa(linie, klucz)) return DaneSprawdzenia::BezZmian;
    for (size_t w = 0; w < lista.size(); ++w)
        if (int(w) != sprawdzenie && kluczSprawdzenia(c, lista[w]) == klucz) return DaneSprawdzenia::BezZmian;
    for (size_t w = 0; w < rejestr.size(); ++w)
        if (int(w) != czujnik && rejestr[w].dane.nrEwidencyjny == klucz.nrEwidencyjny) return DaneSprawdzenia::BezZmian;
    linie.erase(
        std::remove_if(linie.begin(), linie.end(), [&](const reports::DaneSwiadectwa& d) { return d.klucz == klucz; }),
        linie.end());
    pozostale = std::move(linie);
    return DaneSprawdzenia::Odchodzi;
}

}  // namespace

bool MagazynFolderu::sprawdzeniaDoDopisania() { return BazaSprawdzenDoDopisania(); }

bool MagazynFolderu::listaSprawdzen(const std::vector<Czujnik>&, int wiersz, std::vector<Sprawdzenie>& lista) {
    std::vector<PozycjaSprawdzenia> pozycje;
    if (!WczytajListeSprawdzen(wiersz, pozycje)) return false;
    lista.clear();
    lista.reserve(pozycje.size());
    for (PozycjaSprawdzenia& p : pozycje) lista.push_back({std::move(p), -1});
    return true;
}

bool MagazynFolderu::wczytajSprawdzenie(const std::vector<Czujnik>&, int wiersz, const Sprawdzenie& ktore,
                                        std::optional<sprawdzenieRecord>& sprawdzenie) {
    return WczytajSprawdzenie(wiersz, ktore.pozycja.nrDokumentu, ktore.pozycja.data, ktore.pozycja.sprawdzajacy,
                              sprawdzenie);
}

ZapisSprawdzenia MagazynFolderu::zapiszSprawdzenie(const std::vector<Czujnik>&, int wiersz, const sprawdzenieRecord& s,
                                                   Sprawdzenie& zapisane) {
    if (!DopiszSprawdzenie(wiersz, s.nrDokumentu, s.data, s.sprawdzajacy, s.odchylki, s.parametry, s.wyniki))
        return ZapisSprawdzenia::Odmowa;
    zapisane = {{s.nrDokumentu, s.data, s.sprawdzajacy}, -1};
    return ZapisSprawdzenia::Zapisane;
}

bool MagazynFolderu::usunSprawdzenie(const std::vector<Czujnik>& rejestr, int wiersz,
                                     const std::vector<Sprawdzenie>& lista, int ktore) {
    const FiltrPrzepisania filtr = filtrUsunSprawdzenie(wiersz, ktore);
    std::vector<reports::DaneSwiadectwa> dane;
    const DaneSprawdzenia doZmiany = daneSwiadectwaOdchodza(rejestr, wiersz, lista, ktore, dane);
    if (doZmiany == DaneSprawdzenia::Odmowa) return false;
    if (doZmiany == DaneSprawdzenia::BezZmian) return PrzepiszBazeSprawdzen(filtr);
    // The check and its certificate data leave together or not at all: both
    // files are prepared whole, then put in place together.
    platform::AtomicWriter noweSprawdzenia(SciezkaBazySprawdzen(), platform::AtomicWriter::Checksummed::Yes);
    if (!PrzygotujPrzepisanie(filtr, noweSprawdzenia)) return false;
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    if (!reports::przygotujDaneSwiadectw(dane, noweDane)) return false;
    const platform::Replacement zamiana = platform::replaceTogetherOrSay({&noweSprawdzenia, &noweDane});
    if (zamiana == platform::Replacement::Failed) return false;
    if (zamiana == platform::Replacement::MarkerLeft)
        platform::ShowReplacementNoteLeft(QStringLiteral("Sprawdzenie zostało usunięte"));
    return true;
}

}  // namespace magazyn
