#pragma once
// The check parameters dialog: force and indication figures, document data.

#include "check/CheckTypes.h"
#include "platform/Forms.h"

#include <array>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm5 : public platform::ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);

    // The five parameters, in the order of TParametry.
    QLineEdit* Edit1;  // maximum measuring force
    QLineEdit* Edit2;  // range of scatter of the force
    QLineEdit* Edit3;  // hysteresis of the force
    QLineEdit* Edit4;  // change of indication under a side force
    QLineEdit* Edit5;  // range of scatter of indications
    QFrame* Shape1;
    // Document data.
    QLineEdit* Edit6;  // document number
    QDateEdit* DateTimePicker1;
    QLineEdit* Edit7;  // checker
    QFrame* Shape2;
    QPushButton* Button1;  // "Zapisz sprawdzenie"
    QPushButton* Button2;  // "Anuluj"

    // Sets the date to today; run at every opening.
    void OnActivate();
    // "Zapisz sprawdzenie": closes with OK only when every field is filled,
    // every text can be stored and every parameter is a number with a
    // decimal comma or "-".
    void Button1Click();

    // Proposes "-" for each parameter whose requirement the gauge does not
    // enforce (characters 7 to 11 of its czekboksy); the others keep their text.
    void Prefill(const QString& czekboksy);
    // Edit1 to Edit5.
    TParametry Parametry() const;
    // The date as the check record stores it.
    QString DataTekst() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kLiczbaParametrow = 5;  // Edit1 to Edit5 lead polaTekstowe_
    // Edit1 to Edit7 in the order they are tested, with their names in messages.
    struct PoleTekstu {
        QLineEdit* pole;
        QString nazwa;
    };
    std::array<PoleTekstu, 7> polaTekstowe_{};
};

extern platform::FormOnFirstUse<TForm5> Form5;
