#include "check/Unit5.h"

#include "check/DataSprawdzenia.h"
#include "check/Ocena.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "platform/StoredText.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <iterator>

platform::FormOnFirstUse<TForm5> Form5;

namespace {
QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int w) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(x, y, w, 21);
    return e;
}

QLabel* label(QWidget* parent, int number, const QString& text, int fieldTop) {
    // The label's text stands level with the text of its 21-pixel field.
    QLabel* l = platform::makeLabel(parent, text, 8, fieldTop + 4);
    l->setObjectName(QStringLiteral("Label%1").arg(number));
    return l;
}

// A field's name in messages is its label without the colon.
QString nazwaPola(const QLabel* etykieta) {
    QString nazwa = etykieta->text();
    if (nazwa.endsWith(QLatin1Char(':'))) nazwa.chop(1);
    return nazwa;
}

// Tab leaves the date for the next control, as it leaves every other field;
// the arrow keys still move between day, month and year.
class DatePicker : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    bool focusNextPrevChild(bool next) override { return QAbstractSpinBox::focusNextPrevChild(next); }
};

const QLocale& polski() {
    static const QLocale locale(QLocale::Polish, QLocale::Poland);
    return locale;
}
}  // namespace

TForm5::TForm5(QWidget* parent) : platform::ButtonsOnlyDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Podaj wartości parametrów"));
    // A fixed dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::setFormLook(this);
    platform::setFixedClientSize(this, 347, 315);

    struct Parametr {
        const char* etykieta;
        const char* nazwa;
        QLineEdit** pole;
    };
    const Parametr parametry[] = {
        {"Nacisk pomiarowy - wartość maksymalna [N]:", "Edit1", &Edit1},
        {"Zakres rozrzutu wartości nacisku [N]:", "Edit2", &Edit2},
        {"Histereza nacisku pomiarowego [N]:", "Edit3", &Edit3},
        {"Zmiana wskazań pod działaniem siły bocznej:", "Edit4", &Edit4},
        {"Zakres rozrzutu wskazań:", "Edit5", &Edit5},
    };
    for (int i = 0; i < 5; ++i) {
        const int top = 8 + 24 * i;
        const QLabel* l = label(this, i + 1, QString::fromUtf8(parametry[i].etykieta), top);
        *parametry[i].pole = edit(this, parametry[i].nazwa, 232, top, 97);
        polaTekstowe_[i] = {*parametry[i].pole, nazwaPola(l)};
    }
    Shape1 = platform::makeLine(this, "Shape1", QRect(8, 136, 321, 1));

    const QLabel* nrDokumentu = label(this, 6, QStringLiteral("Nr_dokumentu:"), 152);
    Edit6 = edit(this, "Edit6", 96, 152, 233);
    polaTekstowe_[5] = {Edit6, nazwaPola(nrDokumentu)};
    label(this, 7, QStringLiteral("Data:"), 176);
    DateTimePicker1 = new DatePicker(this);
    DateTimePicker1->setObjectName(QStringLiteral("DateTimePicker1"));
    DateTimePicker1->setGeometry(96, 176, 233, 21);
    // The stored date text is Polish whatever the machine speaks, so the
    // picker shows it and its calendar the same way.
    DateTimePicker1->setLocale(polski());
    DateTimePicker1->setDisplayFormat(QString::fromLatin1(kFormatDatySprawdzenia));
    DateTimePicker1->setCalendarPopup(true);
    DateTimePicker1->calendarWidget()->setLocale(polski());
    DateTimePicker1->calendarWidget()->setFirstDayOfWeek(polski().firstDayOfWeek());
    DateTimePicker1->setDate(QDate::currentDate());
    const QLabel* sprawdzajacy = label(this, 8, QStringLiteral("Sprawdzający:"), 200);
    Edit7 = edit(this, "Edit7", 96, 200, 233);
    polaTekstowe_[6] = {Edit7, nazwaPola(sprawdzajacy)};
    Shape2 = platform::makeLine(this, "Shape2", QRect(8, 232, 321, 1));

    // Enter and Escape press neither button.
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Zapisz sprawdzenie"), QRect(96, 248, 113, 25));
    Button2 = platform::makeButton(this, "Button2", QStringLiteral("Anuluj"), QRect(216, 248, 113, 25));

    QWidget* const kolejnosc[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, DateTimePicker1, Button1, Button2};
    for (size_t i = 1; i < std::size(kolejnosc); ++i) setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, [this] { done(platform::mrCancel); });
    setCancelButton(Button2);
    platform::setOnActivate(*this, [this] { OnActivate(); });
}

void TForm5::OnActivate() { DateTimePicker1->setDate(QDate::currentDate()); }

void TForm5::showEvent(QShowEvent* event) {
    platform::ButtonsOnlyDialog::showEvent(event);
    // The field the dialog opens in (the first at the first opening) shows what
    // it held, "-" for a parameter not in force: typing replaces it, as after
    // Tab, rather than append to it.
    QWidget* pole = focusWidget();
    if (!pole || pole == this) pole = Edit1;
    if (auto* edycja = qobject_cast<QLineEdit*>(pole)) edycja->selectAll();
}

void TForm5::Button1Click() {
    // A blank or "-" is filled.
    for (const PoleTekstu& p : polaTekstowe_) {
        if (p.pole->text().isEmpty()) {
            platform::ShowWarning(QStringLiteral("Nie wypełnione wszystkie pola"));
            return;
        }
    }
    const QString skutek = QStringLiteral("Sprawdzenie nie zostanie zapisane.");
    for (const PoleTekstu& p : polaTekstowe_)
        if (!platform::checkStorable(p.nazwa, p.pole->text(), skutek)) return;
    // A parameter the verdict cannot read would leave the stored check without one.
    for (int i = 0; i < kLiczbaParametrow; ++i) {
        const PoleTekstu& p = polaTekstowe_[i];
        if (!parametrCzytelny(p.pole->text())) {
            platform::ShowWarning(nieczytelnyParametr(p.nazwa, p.pole->text()) + QLatin1Char('\n') + skutek);
            p.pole->setFocus();
            return;
        }
    }
    done(platform::mrOk);
}

void TForm5::Prefill(const QString& czekboksy) {
    // In the order of Parametry().
    QLineEdit* const pola[] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    bool wlaczony[5];
    // Every character is read before a field changes, so a short string changes none.
    for (const WymaganieParametru& w : kWymaganiaParametrow)
        wlaczony[w.parametr] = wymaganieWlaczone(czekboksy, w.znak);
    for (int i = 0; i < 5; ++i)
        if (!wlaczony[i]) pola[i]->setText(QStringLiteral("-"));
}

TParametry TForm5::Parametry() const {
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
}

QString TForm5::DataTekst() const { return krotkaData(DateTimePicker1->date()); }
