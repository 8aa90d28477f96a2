#pragma once
// The certificate texts dialog: the descriptions a calibration certificate
// would print beside its headings. Nothing opens it yet.

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TForm8 : public QDialog {
    Q_OBJECT
public:
    explicit TForm8(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;  // Przedmiot spr./wzorc.
    QPlainTextEdit* Memo3;  // Zgłaszający
    QPlainTextEdit* Memo4;  // Metoda spr./wzorc.
    QPlainTextEdit* Memo5;  // Warunki środowiskowe
    QPlainTextEdit* Memo6;  // Spójność pomiarowa
    QPlainTextEdit* Memo7;  // Niepewność pomiaru
    QPlainTextEdit* Memo8;  // Zgodność z wymaganiami
    QPushButton* Button1;   // "&Zapisz": OK
    QPushButton* Button2;   // "&Anuluj": Cancel
};

extern TForm8* Form8;
