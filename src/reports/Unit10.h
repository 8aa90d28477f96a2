#pragma once
// The uncertainty budget dialog: the lab's budget, kept in niepewn.tvr, that
// the certificate works out the uncertainty of a check's figures from.

#include "platform/Forms.h"
#include "reports/Niepewnosc.h"

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

class TForm10 : public QDialog {
    Q_OBJECT
public:
    explicit TForm10(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // U_wzorca_um
    QLineEdit* Edit2;      // k_wzorca
    QLineEdit* Edit3;      // Rozdzielczosc_odczytu
    QLineEdit* Edit4;      // Roznica_temperatur_C
    QLineEdit* Edit5;      // Roznica_wspolczynnikow_1e-6_K
    QComboBox* ComboBox1;  // Regula: 0 simple, 1 guarded acceptance
    QComboBox* ComboBox2;  // Model: 0 U = 2·√2·u, 1 Monte Carlo
    QLineEdit* Edit6;      // U_nacisku_N
    QLineEdit* Edit7;      // k_nacisku
    QLineEdit* Edit8;      // U_wskazan_um
    QLineEdit* Edit9;      // k_wskazan
    QPushButton* Button1;  // "&Zapisz": OK
    QPushButton* Button2;  // "&Anuluj": Cancel

    reports::BudzetNiepewnosci Budzet() const;
    void UstawBudzet(const reports::BudzetNiepewnosci& budzet);

    // The budget as last saved, read from niepewn.tvr the first time it is
    // needed in a run (its message and the shipped budget when that fails).
    const reports::BudzetNiepewnosci& ZapisanyBudzet();
    // Runs the dialog on the saved budget; returns its modal result.
    int Edytuj();

private:
    // "&Zapisz": closes only once a valid budget is in the file.
    void Button1Click();

    reports::BudzetNiepewnosci zapisany_;
    bool wczytany_ = false;
    // niepewn.tvr is there but could not be read: the defaults must not replace it.
    bool nieodczytany_ = false;
};

extern platform::FormOnFirstUse<TForm10> Form10;
