#pragma once
// The measurement dialog "Sprawdzenie": the deviations of a check, point by
// point, upward then downward, typed in or read from the micrometer head.

#include "acquisition/PlikiGlowicy.h"
#include "platform/Forms.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TForm4 : public platform::ButtonsOnlyDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    ~TForm4() override;

    QLabel* Label1;  // "Pomiar:"
    QLabel* Label5;  // the direction
    QLabel* Label2;  // "Wartość sprawdzana:"
    QLabel* Label3;  // the nominal value of the awaited point
    QLabel* Label7;  // the unit
    QLabel* Label4;  // "Wartość odchyłki:"
    QLineEdit* Edit1;
    QPushButton* Button1;  // "Dalej >"
    QPushButton* Button2;  // "< Wstecz"
    QPushButton* Button3;  // "Anuluj"
    QTimer* Timer1;

    // The index in Odchylki of the point awaited; the series' length when all are in.
    int nrPunktu = 0;
    // Set by the check before each opening: the gauge's step in its unit
    // ("0,01") and its unit ("mm" or "cal").
    QString krok;
    QString jednostka;
    // Where the reading lies in the head's frame, read at every opening.
    plikiGlowicy::UkladRamki ukladRamki;

    // Each opening: the head's files and port, then the first point.
    void OnActivate();
    // "Dalej >", and Enter in the deviation field: takes the deviation typed
    // (or read) for the awaited point.
    void Button1Click();
    // "< Wstecz": goes back to the previous point and shows its value.
    void Button2Click();
    // Every second: a frame of the head becomes the awaited point's deviation.
    // The timer runs it as an event of its own, so that a box it opens (the
    // hint at the turn, a frame that is no number) leaves the timer running
    // and the next tick, run from inside the box, takes the next frame.
    void OnTimer();
    // Closes the head's port when the dialog goes at exit.
    void OnDestroy();

    // The nominal value of point i of the series now being measured.
    double wartoscNominalna(int punkt) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pokazPunkt();
    // The unit right of the nominal value, however long the value is.
    void ulozJednostke();
    void zakonczKrok();
    void pilnujGlowicy();

    bool tikCzeka_ = false;    // a tick is queued and has not run yet
    bool pomiarTrwa_ = false;  // from the end of the opening until the dialog closes
};

extern platform::FormOnFirstUse<TForm4> Form4;
