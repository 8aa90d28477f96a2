#include "reports/Unit6.h"

#include "check/Ocena.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/Look.h"
#include "platform/StoredText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <iterator>

platform::FormOnFirstUse<TForm6> Form6;

namespace {
const QString kBrak = QStringLiteral("(brak)");

// Labels size themselves to their text, as the designed ones did.
void setLabelText(QLabel* l, const QString& text) {
    l->setText(text);
    l->adjustSize();
}
}  // namespace

TForm6::TForm6(QWidget* parent) : platform::ButtonsOnlyDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Wyniki sprawdzenia"));
    // A fixed dialog border without buttons in the title bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::setFormLook(this);
    // The window is 387 x 428 with its frame, which takes 8 x 27 as the main window's does.
    platform::setFixedClientSize(this, 379, 401);

    Label12 = platform::makeHeading(this, "Label12", QStringLiteral("Wyniki:"), 232, 8);
    Label13 = platform::makeHeading(this, "Label13", QStringLiteral("Wymagania:"), 296, 8);

    // The texts of a row stand level with the text of its 21-pixel edit.
    struct Parametr {
        const char* nazwaEtykiety;
        const char* etykieta;
        QLineEdit** pole;
        QLabel** wymaganie;
        const char* nazwaWymagania;
    };
    const Parametr parametry[] = {
        {"Label1", "Nacisk pomiarowy - wartość maksymalna [N]:", &Edit1, &Label14, "Label14"},
        {"Label2", "Zakres rozrzutu wartości nacisku [N]:", &Edit2, &Label15, "Label15"},
        {"Label3", "Histereza nacisku pomiarowego [N]:", &Edit3, &Label16, "Label16"},
        {"Label4", "Zmiana wskazań pod działaniem siły bocznej:", &Edit4, &Label17, "Label17"},
        {"Label5", "Zakres rozrzutu wskazań:", &Edit5, &Label18, "Label18"},
    };
    for (int i = 0; i < 5; ++i) {
        const int y = 32 + 24 * i;
        const QString etykieta = QString::fromUtf8(parametry[i].etykieta);
        platform::makeLabel(this, parametry[i].nazwaEtykiety, etykieta, 8, y + 4);
        nazwyParametrow_[i] = etykieta.chopped(1);
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        e->setGeometry(232, y, 57, 21);
        *parametry[i].pole = e;
        // The force has two limits side by side, the lower one further left.
        *parametry[i].wymaganie =
            platform::makeLabel(this, parametry[i].nazwaWymagania, kBrak, i == 0 ? 304 : 320, y + 4);
    }
    Label31 = platform::makeLabel(this, "Label31", kBrak, 344, 36);

    Bevel1 = platform::makeLine(this, "Bevel1", QRect(8, 152, 363, 2), true);
    platform::makeLabel(this, "Label32", QStringLiteral("Jednostka wymagań i błędów:"), 8, 168);
    Label33 = platform::makeLabel(this, "Label33", kBrak, 168, 168);

    // Each row's caption, its result and its requirement, with their names.
    struct Wynik {
        const char* nazwaEtykiety;
        const char* etykieta;
        QLabel** wartosc;
        const char* nazwaWartosci;
        QLabel** wymaganie;
        const char* nazwaWymagania;
    };
    const Wynik wyniki[] = {
        {"Label6", "Histereza pomiarowa:", &Label25, "Label25", &Label19, "Label19"},
        {"Label7", "Błąd w pelnym zakresie pomiarowym:", &Label26, "Label26", &Label20, "Label20"},
        {"Label8", "Błąd dla 2 obr.:", &Label27, "Label27", &Label21, "Label21"},
        {"Label9", "Błąd dla 1 obr.:", &Label28, "Label28", &Label22, "Label22"},
        {"Label10", "Błąd dla 0.5 obr.:", &Label29, "Label29", &Label23, "Label23"},
        {"Label11", "Błąd dla 0.1 obr.:", &Label30, "Label30", &Label24, "Label24"},
    };
    for (int i = 0; i < 6; ++i) {
        const Wynik& w = wyniki[i];
        const int y = 200 + 24 * i;
        platform::makeLabel(this, w.nazwaEtykiety, QString::fromUtf8(w.etykieta), 8, y);
        *w.wartosc = platform::makeLabel(this, w.nazwaWartosci, kBrak, 248, y);
        *w.wymaganie = platform::makeLabel(this, w.nazwaWymagania, kBrak, 320, y);
    }
    Bevel2 = platform::makeLine(this, "Bevel2", QRect(8, 344, 363, 2), true);

    // Enter does not press it: only a click closes the dialog.
    Button1 = platform::makeButton(this, "Button1", QStringLiteral("Zamknij"), QRect(256, 360, 115, 25));

    QWidget* const kolejnosc[] = {Edit1, Edit2, Edit3, Edit4, Edit5, Button1};
    for (size_t i = 1; i < std::size(kolejnosc); ++i) setTabOrder(kolejnosc[i - 1], kolejnosc[i]);

    connect(Button1, &QPushButton::clicked, this, platform::guarded([this] { done(platform::mrCancel); }));
    setCancelButton(Button1);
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
    ustawione_ = parametry;
    for (int i = 0; i < 5; ++i) edytaParametru(i)->setText(parametry[i]);
}

void TForm6::UstawWymagania(const czujnikRecord& czujnik) {
    // Every flag is read first, so a hand-cut czekboksy leaves the dialog as it was.
    bool wlaczony[5];
    for (const WymaganieParametru& w : kWymaganiaParametrow)
        wlaczony[w.parametr] = wymaganieWlaczone(czujnik.czekboksy, w.znak);

    const std::pair<QLabel*, const QString*> wymagania[] = {
        {Label14, &czujnik.naciskOd},         {Label31, &czujnik.naciskDo},        {Label15, &czujnik.rozrzutNacisku},
        {Label16, &czujnik.histerezaNacisku}, {Label17, &czujnik.zmianaWskazan},   {Label18, &czujnik.rozrzutWskazan},
        {Label19, &czujnik.histereza},        {Label20, &czujnik.bladPelnyZakres}, {Label21, &czujnik.blad2Obr},
        {Label22, &czujnik.blad1Obr},         {Label23, &czujnik.blad05Obr},       {Label24, &czujnik.blad01Obr},
    };
    for (const auto& [etykieta, tekst] : wymagania) setLabelText(etykieta, *tekst);

    // Any other unit keeps the line as it was.
    const QString jednostka = jednostkaBledow(czujnik.jednostka);
    if (!jednostka.isEmpty()) setLabelText(Label33, jednostka);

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
    const QString skutek = QStringLiteral("Parametr nie zostanie przyjęty. Popraw go, aby zamknąć okno.");
    for (int i = 0; i < 5; ++i) {
        QLineEdit* pole = edytaParametru(i);
        if (!platform::checkStorable(nazwyParametrow_[i], pole->text(), skutek)) {
            pole->setFocus();
            return;
        }
        // A value typed here that the verdict cannot read is corrected where it
        // was typed. A stored check's own value stands, so that looking at an
        // old check never forces a change: the panel then shows no verdict.
        if (pole->text() != ustawione_[i] && !parametrCzytelny(pole->text())) {
            platform::ShowWarning(nieczytelnyParametr(nazwyParametrow_[i], pole->text()) + QLatin1Char('\n') + skutek);
            pole->setFocus();
            return;
        }
    }
    QDialog::done(result);
}
