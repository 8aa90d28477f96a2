#include "reports/Unit6.h"

#include "platform/Conversions.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "platform/StoredText.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

TForm6* Form6 = nullptr;

namespace {
const QString kBrak = QStringLiteral("(brak)");

QLabel* label(QWidget* parent, int number, const QString& text, int x, int y) {
    QLabel* l = platform::makeLabel(parent, text, x, y);
    l->setObjectName(QStringLiteral("Label%1").arg(number));
    return l;
}

// Labels size themselves to their text, as the designed ones did.
void setLabelText(QLabel* l, const QString& text) {
    l->setText(text);
    l->adjustSize();
}

// Character 7 of czekboksy belongs to Parametry[4], 8 to [3], 9 to [0], 10 to [2], 11 to [1].
constexpr int kZnakParametru[5] = {9, 11, 10, 8, 7};
}  // namespace

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Wyniki sprawdzenia"));
    // A fixed dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::setFormLook(this);
    // The window is 387 x 428 with its frame, which takes 8 x 27 as the main window's does.
    platform::setFixedClientSize(this, 379, 401);

    Label12 = label(this, 12, QStringLiteral("Wyniki:"), 232, 8);
    Label13 = label(this, 13, QStringLiteral("Wymagania:"), 296, 8);
    for (QLabel* naglowek : {Label12, Label13}) {
        naglowek->setFont(platform::fixedsysFont());
        QPalette p = naglowek->palette();
        p.setColor(QPalette::WindowText, platform::clMaroon);
        naglowek->setPalette(p);
        naglowek->adjustSize();
    }

    // The texts of a row stand level with the text of its 21-pixel edit.
    struct Parametr {
        const char* etykieta;
        QLineEdit** pole;
        QLabel** wymaganie;
        int numerWymagania;
    };
    const Parametr parametry[] = {
        {"Nacisk pomiarowy - wartość maksymalna [N]:", &Edit1, &Label14, 14},
        {"Zakres rozrzutu wartości nacisku [N]:", &Edit2, &Label15, 15},
        {"Histereza nacisku pomiarowego [N]:", &Edit3, &Label16, 16},
        {"Zmiana wskazań pod działaniem siły bocznej:", &Edit4, &Label17, 17},
        {"Zakres rozrzutu wskazań:", &Edit5, &Label18, 18},
    };
    for (int i = 0; i < 5; ++i) {
        const int y = 32 + 24 * i;
        const QString etykieta = QString::fromUtf8(parametry[i].etykieta);
        label(this, i + 1, etykieta, 8, y + 4);
        nazwyParametrow_[i] = etykieta.chopped(1);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        e->setGeometry(232, y, 57, 21);
        *parametry[i].pole = e;
        // The force has two limits side by side, the lower one further left.
        *parametry[i].wymaganie = label(this, parametry[i].numerWymagania, kBrak, i == 0 ? 304 : 320, y + 4);
    }
    Label31 = label(this, 31, kBrak, 344, 36);

    Bevel1 = platform::makeLine(this, "Bevel1", QRect(8, 152, 363, 2), true);
    label(this, 32, QStringLiteral("Jednostka wymagań i błędów:"), 8, 168);
    Label33 = label(this, 33, kBrak, 168, 168);

    struct Wynik {
        const char* etykieta;
        QLabel** wartosc;
        QLabel** wymaganie;
    };
    const Wynik wyniki[] = {
        {"Histereza pomiarowa:", &Label25, &Label19}, {"Błąd w pelnym zakresie pomiarowym:", &Label26, &Label20},
        {"Błąd dla 2 obr.:", &Label27, &Label21},     {"Błąd dla 1 obr.:", &Label28, &Label22},
        {"Błąd dla 0.5 obr.:", &Label29, &Label23},   {"Błąd dla 0.1 obr.:", &Label30, &Label24},
    };
    for (int i = 0; i < 6; ++i) {
        const int y = 200 + 24 * i;
        label(this, 6 + i, QString::fromUtf8(wyniki[i].etykieta), 8, y);
        *wyniki[i].wartosc = label(this, 25 + i, kBrak, 248, y);
        *wyniki[i].wymaganie = label(this, 19 + i, kBrak, 320, y);
    }
    Bevel2 = platform::makeLine(this, "Bevel2", QRect(8, 344, 363, 2), true);

    // Enter does not press it: only a click closes the dialog.
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Zamknij"), QRect(256, 360, 115, 25));

    QWidget* const kolejnosc[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Button1};
    for (size_t i = 1; i < std::size(kolejnosc); ++i) setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { done(platform::mrCancel); }));
}

void TForm6::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Escape closes the dialog: only "Zamknij" does.
    if (!platform::takeClosingKey(event)) QDialog::keyPressEvent(event);
}

QLineEdit* TForm6::edytaParametru(int i) const {
    QLineEdit* const pola[] = {Edit1, Edit2, Edit3, Edit4, Edit5};
    return pola[i];
}

void TForm6::UstawWyniki(const TWyniki& wyniki) {
    QLabel* const etykiety[] = {Label25, Label26, Label27, Label28, Label29, Label30};
    for (int i = 0; i < 6; ++i) setLabelText(etykiety[i], QString::number(wyniki[i]));
}

void TForm6::UstawParametry(const TParametry& parametry) {
    for (int i = 0; i < 5; ++i) edytaParametru(i)->setText(parametry[i]);
}

void TForm6::UstawWymagania(const czujnikRecord& czujnik) {
    // Every flag is read first, so a hand-cut czekboksy leaves the dialog as it was.
    bool wlaczony[5];
    for (int i = 0; i < 5; ++i)
        wlaczony[i] = platform::CharAt(czujnik.czekboksy, kZnakParametru[i]) == QLatin1Char('1');

    const std::pair<QLabel*, const QString*> wymagania[] = {
        {Label14, &czujnik.naciskOd},         {Label31, &czujnik.naciskDo},        {Label15, &czujnik.rozrzutNacisku},
        {Label16, &czujnik.histerezaNacisku}, {Label17, &czujnik.zmianaWskazan},   {Label18, &czujnik.rozrzutWskazan},
        {Label19, &czujnik.histereza},        {Label20, &czujnik.bladPelnyZakres}, {Label21, &czujnik.blad2Obr},
        {Label22, &czujnik.blad1Obr},         {Label23, &czujnik.blad05Obr},       {Label24, &czujnik.blad01Obr},
    };
    for (const auto& [etykieta, tekst] : wymagania) setLabelText(etykieta, *tekst);

    // Any other unit keeps the line as it was.
    if (czujnik.jednostka == QLatin1String("mm"))
        setLabelText(Label33, QStringLiteral("1/1000 mm"));
    else if (czujnik.jednostka == QLatin1String("cal"))
        setLabelText(Label33, QStringLiteral("1/100000 cala"));

    // A requirement not in force greys its edit, which stays editable; the
    // dialog serves every gauge, so one in force brings the normal colour back.
    for (int i = 0; i < 5; ++i)
        platform::setFieldColour(edytaParametru(i), wlaczony[i] ? platform::clWindow : platform::clSilver);
}

TParametry TForm6::Parametry() const {
    return {Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), Edit5->text()};
}

void TForm6::done(int result) {
    // The parameters live in memory only, but a later re-save of the table
    // would carry them into a record. Whatever closes the dialog, it stays open
    // with the text in place, as the parameters dialog does: the technician
    // corrects it where it was typed instead of losing the value unnoticed.
    for (int i = 0; i < 5; ++i) {
        QLineEdit* pole = edytaParametru(i);
        if (!platform::checkStorable(nazwyParametrow_[i], pole->text(),
                                     QStringLiteral("Parametr nie zostanie przyjęty. Popraw go, aby zamknąć okno."))) {
            pole->setFocus();
            return;
        }
    }
    QDialog::done(result);
}
