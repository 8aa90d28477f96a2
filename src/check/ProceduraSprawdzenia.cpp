// "Sprawdź czujnik": one whole check of the selected gauge, from the plan of
// its measuring points to the stored record and the refreshed view.

#include "acquisition/Unit4.h"
#include "app/Unit1.h"
#include "check/Obliczenia.h"
#include "check/Unit5.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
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
    if (!magazyn::biezacy().sprawdzeniaDoDopisania()) return;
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
    if (!magazyn::biezacy().sprawdzeniaDoDopisania()) return;
    if (platform::runModal(*Form5) != platform::mrOk) return;
    Parametry = Form5->Parametry();
    sprawdzenieRecord nowe;
    nowe.czujnik = wiersz;
    nowe.nrDokumentu = Form5->Edit6->text();
    nowe.data = Form5->DataTekst();
    nowe.sprawdzajacy = Form5->Edit7->text();
    nowe.odchylki = Odchylki;
    nowe.parametry = Parametry;
    nowe.wyniki = Wyniki;
    magazyn::Sprawdzenie zapisane;
    switch (magazyn::biezacy().zapiszSprawdzenie(rejestr(), wiersz, nowe, zapisane)) {
        case magazyn::ZapisSprawdzenia::Odmowa:
            return;
        case magazyn::ZapisSprawdzenia::Zapisane:
            dodajSprawdzenie(zapisane);
            break;
        case magazyn::ZapisSprawdzenia::Odlozone:
            // Kept on this bench, said so: it joins the list once the store has it.
            break;
    }
    WypelnijTabeleIWykres(czujnik);
    OcenSprawdzenie(czujnik);
}
