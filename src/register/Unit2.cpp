#include "register/Unit2.h"

#include "platform/Forms.h"
#include "platform/Look.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

TForm2* Form2 = nullptr;

namespace {
QLineEdit* edit(QWidget* parent, const QString& text, int x, int y, int w, int h = 21) {
    auto* e = new QLineEdit(text, parent);
    e->setGeometry(x, y, w, h);
    return e;
}

QComboBox* combo(QWidget* parent, const QStringList& items, const QString& text, int x, int y, int w) {
    auto* c = new QComboBox(parent);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(text);
    c->setGeometry(x, y, w, 21);
    return c;
}

QFrame* line(QWidget* parent, int x, int y, int w) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    f->setGeometry(x, y, w, 1);
    return f;
}
}  // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Dane i wymagania czujnika"));
    // A fixed dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::setFormLook(this);
    platform::setFixedClientSize(this, 534, 371);

    auto* dane = platform::makeLabel(this, QStringLiteral("Dane:"), 8, 8);
    auto* wymagania = platform::makeLabel(this, QStringLiteral("Wymagania:"), 272, 8);
    for (QLabel* heading : {dane, wymagania}) {
        heading->setFont(platform::fixedsysFont());
        QPalette p = heading->palette();
        p.setColor(QPalette::WindowText, platform::clMaroon);
        heading->setPalette(p);
        heading->adjustSize();
    }
    Shape1 = line(this, 8, 32, 225);
    Shape1->hide();
    Shape3 = line(this, 8, 328, 521);

    platform::makeLabel(this, QStringLiteral("Nr ewidencyjny:"), 8, 40);
    Edit1 = edit(this, QString(), 112, 32, 137);
    platform::makeLabel(this, QStringLiteral("Producent:"), 8, 64);
    Edit2 = edit(this, QString(), 112, 56, 137);
    platform::makeLabel(this, QStringLiteral("Jednostka:"), 8, 88);
    ComboBox1 = combo(this, {QStringLiteral("mm"), QStringLiteral("cal")}, QStringLiteral("mm"), 112, 80, 137);
    platform::makeLabel(this, QStringLiteral("Zakres pomiarowy:"), 8, 112);
    platform::makeLabel(this, QStringLiteral("0 -"), 120, 112);
    Edit4 = edit(this, QStringLiteral("10"), 136, 104, 113);
    platform::makeLabel(this, QStringLiteral("Dzialka elementarna:"), 8, 136);
    Edit5 = edit(this, QStringLiteral("0,01"), 160, 128, 89);
    platform::makeLabel(this, QStringLiteral("Zakres na obrot wskazowki:"), 8, 160);
    Edit6 = edit(this, QStringLiteral("1"), 160, 152, 89);
    platform::makeLabel(this, QStringLiteral("Krok pomiarowy [jednostka]:"), 8, 184);
    Edit7 = edit(this, QStringLiteral("0,1"), 184, 176, 65);
    Edit7->setReadOnly(true);
    platform::setFieldColour(Edit7, platform::clSilver);
    QLabel* krokObroty = platform::makeLabel(this, QStringLiteral("Krok pomiarowy [obroty wskazowki]:"), 8, 208);
    platform::tightenCaption(krokObroty, 0.2);
    krokObroty->adjustSize();
    ComboBox2 = combo(this, {QStringLiteral("0,1"), QStringLiteral("0,2"), QStringLiteral("0,5"), QStringLiteral("1")},
                      QStringLiteral("0,1"), 184, 200, 65);

    Label10 = new QLabel(
        QStringLiteral("UWAGA! Dla mm wymagania i bledy podawane sa w mikrometrach (0,000001 m = 0,001 mm). Dla "
                       "cali wymagania i bledy podawane sa w 0,00001 cala. W przypadku pobierania danych z glowicy "
                       "nalezy sprawdzic, czy jej rozdzielczosc odpowiada takim wartosciom."),
        this);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setWordWrap(true);
    Label10->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label10->setGeometry(8, 232, 241, 78);

    struct Wiersz {
        const char* etykieta;
        int etykietaY;
        QLineEdit** pole;
        const char* wartosc;
        int y;
    };
    const Wiersz wiersze[] = {
        {"Histereza:", 40, &Edit3, "3", 32},
        {"Błąd w pełnym zakresie:", 64, &Edit18, "20", 56},
        {"Bład dla 2 obr.:", 88, &Edit8, "15", 80},
        {"Błąd dla 1 obr.:", 112, &Edit9, "12", 104},
        {"Błąd dla 0,5 obr.:", 136, &Edit10, "10", 128},
        {"Błąd dla 0,1 obr.:", 160, &Edit11, "5", 152},
        {"Zakres rozrzutu wskazań:", 184, &Edit12, "3", 176},
        {"Zmiana wskazań:", 208, &Edit13, "5", 200},
        {"Histereza nacisku:", 256, &Edit16, "0,6", 248},
        {"Zakres rozrzutu nacisku:", 281, &Edit17, "0,7", 273},
    };
    for (const Wiersz& w : wiersze) {
        platform::makeLabel(this, QString::fromUtf8(w.etykieta), 272, w.etykietaY);
        *w.pole = edit(this, QString::fromUtf8(w.wartosc), 400, w.y, 97);
    }
    platform::makeLabel(this, QStringLiteral("Wartość max nacisku od"), 272, 232);
    Edit14 = edit(this, QStringLiteral("0,4"), 400, 224, 33);
    platform::makeLabel(this, QStringLiteral("do"), 440, 232);
    Edit15 = edit(this, QStringLiteral("1,5"), 464, 224, 33);

    QCheckBox** boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,  &CheckBox5, &CheckBox6,
                           &CheckBox7, &CheckBox8, &CheckBox9, &CheckBox10, &CheckBox11};
    const int boxTops[] = {32, 56, 80, 104, 128, 152, 176, 200, 224, 248, 272};
    for (int k = 0; k < 11; ++k) {
        *boxes[k] = new QCheckBox(this);
        (*boxes[k])->setGeometry(509, boxTops[k] + 2, 17, 17);
        (*boxes[k])->setChecked(k < 8);
    }

    Button2 = new QPushButton(QStringLiteral("Zapisz"), this);
    Button2->setGeometry(376, 336, 75, 25);
    Button1 = new QPushButton(QStringLiteral("Anuluj"), this);
    Button1->setGeometry(456, 336, 75, 25);
    // Enter and Escape press neither button.
    for (QPushButton* b : {Button2, Button1}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setCursor(Qt::PointingHandCursor);
    }

    QWidget* order[] = {Edit1,  Edit2,  ComboBox1, Edit4,  Edit5,  Edit6,  Edit7,  ComboBox2, Edit3,
                        Edit18, Edit8,  Edit9,     Edit10, Edit11, Edit12, Edit13, Edit14,    Edit15,
                        Edit16, Edit17, Button2,   Button1};
    QWidget* prev = nullptr;
    for (QWidget* w : order) {
        if (prev) setTabOrder(prev, w);
        prev = w;
    }
    for (int k = 1; k <= 11; ++k) {
        setTabOrder(prev, checkBox(k));
        prev = checkBox(k);
    }
}

QCheckBox* TForm2::checkBox(int k) const {
    QCheckBox* const boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4,  CheckBox5, CheckBox6,
                                CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11};
    return k >= 1 && k <= 11 ? boxes[k - 1] : nullptr;
}

QWidget* TForm2::poleRekordu(int i) const {
    QWidget* const pola[] = {Edit1,  Edit2,  ComboBox1, Edit4,  Edit5,  Edit6,  Edit7,
                             ComboBox2, Edit3, Edit18, Edit8, Edit9, Edit10, Edit11,
                             Edit12, Edit13, Edit14, Edit15, Edit16, Edit17};
    return pola[i];
}

czujnikRecord TForm2::Dane() const {
    czujnikRecord r;
    for (int i = 0; i < 20; ++i) {
        QWidget* w = poleRekordu(i);
        if (auto* e = qobject_cast<QLineEdit*>(w)) r.pola[i] = e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w)) r.pola[i] = c->currentText();
    }
    r.pola[20] = czekboksy;
    return r;
}

void TForm2::UstawDane(const czujnikRecord& czujnik) {
    for (int i = 0; i < 20; ++i) {
        QWidget* w = poleRekordu(i);
        // Filling from code is not the user typing: no change handler may run.
        const QSignalBlocker blocker(w);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(czujnik.pola[i]);
        else if (auto* c = qobject_cast<QComboBox*>(w)) c->setCurrentText(czujnik.pola[i]);
    }
    czekboksy = czujnik.pola[20];
}
