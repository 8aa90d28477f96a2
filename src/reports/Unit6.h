#pragma once
// The results dialog: a check's figures beside the gauge's requirements.

#include "check/CheckTypes.h"
#include "platform/Forms.h"
#include "register/BazaCzujnikow.h"

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm6 : public platform::ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);

    QLabel* Label12;  // heading "Wyniki:"
    QLabel* Label13;  // heading "Wymagania:"
    // The five parameters, in the order of TParametry, each with its requirement.
    QLineEdit* Edit1;  // maximum measuring force
    QLineEdit* Edit2;  // range of scatter of the force
    QLineEdit* Edit3;  // hysteresis of the force
    QLineEdit* Edit4;  // change of indication under a side force
    QLineEdit* Edit5;  // range of scatter of indications
    QLabel* Label14;   // force from
    QLabel* Label31;   // force to
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QFrame* Bevel1;
    QLabel* Label33;  // the unit of the requirements and the results
    // The six results, in the order of TWyniki, and their requirements.
    QLabel* Label25;
    QLabel* Label26;
    QLabel* Label27;
    QLabel* Label28;
    QLabel* Label29;
    QLabel* Label30;
    QLabel* Label19;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* Label23;
    QLabel* Label24;
    QFrame* Bevel2;
    QPushButton* Button1;  // "Zamknij"

    // Each result as a bare whole number.
    void UstawWyniki(const TWyniki& wyniki);
    // The parameters into Edit1 to Edit5, unchanged; they are what the
    // dialog lets stand even when the verdict cannot read them.
    void UstawParametry(const TParametry& parametry);
    // The gauge's requirements, its unit and the colours of the edits; a
    // czekboksy shorter than 11 characters raises the range error before
    // anything in the dialog changes.
    void UstawWymagania(const czujnikRecord& czujnik);
    // Edit1 to Edit5.
    TParametry Parametry() const;

    // Closes only when every parameter can be stored, and every parameter the
    // technician changed is a number with a decimal comma or "-".
    void done(int result) override;

private:
    QLineEdit* edytaParametru(int i) const;
    std::array<QString, 5> nazwyParametrow_;  // the captions without their colons, for messages
    TParametry ustawione_;                    // as UstawParametry put them
};

extern platform::FormOnFirstUse<TForm6> Form6;
