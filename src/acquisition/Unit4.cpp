#include "acquisition/Unit4.h"

#include "acquisition/Serial.h"
#include "app/Unit1.h"
#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

platform::FormOnFirstUse<TForm4> Form4;

TForm4::TForm4(QWidget* parent) : platform::ButtonsOnlyDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Sprawdzenie"));
    // A fixed dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::setFormLook(this);
    platform::setFixedClientSize(this, 305, 129);

    Label1 = platform::makeLabel(this, "Label1", QStringLiteral("Pomiar:"), 8, 8);
    Label5 = platform::makeLabel(this, "Label5", QStringLiteral("w górę"), 48, 8);
    Label2 = platform::makeLabel(this, "Label2", QStringLiteral("Wartość sprawdzana:"), 112, 8);
    Label3 = platform::makeLabel(this, "Label3", QStringLiteral("0.0000"), 224, 8);
    Label7 = platform::makeLabel(this, "Label7", QStringLiteral("mm"), 264, 8);
    Label4 = platform::makeLabel(this, "Label4", QStringLiteral("Wartość odchyłki:"), 8, 32);
    Edit1 = new QLineEdit(QStringLiteral("0"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(104, 32, 105, 21);

    // No default and no cancel button: Enter belongs to the field, Escape does nothing.
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Dalej >"), QRect(216, 32, 75, 25));
    Button2 = platform::makeButton(this, "Button2", QStringLiteral("< Wstecz"), QRect(216, 64, 75, 25));
    Button3 = platform::makeButton(this, "Button3", QStringLiteral("Anuluj"), QRect(8, 64, 75, 25));
    setTabOrder(Edit1, Button1);
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);

    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, platform::guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, [this] { done(platform::mrAbort); });
    // Closing the window stops the check as "Anuluj" does, never as a complete series.
    setCancelButton(Button3);
    Edit1->installEventFilter(this);
    platform::setOnActivate(*this, [this] { OnActivate(); });

    // The head is looked at every second for the whole run of the program.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    // The tick is handed on, not run inside the timer's own event: a timer is
    // not fired again while its handler has not returned, and a box opened
    // from there would stop the head being read until it closed.
    connect(Timer1, &QTimer::timeout, this, [this] {
        if (std::exchange(tikCzeka_, true)) return;
        QMetaObject::invokeMethod(
            this,
            [this] {
                tikCzeka_ = false;
                platform::guard([this] { OnTimer(); });
            },
            Qt::QueuedConnection);
    });
    Timer1->start();
    // However the dialog closes, frames are no longer taken until the next opening.
    connect(this, &QDialog::finished, this, [this] { pomiarTrwa_ = false; });
}

TForm4::~TForm4() { OnDestroy(); }

void TForm4::OnDestroy() { glowica.Close(); }

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in the deviation field is "Dalej >".
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            platform::guard([this] { Button1Click(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm4::OnActivate() {
    // No point is awaited until the first one is shown: a frame that comes
    // while a message of the opening is up belongs to no point of this check.
    pomiarTrwa_ = false;
    // The head: its port from the settings, its frame layout, and the port
    // opened once for the whole run.
    const plikiGlowicy::UstawieniaPortu port = plikiGlowicy::WczytajUstawieniaPortu();
    ukladRamki = plikiGlowicy::WczytajUkladRamki();
    if (!glowica.isOpen() && (!port.skonfigurowany || !glowica.Open(port.port, port.predkosc)))
        platform::showMessage(
            {QStringLiteral("Brak lub źle ustawione urządzenie sprawdzające.\nTylko wprowadzanie ręczne."),
             QStringLiteral("Uwaga"), platform::Buttons::Ok, platform::Icon::None});
    // Whether the head is there has just been said; a loss before the opening is not told again.
    glowica.wezZgloszenieUtraty();

    nrPunktu = 0;
    Edit1->setText(QStringLiteral("0"));
    Label5->setText(QStringLiteral("w górę"));
    Label3->setText(QStringLiteral("0.0000"));
    Label7->setText(jednostka);
    for (QLabel* l : {Label5, Label3, Label7}) l->adjustSize();
    ulozJednostke();
    Edit1->selectAll();
    Edit1->setFocus();
    pomiarTrwa_ = true;
}

double TForm4::wartoscNominalna(int punkt) const {
    const int n = static_cast<int>(Odchylki.size());
    const double krokWartosc = platform::StrToFloat(krok);
    return punkt < n / 2 ? krokWartosc * punkt : krokWartosc * (n - punkt - 1);
}

void TForm4::pokazPunkt() {
    const int n = static_cast<int>(Odchylki.size());
    Label5->setText(nrPunktu < n / 2 ? QStringLiteral("w górę") : QStringLiteral("w dół"));
    Label3->setText(plikiGlowicy::tekstWartosci(wartoscNominalna(nrPunktu), jednostka));
    Label5->adjustSize();
    Label3->adjustSize();
    ulozJednostke();
}

void TForm4::ulozJednostke() {
    // An inch value has more digits than the designed place of the unit allows for.
    Label7->move(std::max(264, Label3->geometry().right() + 5), Label7->y());
}

void TForm4::zakonczKrok() {
    const int n = static_cast<int>(Odchylki.size());
    if (nrPunktu >= n) {
        done(platform::mrCancel);  // closed by the program: the series is complete
        return;
    }
    if (nrPunktu == n / 2)
        platform::showMessage({QStringLiteral("Zlikwiduj luzy w głowicy mikrometrycznej"), QStringLiteral("Porada"),
                               platform::Buttons::Ok, platform::Icon::None});
    Edit1->setFocus();
    // Typing replaces the value shown, also after a message took the focus away.
    Edit1->selectAll();
}

void TForm4::Button1Click() {
    const int n = static_cast<int>(Odchylki.size());
    if (nrPunktu < n) {
        if (Edit1->text().isEmpty()) {
            platform::ShowMessage(QStringLiteral("Brak wartości odchyłki"));
        } else {
            Odchylki[static_cast<size_t>(nrPunktu)] = platform::StrToInt(Edit1->text());
            Edit1->selectAll();
            ++nrPunktu;
            pokazPunkt();
        }
    }
    zakonczKrok();
}

void TForm4::Button2Click() {
    if (nrPunktu == 0) {
        platform::ShowMessage(QStringLiteral("Pierwsza wartość"));
    } else {
        --nrPunktu;
        Edit1->setText(platform::FormatC("%d", static_cast<int>(std::trunc(Odchylki[static_cast<size_t>(nrPunktu)]))));
        Edit1->selectAll();
        pokazPunkt();
    }
    zakonczKrok();
}

void TForm4::pilnujGlowicy() {
    const bool pomiar = pomiarTrwa_ && platform::runningModally(*this);
    // A head unplugged during a check is said once; between checks the next
    // opening says that the head is missing.
    if (glowica.wezZgloszenieUtraty() && pomiar)
        platform::showMessage(
            {QStringLiteral("Głowica mikrometryczna na porcie COM%1 została odłączona.\nDo czasu jej ponownego "
                            "podłączenia tylko wprowadzanie ręczne.")
                 .arg(glowica.numerPortu()),
             QStringLiteral("Uwaga"), platform::Buttons::Ok, platform::Icon::None});
    // Plugged in again: taken back without a word.
    if (pomiar && glowica.utracony()) glowica.Wznow();
}

void TForm4::OnTimer() {
    pilnujGlowicy();
    if (glowica.BytesWaiting() <= ukladRamki.prog) return;
    char bufor[plikiGlowicy::kNajdluzszaRamka];
    const QByteArray ramka(bufor, glowica.Read(bufor, plikiGlowicy::kNajdluzszaRamka));
    // Frames that come while no point is awaited are not kept for the next check.
    if (!pomiarTrwa_ || !platform::runningModally(*this) || nrPunktu >= static_cast<int>(Odchylki.size())) return;
    const int odchylka = plikiGlowicy::odchylkaZRamki(ramka, ukladRamki, wartoscNominalna(nrPunktu), jednostka);
    Edit1->setText(platform::FormatC("%d", odchylka));
    Button1Click();
}
