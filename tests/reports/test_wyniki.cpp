// The results dialog from "Wyniki sprawdzenia": the check on show beside the
// selected gauge's requirements, the parameters corrected in it, and the
// verdict worked out again when it closes.

#include "platform/Dialogs.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "reports/Unit6.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every Polish caption and message in these tests passes through this, so the bytes of each
// literal are read as UTF-8.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Twelve requirements in file order: hysteresis, errors, scatter and change
// of indication, force from and to, hysteresis and scatter of the force.
const char kWymaganiaA[] = "31;32;33;34;35;36;3,7;3,8;0,39;1,59;0,61;0,71";
// Sets B and C differ from A in every field, so after a change of gauge any requirement label
// still showing A's text shows that the labels were not filled again.
const char kWymaganiaB[] = "41;42;43;44;45;46;4,7;4,8;0,49;1,49;0,41;0,51";
const char kWymaganiaC[] = "51;52;53;54;55;56;5,7;5,8;0,59;1,69;0,62;0,72";

// Builds one register line with every field closed by ";": the id, "G-" and the id, the maker, the
// unit, five fixed figures, the twelve requirements and the flag string. For example, czujnik(0,
// "mm", kWymaganiaA, …) begins "0;G-0;Fabryka;mm;2;0,01;1;0,5;0,5;31;32;".
QByteArray czujnik(int id, const char* jednostka, const char* wymagania, const char* czekboksy) {
    return QByteArray::number(id) + ";G-" + QByteArray::number(id) + ";Fabryka;" + jednostka + ";2;0,01;1;0,5;0,5;" +
           wymagania + ";" + czekboksy + ";";
}

// Seven gauges, with id i on line i. Gauges 1 to 5 each have one flag off, and gauge 6 has seven
// flags where the others have eleven.
QByteArray rejestr() {
    const QList<QByteArray> linie = {
        czujnik(0, "mm", kWymaganiaA, "11111111111"),  czujnik(1, "cal", kWymaganiaB, "11111101111"),
        czujnik(2, "MM", kWymaganiaC, "11111110111"),  czujnik(3, "mm", kWymaganiaA, "11111111011"),
        czujnik(4, "cal", kWymaganiaA, "11111111101"), czujnik(5, "mm", kWymaganiaA, "11111111110"),
        czujnik(6, "mm", kWymaganiaA, "1111111"),  // cut short by hand
    };
    // The section line and the column-name line come first. Lines are separated by CRLF, and join
    // leaves the last gauge line without one.
    return "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
           "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n" +
           linie.join("\r\n");
}

// One check of each gauge; each meets gauge 0's requirements, the
// change of indication exactly.
const TParametry kParametry = {"1,2", "0,5", "0,4", "3,8", "3"};
// One check per gauge, with ten deviations, the five parameters of kParametry and six results.
// Every line is the same apart from the gauge id and the "K" document number.
QByteArray baza() {
    QByteArray out =
        "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
        "Wyniki...;";
    // For gauge 0 the parameters pass each limit: force 1,2 lies within 0,39 to 1,59, force
    // scatter 0,5 ≤ 0,71, force hysteresis 0,4 ≤ 0,61, change 3,8 = 3,8 and the scatter of
    // indications 3 ≤ 3,7.
    for (int g = 0; g <= 6; ++g)
        out += "\r\n" + QByteArray::number(g) + ";K" + QByteArray::number(g) +
               ";01.02.2026;Ewa;10;0;1;2;1;0;1;2;3;1;0;1,2;0,5;0,4;3,8;3;7;-3;15;0;10;5;";
    return out;
}

// Index i is parameter i, as the tests compare edity()[i] with Form1->Parametry[i]. The vector is
// rebuilt on each call from Form6's members.
std::vector<QLineEdit*> edity() { return {Form6->Edit1, Form6->Edit2, Form6->Edit3, Form6->Edit4, Form6->Edit5}; }

QStringList teksty(std::initializer_list<QLabel*> etykiety) {
    QStringList out;
    for (const QLabel* l : etykiety) out << l->text();
    return out;
}
// The six result labels from top to bottom, which should read 7, -3, 15, 0, 10, 5 from the check's
// results fields.
QStringList wyniki() {
    return teksty({Form6->Label25, Form6->Label26, Form6->Label27, Form6->Label28, Form6->Label29, Form6->Label30});
}
// In the order of the gauge's fields.
QStringList wymagania() {
    // The labels follow the register's field order, not their numbers: Label18 (scatter) comes
    // before Label17 (change), then Label14, Label31, Label16 (force hysteresis, row y 84) and
    // Label15 (force scatter, row y 60). The list can therefore be compared directly with the
    // requirement string split on ";".
    return teksty({Form6->Label19, Form6->Label20, Form6->Label21, Form6->Label22, Form6->Label23, Form6->Label24,
                   Form6->Label18, Form6->Label17, Form6->Label14, Form6->Label31, Form6->Label16, Form6->Label15});
}
QStringList parametry() {
    QStringList out;
    for (const QLineEdit* e : edity()) out << e->text();
    return out;
}
// Converts TParametry to a QStringList, so comparisons print every value when they fail.
QStringList lista(const TParametry& p) { return QStringList(p.begin(), p.end()); }

// Which of Edit1 to Edit5 are grey; any other colour than grey or the
// normal one is reported as it is.
QString szare() {
    QString out;
    for (const QLineEdit* e : edity()) {
        const QColor c = e->palette().color(QPalette::Base);
        // Gives S for clSilver, "." for clWindow and "?" for any other Base colour, so an
        // unexpected colour fails instead of passing as normal.
        out += c == platform::clSilver   ? QLatin1Char('S')
               : c == platform::clWindow ? QLatin1Char('.')
                                         : QLatin1Char('?');
    }
    return out;
}

class ResultsDialog : public AppFixture {
protected:
    // Both data files are written before pokaz(), and the message log is cleared afterwards, so
    // each test counts only the messages it causes itself.
    void SetUp() override {
        AppFixture::SetUp();
        dane.write("czujniki.tvr", rejestr());
        dane.write("sprawdze.tvr", baza());
        pokaz();
        okna.messages.clear();
    }
    // Selects the gauge in the given row and its check.
    void wybierz(int wiersz) {
        // The gauge goes first because its selection fills the check list. Each gauge has exactly
        // one check in baza(), so row 0 is that check.
        Form1->ListView1->selectRow(wiersz);
        Form1->ListView2->selectRow(0);
    }
    // Clicks "Wyniki sprawdzenia"; `skrypt` is what the technician does while the dialog is open.
    void otworz(const std::function<void()>& skrypt) {
        // The handler must be registered before the click, since Button8 blocks in the modal run.
        // Returning mrNone leaves the closing to the script.
        okna.onNextModal([skrypt](QDialog&) {
            skrypt();
            return platform::mrNone;
        });
        Form1->Button8->click();
    }
    // Scripts call this right after a close attempt to learn whether the dialog refused to close.
    static bool otwarty() { return platform::runningModally(*Form6); }
    // Every file of the data folder with its bytes.
    QMap<QString, QByteArray> pliki() const {
        QMap<QString, QByteArray> out;
        // Hidden files are included, so comparing two snapshots catches any file added, removed or
        // changed in the data folder.
        for (const QString& n : QDir(dane.path(".")).entryList(QDir::Files | QDir::Hidden)) out[n] = dane.read(n);
        return out;
    }
    // The Window colour of the verdict panel, which tests compare with clLime, clRed or clSilver.
    static QColor kolorPanelu() { return Form1->Panel1->palette().color(QPalette::Window); }
};

TEST_F(ResultsDialog, LaidOutAsDesigned) {
    EXPECT_EQ(Form6->windowTitle(), q("Wyniki sprawdzenia"));
    // The designed 387 x 428 less the frame.
    EXPECT_EQ(Form6->size(), QSize(379, 401));
    EXPECT_EQ(Form6->palette().color(QPalette::Window), platform::clSilver);
    EXPECT_EQ(Form6->font(), platform::sansFont());
    // The window is customized and has neither a system menu nor a close button.
    EXPECT_TRUE(Form6->windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_FALSE(Form6->windowFlags() & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));

    for (QLabel* naglowek : {Form6->Label12, Form6->Label13}) {
        EXPECT_EQ(naglowek->font(), platform::fixedsysFont()) << naglowek->text().toStdString();
        EXPECT_EQ(naglowek->palette().color(QPalette::WindowText), platform::clMaroon);
    }

    // Every label: its name, its text in the design, where its text starts.
    const struct {
        const char* nazwa;
        const char* tekst;
        QPoint miejsce;
        int granica;  // the caption ends before the column on its right; 0: not a caption
    } etykiety[] = {
        {"Label12", "Wyniki:", {232, 8}, 296},
        {"Label13", "Wymagania:", {296, 8}, 379},
        {"Label1", "Nacisk pomiarowy - wartość maksymalna [N]:", {8, 36}, 232},
        {"Label2", "Zakres rozrzutu wartości nacisku [N]:", {8, 60}, 232},
        {"Label3", "Histereza nacisku pomiarowego [N]:", {8, 84}, 232},
        {"Label4", "Zmiana wskazań pod działaniem siły bocznej:", {8, 108}, 232},
        {"Label5", "Zakres rozrzutu wskazań:", {8, 132}, 232},
        {"Label14", "(brak)", {304, 36}, 344},
        {"Label31", "(brak)", {344, 36}, 0},
        {"Label15", "(brak)", {320, 60}, 0},
        {"Label16", "(brak)", {320, 84}, 0},
        {"Label17", "(brak)", {320, 108}, 0},
        {"Label18", "(brak)", {320, 132}, 0},
        {"Label32", "Jednostka wymagań i błędów:", {8, 168}, 168},
        {"Label33", "(brak)", {168, 168}, 0},
        {"Label6", "Histereza pomiarowa:", {8, 200}, 248},
        {"Label7", "Błąd w pelnym zakresie pomiarowym:", {8, 224}, 248},
        {"Label8", "Błąd dla 2 obr.:", {8, 248}, 248},
        {"Label9", "Błąd dla 1 obr.:", {8, 272}, 248},
        {"Label10", "Błąd dla 0.5 obr.:", {8, 296}, 248},
        {"Label11", "Błąd dla 0.1 obr.:", {8, 320}, 248},
        {"Label25", "(brak)", {248, 200}, 320},
        {"Label26", "(brak)", {248, 224}, 320},
        {"Label27", "(brak)", {248, 248}, 320},
        {"Label28", "(brak)", {248, 272}, 320},
        {"Label29", "(brak)", {248, 296}, 320},
        {"Label30", "(brak)", {248, 320}, 320},
        {"Label19", "(brak)", {320, 200}, 0},
        {"Label20", "(brak)", {320, 224}, 0},
        {"Label21", "(brak)", {320, 248}, 0},
        {"Label22", "(brak)", {320, 272}, 0},
        {"Label23", "(brak)", {320, 296}, 0},
        {"Label24", "(brak)", {320, 320}, 0},
    };
    // ASSERT stops at a missing label, because the lines after it dereference l.
    for (const auto& e : etykiety) {
        const auto* l = Form6->findChild<QLabel*>(QLatin1String(e.nazwa));
        ASSERT_TRUE(l) << e.nazwa;
        EXPECT_EQ(l->text(), q(e.tekst)) << e.nazwa;
        EXPECT_EQ(l->pos(), e.miejsce) << e.nazwa;
        // A boundary of 0 skips the check. For example, Label1 starts at x 8 and must end before
        // 232, where the edits begin; Label14 must end before 344, where Label31 starts.
        if (e.granica) EXPECT_LT(l->geometry().right(), e.granica) << e.nazwa;
    }
    const QRect miejscaEdit[] = {
        {232, 32, 57, 21}, {232, 56, 57, 21}, {232, 80, 57, 21}, {232, 104, 57, 21}, {232, 128, 57, 21}};
    // The edits are 57 by 21 and spaced 24 apart, each starting 4 pixels above its caption's text.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(edity()[i]->objectName(), QStringLiteral("Edit%1").arg(i + 1));
        EXPECT_EQ(edity()[i]->geometry(), miejscaEdit[i]) << i + 1;
        // The edits are empty until the dialog is first opened with a check.
        EXPECT_TRUE(edity()[i]->text().isEmpty()) << i + 1;
    }
    const struct {
        QFrame* linia;
        const char* nazwa;
        int y;
    } linie[] = {{Form6->Bevel1, "Bevel1", 152}, {Form6->Bevel2, "Bevel2", 344}};
    for (const auto& l : linie) {
        EXPECT_EQ(l.linia->objectName(), QLatin1String(l.nazwa));
        EXPECT_EQ(l.linia->frameShape(), QFrame::HLine) << l.nazwa;
        // Bevel1 at y 152 lies below Edit5, which ends at 149, and above the unit line at 168.
        // Bevel2 at 344 lies above the button at 360.
        EXPECT_EQ(l.linia->y(), l.y) << l.nazwa;
    }
    EXPECT_EQ(Form6->Button1->objectName(), QStringLiteral("Button1"));
    EXPECT_EQ(Form6->Button1->text(), QStringLiteral("Zamknij"));
    EXPECT_EQ(Form6->Button1->geometry(), QRect(256, 360, 115, 25));
    // With no default or auto-default button, QDialog has no button to press on Return.
    EXPECT_FALSE(Form6->Button1->isDefault() || Form6->Button1->autoDefault());

    // Every direct child must carry a name, since the tests look widgets up by objectName.
    for (const QWidget* w : Form6->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(w->objectName().isEmpty()) << w->metaObject()->className();
}

TEST_F(ResultsDialog, TabGoesThroughTheEditsThenTheButton) {
    // The dialog is shown without a modal run here, with the main window hidden so that Form6 can
    // become the active window.
    Form1->hide();
    Form6->show();
    Form6->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form6));
    Form6->Edit1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() == Form6->Edit1; }));
    QStringList kolejnosc;
    // Seven presses record Edit1 to Edit5 and Button1, and then the wrap back to Edit1.
    for (int i = 0; i < 7; ++i) {
        kolejnosc << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("?"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    Form6->hide();
    EXPECT_EQ(kolejnosc, QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Button1", "Edit1"}));
}

TEST_F(ResultsDialog, NeitherEnterNorEscapeClosesIt) {
    wybierz(0);
    bool otwartyPoKlawiszach = false;
    otworz([&] {
        // Escape on the dialog and on an edit, and both Return and keypad Enter on edits, must all
        // leave it running.
        QTest::keyClick(Form6, Qt::Key_Escape);
        QTest::keyClick(Form6->Edit1, Qt::Key_Return);
        QTest::keyClick(Form6->Edit5, Qt::Key_Enter);
        QTest::keyClick(Form6->Edit3, Qt::Key_Escape);
        otwartyPoKlawiszach = otwarty();
        Form6->Button1->click();
    });
    EXPECT_TRUE(otwartyPoKlawiszach);
    EXPECT_FALSE(otwarty());
    // "Zamknij" closes with mrCancel as the result.
    EXPECT_EQ(Form6->result(), platform::mrCancel);
}

TEST_F(ResultsDialog, WithoutACheckNothingOpens) {
    Form1->ListView1->selectRow(0);  // a gauge, but none of its checks
    // Sentinel values show that the refused click leaves Form1->Parametry untouched.
    Form1->Parametry = {"a", "b", "c", "d", "e"};
    Form1->Button8->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Nie wybrano sprawdzenia z listy"));
    EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(okna.messages[0].icon, platform::Icon::None);
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    EXPECT_EQ(lista(Form1->Parametry), QStringList({"a", "b", "c", "d", "e"}));
    EXPECT_TRUE(parametry().join("").isEmpty());
}

TEST_F(ResultsDialog, WithoutAGaugeTheRequirementsStayBrakAndTheParametersAreStillTaken) {
    wybierz(0);
    // The check list keeps the checks of a gauge that loses the selection.
    Form1->ListView1->clearSelection();
    Form1->ListView2->selectRow(0);
    okna.messages.clear();
    QStringList wynikiNaEkranie, wymaganiaNaEkranie, parametryNaEkranie;
    QString jednostka;
    otworz([&] {
        wynikiNaEkranie = wyniki();
        wymaganiaNaEkranie = wymagania();
        parametryNaEkranie = parametry();
        jednostka = Form6->Label33->text();
        Form6->Edit2->setText("0,9");
        Form6->Button1->click();
    });
    // The dialog still opens once, although no gauge is selected.
    EXPECT_EQ(okna.modalRuns, QStringList{"Form6"});
    EXPECT_EQ(wynikiNaEkranie, QStringList({"7", "-3", "15", "0", "10", "5"}));
    EXPECT_EQ(wymaganiaNaEkranie, QStringList(12, "(brak)"));
    EXPECT_EQ(jednostka, "(brak)");
    // Without a gauge no flags apply, so no edit is greyed.
    EXPECT_EQ(szare(), ".....");
    EXPECT_EQ(parametryNaEkranie, lista(kParametry));
    // The edited Edit2 reaches Parametry[1] even without a gauge.
    EXPECT_EQ(lista(Form1->Parametry), QStringList({"1,2", "0,9", "0,4", "3,8", "3"}));
    // Before the dialog, then the verdict's own after it.
    EXPECT_EQ(okna.texts(), QStringList({"Nie wybrano czujnika z listy", "Nie wybrano czujnika z listy"}));
    for (const platform::Message& m : okna.messages) EXPECT_EQ(m.title, q("Ostrzeżenie"));
}

TEST_F(ResultsDialog, ShowsTheFiguresAndTheRequirementsOfEachGauge) {
    // In this order: the unit line of a gauge in neither unit keeps the previous one.
    const struct {
        int wiersz;
        const char* wymagania;
        const char* jednostka;
    } przypadki[] = {
        {0, kWymaganiaA, "1/1000 mm"},
        {1, kWymaganiaB, "1/100000 cala"},
        {2, kWymaganiaC, "1/100000 cala"},  // "MM"
        {3, kWymaganiaA, "1/1000 mm"},
    };
    // Row 2's "MM" matches neither unit, so it shows row 1's "1/100000 cala". Row 3 then shows
    // "1/1000 mm" again.
    for (const auto& p : przypadki) {
        wybierz(p.wiersz);
        QStringList wynikiNaEkranie, wymaganiaNaEkranie, parametryNaEkranie;
        QString jednostka;
        otworz([&] {
            wynikiNaEkranie = wyniki();
            wymaganiaNaEkranie = wymagania();
            parametryNaEkranie = parametry();
            jednostka = Form6->Label33->text();
            Form6->Button1->click();
        });
        EXPECT_EQ(wynikiNaEkranie, QStringList({"7", "-3", "15", "0", "10", "5"})) << p.wiersz;
        // The expectation is split from the same constant the register line was built from; for
        // row 1 it runs "41", "42" … "0,51".
        EXPECT_EQ(wymaganiaNaEkranie, QString::fromLatin1(p.wymagania).split(';')) << p.wiersz;
        EXPECT_EQ(jednostka, q(p.jednostka)) << p.wiersz;
        EXPECT_EQ(parametryNaEkranie, lista(kParametry)) << p.wiersz;
        // A label grows with its text, as "1/100000 cala" is longer than "(brak)".
        for (const QLabel* l : Form6->findChildren<QLabel*>())
            EXPECT_GE(l->width(), l->fontMetrics().horizontalAdvance(l->text())) << l->objectName().toStdString();
    }
    // The two force limits side by side, each in its own label with nothing between.
    EXPECT_EQ(Form6->Label14->text(), "0,39");
    // After row 3, which uses set A, the lower force limit 0,39 is in Label14 and the upper 1,59
    // is in Label31.
    EXPECT_EQ(Form6->Label31->text(), "1,59");
    EXPECT_LT(Form6->Label14->geometry().right(), Form6->Label31->x());
    // One modal run for each of the four cases.
    EXPECT_EQ(okna.modalRuns.size(), 4);
}

TEST_F(ResultsDialog, GreysTheEditOfEachRequirementNotInForceAndBringsTheNormalColourBack) {
    // Gauge 1 has its character 7 off, 2 its 8, 3 its 9, 4 its 10, 5 its 11;
    // each opening follows one that greyed another edit.
    const struct {
        int wiersz;
        const char* szare;  // Edit1 to Edit5: S grey, . normal
    } przypadki[] = {
        {1, "....S"}, {2, "...S."}, {3, "S...."}, {4, "..S.."}, {5, ".S..."}, {0, "....."},
    };
    // Traced from the cases, flag 7 greys Edit5, 8 greys Edit4, 9 greys Edit1, 10 greys Edit3 and
    // 11 greys Edit2. Row 0 comes last, with all flags on, so the greyed Edit2 must return to
    // normal.
    for (const auto& p : przypadki) {
        wybierz(p.wiersz);
        QString naEkranie;
        otworz([&] {
            naEkranie = szare();
            Form6->Button1->click();
        });
        EXPECT_EQ(naEkranie, QLatin1String(p.szare)) << p.wiersz;
    }
}

TEST_F(ResultsDialog, AGreyEditStillShowsItsValueAndTakesAnEdit) {
    wybierz(3);  // character 9 off: Edit1 grey
    QString pokazany;
    bool edytowalny = false;
    otworz([&] {
        pokazany = Form6->Edit1->text();
        // Greying changes only the colour; the edit stays enabled and writable.
        edytowalny = Form6->Edit1->isEnabled() && !Form6->Edit1->isReadOnly();
        Form6->Edit1->setText("7,5");
        Form6->Button1->click();
    });
    EXPECT_EQ(szare(), "S....");
    EXPECT_EQ(pokazany, "1,2");
    EXPECT_TRUE(edytowalny);
    // The edited value is taken even though its requirement is off.
    EXPECT_EQ(Form1->Parametry[0], "7,5");
    // The force is not judged for this gauge.
    EXPECT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: TAK");
}

TEST_F(ResultsDialog, ClosedUntouchedItLeavesTheParametersAndJudgesThemAgain) {
    wybierz(0);
    ASSERT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: TAK");
    // Only a verdict run after the dialog puts the panel back.
    Form1->Panel1->setText("?");
    // Closing untouched must write nothing, which the snapshot comparison checks.
    const auto przed = pliki();
    okna.messages.clear();
    otworz([] { Form6->Button1->click(); });
    EXPECT_EQ(lista(Form1->Parametry), lista(kParametry));
    EXPECT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: TAK");
    // Lime goes with a passing verdict.
    EXPECT_EQ(kolorPanelu(), platform::clLime);
    EXPECT_TRUE(okna.messages.empty());
    EXPECT_EQ(pliki(), przed);
}

TEST_F(ResultsDialog, AParameterThatBreaksItsRequirementTurnsThePanelRedWithoutWritingAFile) {
    const struct {
        int edit;  // 0 to 4
        const char* tekst;
        const char* dlaczego;
    } przypadki[] = {
        {0, "1,6", "the force above its upper limit 1,59"}, {0, "0,38", "the force below its lower limit 0,39"},
        {1, "0,72", "the scatter of the force above 0,71"}, {2, "0,62", "the hysteresis of the force above 0,61"},
        {3, "3,81", "the change of indication above 3,8"},  {4, "3,71", "the scatter of indications above 3,7"},
    };
    for (const auto& p : przypadki) {
        wybierz(0);
        // Each round starts again from gauge 0 with a passing verdict. The row change at the end
        // of the round makes this selection reload the check.
        ASSERT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: TAK") << p.dlaczego;
        const auto przed = pliki();
        otworz([&] {
            edity()[p.edit]->setText(q(p.tekst));
            Form6->Button1->click();
        });
        // The value that breaks its requirement is still taken, not refused, and only the verdict
        // changes.
        EXPECT_EQ(Form1->Parametry[p.edit], q(p.tekst)) << p.dlaczego;
        EXPECT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: NIE") << p.dlaczego;
        EXPECT_EQ(kolorPanelu(), platform::clRed) << p.dlaczego;
        // A failing verdict writes nothing to the data folder.
        EXPECT_EQ(pliki(), przed) << p.dlaczego;
        // Another gauge and back: the stored check is loaded again as it was.
        Form1->ListView1->selectRow(1);
    }
}

TEST_F(ResultsDialog, ATextThatCannotBeStoredKeepsTheDialogOpenUntilCorrected) {
    const struct {
        int edit;  // 0 to 4
        const char* tekst;
        const char* nazwa;
        const char* czesc;
        bool ramka;  // closed as by the window's frame (a rejection) rather than by "Zamknij"
    } przypadki[] = {
        {3, "1;2", "Zmiana wskazań pod działaniem siły bocznej", "znak \";\"", false},
        {0, "1,2\n", "Nacisk pomiarowy - wartość maksymalna [N]", "koniec wiersza", false},
        {1, "0,5\r\n0,6", "Zakres rozrzutu wartości nacisku [N]", "koniec wiersza", true},
        {4, "3 Ø", "Zakres rozrzutu wskazań", "znak \"Ø\"", false},
        {2, "Ø;", "Histereza nacisku pomiarowego [N]", "znak \";\"", true},
    };
    for (const auto& p : przypadki) {
        wybierz(0);
        const auto przed = pliki();
        okna.messages.clear();
        bool otwartyPoOdmowie = false;
        QString pozostalyTekst;
        otworz([&] {
            edity()[p.edit]->setText(q(p.tekst));
            // Half of the cases close through reject(), and both ways must be refused.
            if (p.ramka)
                Form6->reject();
            else
                Form6->Button1->click();
            otwartyPoOdmowie = otwarty();
            // The refused text stays in the edit, unchanged, for the technician to correct.
            pozostalyTekst = edity()[p.edit]->text();
            // After the correction to "0,1" the second "Zamknij" closes the dialog.
            edity()[p.edit]->setText("0,1");
            Form6->Button1->click();
        });
        EXPECT_TRUE(otwartyPoOdmowie) << p.tekst;
        EXPECT_EQ(pozostalyTekst, q(p.tekst));
        EXPECT_FALSE(otwarty()) << p.tekst;
        // Only the refusal warns; the close after the correction raises nothing.
        ASSERT_EQ(okna.messages.size(), 1u) << p.tekst;
        // The message names the field's caption and the offending part. For "Ø;" it names ";", so
        // with both present the semicolon is reported.
        EXPECT_EQ(okna.messages[0].text, q("Pole \"%1\" zawiera %2, którego nie można zapisać w pliku danych.\n"
                                           "Parametr nie zostanie przyjęty. Popraw go, aby zamknąć okno.")
                                             .arg(q(p.nazwa), q(p.czesc)));
        EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
        // Only the corrected text reaches the check on show.
        TParametry oczekiwane = kParametry;
        // The expected parameters differ from the loaded ones only at the corrected index.
        oczekiwane[p.edit] = "0,1";
        EXPECT_EQ(lista(Form1->Parametry), lista(oczekiwane)) << p.tekst;
        EXPECT_EQ(pliki(), przed) << p.tekst;
        Form1->ListView1->selectRow(1);
    }
}

// A parameter typed here is corrected where it was typed when the verdict
// cannot read it; one the check came with stands, and the panel then shows
// that there is no verdict instead of the one before.
TEST_F(ResultsDialog, AParameterTypedThatTheVerdictCannotReadKeepsTheDialogOpen) {
    wybierz(0);
    ASSERT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: TAK");
    okna.messages.clear();
    bool otwartyPoOdmowie = false;
    otworz([&] {
        // "0.5" uses a dot, which the verdict cannot read, so the close is refused.
        Form6->Edit4->setText("0.5");
        Form6->Button1->click();
        otwartyPoOdmowie = otwarty();
        Form6->Edit4->setText("3,8");
        Form6->Button1->click();
    });
    EXPECT_TRUE(otwartyPoOdmowie);
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].text,
              q("Pole \"Zmiana wskazań pod działaniem siły bocznej\" zawiera \"0.5\". Wpisz liczbę z przecinkiem "
                "dziesiętnym (np. 0,5) albo \"-\", gdy parametru nie mierzono.\n"
                "Parametr nie zostanie przyjęty. Popraw go, aby zamknąć okno."));
    // The corrected "3,8" is what gets stored, and it passes again.
    EXPECT_EQ(Form1->Parametry[3], "3,8");
    EXPECT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: TAK");

    // The check on show came with a text the verdict cannot read.
    Form1->Parametry[3] = "0.5";
    okna.messages.clear();
    bool otwartyPoZamknij = true;
    otworz([&] {
        Form6->Button1->click();
        otwartyPoZamknij = otwarty();
    });
    // A value the check came with does not block closing, even though the verdict cannot read it.
    EXPECT_FALSE(otwartyPoZamknij);
    EXPECT_EQ(Form1->Parametry[3], "0.5");
    ASSERT_EQ(okna.messages.size(), 1u);
    // The verdict reports the unreadable value with an error icon, quoting it in single quotes.
    EXPECT_EQ(okna.messages[0].icon, platform::Icon::Error);
    EXPECT_TRUE(okna.messages[0].text.contains("'0.5'")) << okna.messages[0].text.toStdString();
    // The panel then reads "?" in silver instead of keeping the earlier TAK.
    EXPECT_EQ(Form1->Panel1->text(), "Wynik sprawdzenia: ?");
    EXPECT_EQ(kolorPanelu(), platform::clSilver);
}

TEST_F(ResultsDialog, AGaugeWithTooFewRequirementFlagsIsReportedAndNothingOpens) {
    wybierz(0);
    otworz([] { Form6->Button1->click(); });
    // Gauge 0's requirement labels are recorded so that the failed opening can be shown to leave
    // them as they were.
    const QStringList wymaganiaPrzed = wymagania();
    wybierz(6);  // its verdict already fails on the short flags
    // Sentinels show that the refused opening does not touch the parameters.
    Form1->Parametry = {"a", "b", "c", "d", "e"};
    okna.messages.clear();
    okna.modalRuns.clear();
    Form1->Button8->click();
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].icon, platform::Icon::Error);
    // The error names "Błąd zakresu", and no modal run follows it.
    EXPECT_TRUE(okna.messages[0].text.contains(q("Błąd zakresu"))) << okna.messages[0].text.toStdString();
    EXPECT_EQ(wymagania(), wymaganiaPrzed);
    // The short flag string greys no edit.
    EXPECT_EQ(szare(), ".....");
    EXPECT_EQ(lista(Form1->Parametry), QStringList({"a", "b", "c", "d", "e"}));
}

}  // namespace
