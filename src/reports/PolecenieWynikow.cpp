// "Wyniki sprawdzenia": the check on show beside the selected gauge's
// requirements, with its parameters open to correction.

#include "app/Unit1.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "reports/Unit6.h"

void TForm1::Button8Click() {
    if (ListView2->selectedRow() < 0) {
        platform::ShowWarning(QStringLiteral("Nie wybrano sprawdzenia z listy"));
        return;
    }
    Form6->UstawWyniki(Wyniki);
    Form6->UstawParametry(Parametry);
    // The check list keeps a gauge's checks after the gauge lost the selection:
    // the dialog still opens, its requirement side as the last opening left it.
    const int wiersz = wybranyCzujnik();
    if (wiersz >= 0) Form6->UstawWymagania(czujnikWiersza(wiersz));
    platform::runModal(*Form6);
    // Only the check on show changes; no file is written.
    Parametry = Form6->Parametry();
    OcenSprawdzenie();
}
