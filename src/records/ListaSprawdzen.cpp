// The check list of the main window: selecting a gauge lists its stored
// checks, selecting a check loads it into the check on show.

#include "app/Unit1.h"
#include "check/Ocena.h"
#include "platform/Grids.h"

#include <optional>

void TForm1::OnSelectLV1(int wiersz) {
    // The table's data cells go: they belong to the check of another gauge.
    StringGrid1->clearDataCells();
    ListView2->clearRows();
    // Nor does the verdict of that check hold for anything now on show.
    pokazBrakWerdyktu(Panel1);
    std::vector<magazyn::Sprawdzenie> lista;
    if (!magazyn::biezacy().listaSprawdzen(rejestr(), wiersz, lista)) return;
    for (const magazyn::Sprawdzenie& s : lista) dodajSprawdzenie(s);
}

void TForm1::OnSelectLV2(int wiersz) {
    const int czujnik = ListView1->selectedRow();
    if (czujnik < 0) return;
    std::optional<sprawdzenieRecord> s;
    if (!magazyn::biezacy().wczytajSprawdzenie(rejestr(), czujnik, sprawdzeniaNaLiscie()[size_t(wiersz)], s) || !s)
        return;
    Odchylki = s->odchylki;
    Parametry = s->parametry;
    Wyniki = s->wyniki;
    const czujnikRecord c = czujnikWiersza(czujnik);
    WypelnijTabeleIWykres(c);
    // Last: a verdict that cannot be worked out stops here, with the chart already in this gauge's units.
    OcenSprawdzenie(c);
}
