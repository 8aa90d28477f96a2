// "Sprawdź czujnik": one whole check of the selected gauge, from the plan of
// its measuring points to the stored record and the refreshed view.

#include "acquisition/Unit4.h"
#include "app/Unit1.h"
#include "check/Obliczenia.h"
#include "check/Unit5.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "records/BazaSprawdzen.h"
#include "records/TabelaWynikow.h"

#include <QLineEdit>

void TForm1::Button4Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0) return;
    const czujnikRecord czujnik = czujnikWiersza(wiersz);
    // A gauge whose scale cannot make a table is refused before the operator
    // measures anything.
    tabela::rozmiarTabeli(tabela::skalaCzujnika(czujnik));
    const int n = LiczbaPunktow(czujnik.zakres, czujnik.krok);
    // Nor is a check measured that the check database could not take.
    if (!BazaSprawdzenDoDopisania()) return;
    Odchylki.resize(static_cast<size_t>(n));

    Form4->krok = czujnik.krok;
    Form4->jednostka = czujnik.jednostka;
    // Only a series that really took every point goes on, however the dialog closed.
    if (platform::runModal(*Form4) == platform::mrAbort || Form4->nrPunktu != n) return;

    ObliczWyniki(Odchylki, czujnik.krok, czujnik.zakresNaObrot, Wyniki);
    // The gauge list cannot change while the measurement dialog is open.
    Form5->Prefill(czujnik.czekboksy);
    zapiszNoweSprawdzenie(wiersz, czujnik);
}

void TForm1::zapiszNoweSprawdzenie(int wiersz, const czujnikRecord& czujnik) {
    // Before the operator types the parameters of a check that could not be stored.
    if (!BazaSprawdzenDoDopisania()) return;
    if (platform::runModal(*Form5) != platform::mrOk) return;
    Parametry = Form5->Parametry();
    const QString nrDokumentu = Form5->Edit6->text();
    const QString data = Form5->DataTekst();
    const QString sprawdzajacy = Form5->Edit7->text();
    if (!DopiszSprawdzenie(wiersz, nrDokumentu, data, sprawdzajacy, Odchylki, Parametry, Wyniki)) return;
    ListView2->addRow(nrDokumentu, {data, sprawdzajacy});
    WypelnijTabeleIWykres(czujnik);
    OcenSprawdzenie(czujnik);
}
