#pragma once
// The gauge dialog "Dane i wymagania czujnika": a gauge's data and requirements.

#include "platform/Forms.h"
#include "register/BazaCzujnikow.h"

#include <array>

class QCheckBox;
class QComboBox;
class QFocusEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public platform::ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Data column.
    QLineEdit* Edit1;      // registration number
    QLineEdit* Edit2;      // manufacturer
    QComboBox* ComboBox1;  // unit
    QLineEdit* Edit4;      // range
    QLineEdit* Edit5;      // division
    QLineEdit* Edit6;      // range per revolution
    QLineEdit* Edit7;      // step in the unit, worked out
    QComboBox* ComboBox2;  // step in revolutions
    QLabel* Label10;
    // Requirement column, in the order of the gauge's requirement fields.
    QLineEdit* Edit3;
    QLineEdit* Edit18;
    QLineEdit* Edit8;
    QLineEdit* Edit9;
    QLineEdit* Edit10;
    QLineEdit* Edit11;
    QLineEdit* Edit12;
    QLineEdit* Edit13;
    QLineEdit* Edit14;
    QLineEdit* Edit15;
    QLineEdit* Edit16;
    QLineEdit* Edit17;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox9;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox11;
    QFrame* Shape1;
    QFrame* Shape3;
    QPushButton* Button2;  // "Zapisz"
    QPushButton* Button1;  // "Anuluj"

    // CheckBox1 to CheckBox11 by number.
    QCheckBox* checkBox(int k) const;

    // Which requirements are in force: 11 characters "0" or "1".
    QString czekboksy;

    // "Zapisz": builds czekboksy, refuses a gauge with an empty data field or
    // with a text the register cannot hold, and closes the dialog.
    void Button2Click();
    // Works out the step in the unit from the step in revolutions.
    void ComboBox2Change();
    // Offers the default requirements of the gauge's kind in empty fields.
    void ComboBox1Change();
    // Scale fields of a gauge that has stored checks cannot be changed.
    void ZablokujPolaSkali(bool zablokuj);

    // The gauge as the controls and czekboksy hold it.
    czujnikRecord Dane() const;
    // Puts a gauge's values into the controls and czekboksy, leaving the
    // check boxes alone; raises none of the dialog's change events.
    void UstawDane(const czujnikRecord& czujnik);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The control of field i of rejestr::kPolaCzujnika; nullptr for czekboksy.
    QWidget* poleRekordu(int i) const;
    static QString tekstPola(const QWidget* pole);
    bool focusMovesWithinDialog(const QFocusEvent* event) const;

    std::array<QWidget*, rejestr::kLiczbaPol> kontrolki_{};
};

extern platform::FormOnFirstUse<TForm2> Form2;
