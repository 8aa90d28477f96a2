#pragma once
// The certificate data dialog: what was measured with the check on show
// (conditions, customer, reference), saved with it in danesw.tvr together
// with the uncertainty budget in force.

#include "platform/Forms.h"
#include "reports/DaneSwiadectwa.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace reports {
// The data saved for the check, or, when none is, empty data with the
// budget in force. `ostrzezenie` gets why danesw.tvr could not be read
// (the data of the check is then unknown and none is given); `zapisane`
// whether the data are those saved.
DaneSwiadectwa daneSprawdzenia(const KluczSwiadectwa& klucz, QString* ostrzezenie = nullptr, bool* zapisane = nullptr);
}  // namespace reports

class TForm11 : public QDialog {
    Q_OBJECT
public:
    explicit TForm11(QWidget* parent = nullptr);

    QLabel* Label1;         // the check the data belong to
    QLineEdit* Edit1;       // Temperatura [°C]
    QLineEdit* Edit2;       // Wilgotność względna [%]
    QPlainTextEdit* Memo1;  // Zgłaszający
    QLineEdit* Edit3;       // Wzorzec - nr fabryczny
    QLineEdit* Edit4;       // Wzorzec - nr świadectwa
    QLineEdit* Edit5;       // Liczba odczytów rozrzutu wskazań: empty or 2 to 10
    QLabel* Label2;         // the budget the data keep
    QCheckBox* CheckBox1;   // take the budget in force instead of the one kept
    QPushButton* Button1;   // "&Zapisz": OK
    QPushButton* Button2;   // "&Anuluj": Cancel

    // Runs the dialog on the data of the check; returns its modal result.
    // Without a gauge's registration number there is nothing to key them to.
    int Edytuj(const reports::KluczSwiadectwa& klucz);

private:
    // "&Zapisz": closes only once the data are in the file.
    void Button1Click();
    void PokazBudzet();

    reports::DaneSwiadectwa dane_;
    reports::BudzetNiepewnosci obecny_;
};

extern platform::FormOnFirstUse<TForm11> Form11;
