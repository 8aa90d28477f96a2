/*
 * Builds and runs the gauge dialog: data fields in the left column, requirement fields in the
 * right, each requirement with a check box on its row. The constructor ties each entry of
 * rejestr::kPolaCzujnika to its control by object name, and Dane and UstawDane move a
 * czujnikRecord between those controls and czekboksy through that table. Button2Click rebuilds
 * czekboksy and checks the fields before closing. The two change handlers run only on what the
 * user does; UstawDane blocks signals while it fills. ZablokujPolaSkali locks the scale fields for
 * a gauge that already has checks.
 */
#include "register/Unit2.h"

#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "platform/StoredText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

// The one dialog the gauge commands open; what its controls and czekboksy hold stays from one
// opening to the next.
platform::FormOnFirstUse<TForm2> Form2;

namespace {
// Default requirements of the three kinds of gauge, by unit and division;
// an empty default leaves its field alone.
struct Domyslne {
    // Compared as exact text with ComboBox1's text, so "cal" matches and "CAL" does not.
    const char* jednostka;
    // Compared as exact text with Edit5, so the decimal comma counts: "0.01" matches no row.
    const char* dzialka;
    const char* wartosci[12];  // Edit3, Edit18, Edit8 to Edit17
};
// Rows are tried in order and the first row matching both unit and division is used; for "cal"
// with "0,001", Edit3 gets "30", Edit18 "100", Edit8 "75", and Edit9 is left alone.
const Domyslne kDomyslne[] = {
    {"mm", "0,01", {"3", "20", "15", "12", "10", "5", "3", "5", "0,4", "1,5", "0,6", "0,7"}},
    {"cal", "0,001", {"30", "100", "75", "", "50", "30", "", "", "", "", "", ""}},
    {"cal", "0,0001", {"3", "70", "20", "", "10", "5", "", "", "", "", "", ""}},
};

// The object name matters: the constructor finds the record's controls by it.
QLineEdit* edit(QWidget* parent, const char* name, const QString& text, int x, int y, int w, int h = 21) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, h);
    return e;
}

// Editable with NoInsert, so a typed value stays in the line edit and is returned by currentText
// but is never added to the list.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items, const QString& text, int x, int y,
                 int w) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(text);
    c->setGeometry(x, y, w, 21);
    return c;
}

}  // namespace

TForm2::TForm2(QWidget* parent) : platform::ButtonsOnlyDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Dane i wymagania czujnika"));
    // A fixed dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::setFormLook(this);
    platform::setFixedClientSize(this, 534, 371);

    platform::makeHeading(this, QStringLiteral("Dane:"), 8, 8);
    platform::makeHeading(this, QStringLiteral("Wymagania:"), 272, 8);
    Shape1 = platform::makeLine(this, "Shape1", QRect(8, 32, 225, 1));
    Shape1->hide();
    Shape3 = platform::makeLine(this, "Shape3", QRect(8, 328, 521, 1));

    platform::makeLabel(this, QStringLiteral("Nr ewidencyjny:"), 8, 40);
    Edit1 = edit(this, "Edit1", QString(), 112, 32, 137);
    platform::makeLabel(this, QStringLiteral("Producent:"), 8, 64);
    Edit2 = edit(this, "Edit2", QString(), 112, 56, 137);
    platform::makeLabel(this, QStringLiteral("Jednostka:"), 8, 88);
    ComboBox1 =
        combo(this, "ComboBox1", {QStringLiteral("mm"), QStringLiteral("cal")}, QStringLiteral("mm"), 112, 80, 137);
    platform::makeLabel(this, QStringLiteral("Zakres pomiarowy:"), 8, 112);
    platform::makeLabel(this, QStringLiteral("0 -"), 120, 112);
    Edit4 = edit(this, "Edit4", QStringLiteral("10"), 136, 104, 113);
    platform::makeLabel(this, QStringLiteral("Dzialka elementarna:"), 8, 136);
    Edit5 = edit(this, "Edit5", QStringLiteral("0,01"), 160, 128, 89);
    platform::makeLabel(this, QStringLiteral("Zakres na obrot wskazowki:"), 8, 160);
    Edit6 = edit(this, "Edit6", QStringLiteral("1"), 160, 152, 89);
    platform::makeLabel(this, QStringLiteral("Krok pomiarowy [jednostka]:"), 8, 184);
    Edit7 = edit(this, "Edit7", QStringLiteral("0,1"), 184, 176, 65);
    // Only ComboBox2Change writes this field; the user cannot.
    Edit7->setReadOnly(true);
    platform::setFieldColour(Edit7, platform::clSilver);
    QLabel* krokObroty = platform::makeLabel(this, QStringLiteral("Krok pomiarowy [obroty wskazowki]:"), 8, 208);
    platform::tightenCaption(krokObroty, 0.2);
    krokObroty->adjustSize();
    ComboBox2 = combo(this, "ComboBox2",
                      {QStringLiteral("0,1"), QStringLiteral("0,2"), QStringLiteral("0,5"), QStringLiteral("1")},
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

    // One requirement row; each label sits 8 pixels below its edit's top.
    struct Wiersz {
        const char* etykieta;
        int etykietaY;
        QLineEdit** pole;
        const char* nazwa;
        const char* wartosc;
        int y;
    };
    const Wiersz wiersze[] = {
        {"Histereza:", 40, &Edit3, "Edit3", "3", 32},
        {"Błąd w pełnym zakresie:", 64, &Edit18, "Edit18", "20", 56},
        {"Bład dla 2 obr.:", 88, &Edit8, "Edit8", "15", 80},
        {"Błąd dla 1 obr.:", 112, &Edit9, "Edit9", "12", 104},
        {"Błąd dla 0,5 obr.:", 136, &Edit10, "Edit10", "10", 128},
        {"Błąd dla 0,1 obr.:", 160, &Edit11, "Edit11", "5", 152},
        {"Zakres rozrzutu wskazań:", 184, &Edit12, "Edit12", "3", 176},
        {"Zmiana wskazań:", 208, &Edit13, "Edit13", "5", 200},
        {"Histereza nacisku:", 256, &Edit16, "Edit16", "0,6", 248},
        {"Zakres rozrzutu nacisku:", 281, &Edit17, "Edit17", "0,7", 273},
    };
    for (const Wiersz& w : wiersze) {
        platform::makeLabel(this, QString::fromUtf8(w.etykieta), 272, w.etykietaY);
        *w.pole = edit(this, w.nazwa, QString::fromUtf8(w.wartosc), 400, w.y, 97);
    }
    platform::makeLabel(this, QStringLiteral("Wartość max nacisku od"), 272, 232);
    Edit14 = edit(this, "Edit14", QStringLiteral("0,4"), 400, 224, 33);
    platform::makeLabel(this, QStringLiteral("do"), 440, 232);
    Edit15 = edit(this, "Edit15", QStringLiteral("1,5"), 464, 224, 33);

    // The position in this list is the position in czekboksy: its character k belongs to CheckBox
    // k.
    QCheckBox** boxes[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4,  &CheckBox5, &CheckBox6,
                           &CheckBox7, &CheckBox8, &CheckBox9, &CheckBox10, &CheckBox11};
    // Each box stands on its row's edit; the last one a pixel above Edit17.
    const int boxTops[] = {32, 56, 80, 104, 128, 152, 176, 200, 224, 248, 272};
    for (int k = 0; k < 11; ++k) {
        *boxes[k] = new QCheckBox(this);
        (*boxes[k])->setObjectName(QStringLiteral("CheckBox%1").arg(k + 1));
        (*boxes[k])->setGeometry(509, boxTops[k], 17, 17);
        (*boxes[k])->setChecked(k < 8);
    }

    // Enter and Escape press neither button.
    Button2 = platform::makeButton(this, "Button2", QStringLiteral("Zapisz"), QRect(376, 336, 75, 25));
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Anuluj"), QRect(456, 336, 75, 25));

    // Tab order follows the two columns, then the buttons; the check boxes come last.
    QWidget* order[] = {Edit1, Edit2,  ComboBox1, Edit4,  Edit5,  Edit6,  Edit7,  ComboBox2, Edit3,  Edit18,  Edit8,
                        Edit9, Edit10, Edit11,    Edit12, Edit13, Edit14, Edit15, Edit16,    Edit17, Button2, Button1};
    QWidget* prev = nullptr;
    for (QWidget* w : order) {
        if (prev) setTabOrder(prev, w);
        prev = w;
    }
    for (int k = 1; k <= 11; ++k) {
        setTabOrder(prev, checkBox(k));
        prev = checkBox(k);
    }

    // Only what the user does raises the change handlers: typing or picking
    // from the list, and leaving Edit5 or Edit6. Texts set from code do not.
    connect(Button2, &QPushButton::clicked, this, platform::guarded([this] { Button2Click(); }));
    // Cancel closes without reading any field, leaving czekboksy as it was.
    connect(Button1, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    setCancelButton(Button1);
    // textEdited fires on typing and activated on picking from the list; neither fires for text
    // set from code.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this, platform::guarded([this] { ComboBox1Change(); }));
    connect(ComboBox1, &QComboBox::activated, this, platform::guarded([this] { ComboBox1Change(); }));
    connect(ComboBox2->lineEdit(), &QLineEdit::textEdited, this, platform::guarded([this] { ComboBox2Change(); }));
    connect(ComboBox2, &QComboBox::activated, this, platform::guarded([this] { ComboBox2Change(); }));
    // Leaving the division field re-offers defaults, because the division is part of a kind's
    // match; leaving the range per revolution recomputes the step.
    Edit5->installEventFilter(this);
    Edit6->installEventFilter(this);

    // An entry that names a control gets the direct child of that name; an entry with no name
    // stands for czekboksy and gets nullptr. The assertion requires every named control to exist.
    for (int i = 0; i < rejestr::kLiczbaPol; ++i) {
        const char* nazwa = rejestr::kPolaCzujnika[i].kontrolka;
        kontrolki_[i] = nazwa ? findChild<QWidget*>(QLatin1String(nazwa), Qt::FindDirectChildrenOnly) : nullptr;
        Q_ASSERT(!nazwa || kontrolki_[i]);
    }
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // A focus-out counts only when focus stays inside this dialog.
    if (event->type() == QEvent::FocusOut && focusMovesWithinDialog(static_cast<QFocusEvent*>(event))) {
        if (watched == Edit5) platform::guard([this] { ComboBox1Change(); });
        if (watched == Edit6) platform::guard([this] { ComboBox2Change(); });
    }
    // The event is passed on unchanged, so the field still handles its own focus-out.
    return QDialog::eventFilter(watched, event);
}

bool TForm2::focusMovesWithinDialog(const QFocusEvent* event) const {
    // Switching to another window, a popup, or the dialog closing is not
    // leaving the field: the user has not gone on to another one yet.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) return false;
    // During the focus-out the application already names the new focus widget.
    const QWidget* nowy = QApplication::focusWidget();
    // There is no focus widget when focus has left the application, and the dialog is not visible
    // while it closes.
    return nowy && nowy->window() == this && isVisible();
}

void TForm2::Button2Click() {
    // Rebuilt before any check, so even a refused save leaves czekboksy matching the boxes.
    czekboksy.clear();
    for (int k = 1; k <= 11; ++k) czekboksy += checkBox(k)->isChecked() ? QLatin1Char('1') : QLatin1Char('0');
    int wynik = platform::mrOk;
    // The data fields must be filled; the requirements may stay empty.
    bool pustePole = false;
    // The first kLiczbaPolDanych fields of the table are data fields; a single empty one is enough
    // to refuse.
    for (int i = 0; i < rejestr::kLiczbaPolDanych; ++i) pustePole = pustePole || tekstPola(poleRekordu(i)).isEmpty();
    if (pustePole) {
        platform::ShowWarning(QStringLiteral("Nie wypelniono jednego z pol. \nDane czujnika nie zostana zapisane."));
        // The dialog still closes; the gauge commands stop on any result other than mrOk, so
        // nothing is saved.
        wynik = platform::mrAbort;
    } else {
        for (int i = 0; i < rejestr::kLiczbaPol; ++i) {
            const rejestr::PoleCzujnika& p = rejestr::kPolaCzujnika[i];
            if (!p.kontrolka) continue;  // czekboksy is built from the check boxes
            // Stops at the first field refused, so only one warning is shown.
            if (!platform::checkStorable(QString::fromUtf8(p.nazwa), tekstPola(poleRekordu(i)),
                                         QStringLiteral("Dane czujnika nie zostana zapisane."))) {
                wynik = platform::mrAbort;
                break;
            }
        }
    }
    done(wynik);
}

void TForm2::ComboBox2Change() {
    const QString zakresNaObrot = Edit6->text();
    // As many decimals as the range per revolution has characters less one.
    const int miejsca = zakresNaObrot.contains(QLatin1Char(',')) ? int(zakresNaObrot.size()) - 1 : 1;
    const double krokObroty = platform::StrToFloat(ComboBox2->currentText());
    const double krok = krokObroty * platform::StrToFloat(zakresNaObrot);
    // Any '.' in the formatted number is turned into ',' to match the decimal comma the other
    // fields use.
    Edit7->setText(platform::FormatC("%.*f", miejsca, krok).replace(QLatin1Char('.'), QLatin1Char(',')));
}

void TForm2::ComboBox1Change() {
    QLineEdit* const pola[12] = {Edit3,  Edit18, Edit8,  Edit9,  Edit10, Edit11,
                                 Edit12, Edit13, Edit14, Edit15, Edit16, Edit17};
    for (const Domyslne& d : kDomyslne) {
        if (ComboBox1->currentText() != QLatin1String(d.jednostka) || Edit5->text() != QLatin1String(d.dzialka))
            continue;
        // Only fields that are empty and have a non-empty default are filled, so values the user
        // has typed are never overwritten.
        for (int i = 0; i < 12; ++i)
            if (*d.wartosci[i] && pola[i]->text().isEmpty()) pola[i]->setText(QString::fromLatin1(d.wartosci[i]));
        // Only the first matching kind is applied.
        return;
    }
}

void TForm2::ZablokujPolaSkali(bool zablokuj) {
    const QColor tlo = zablokuj ? platform::clSilver : platform::clWindow;
    // The locked fields take the read-only silver look that Edit7 has.
    for (QLineEdit* e : {Edit4, Edit5, Edit6}) {
        e->setReadOnly(zablokuj);
        platform::setFieldColour(e, tlo);
    }
    ComboBox2->setEnabled(!zablokuj);
    platform::setFieldColour(ComboBox2, tlo);
}

// Any widget other than a line edit or a combo box yields an empty text.
QString TForm2::tekstPola(const QWidget* pole) {
    if (auto* e = qobject_cast<const QLineEdit*>(pole)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(pole)) return c->currentText();
    return QString();
}

QCheckBox* TForm2::checkBox(int k) const {
    QCheckBox* const boxes[] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4,  CheckBox5, CheckBox6,
                                CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckBox11};
    // Outside 1 to 11 this returns nullptr; every caller shown loops over 1 to 11.
    return k >= 1 && k <= 11 ? boxes[k - 1] : nullptr;
}

QWidget* TForm2::poleRekordu(int i) const { return kontrolki_[i]; }

czujnikRecord TForm2::Dane() const {
    czujnikRecord r;
    for (int i = 0; i < rejestr::kLiczbaPol; ++i) {
        const rejestr::PoleCzujnika& p = rejestr::kPolaCzujnika[i];
        // The czekboksy entry takes the string last built by Button2Click or set by UstawDane, not
        // the boxes' current state.
        r.*p.pole = p.kontrolka ? tekstPola(poleRekordu(i)) : czekboksy;
    }
    return r;
}

void TForm2::UstawDane(const czujnikRecord& czujnik) {
    for (int i = 0; i < rejestr::kLiczbaPol; ++i) {
        const rejestr::PoleCzujnika& p = rejestr::kPolaCzujnika[i];
        if (!p.kontrolka) {
            czekboksy = czujnik.*p.pole;  // the check boxes are left alone
            continue;
        }
        QWidget* w = poleRekordu(i);
        // Filling from code is not the user typing: no change handler may run.
        const QSignalBlocker blocker(w);
        // A control of any other type is left as it was.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(czujnik.*p.pole);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentText(czujnik.*p.pole);
    }
}
