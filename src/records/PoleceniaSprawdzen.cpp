// Commands on the stored checks of the selected gauge: re-saving an edited
// table as a new check, and deleting a check.

#include "app/Unit1.h"
#include "check/Obliczenia.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "records/TabelaWynikow.h"

#include <QCheckBox>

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
    if (!magazyn::biezacy().usunSprawdzenie(rejestr(), czujnik, sprawdzeniaNaLiscie(), sprawdzenie)) return;
    ListView2->removeRow(sprawdzenie);
}
