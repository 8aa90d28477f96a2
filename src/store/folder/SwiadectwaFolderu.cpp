// The certificate's texts, budget and data, and the report's header, in the
// data folder: each a file of its own, replaced whole for every change.

#include "platform/Dialogs.h"
#include "reports/NaglowekRaportu.h"
#include "store/folder/MagazynFolderu.h"

namespace magazyn {

// Maps the reader's four outcomes onto the three a rewriting command needs. A missing file means
// there is nothing to change. A file that exists but was unreadable or badly formatted names the
// file to the person and refuses, so the caller writes nothing and never overwrites lines it could
// not read.
DaneSwiadectwDoZmiany daneSwiadectwDoZmiany(std::vector<reports::DaneSwiadectwa>& linie) {
    switch (reports::czytajDaneSwiadectw(reports::sciezkaDanychSwiadectw(), linie)) {
        case reports::OdczytDanychSwiadectw::Wczytano:
            return DaneSwiadectwDoZmiany::Wczytane;
        case reports::OdczytDanychSwiadectw::BrakPliku:
            return DaneSwiadectwDoZmiany::BrakPliku;
        case reports::OdczytDanychSwiadectw::Nieodczytany:
        case reports::OdczytDanychSwiadectw::ZlyFormat:
            // Both unread cases fall through to the one refusal below the switch.
            break;
    }
    platform::ShowCommandRefusedForUnreadFile(QString::fromLatin1(reports::kPlikDanychSwiadectw));
    return DaneSwiadectwDoZmiany::Odmowa;
}

reports::OdczytSwiadectwa MagazynFolderu::wczytajTrescSwiadectwa(reports::TekstySwiadectwa& teksty) {
    return reports::wczytajTrescSwiadectwa(teksty);
}

bool MagazynFolderu::zapiszTrescSwiadectwa(const reports::TekstySwiadectwa& teksty) {
    return reports::zapiszTrescSwiadectwa(teksty);
}

reports::OdczytBudzetu MagazynFolderu::wczytajBudzet(reports::BudzetNiepewnosci& budzet) {
    return reports::wczytajBudzet(budzet);
}

bool MagazynFolderu::zapiszBudzet(const reports::BudzetNiepewnosci& budzet) { return reports::zapiszBudzet(budzet); }

reports::OdczytDanychSwiadectw MagazynFolderu::daneSwiadectwa(const reports::KluczSwiadectwa& klucz,
                                                              std::optional<reports::DaneSwiadectwa>& dane) {
    // Cleared first, so a failed read or a key with no line leaves it empty. Only a Wczytano read
    // is searched, and the read's own outcome is returned so the caller can tell a missing file
    // from an unread one.
    dane.reset();
    std::vector<reports::DaneSwiadectwa> linie;
    const reports::OdczytDanychSwiadectw odczyt =
        reports::czytajDaneSwiadectw(reports::sciezkaDanychSwiadectw(), linie);
    if (odczyt == reports::OdczytDanychSwiadectw::Wczytano)
        if (const reports::DaneSwiadectwa* d = reports::znajdzDaneSwiadectwa(linie, klucz)) dane = *d;
    return odczyt;
}

bool MagazynFolderu::zapiszDaneSwiadectwa(const reports::DaneSwiadectwa& dane) {
    return reports::zapiszDaneSwiadectwa(dane);
}

bool MagazynFolderu::czytajNaglowek(QString& naglowek) { return reports::czytajNaglowek(naglowek); }

}  // namespace magazyn
