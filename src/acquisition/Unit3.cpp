#include "acquisition/Unit3.h"

#include "acquisition/PlikiGlowicy.h"
#include "acquisition/Serial.h"
#include "platform/DataFolder.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "platform/StoredText.h"
#include "platform/TextFiles.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

platform::FormOnFirstUse<TForm3> Form3;

namespace {
QString nieMoznaOtworzyc() {
    return QStringLiteral("Nie można otworzyć pliku ") + QLatin1String(plikiGlowicy::kPlikUstawien);
}

QLineEdit* field(QWidget* parent, const char* name, int y) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(128, y, 129, 21);
    return e;
}

// A field's label on the field's row, its text level with the field's text.
QLabel* label(QWidget* parent, const char* name, const QString& text, int y) {
    QLabel* l = platform::makeLabel(parent, name, text, 8, y);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->resize(l->width(), 21);
    return l;
}

}  // namespace

TForm3::TForm3(QWidget* parent) : platform::ButtonsOnlyDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Wymagania/Ustawienia"));
    // A fixed dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::setFormLook(this);
    platform::setFixedClientSize(this, 278, 388);

    // The buttons come first in the focus chain, so "Zapisz" has the focus
    // when the dialog is first shown.
    // Enter and Escape press neither button.
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Zapisz"), QRect(96, 320, 75, 25));
    Button2 = platform::makeButton(this, "Button2", QStringLiteral("Anuluj"), QRect(184, 320, 75, 25));

    Label1 = platform::makeHeading(this, "Label1", QStringLiteral("Opis głowicy mikrometrycznej:"), 8, 8);
    Shape1 = platform::makeLine(this, "Shape1", QRect(8, 32, 262, 1));
    Label2 = label(this, "Label2", QStringLiteral("Nr_fabryczny:"), 40);
    Edit6 = field(this, "Edit6", 40);
    Label3 = label(this, "Label3", QStringLiteral("Nr_świad_wzorcowania:"), 64);
    Edit7 = field(this, "Edit7", 64);
    Label4 = label(this, "Label4", QStringLiteral("Data_wzorcowania:"), 88);
    Edit8 = field(this, "Edit8", 88);
    Label5 = label(this, "Label5", QStringLiteral("Producent:"), 112);
    Edit9 = field(this, "Edit9", 112);

    Label6 = platform::makeHeading(this, "Label6", QStringLiteral("Ustawienia portu COM:"), 8, 200);
    Shape2 = platform::makeLine(this, "Shape2", QRect(8, 224, 262, 1));
    Label7 = label(this, "Label7", QStringLiteral("Numer portu:"), 232);
    Edit17 = field(this, "Edit17", 232);
    Label8 = label(this, "Label8", QStringLiteral("Prędkość transmisji:"), 256);
    Edit18 = field(this, "Edit18", 256);
    Label9 = label(this, "Label9", QStringLiteral("Urządzenie portu:"), 280);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(128, 280, 129, 21);
    // A long /dev/serial/by-id name is read whole in the open list.
    ComboBox1->view()->setMinimumWidth(360);
    // Which device a port number means is not obvious away from Windows.
    const QString port = QStringLiteral(
        "Numer portu szeregowego głowicy, 1 dla COM1.\n"
        "Linux: port n to urządzenie, na które wskazuje wpis o nazwie COMn w folderze danych "
        "(dowiązanie, np. ln -s /dev/ttyUSB0 COM1); wybór urządzenia z listy \"Urządzenie portu\" "
        "tworzy ten wpis przy zapisie. Bez takiego wpisu /dev/ttyS(n-1).\n"
        "Windows: port n to COMn.");
    for (QWidget* w : {static_cast<QWidget*>(Label7), static_cast<QWidget*>(Edit17), static_cast<QWidget*>(Label9),
                       static_cast<QWidget*>(ComboBox1)})
        w->setToolTip(port);

    Shape3 = platform::makeLine(this, "Shape3", QRect(8, 312, 262, 1));

    QWidget* const order[] = {Button1, Button2, Edit6, Edit7, Edit8, Edit9, Edit17, Edit18, ComboBox1};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

    // The labels name the fields in warnings, without their colons.
    const QLabel* const etykiety[] = {Label2, Label3, Label4, Label5, Label7, Label8};
    QLineEdit* const pola[] = {Edit6, Edit7, Edit8, Edit9, Edit17, Edit18};
    for (int i = 0; i < plikiGlowicy::kLiczbaUstawien; ++i) {
        QString nazwa = etykiety[i]->text();
        nazwa.chop(1);
        pola_[size_t(i)] = {pola[i], nazwa};
    }

    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, platform::guarded([this] { Button2Click(); }));
#ifdef Q_OS_WIN
    // Windows names its ports: the port chosen is the number, no link is made.
    connect(ComboBox1, &QComboBox::activated, this, [this](int i) {
        const QString nazwa = ComboBox1->itemData(i).toString();
        if (nazwa.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) Edit17->setText(nazwa.mid(3));
    });
#endif
    // The first choice names the device the port number now typed already is.
    connect(Edit17, &QLineEdit::textChanged, this, [this] { OpiszBezZmiany(); });
    setCancelButton(Button2);
    platform::setOnActivate(*this, platform::guarded([this] { OnActivate(); }));
}

plikiGlowicy::UstawieniaGlowicy TForm3::Dane() const {
    plikiGlowicy::UstawieniaGlowicy u;
    for (size_t i = 0; i < pola_.size(); ++i) u.*plikiGlowicy::kPolaUstawien[i] = pola_[i].edit->text();
    return u;
}

void TForm3::UstawDane(const plikiGlowicy::UstawieniaGlowicy& ustawienia) {
    for (size_t i = 0; i < pola_.size(); ++i) pola_[i].edit->setText(ustawienia.*plikiGlowicy::kPolaUstawien[i]);
}

void TForm3::OnActivate() {
    WypelnijUrzadzenia();
    const plikiGlowicy::LiniaDanych l = plikiGlowicy::czytajLinieDanych(
        platform::dataPath(QLatin1String(plikiGlowicy::kPlikUstawien)), plikiGlowicy::kNaglowekUstawien);
    // A file of another format is as good as unread: the fields keep their
    // own texts, and the file may hold what the lab set.
    plikNieodczytany_ = l.nieodczytany || l.stan == plikiGlowicy::LiniaDanych::Stan::ZlyNaglowek;
    plikiGlowicy::zglosStan(l, plikiGlowicy::kPlikUstawien);
    // The measurement dialog reads on under a wrong header; the fields would
    // take another file's texts, so they keep their own.
    if (l.stan != plikiGlowicy::LiniaDanych::Stan::Wczytano) return;
    plikiGlowicy::UstawieniaGlowicy u = Dane();
    plikiGlowicy::ustawieniaZLinii(l.linia, u);
    UstawDane(u);
    WypelnijUrzadzenia();
}

void TForm3::WypelnijUrzadzenia() {
    const QSignalBlocker cicho(ComboBox1);
    ComboBox1->clear();
    // First and chosen: no change, the port stays the device it is.
    ComboBox1->addItem(QString(), QString());
    for (const UrzadzenieSzeregowe& u : urzadzeniaSzeregowe())
        ComboBox1->addItem(u.opis.isEmpty() ? u.sciezka : QStringLiteral("%1 (%2)").arg(u.sciezka, u.opis), u.sciezka);
    ComboBox1->setCurrentIndex(0);
    OpiszBezZmiany();
}

namespace {

// The text of the list's first choice for the port number typed.
QString wyborBezZmiany(const QString& numerPortu) {
    bool liczba = false;
    const int numer = numerPortu.trimmed().toInt(&liczba);
    // Says that it changes nothing: the bare device would read as the same
    // device listed below it.
    const QString bezZmian = QStringLiteral("bez zmian");
    return liczba && numer > 0 ? QStringLiteral("%1: %2").arg(bezZmian, urzadzeniePortu(numer)) : bezZmian;
}

}  // namespace

void TForm3::OpiszBezZmiany() {
    const QString tekst = wyborBezZmiany(Edit17->text());
    ComboBox1->setItemText(0, tekst);
    // The closed list is narrow: the whole text on hovering.
    ComboBox1->setItemData(0, tekst, Qt::ToolTipRole);
}

QString TForm3::WybraneUrzadzenie() const { return ComboBox1->currentData().toString(); }

bool TForm3::PrzypiszUrzadzenie() {
    const QString urzadzenie = WybraneUrzadzenie();
    if (urzadzenie.isEmpty()) return true;
    bool liczba = false;
    const int numer = Edit17->text().trimmed().toInt(&liczba);
    if (!liczba || numer < 1) {
        platform::ShowWarning(QStringLiteral("Numer portu musi być liczbą całkowitą od 1, aby przypisać mu "
                                             "urządzenie %1. Ustawienia nie zostaną zapisane.")
                                  .arg(urzadzenie));
        return false;
    }
    if (urzadzeniePortu(numer) == urzadzenie) return true;
    if (!przypiszUrzadzeniePortu(numer, urzadzenie)) {
        platform::ShowMessage(QStringLiteral("Nie można przypisać urządzenia %1 do portu COM%2 (wpis COM%2 w "
                                             "folderze danych %3). Ustawienia nie zostaną zapisane.")
                                  .arg(urzadzenie)
                                  .arg(numer)
                                  .arg(QDir::toNativeSeparators(QDir(platform::dataFolder()).absolutePath())));
        return false;
    }
    return true;
}

void TForm3::Button1Click() {
    if (plikNieodczytany_) {
        platform::ShowUnreadFileKept(QString::fromLatin1(plikiGlowicy::kPlikUstawien));
        return;
    }
    for (const Pole& p : pola_)
        if (!platform::checkStorable(p.nazwa, p.edit->text(), QStringLiteral("Ustawienia nie zostaną zapisane.")))
            return;
    if (!PrzypiszUrzadzenie()) return;
    const QString plik = QLatin1String(plikiGlowicy::kPlikUstawien);
    if (!platform::storedTellingUnconfirmed(
            platform::writeFileAtomically(platform::dataPath(plik), plikiGlowicy::formatujUstawienia(Dane())), plik)) {
        platform::ShowMessage(nieMoznaOtworzyc());
        return;
    }
    done(platform::mrOk);
}

void TForm3::Button2Click() { done(platform::mrCancel); }
