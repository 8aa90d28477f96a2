// The main window's gauge commands: new, edit and delete. Each works on the
// gauge list, lets the user type in the gauge dialog, and rewrites the gauge
// file before it returns; deleting also rewrites the check database, whose
// records refer to gauges by their row.

#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "register/Unit2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>

#include <array>

namespace {
// Unlocks the dialog's scale fields when the edit command ends, whatever way.
struct OdblokujPolaSkali {
    ~OdblokujPolaSkali() { Form2->ZablokujPolaSkali(false); }
};
}  // namespace

void TForm1::Button1Click() {
    if (!rejestrDoZmiany()) return;
    // The dialog shows what it holds: the last gauge written or last typed.
    if (platform::runModal(*Form2) != platform::mrOk) return;
    dodajCzujnik(Form2->Dane());
    ZapiszBazeCzujnikow();
}

void TForm1::Button2Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0 || !rejestrDoZmiany()) return;
    czujnikRecord czujnik = czujnikWiersza(wiersz);
    // Every flag is read before the dialog changes: a czekboksy too short
    // stops the command with the dialog still holding what it held, which
    // is what the next new gauge starts from.
    std::array<bool, 11> zaznaczone;
    for (int k = 1; k <= 11; ++k) zaznaczone[k - 1] = platform::CharAt(czujnik.czekboksy, k) != u'0';

    // A gauge with stored checks keeps its scale: the checks were made on it.
    const OdblokujPolaSkali odblokuj;
    if (ListView2->rowCount() > 0) Form2->ZablokujPolaSkali(true);
    czujnik.czekboksy = Form2->czekboksy;  // the dialog's own string is rebuilt by "Zapisz"
    Form2->UstawDane(czujnik);
    for (int k = 1; k <= 11; ++k) Form2->checkBox(k)->setChecked(zaznaczone[k - 1]);

    if (platform::runModal(*Form2) != platform::mrOk) return;
    zmienCzujnik(wiersz, Form2->Dane());
    ZapiszBazeCzujnikow();
}

void TForm1::Button3Click() {
    const int wiersz = wybranyCzujnik();
    if (wiersz < 0 || !rejestrDoZmiany()) return;
    if (!platform::AskYesNo(QStringLiteral("Usunąć czujnik?"), QStringLiteral("Ostrzeżenie"))) return;
    // Checks refer to gauges by their row, so the renumbered checks and the
    // register without the gauge must never be seen one without the other:
    // both are prepared whole, then put in place together. The checks go
    // first: if they cannot be rewritten, the gauge stays.
    platform::AtomicWriter noweSprawdzenia(SciezkaBazySprawdzen(), platform::AtomicWriter::Checksummed::Yes);
    if (!PrzygotujPrzepisanie(filtrUsunCzujnik(wiersz), noweSprawdzenia)) return;
    std::vector<czujnikRecord> pozostale = czujniki();
    pozostale.erase(pozostale.begin() + wiersz);
    platform::AtomicWriter nowyRejestr(rejestr::sciezkaBazyCzujnikow(), platform::AtomicWriter::Checksummed::Yes);
    if (!rejestr::przygotujBazeCzujnikow(pozostale, nowyRejestr)) return;
    QString nieudany;
    const platform::Replacement zamiana = platform::replaceTogether({&noweSprawdzenia, &nowyRejestr}, &nieudany);
    if (zamiana == platform::Replacement::Failed) {
        platform::ShowMessage(QStringLiteral("Nie można otworzyć pliku ") + QFileInfo(nieudany).fileName());
        return;
    }
    ListView1->removeRow(wiersz);
    poZapisieRejestru(pozostale);
    ListView2->clearRows();
    // Both files are replaced, but the note of the replacement stays: the next
    // start checks it, and till then nothing may be written beside it.
    if (zamiana == platform::Replacement::MarkerLeft)
        platform::ShowMessage(
            QStringLiteral("Czujnik został usunięty, ale nie można usunąć pliku zamiana.tvr. Do ponownego "
                           "uruchomienia programu żaden plik danych nie zostanie zmieniony."));
}
