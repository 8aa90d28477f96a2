// The check parameters dialog, driven through the dialog seam as the check
// procedure runs it.

#include "check/DataSprawdzenia.h"
#include "check/Unit5.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Look.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Turns UTF-8 literals into QString so the Polish texts compare correctly.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Edit1 to Edit7, in the order the dialog tests them.
std::vector<QLineEdit*> pola() {
    // The list is built on each call and holds Edit1 to Edit7, matching the order of the texts in
    // every case below.
    return {Form5->Edit1, Form5->Edit2, Form5->Edit3, Form5->Edit4, Form5->Edit5, Form5->Edit6, Form5->Edit7};
}

void wypelnij(const QStringList& teksty) {
    // QStringList::value gives an empty string past the end, so a shorter list clears the
    // remaining fields.
    for (size_t i = 0; i < pola().size(); ++i) pola()[i]->setText(teksty.value(int(i)));
}

QStringList teksty() {
    QStringList t;
    for (const QLineEdit* e : pola()) t << e->text();
    return t;
}

class ParametryDialog : public AppFixture {
protected:
    // Runs the dialog modally; `skrypt` is what the user does while it is open.
    int uruchom(const std::function<void()>& skrypt) {
        // The script runs once the next modal dialog is open; it returns mrNone, so the run's
        // result is left to the buttons the script clicks.
        okna.onNextModal([skrypt](QDialog&) {
            skrypt();
            return platform::mrNone;
        });
        // Returns the result the dialog closed with, such as mrOk after Button1 or mrCancel after
        // Button2.
        return platform::runModal(*Form5);
    }
    // Called from inside a script, this tells whether the last click left the dialog running.
    static bool otwarty() { return platform::runningModally(*Form5); }
};

// Puts the program's default locale back, however the test ends.
class DomyslnyJezyk {
public:
    // The current default is saved before the new one is set, so the destructor can put it back
    // even when an assertion ends the test early.
    explicit DomyslnyJezyk(const QLocale& l) : poprzedni_(QLocale()) { QLocale::setDefault(l); }
    ~DomyslnyJezyk() { QLocale::setDefault(poprzedni_); }

private:
    QLocale poprzedni_;
};

TEST_F(ParametryDialog, LaidOutAsDesigned) {
    EXPECT_EQ(Form5->windowTitle(), q("Podaj wartości parametrów"));
    // The size and the coordinates below are exact pixel values, so any change of layout shows up
    // here.
    EXPECT_EQ(Form5->size(), QSize(347, 315));
    EXPECT_EQ(Form5->palette().color(QPalette::Window), platform::clSilver);
    EXPECT_TRUE(Form5->windowFlags() & Qt::CustomizeWindowHint);
    // With no system menu and no close button, Anuluj is the only way the user can cancel.
    EXPECT_FALSE(Form5->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));

    const struct {
        QWidget* pole;
        const char* nazwa;
        QRect miejsce;
        const char* etykieta;
        const char* tekstEtykiety;
    } wiersze[] = {
        {Form5->Edit1, "Edit1", QRect(232, 8, 97, 21), "Label1", "Nacisk pomiarowy - wartość maksymalna [N]:"},
        {Form5->Edit2, "Edit2", QRect(232, 32, 97, 21), "Label2", "Zakres rozrzutu wartości nacisku [N]:"},
        {Form5->Edit3, "Edit3", QRect(232, 56, 97, 21), "Label3", "Histereza nacisku pomiarowego [N]:"},
        {Form5->Edit4, "Edit4", QRect(232, 80, 97, 21), "Label4", "Zmiana wskazań pod działaniem siły bocznej:"},
        {Form5->Edit5, "Edit5", QRect(232, 104, 97, 21), "Label5", "Zakres rozrzutu wskazań:"},
        {Form5->Edit6, "Edit6", QRect(96, 152, 233, 21), "Label6", "Nr_dokumentu:"},
        {Form5->DateTimePicker1, "DateTimePicker1", QRect(96, 176, 233, 21), "Label7", "Data:"},
        {Form5->Edit7, "Edit7", QRect(96, 200, 233, 21), "Label8", "Sprawdzający:"},
    };
    // Each row checks the field's name and place, then the label found by its object name, which
    // is assumed to sit to the left at x 8.
    for (const auto& w : wiersze) {
        EXPECT_EQ(w.pole->objectName(), QLatin1String(w.nazwa));
        EXPECT_EQ(w.pole->geometry(), w.miejsce) << w.nazwa;
        const auto* l = Form5->findChild<QLabel*>(QLatin1String(w.etykieta));
        ASSERT_TRUE(l) << w.etykieta;
        EXPECT_EQ(l->text(), q(w.tekstEtykiety));
        EXPECT_EQ(l->x(), 8) << w.etykieta;
        // The label stands on its field's row.
        EXPECT_GE(l->y(), w.miejsce.top()) << w.etykieta;
        EXPECT_LE(l->geometry().bottom(), w.miejsce.bottom()) << w.etykieta;
    }
    const struct {
        QPushButton* przycisk;
        const char* nazwa;
        const char* tekst;
        QRect miejsce;
    } przyciski[] = {
        {Form5->Button1, "Button1", "Zapisz sprawdzenie", QRect(96, 248, 113, 25)},
        {Form5->Button2, "Button2", "Anuluj", QRect(216, 248, 113, 25)},
    };
    for (const auto& p : przyciski) {
        EXPECT_EQ(p.przycisk->objectName(), QLatin1String(p.nazwa));
        EXPECT_EQ(p.przycisk->text(), q(p.tekst));
        EXPECT_EQ(p.przycisk->geometry(), p.miejsce) << p.nazwa;
        // Neither button may be default or auto-default, so Enter cannot press one;
        // NeitherEnterNorEscapeCloseIt depends on this.
        EXPECT_FALSE(p.przycisk->isDefault() || p.przycisk->autoDefault()) << p.nazwa;
    }
    // One line between the parameters and the document, one above the buttons.
    EXPECT_GT(Form5->Shape1->y(), Form5->Edit5->geometry().bottom());
    EXPECT_LT(Form5->Shape1->geometry().bottom(), Form5->Edit6->y());
    EXPECT_GT(Form5->Shape2->y(), Form5->Edit7->geometry().bottom());
    EXPECT_LT(Form5->Shape2->geometry().bottom(), Form5->Button1->y());

    EXPECT_TRUE(Form5->DateTimePicker1->calendarPopup());
    // This display format gives the dd.MM.yyyy text that DataTekst is expected to return.
    EXPECT_EQ(Form5->DateTimePicker1->displayFormat(), QStringLiteral("dd.MM.yyyy"));
}

TEST_F(ParametryDialog, TabGoesThroughTheFieldsThenTheDateThenTheButtons) {
    // The window must be active before key clicks move the keyboard focus, hence the wait.
    Form5->show();
    Form5->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
    Form5->Edit1->setFocus();
    QStringList kolejnosc;
    // Eleven presses go through the ten widgets and wrap back to Edit1, which proves the cycle
    // closes.
    for (int i = 0; i < 11; ++i) {
        QWidget* w = QApplication::focusWidget();
        // The date picker's inner editor stands for the picker.
        while (w && w->parentWidget() != Form5) w = w->parentWidget();
        kolejnosc << (w ? w->objectName() : QStringLiteral("?"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    Form5->hide();
    EXPECT_EQ(kolejnosc, QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7", "DateTimePicker1",
                                      "Button1", "Button2", "Edit1"}));
}

TEST_F(ParametryDialog, TypingInTheFieldThatHasTheFocusAtOpeningReplacesItsText) {
    // A parameter not in force shows "-": a force typed over it must not become "-1".
    Form5->Prefill(QStringLiteral("11111111000"));
    // Opening twice checks that the text is selected on every showing, not only on the first.
    for (int otwarcie = 0; otwarcie < 2; ++otwarcie) {
        SCOPED_TRACE(otwarcie);
        Form5->show();
        Form5->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form5));
        auto* pole = qobject_cast<QLineEdit*>(Form5->focusWidget());
        ASSERT_NE(pole, nullptr);
        const QString przed = pole->text();
        // A non-empty text is needed, or typing "1" would give "1" whether or not the text was
        // replaced.
        ASSERT_FALSE(przed.isEmpty());
        QTest::keyClicks(pole, QStringLiteral("1"));
        EXPECT_EQ(pole->text(), QStringLiteral("1")) << "was " << przed.toStdString();
        Form5->hide();
        // The text is put back so the second opening starts from the same state as the first.
        pole->setText(przed);
    }
}

TEST_F(ParametryDialog, OpeningSetsTodayShownAsThePolishShortDate) {
    // An old date is set first, so a date seen inside the run can only be today if opening set it.
    Form5->DateTimePicker1->setDate(QDate(2001, 2, 3));
    // Today is read before and after the run, so a run that crosses midnight still passes.
    const QDate przed = QDate::currentDate();
    QDate data;
    QString pokazana;
    QString tekst;
    uruchom([&] {
        data = Form5->DateTimePicker1->date();
        pokazana = Form5->DateTimePicker1->text();
        tekst = Form5->DataTekst();
        Form5->Button2->click();
    });
    EXPECT_TRUE(data == przed || data == QDate::currentDate()) << data.toString().toStdString();
    EXPECT_EQ(pokazana, krotkaData(data));
    EXPECT_EQ(tekst, krotkaData(data));
    // Two-digit day and month with a four-digit year, for example 05.03.2026.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d\\d\\d$")).match(tekst).hasMatch())
        << tekst.toStdString();
}

TEST_F(ParametryDialog, DateIsPolishWhateverTheMachinesLocale) {
    // The English default is in force only for this test, and the destructor restores it.
    const DomyslnyJezyk angielski(QLocale(QLocale::English, QLocale::UnitedStates));
    const struct {
        QDate data;
        const char* tekst;
    } daty[] = {
        {QDate(2026, 12, 12), "12.12.2026"},
        {QDate(2026, 3, 5), "05.03.2026"},
        {QDate(1999, 10, 1), "01.10.1999"},
    };
    // Day and month are padded with zeros: 5 March 2026 gives 05.03.2026, not 5.3.2026.
    for (const auto& d : daty) EXPECT_EQ(krotkaData(d.data), QLatin1String(d.tekst));

    // A dialog made on an English machine still shows and stores Polish dates.
    TForm5 f;
    EXPECT_EQ(f.DateTimePicker1->locale().language(), QLocale::Polish);
    EXPECT_EQ(f.DateTimePicker1->calendarWidget()->locale().language(), QLocale::Polish);
    EXPECT_EQ(f.DateTimePicker1->calendarWidget()->firstDayOfWeek(), Qt::Monday);
    f.DateTimePicker1->setDate(QDate(2026, 3, 5));
    EXPECT_EQ(f.DateTimePicker1->text(), QStringLiteral("05.03.2026"));
    EXPECT_EQ(f.DataTekst(), QStringLiteral("05.03.2026"));
}

TEST_F(ParametryDialog, AnEmptyFieldIsWarnedAboutAndTheDialogStaysOpen) {
    // Each of the seven fields is left empty in turn, all the others holding valid texts.
    for (int pusty = 0; pusty < 7; ++pusty) {
        QStringList t = {"0,9", "0,1", "0,05", "2", "1", "D-1", "Kowalski"};
        t[pusty].clear();
        wypelnij(t);
        okna.messages.clear();
        bool otwartyPoPierwszym = false;
        QStringList poPierwszym;
        // The first click must warn and leave the dialog open; the script then fills the field and
        // clicks again, so the run ends with mrOk.
        const int wynik = uruchom([&] {
            Form5->Button1->click();
            otwartyPoPierwszym = otwarty();
            poPierwszym = teksty();
            pola()[pusty]->setText(QStringLiteral("1"));
            Form5->Button1->click();
        });
        EXPECT_TRUE(otwartyPoPierwszym) << pusty;
        // The warning leaves every text as it was.
        EXPECT_EQ(poPierwszym, t) << pusty;
        // Only one message is expected, because the second click, with all fields filled, passes.
        ASSERT_EQ(okna.messages.size(), 1u) << pusty;
        EXPECT_EQ(okna.messages[0].text, q("Nie wypełnione wszystkie pola"));
        EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
        EXPECT_EQ(wynik, platform::mrOk) << pusty;
    }
}

TEST_F(ParametryDialog, AcceptsParametersTheVerdictReadsAndAnyDocumentTexts) {
    // A field of only a blank counts as filled here, and "1,5E3", "0,", ",5", "+2" and numbers
    // with blanks around them are accepted as parameters.
    const QStringList przypadki[] = {
        {"-", "-", "-", "-", "-", "D-1", "Kowalski"},
        {"0,5", " 1,25 ", "-0,1", "3", "+2", " ", " "},
        {"1,5E3", "0,", "-", "12", ",5", "Nr 5/2026", "Żółć"},
    };
    for (const QStringList& t : przypadki) {
        wypelnij(t);
        okna.messages.clear();
        EXPECT_EQ(uruchom([] { Form5->Button1->click(); }), platform::mrOk) << t.join('|').toStdString();
        EXPECT_TRUE(okna.messages.empty()) << t.join('|').toStdString();
        // The texts are kept exactly as typed, blanks included; accepting them changes nothing.
        EXPECT_EQ(teksty(), t);
    }
}

TEST_F(ParametryDialog, RefusesTextsThatTheCheckDatabaseCannotHold) {
    // Every refusal ends with this sentence on a new line.
    const QString dalej = q("Sprawdzenie nie zostanie zapisane.");
    const struct {
        int pole;
        const char* tekst;
        const char* komunikat;
    } przypadki[] = {
        {0, "0;9",
         "Pole \"Nacisk pomiarowy - wartość maksymalna [N]\" zawiera znak \";\", którego nie można zapisać w "
         "pliku danych."},
        {1, "0\n1",
         "Pole \"Zakres rozrzutu wartości nacisku [N]\" zawiera koniec wiersza, którego nie można zapisać "
         "w pliku danych."},
        {2, "Ø",
         "Pole \"Histereza nacisku pomiarowego [N]\" zawiera znak \"Ø\", którego nie można zapisać w pliku "
         "danych."},
        {3, ";",
         "Pole \"Zmiana wskazań pod działaniem siły bocznej\" zawiera znak \";\", którego nie można zapisać w "
         "pliku danych."},
        {4, "1\r",
         "Pole \"Zakres rozrzutu wskazań\" zawiera koniec wiersza, którego nie można zapisać w pliku "
         "danych."},
        {5, "D;1", "Pole \"Nr_dokumentu\" zawiera znak \";\", którego nie można zapisać w pliku danych."},
        {6, "Øster", "Pole \"Sprawdzający\" zawiera znak \"Ø\", którego nie można zapisać w pliku danych."},
    };
    for (const auto& p : przypadki) {
        QStringList t = {"0,9", "0,1", "0,05", "2", "1", "D-1", "Kowalski"};
        t[p.pole] = q(p.tekst);
        wypelnij(t);
        // The check has to see the text as typed, including ";", line breaks and "Ø"; a field that
        // changed it would make the case check nothing.
        ASSERT_EQ(pola()[p.pole]->text(), q(p.tekst)) << "the field must hold the text as typed";
        okna.messages.clear();
        bool otwartyPoPierwszym = false;
        const int wynik = uruchom([&] {
            Form5->Button1->click();
            otwartyPoPierwszym = otwarty();
            // Replacing the bad text with "1" lets the second click pass, so exactly one message
            // is expected.
            pola()[p.pole]->setText(QStringLiteral("1"));
            Form5->Button1->click();
        });
        EXPECT_TRUE(otwartyPoPierwszym) << p.pole;
        ASSERT_EQ(okna.messages.size(), 1u) << p.pole;
        // The message names the field by its label text without the colon and gives either the
        // character or "koniec wiersza" for a line break.
        EXPECT_EQ(okna.messages[0].text, q(p.komunikat) + '\n' + dalej);
        EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
        EXPECT_EQ(wynik, platform::mrOk) << p.pole;
    }

    // Emptiness is tested first: an empty field hides a bad text elsewhere.
    wypelnij({"0;9", "0,1", "0,05", "2", "1", "D-1", ""});
    okna.messages.clear();
    // The script clicks only once, the warning keeps the dialog open, and the run reports
    // mrCancel.
    EXPECT_EQ(uruchom([] { Form5->Button1->click(); }), platform::mrCancel);
    EXPECT_EQ(okna.texts(), QStringList{q("Nie wypełnione wszystkie pola")});
}

// A check is never stored with a parameter that the verdict cannot read: the
// field is named, the dialog stays open with the text in place.
TEST_F(ParametryDialog, RefusesAParameterThatIsNeitherANumberWithADecimalCommaNorADash) {
    // Entry i is the name quoted in the message for Edit(i+1); only Edit1 to Edit5 are parameters.
    const QStringList nazwy = {q("Nacisk pomiarowy - wartość maksymalna [N]"),
                               q("Zakres rozrzutu wartości nacisku [N]"), q("Histereza nacisku pomiarowego [N]"),
                               q("Zmiana wskazań pod działaniem siły bocznej"), q("Zakres rozrzutu wskazań")};
    const struct {
        const char* powod;
        int pole;
        const char* tekst;
    } przypadki[] = {
        {"a decimal point typed by habit", 0, "0.5"},
        {"a blank is filled, yet no number", 1, " "},
        {"a word", 2, "dużo"},
        {"a thousands separator", 3, "1 000"},
        {"two dashes", 4, "--"},
        {"a dash with a number", 4, "- 1"},
        {"two decimal commas", 0, "1,2,3"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.powod);
        QStringList t = {"0,9", "0,1", "0,05", "2", "1", "D-1", "Kowalski"};
        t[p.pole] = q(p.tekst);
        wypelnij(t);
        okna.messages.clear();
        bool otwartyPoPierwszym = false;
        QStringList poPierwszym;
        QWidget* fokus = nullptr;
        // After the refusal the script records the texts and the focus, then types "-", which the
        // dialog accepts, and clicks again.
        const int wynik = uruchom([&] {
            Form5->Button1->click();
            otwartyPoPierwszym = otwarty();
            poPierwszym = teksty();
            fokus = Form5->focusWidget();
            pola()[p.pole]->setText(QStringLiteral("-"));
            Form5->Button1->click();
        });
        EXPECT_TRUE(otwartyPoPierwszym);
        EXPECT_EQ(poPierwszym, t);
        // The focus is moved to the refused field, so the user can correct it straight away.
        EXPECT_EQ(fokus, pola()[p.pole]);
        ASSERT_EQ(okna.messages.size(), 1u);
        EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
        EXPECT_EQ(okna.messages[0].text, QStringLiteral("Pole \"%1\" zawiera \"%2\". Wpisz liczbę z przecinkiem "
                                                        "dziesiętnym (np. 0,5) albo \"-\", gdy parametru nie "
                                                        "mierzono.\nSprawdzenie nie zostanie zapisane.")
                                             .arg(nazwy[p.pole], q(p.tekst)));
        EXPECT_EQ(wynik, platform::mrOk);
    }
}

// Even an empty field and a ";" raise nothing on Anuluj, which shows that no check runs on cancel.
TEST_F(ParametryDialog, AnulujClosesWithCancelAndTouchesNothing) {
    const QStringList t = {"", "0;1", "", "", "", "", ""};
    wypelnij(t);
    EXPECT_EQ(uruchom([] { Form5->Button2->click(); }), platform::mrCancel);
    EXPECT_TRUE(okna.messages.empty());
    EXPECT_EQ(teksty(), t);
}

TEST_F(ParametryDialog, NeitherEnterNorEscapeCloseIt) {
    wypelnij({"1", "1", "1", "1", "1", "1", "1"});
    bool otwartyPoKlawiszach = false;
    const int wynik = uruchom([&] {
        // Escape goes to the dialog, Return to Edit1 and the keypad Enter to Edit7; none of them
        // may close it.
        QTest::keyClick(Form5, Qt::Key_Escape);
        QTest::keyClick(Form5->Edit1, Qt::Key_Return);
        QTest::keyClick(Form5->Edit7, Qt::Key_Enter);
        otwartyPoKlawiszach = otwarty();
        Form5->Button2->click();
    });
    EXPECT_TRUE(otwartyPoKlawiszach);
    EXPECT_EQ(wynik, platform::mrCancel);
}

TEST_F(ParametryDialog, PrefillProposesADashWhereTheRequirementIsOff) {
    // Character 7 governs Edit5, 8 Edit4, 9 Edit1, 10 Edit3 and 11 Edit2; characters 1 to 6 affect
    // no field. For example, "11111111000" dashes Edit1, Edit2 and Edit3.
    const struct {
        const char* czekboksy;
        QStringList oczekiwane;  // Edit1 to Edit5
    } przypadki[] = {
        {"11111111000", {"-", "-", "-", "d", "e"}},  // design state of the gauge dialog
        {"11111111111", {"a", "b", "c", "d", "e"}},   {"00000000000", {"-", "-", "-", "-", "-"}},
        {"11111101111", {"a", "b", "c", "d", "-"}},  // 7: scatter of indications
        {"11111110111", {"a", "b", "c", "-", "e"}},  // 8: change under a side force
        {"11111111011", {"-", "b", "c", "d", "e"}},  // 9: maximum force
        {"11111111101", {"a", "b", "-", "d", "e"}},  // 10: force hysteresis
        {"11111111110", {"a", "-", "c", "d", "e"}},  // 11: force scatter
        {"000000112 1", {"-", "b", "-", "d", "e"}},  // only "1" keeps a field
        {"1111111111111", {"a", "b", "c", "d", "e"}},
    };
    // Each case starts from known texts, so a field that Prefill left alone can be told apart from
    // one it dashed.
    for (const auto& p : przypadki) {
        wypelnij({"a", "b", "c", "d", "e", "D-1", "Kowalski"});
        Form5->Prefill(QLatin1String(p.czekboksy));
        EXPECT_EQ(teksty(), p.oczekiwane + QStringList({"D-1", "Kowalski"})) << p.czekboksy;
        // Parametry returns the texts of Edit1 to Edit5 in field order.
        const TParametry par = Form5->Parametry();
        EXPECT_EQ(QStringList(par.begin(), par.end()), p.oczekiwane) << p.czekboksy;
    }

    // A czekboksy that ends early is a range error, and no field changes.
    wypelnij({"a", "b", "c", "d", "e", "D-1", "Kowalski"});
    // Ten characters leave character 11 missing; Prefill throws before it writes any field.
    EXPECT_THROW(Form5->Prefill(QStringLiteral("0000000000")), platform::ERangeError);
    EXPECT_EQ(teksty(), QStringList({"a", "b", "c", "d", "e", "D-1", "Kowalski"}));
}

TEST_F(ParametryDialog, KeepsItsTextsFromOneCheckToTheNext) {
    // The first check after start: the design-state gauge's prefill, then the user fills the rest.
    Form5->Prefill(QStringLiteral("11111111000"));
    // On a fresh dialog the fields that are not dashed stay empty.
    EXPECT_EQ(teksty(), QStringList({"-", "-", "-", "", "", "", ""}));
    EXPECT_EQ(uruchom([] {
                  Form5->Edit4->setText(QStringLiteral("4"));
                  Form5->Edit5->setText(QStringLiteral("2,5"));
                  Form5->Edit6->setText(QStringLiteral("D-1"));
                  Form5->Edit7->setText(QStringLiteral("Kowalski"));
                  Form5->Button1->click();
              }),
              platform::mrOk);
    const TParametry pierwsze = Form5->Parametry();
    EXPECT_EQ(QStringList(pierwsze.begin(), pierwsze.end()), QStringList({"-", "-", "-", "4", "2,5"}));

    // The next check, of a gauge with every requirement on: everything is
    // proposed again, the date is today's, and it is accepted as it stands.
    Form5->Prefill(QStringLiteral("11111111111"));
    Form5->DateTimePicker1->setDate(QDate(2001, 2, 3));
    QStringList widziane;
    QDate data;
    EXPECT_EQ(uruchom([&] {
                  widziane = teksty();
                  data = Form5->DateTimePicker1->date();
                  Form5->Button1->click();
              }),
              platform::mrOk);
    EXPECT_EQ(widziane, QStringList({"-", "-", "-", "4", "2,5", "D-1", "Kowalski"}));
    // Opening has replaced the preset 2001 date, as in OpeningSetsTodayShownAsThePolishShortDate.
    EXPECT_NE(data, QDate(2001, 2, 3));
    EXPECT_TRUE(okna.messages.empty());
}

}  // namespace
