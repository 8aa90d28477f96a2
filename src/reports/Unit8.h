#pragma once
// The certificate texts dialog: the descriptions the calibration certificate
// prints beside its headings, kept in swiadect.tvr.

#include "platform/Forms.h"
#include "reports/TrescSwiadectwa.h"

#include <QDialog>

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;   // Przedmiot spr./wzorc.
    QPlainTextEdit* Memo3;   // Zgłaszający
    QPlainTextEdit* Memo4;   // Metoda spr./wzorc.
    QPlainTextEdit* Memo5;   // Warunki środowiskowe
    QPlainTextEdit* Memo6;   // Spójność pomiarowa
    QPlainTextEdit* Memo7;   // Niepewność pomiaru
    QPlainTextEdit* Memo8;   // Zgodność z wymaganiami
    QPlainTextEdit* Memo9;   // Niezgodność z wymaganiami
    QPlainTextEdit* Memo10;  // Metoda wzorcowania
    QPlainTextEdit* Memo11;  // Specyfikacja wymagań
    QPushButton* Button1;    // "&Zapisz": OK
    QPushButton* Button2;    // "&Anuluj": Cancel

    // The memos' texts, in the order of reports::kPolaSwiadectwa.
    reports::TekstySwiadectwa Teksty() const;
    void UstawTeksty(const reports::TekstySwiadectwa& teksty);

    // The texts as last saved, read from swiadect.tvr the first time they are
    // needed in a run (its message and the sample texts when that fails).
    const reports::TekstySwiadectwa& ZapisaneTeksty();
    // Runs the dialog on the saved texts; returns its modal result.
    int Edytuj();

private:
    // "&Zapisz": closes only once the texts are in the file.
    void Button1Click();

    // Memo1 to Memo11, in the order of reports::kPolaSwiadectwa.
    std::array<QPlainTextEdit*, reports::kLiczbaTekstow> memo_{};
    reports::TekstySwiadectwa zapisane_;
    bool wczytane_ = false;
    // swiadect.tvr is there but could not be read: the samples on show must not replace it.
    bool nieodczytany_ = false;
};

extern platform::FormOnFirstUse<TForm8> Form8;
