#pragma once
// The settings dialog: the micrometer head's description and its serial port.

#include "acquisition/PlikUstawien.h"
#include "platform/Forms.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm3 : public platform::ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    QLabel* Label1;  // heading "Opis głowicy mikrometrycznej:"
    QFrame* Shape1;
    QLabel* Label2;
    QLineEdit* Edit6;  // factory number of the head
    QLabel* Label3;
    QLineEdit* Edit7;  // calibration certificate
    QLabel* Label4;
    QLineEdit* Edit8;  // calibration date
    QLabel* Label5;
    QLineEdit* Edit9;  // producer
    QLabel* Label6;    // heading "Ustawienia portu COM:"
    QFrame* Shape2;
    QLabel* Label7;     // "Numer portu:"
    QLineEdit* Edit17;  // port number
    QLabel* Label8;
    QLineEdit* Edit18;     // speed
    QLabel* Label9;        // "Urządzenie portu:"
    QComboBox* ComboBox1;  // the serial devices present, for the port number
    QFrame* Shape3;
    QPushButton* Button1;  // "Zapisz"
    QPushButton* Button2;  // "Anuluj"

    // Each time the dialog is shown: the fields from ustawien.tvr.
    void OnActivate();
    // "Zapisz": refuses a text the file cannot hold, otherwise writes the
    // file whole and closes the dialog.
    void Button1Click();
    // "Anuluj": closes the dialog without writing.
    void Button2Click();

    // The device chosen for the port: empty when the operator chose none.
    QString WybraneUrzadzenie() const;

    // The six texts as the fields hold them.
    plikiGlowicy::UstawieniaGlowicy Dane() const;
    void UstawDane(const plikiGlowicy::UstawieniaGlowicy& ustawienia);

private:
    // Lists the serial devices present, the port's own device first chosen.
    void WypelnijUrzadzenia();
    // The first choice, which leaves the port's device as it is, named with that device.
    void OpiszBezZmiany();
    // "Zapisz": the port's entry in the data folder made for the chosen device.
    bool PrzypiszUrzadzenie();

    // The field of each text, in the order of plikiGlowicy::kPolaUstawien,
    // with the name that a warning gives it.
    struct Pole {
        QLineEdit* edit;
        QString nazwa;
    };
    std::array<Pole, plikiGlowicy::kLiczbaUstawien> pola_{};
    // ustawien.tvr is there but this opening could not read it: the fields do
    // not show what it holds, so "Zapisz" must not replace it.
    bool plikNieodczytany_ = false;
};

extern platform::FormOnFirstUse<TForm3> Form3;
