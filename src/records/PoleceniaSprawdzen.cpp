// Commands on the stored checks of the selected gauge: re-saving an edited
// table as a new check, and deleting a check.

#include "app/Unit1.h"
#include "check/Obliczenia.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "records/TabelaWynikow.h"
#include "reports/DaneSwiadectwa.h"

#include <QCheckBox>

#include <algorithm>

namespace {

// The certificate data key of a check in the check list of the gauge in `czujnik`.
reports::KluczSwiadectwa kluczSprawdzenia(const TForm1& okno, int czujnik, int sprawdzenie) {
    const platform::TListView& lista = *okno.ListView2;
    return {okno.czujnikWiersza(czujnik).nrEwidencyjny, lista.caption(sprawdzenie), lista.subItem(sprawdzenie, 0),
            lista.subItem(sprawdzenie, 1)};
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
// listed here): the line stays while it may be that one's. A file that is
// there but cannot be read, or is not of its format, refuses the deletion
// after saying so: the check's line would be left behind for good.
DaneSprawdzenia daneSwiadectwaOdchodza(const TForm1& okno, int czujnik, int sprawdzenie,
                                       std::vector<reports::DaneSwiadectwa>& pozostale) {
    const reports::KluczSwiadectwa klucz = kluczSprawdzenia(okno, czujnik, sprawdzenie);
    std::vector<reports::DaneSwiadectwa> linie;
    switch (reports::czytajDaneSwiadectw(reports::sciezkaDanychSwiadectw(), linie)) {
        case reports::OdczytDanychSwiadectw::Wczytano:
            break;
        case reports::OdczytDanychSwiadectw::BrakPliku:
            return DaneSprawdzenia::BezZmian;
        case reports::OdczytDanychSwiadectw::Nieodczytany:
        case reports::OdczytDanychSwiadectw::ZlyFormat:
            platform::ShowCommandRefusedForUnreadFile(QString::fromLatin1(reports::kPlikDanychSwiadectw));
            return DaneSprawdzenia::Odmowa;
    }
    if (!reports::znajdzDaneSwiadectwa(linie, klucz)) return DaneSprawdzenia::BezZmian;
    for (int w = 0; w < okno.ListView2->rowCount(); ++w)
        if (w != sprawdzenie && kluczSprawdzenia(okno, czujnik, w) == klucz) return DaneSprawdzenia::BezZmian;
    for (int w = 0; w < okno.ListView1->rowCount(); ++w)
        if (w != czujnik && okno.czujnikWiersza(w).nrEwidencyjny == klucz.nrEwidencyjny)
            return DaneSprawdzenia::BezZmian;
    linie.erase(
        std::remove_if(linie.begin(), linie.end(), [&](const reports::DaneSwiadectwa& d) { return d.klucz == klucz; }),
        linie.end());
    pozostale = std::move(linie);
    return DaneSprawdzenia::Odchodzi;
}

}  // namespace

void TForm1::CheckBox1Click() {
    if (!CheckBox1->isChecked()) {
        StringGrid1->setEditing(true);
        return;
    }
    StringGrid1->setEditing(false);
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0) return;
    const czujnikRecord czujnik = czujnikWiersza(wiersz);
    // The limit "Sprawdź czujnik" holds a gauge to before measuring holds its
    // re-saved table too, before anything changes.
    tabela::rozmiarTabeli(tabela::skalaCzujnika(czujnik));
    const double zakres = platform::StrToFloat(czujnik.zakres);
    const double zakresNaObrot = platform::StrToFloat(czujnik.zakresNaObrot);
    const double krok = platform::StrToFloat(czujnik.krok);
    const int n = LiczbaPunktow(zakres, krok);
    // Points the series did not hold start at 0, never at whatever memory held.
    Odchylki.resize(static_cast<size_t>(n), 0.0);

    // The exact inverse of the filling: position t's up cell is element t, its
    // down cell element n - 1 - t. An empty cell leaves its element as it was;
    // a cell after the last position belongs to no position and is not read,
    // nor is a position whose cells lie below the table.
    const int pozycje = n / 2;
    const int wiersze = StringGrid1->rowCountCells();
    const int wObrocie = StringGrid1->colCount() - 1;
    const auto tekst = [&](int k, int w) { return w < wiersze ? StringGrid1->cell(k, w) : QString(); };
    for (int t = 0; t < pozycje && wObrocie > 0; ++t) {
        const int k = tabela::kolumnaPozycji(t, wObrocie);
        const int w = tabela::wierszGoryPozycji(t, wObrocie);
        if (w >= wiersze) break;
        const QString gora = tekst(k, w);
        if (!gora.isEmpty()) Odchylki[static_cast<size_t>(t)] = platform::StrToInt(gora);
        const QString dol = tekst(k, w + 1);
        if (!dol.isEmpty()) Odchylki[static_cast<size_t>(n - 1 - t)] = platform::StrToInt(dol);
    }

    ObliczWyniki(Odchylki, krok, zakresNaObrot, Wyniki);
    // An edited table never replaces its check: it is stored as a new one.
    zapiszNoweSprawdzenie(wiersz, czujnik);
}

void TForm1::Button9Click() {
    const int sprawdzenie = ListView2->selectedRow();
    if (sprawdzenie < 0) {
        platform::ShowWarning(QStringLiteral("Nie wybrano sprawdzenia z listy"));
        return;
    }
    // The list may still show the checks of a gauge that has lost the
    // selection: without the gauge's number the check cannot be found.
    const int czujnik = wybranyCzujnik();
    if (czujnik < 0) return;
    if (!platform::AskYesNo(QStringLiteral("Usunąć sprawdzenie?"), QStringLiteral("Ostrzeżenie"))) return;
    const FiltrPrzepisania filtr = filtrUsunSprawdzenie(czujnik, sprawdzenie);
    std::vector<reports::DaneSwiadectwa> dane;
    const DaneSprawdzenia doZmiany = daneSwiadectwaOdchodza(*this, czujnik, sprawdzenie, dane);
    if (doZmiany == DaneSprawdzenia::Odmowa) return;
    if (doZmiany == DaneSprawdzenia::BezZmian) {
        if (PrzepiszBazeSprawdzen(filtr)) ListView2->removeRow(sprawdzenie);
        return;
    }
    // The check and its certificate data leave together or not at all: both
    // files are prepared whole, then put in place together.
    platform::AtomicWriter noweSprawdzenia(SciezkaBazySprawdzen(), platform::AtomicWriter::Checksummed::Yes);
    if (!PrzygotujPrzepisanie(filtr, noweSprawdzenia)) return;
    platform::AtomicWriter noweDane(reports::sciezkaDanychSwiadectw(), platform::AtomicWriter::Checksummed::Yes);
    if (!reports::przygotujDaneSwiadectw(dane, noweDane)) return;
    const platform::Replacement zamiana = platform::replaceTogetherOrSay({&noweSprawdzenia, &noweDane});
    if (zamiana == platform::Replacement::Failed) return;
    ListView2->removeRow(sprawdzenie);
    if (zamiana == platform::Replacement::MarkerLeft)
        platform::ShowReplacementNoteLeft(QStringLiteral("Sprawdzenie zostało usunięte"));
}
