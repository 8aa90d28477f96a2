/*
 * Tests of the main window, driven through AppFixture. Files written with `dane.write` before
 * `pokaz()` are what the window reads when it is shown. `okna` records the messages shown and the
 * modal dialogs run, and handlers queued with `onNextModal` answer those dialogs in the order they
 * open. The tests check the built window and its lists, tab order, search, reading and writing of
 * the gauge register, reading of the check database on selection, the verdict panel, resizing, the
 * dialogs opened from the command buttons, and the showing of conversion errors raised inside
 * handlers.
 */
#include "acquisition/Unit3.h"
#include "acquisition/Unit4.h"
#include "app/Start.h"
#include "app/Unit1.h"
#include "app/Unit9.h"
#include "check/Unit5.h"
#include "platform/ChartWidget.h"
#include "platform/Conversions.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "platform/Shell.h"
#include "register/Unit2.h"
#include "reports/Unit6.h"
#include "reports/Unit7.h"
#include "reports/Unit8.h"
#include "support/AppFixture.h"
#include "support/FaultyDisk.h"
#include "support/RegisterFile.h"
#include "support/SampleGauge.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using MainWindow = AppFixture;

TEST_F(MainWindow, StartUpCreatesTheMainWindowAsDesignedAndEveryOtherOnceAtItsFirstUse) {
    // No dialog exists before its first use. This check has to come before the array initialisers
    // below, because reading each global there creates the dialog.
    EXPECT_FALSE(Form2.made() || Form3.made() || Form4.made() || Form5.made() || Form6.made() || QuickReport7.made() ||
                 Form8.made() || Form9.made());
    const QObject* const pierwsze[] = {Form2, Form3, Form4, Form5, Form6, QuickReport7, Form8, Form9};
    // Each global is read a second time. Getting the same pointer back shows that a dialog is
    // created once and then kept, not made again on each access.
    const QObject* const ponowne[] = {Form2, Form3, Form4, Form5, Form6, QuickReport7, Form8, Form9};
    for (size_t i = 0; i < std::size(pierwsze); ++i) {
        ASSERT_NE(pierwsze[i], nullptr);
        EXPECT_EQ(ponowne[i], pierwsze[i]) << pierwsze[i]->objectName().toStdString();
        // Owned by the main window, so they go with it.
        EXPECT_EQ(pierwsze[i]->parent(), Form1) << pierwsze[i]->objectName().toStdString();
    }
    EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Tarvena 2.9.4"));
    // The designed size. The anchor test below resizes from exactly 798 by 537.
    EXPECT_EQ(Form1->size(), QSize(798, 537));
    for (QWidget* dialog : {static_cast<QWidget*>(Form2), static_cast<QWidget*>(Form9)})
        EXPECT_FALSE(dialog->isVisible());

    // One caption column and 20 sub-item columns. This matches the `wiersz` lambda in the gauge
    // test, which reads the caption and 20 sub-items.
    ASSERT_EQ(Form1->ListView1->columnCount(), 21);
    const struct {
        const char* caption;
        int width;
    } kolumny[] = {
        {"Nr ewidencyjny", 90},
        {"Producent", 90},
        {"Jednostka", 50},
        {"Zakres pomiarowy 0 -", 90},
        {"Dzialka elementarna", 80},
        {"Zakres na obrot wskazowki", 90},
        {"Krok pomiarowy [jednostka]", 80},
        {"Krok pomiarowy [obroty wskazowki]", 50},
        {"Wymagania - histereza", 50},
        {"Wymagania - blad w pelnym zakresie", 50},
        {"Wymagania - blad dla 2 obr", 50},
        {"Wymagania - blad dla 1 obr", 50},
        {"Wymagania - blad dla 0,5 obr", 50},
        {"Wymagania - blad dla 0,1 obr", 50},
        {"Wymagania - zakres rozrzutu wskazan", 50},
        {"Wymagania - zmiana wskazan", 50},
        {"Wymagania - wartosc max nacisku od", 50},
        {"Wymagania - wartosc max nacisku do", 50},
        {"Wymagania - histereza nacisku", 50},
        {"Wymagania - Zakres rozrzutu nacisku", 50},
        {"Wymagania - czekboksy", 50},
    };
    // Captions and widths are checked column by column. The column index is streamed into the
    // failure message so a mismatch names its column.
    for (int col = 0; col < 21; ++col) {
        EXPECT_EQ(Form1->ListView1->headerItem()->text(col), QString::fromUtf8(kolumny[col].caption)) << col;
        EXPECT_EQ(Form1->ListView1->columnWidth(col), kolumny[col].width) << kolumny[col].caption;
    }
    // The check list's header carries a Polish letter, so it is compared as a UTF-8 literal,
    // unlike the plain ASCII gauge captions.
    EXPECT_EQ(Form1->ListView2->headerItem()->text(2), QStringLiteral("Sprawdzający"));
    EXPECT_EQ(Form1->StringGrid1->colCount(), 12);
    EXPECT_EQ(Form1->StringGrid1->rowCountCells(), 9);
    EXPECT_TRUE(Form1->CheckBox1->isChecked());
    EXPECT_EQ(Form1->Panel1->text(), QStringLiteral("Wynik sprawdzenia: ?"));
    EXPECT_EQ(Form1->Chart1->model().series.size(), 3u);
    // The third chart series is kept out of the legend.
    EXPECT_FALSE(Form1->Chart1->model().series[2].showInLegend);
    EXPECT_EQ(Form1->Wyniki, (TWyniki{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(Form1->podgladRaportu);
    EXPECT_TRUE(Odchylki.empty());
    EXPECT_EQ(Form1->SaveDialog1.title, QStringLiteral("Zapisz tabelę do pliku"));
    EXPECT_EQ(Form1->SaveDialog1.defaultExt, QStringLiteral(".csv"));
    // Polish for display: Qt's own buttons and the date picker's calendar.
    EXPECT_EQ(QLocale().language(), QLocale::Polish);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
}

TEST_F(MainWindow, AGaugeFillsItsRowColumnByColumnAndComesBackWhole) {
    // Rebuilds a row as one register line: the caption and then the 20 sub-items, each followed by
    // ';'. This lets it be compared byte for byte with `kDistinctFields`.
    auto wiersz = [](int row) {
        QByteArray out = Form1->ListView1->caption(row).toLatin1() + ";";
        for (int k = 0; k < 20; ++k) out += Form1->ListView1->subItem(row, k).toLatin1() + ";";
        return out;
    };
    const czujnikRecord c = gaugeWithDistinctFields();
    // An empty gauge goes first, so the gauge under test lands in row 1. This shows that
    // `dodajCzujnik` appends.
    Form1->dodajCzujnik(czujnikRecord{});
    Form1->dodajCzujnik(c);
    EXPECT_EQ(wiersz(1), QByteArray(kDistinctFields));
    // `czujnikWiersza` reads the row back into a record. Equality with the original proves the
    // round trip through the list.
    EXPECT_TRUE(Form1->czujnikWiersza(1) == c);
    EXPECT_EQ(Form1->czujnikWiersza(1).krokObroty, QStringLiteral("ko"));

    // Changed in place: the row keeps its position, the other row is untouched.
    Form1->zmienCzujnik(0, c);
    EXPECT_EQ(wiersz(0), QByteArray(kDistinctFields));
    czujnikRecord zmieniony = c;
    zmieniony.nrEwidencyjny = "NR";
    // The check-box string is sub-item 19, the last column, so changing it tests the far end of
    // the row.
    zmieniony.czekboksy = "00000000000";
    Form1->zmienCzujnik(1, zmieniony);
    EXPECT_EQ(Form1->ListView1->rowCount(), 2);
    EXPECT_EQ(Form1->ListView1->caption(1), QStringLiteral("NR"));
    EXPECT_EQ(Form1->ListView1->subItem(1, 19), QStringLiteral("00000000000"));
    // Row 0, changed earlier, is not disturbed by the change to row 1.
    EXPECT_TRUE(Form1->czujnikWiersza(0) == c);
}

TEST_F(MainWindow, TabOrderRunsFromTheGaugeListThroughTheCommands) {
    QWidget* const kolejnosc[] = {Form1->ListView1, Form1->Button1,     Form1->Button2,  Form1->Button3,
                                  Form1->ListView2, Form1->StringGrid1, Form1->Button4,  Form1->Button5,
                                  Form1->Button6,   Form1->Button7,     Form1->Button8,  Form1->Button9,
                                  Form1->CheckBox1, Form1->Edit1,       Form1->Button10, Form1->Button11};
    // The next control that Tab reaches: inner parts of a list take no focus.
    auto nastepny = [](QWidget* w) {
        // Walks the focus chain until a widget accepts Tab focus. The loop stops back at `w` if
        // none does, so it cannot run forever.
        QWidget* n = w->nextInFocusChain();
        while (n != w && !(n->focusPolicy() & Qt::TabFocus)) n = n->nextInFocusChain();
        return n;
    };
    // Each neighbouring pair is checked: starting at 1, entry i-1 must hand Tab to entry i.
    for (size_t i = 1; i < std::size(kolejnosc); ++i) EXPECT_EQ(nastepny(kolejnosc[i - 1]), kolejnosc[i]) << i;
    // The chain wraps from the last command back to the gauge list.
    EXPECT_EQ(nastepny(Form1->Button11), Form1->ListView1);
}

TEST_F(MainWindow, TheRegisterIsLoadedOnceOnTheFirstActivation) {
    dane.write("czujniki.tvr", registerFile({"A-1", "B-2", "C-3"}));
    pokaz();
    ASSERT_EQ(Form1->ListView1->rowCount(), 3);
    // Loading leaves no row selected (-1) and puts the keyboard on the gauge list.
    EXPECT_EQ(Form1->ListView1->selectedRow(), -1);
    EXPECT_EQ(QApplication::focusWidget(), Form1->ListView1);
    // The check-box string read from the file lands in the last column.
    EXPECT_EQ(Form1->ListView1->subItem(2, 19), QStringLiteral("11111111000"));

    // Leaving the window for another and coming back reloads nothing.
    QWidget inny;
    inny.show();
    inny.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&inny));
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    // No message either, so the file was not read again and failed.
    EXPECT_TRUE(okna.messages.empty());
}

TEST_F(MainWindow, AModalDialogClosedForRealLeavesTheListAsItWas) {
    dane.write("czujniki.tvr", registerFile({"A-1", "B-2"}));
    pokaz();
    // The real modal loop, closed by the user a moment later.
    platform::setDialogHandler(nullptr);
    QTimer::singleShot(100, [] { Form9->Button1->click(); });
    Form1->Button7->click();
    QCoreApplication::processEvents();
    // Lets the events queued after the dialog closed be delivered before the list is checked.
    QTest::qWait(50);
    EXPECT_EQ(Form1->ListView1->rowCount(), 2);
}

TEST_F(MainWindow, ReturningFromTheReportPreviewIsSwallowed) {
    dane.write("czujniki.tvr", registerFile({"A-1", "B-2"}));
    pokaz();
    QWidget podglad;  // stands for the preview, a window that is not modal
    podglad.show();
    podglad.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&podglad));
    // Marks a preview as open. After the non-modal window is closed and the main window is
    // reactivated, the flag is cleared and the list is left as it was.
    Form1->podgladRaportu = true;
    podglad.close();
    platform::noteNonModalWindowClosed();
    Form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QCoreApplication::processEvents();
    EXPECT_EQ(Form1->ListView1->rowCount(), 2);
    EXPECT_FALSE(Form1->podgladRaportu);
}

TEST_F(MainWindow, AReadErrorInTheRegisterLoadsNoGaugeAndRewritesNothing) {
    dane.write("czujniki.tvr", registerFile({"A-1", "B-2", "C-3"}));
    const QByteArray przed = dane.read("czujniki.tvr");
    FaultyDisk dysk;
    dysk.badFile = "czujniki.tvr";
    // The fault begins 20 bytes before the end, inside the last record, so the first two gauges
    // read well. Zero rows shows that a partly read register is thrown away, and the unchanged
    // bytes show nothing was written back.
    dysk.badFrom = przed.size() - 20;  // inside the last gauge
    pokaz();
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"});
    EXPECT_EQ(Form1->ListView1->rowCount(), 0);
    EXPECT_EQ(dane.read("czujniki.tvr"), przed);
}

TEST_F(MainWindow, AMissingRegisterIsReportedAndTheWindowStaysEmpty) {
    // Nothing was written to `dane`, so the register file does not exist.
    pokaz();
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"});
    EXPECT_EQ(Form1->ListView1->rowCount(), 0);
    EXPECT_TRUE(Form1->isVisible());
}

TEST_F(MainWindow, SearchFindsTheBeginningOfTheNumberAndWraps) {
    // Rows 0 to 3. Only "AB-1" and "ab2" begin with "ab" when case is ignored.
    dane.write("czujniki.tvr", registerFile({"AB-1", "xab", "ab2", "Q-9"}));
    pokaz();
    // Each step: the text typed, the row selected before, the row selected after.
    const struct {
        const char* tekst;
        int przed;
        int po;
    } kroki[] = {
        {"ab", -1, 2},  // row 0 is looked at last when nothing is selected
        {"ab", 2, 0},   // past the end, back to the top
        {"ab", 0, 2},   // "xab" is never found: only the beginning counts
        {"AB-", 2, 0},  // letter case is ignored
        {"AB-", 0, 0},  // the only match stays selected
        {"zz", 0, 0},   // no match: nothing changes
        {"", 0, 0},     // an empty search box does nothing
        {"q", -1, 3},
    };
    // Each step starts from the selection the previous step left, so that state is asserted first.
    // Trace of the first two steps: with nothing selected, "ab" skips "AB-1" and "xab" and stops
    // at row 2 "ab2". From row 2, "Q-9" fails, the search wraps, and it stops at row 0 "AB-1".
    for (const auto& k : kroki) {
        if (k.przed < 0) Form1->ListView1->clearSelection();
        ASSERT_EQ(Form1->ListView1->selectedRow(), k.przed) << k.tekst;
        Form1->Edit1->setText(QString::fromUtf8(k.tekst));
        Form1->Button10->click();
        EXPECT_EQ(Form1->ListView1->selectedRow(), k.po) << k.tekst;
    }
}

TEST_F(MainWindow, EnterInTheSearchBoxSearchesAndKeepsTheFocusThere) {
    dane.write("czujniki.tvr", registerFile({"AB-1", "xab", "ab2"}));
    pokaz();
    Form1->Edit1->setFocus();
    QTest::keyClicks(Form1->Edit1, "ab");
    // Letters typed in the box reach it; only Return and Enter are taken by the search.
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("ab"));  // other keys pass on unchanged
    EXPECT_EQ(Form1->ListView1->selectedRow(), -1);
    // Both the main Return key and the keypad Enter search. The second search continues from row 2
    // and wraps to row 0.
    QTest::keyClick(Form1->Edit1, Qt::Key_Return);
    EXPECT_EQ(Form1->ListView1->selectedRow(), 2);
    QTest::keyClick(Form1->Edit1, Qt::Key_Enter);
    EXPECT_EQ(Form1->ListView1->selectedRow(), 0);
    EXPECT_TRUE(Form1->Edit1->hasFocus());
}

TEST_F(MainWindow, AChangeOfSelectionReadsTheCheckDatabaseOnce) {
    dane.write("czujniki.tvr", registerFile({"A-1", "B-2"}));
    // The good and damaged databases differ only in the case of the section header. Lowering it is
    // enough for the reader to report a bad format.
    const QByteArray naglowek = "[Baza sprawdzen]";
    const QByteArray reszta =
        "\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;"
        "\r\n0;K1;01.02.2026;Ewa;2;0;1;-;-;-;1;2;1;1;1;1;1;1;"
        "\r\n0;K2;02.02.2026;Ewa;2;1;0;-;-;-;1;2;1;1;1;1;1;1;"
        "\r\n1;K3;03.02.2026;Jan;2;0;0;-;-;-;1;2;0;0;0;0;0;0;";
    pokaz();
    // Each change starts from gauge 0 and, for the check list, its check 0,
    // then reads a damaged database: every reading says so once.
    const struct {
        const char* co;
        bool listaSprawdzen;
        int na;  // -1: the selection is cleared
    } zmiany[] = {
        {"another gauge", false, 1},
        {"the gauge deselected", false, -1},
        {"another check", true, 1},
        {"the check deselected", true, -1},
    };
    for (const auto& z : zmiany) {
        // The good file is in place while the starting selections are made, so setting up causes
        // no message, as the assertion below confirms.
        dane.write("sprawdze.tvr", naglowek + reszta);
        Form1->ListView1->clearSelection();
        Form1->ListView1->selectRow(0);
        Form1->ListView2->selectRow(0);
        ASSERT_EQ(Form1->ListView2->selectedRow(), 0) << z.co;
        ASSERT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();

        // From here every reading of the check database meets the damaged header.
        dane.write("sprawdze.tvr", naglowek.toLower() + reszta);
        platform::TListView* lista = z.listaSprawdzen ? Form1->ListView2 : Form1->ListView1;
        // Clearing a selection counts as a change too and must also read the database.
        if (z.na < 0)
            lista->clearSelection();
        else
            lista->selectRow(z.na);
        // Exactly one message per change. A reading repeated by several selection signals would
        // add a second copy.
        EXPECT_EQ(okna.texts(), QStringList{"Nieprawidlowy format pliku sprawdze.tvr"})
            << z.co << ": " << okna.texts().join('|').toStdString();
        // Cleared here because the next iteration asserts an empty message list before its own
        // change.
        okna.messages.clear();
    }
}

// The panel gives a verdict only for a check on show: none at the start, and
// none once a gauge is selected whose checks are not loaded yet or that has none.
TEST_F(MainWindow, TheVerdictPanelJudgesOnlyACheckOnShow) {
    dane.write("czujniki.tvr", registerFile({"A-1", "B-2"}));
    // Gauge 0 has one check; gauge 1 has none.
    dane.write("sprawdze.tvr",
               "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;"
               "Parametry...;Wyniki...;\r\n0;K1;01.02.2026;Ewa;2;0;1;-;-;-;3;3;1;1;1;1;1;1;");
    pokaz();
    // Pairs the text and the background colour so that both are compared in one expectation.
    const auto panel = [] {
        return std::make_pair(Form1->Panel1->text(), Form1->Panel1->palette().color(QPalette::Window));
    };
    const auto brak = std::make_pair(QStringLiteral("Wynik sprawdzenia: ?"), platform::clSilver);
    EXPECT_EQ(panel(), brak) << "at the start";
    Form1->ListView1->selectRow(0);
    EXPECT_EQ(panel(), brak) << "a gauge, no check yet";
    Form1->ListView2->selectRow(0);
    EXPECT_EQ(panel(), std::make_pair(QStringLiteral("Wynik sprawdzenia: TAK"), platform::clLime));
    // A gauge without checks leaves the check list empty.
    Form1->ListView1->selectRow(1);
    EXPECT_EQ(Form1->ListView2->rowCount(), 0);
    EXPECT_EQ(panel(), brak) << "a gauge without checks";
    Form1->ListView1->selectRow(0);
    // Reselecting gauge 0 reloads its checks but selects none, so the panel goes back to its
    // unknown state.
    EXPECT_EQ(panel(), brak) << "back to the gauge, its check not loaded";
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
}

TEST_F(MainWindow, ControlsFollowTheirAnchorsWhenTheWindowGrows) {
    dane.write("czujniki.tvr", registerFile({}));
    pokaz();
    // The window grows 100 pixels wide and 50 tall.
    Form1->resize(798 + 100, 537 + 50);
    // Lets the resize and the layout that follows it be processed before the geometries are read.
    QCoreApplication::processEvents();
    const struct {
        QWidget* w;
        QRect r;
    } oczekiwane[] = {
        {Form1->Edit1, {100, 4, 121, 21}},      // left, top
        {Form1->ListView1, {8, 28, 741, 120}},  // widens
        {Form1->Button1, {756, 27, 135, 25}},   // moves with the right edge
        {Form1->ListView2, {8, 168, 589, 89}},  // widens
        {Form1->Button4, {604, 168, 143, 25}},    {Form1->Panel1, {756, 168, 135, 57}},
        {Form1->StringGrid1, {8, 280, 489, 251}},  // grows in height only
        {Form1->Chart1, {504, 280, 387, 272}},     // grows both ways
        {Form1->Button11, {8, 538, 123, 17}},      // moves with the bottom edge
        {Form1->CheckBox1, {376, 538, 121, 17}},  {Form1->Button7, {504, 559, 129, 17}},
    };
    for (const auto& o : oczekiwane) EXPECT_EQ(o.w->geometry(), o.r) << o.w->objectName().toStdString();
    EXPECT_EQ(Form1->Label5->y(), 559);
    EXPECT_EQ(Form1->Label3->pos(), QPoint(504, 264));
}

TEST_F(MainWindow, SettingsAndDistributorOpenTheirDialogsModally) {
    // Handlers answer dialogs in the order they open. Settings (Button6) is cancelled. The
    // distributor dialog (Button7) is closed by its own button, and returning `mrNone` leaves the
    // result to that click.
    okna.onNextModal([](QDialog&) { return platform::mrCancel; });
    okna.onNextModal([](QDialog& d) {
        static_cast<TForm9&>(d).Button1->click();
        return platform::mrNone;
    });
    Form1->Button6->click();
    Form1->Button7->click();
    // `modalRuns` holds the dialogs' object names in the order they ran.
    EXPECT_EQ(okna.modalRuns, (QStringList{"Form3", "Form9"}));
    // Both queued handlers were used up, one per dialog.
    EXPECT_EQ(okna.pendingModals(), 0);
}

TEST_F(MainWindow, TheDistributorsAddressesOpenThroughTheDesktop) {
    std::vector<QUrl> otwarte;
    // Opened addresses are recorded instead of launched. The opener is reset right after, so later
    // tests use the normal one.
    platform::setShellOpenerForTest([&](const QUrl& url) {
        otwarte.push_back(url);
        return true;
    });
    // The link text passed is "#"; the schemes checked below show the opened address does not come
    // from it.
    emit Form9->LabelMail->linkActivated(QStringLiteral("#"));
    emit Form9->LabelWww->linkActivated(QStringLiteral("#"));
    platform::setShellOpenerForTest(nullptr);
    ASSERT_EQ(otwarte.size(), 2u);
    EXPECT_EQ(otwarte[0].scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(otwarte[1].scheme(), QStringLiteral("https"));
}

TEST_F(MainWindow, AConversionErrorInAHandlerIsShownAndTheProgramGoesOn) {
    QPushButton przycisk;
    int ukonczone = 0;
    QString tekst = QStringLiteral("12a");
    // `guarded` catches the conversion error from "12a", shows it as a message and ends the
    // handler early. The counter counts only runs that reached their end: the first click fails,
    // the second with "12" completes, which gives 1.
    QObject::connect(&przycisk, &QPushButton::clicked, platform::guarded([&] {
        platform::StrToInt(tekst);
        ++ukonczone;
    }));
    przycisk.click();
    tekst = QStringLiteral("12");
    przycisk.click();
    EXPECT_EQ(ukonczone, 1);
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("'12a' nie jest prawidłową wartością całkowitą."));
    // The message carries the program's name as its title.
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Tarvena"));
}

TEST_F(MainWindow, WritingTheRegisterLeavesTheLastGaugeInTheGaugeDialog) {
    dane.write("czujniki.tvr", registerFile({"A-1", "B-2", "C-3"}));
    pokaz();
    // The list is edited directly (producer, unit, check boxes of the last gauge) before writing.
    // The expected file shows the register is written from the list's contents.
    Form1->ListView1->setSubItem(2, 0, QStringLiteral("Trzeci"));
    Form1->ListView1->setSubItem(2, 1, QStringLiteral("cal"));
    Form1->ListView1->setSubItem(2, 19, QStringLiteral("10111111111"));
    Form2->CheckBox2->setChecked(true);
    ASSERT_TRUE(Form1->ZapiszBazeCzujnikow());
    // After writing, the gauge dialog's fields hold the last gauge's values.
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("C-3"));
    EXPECT_EQ(Form2->Edit2->text(), QStringLiteral("Trzeci"));
    EXPECT_EQ(Form2->ComboBox1->currentText(), QStringLiteral("cal"));
    EXPECT_EQ(Form2->Edit17->text(), QStringLiteral("0,7"));
    EXPECT_EQ(Form2->czekboksy, QStringLiteral("10111111111"));
    EXPECT_TRUE(Form2->CheckBox2->isChecked());  // check boxes are left alone
    QByteArray oczekiwany = registerFile({"A-1", "B-2", "C-3"});
    // The expected file is the sample with the last gauge's producer and unit replaced. `chop`
    // drops the trailing "11111111000;", which only removes the last gauge's check boxes because
    // C-3 is the final line.
    oczekiwany.replace("2;C-3;Fabryka;mm;", "2;C-3;Trzeci;cal;");
    oczekiwany.chop(int(qstrlen("11111111000;")));
    EXPECT_EQ(dane.read("czujniki.tvr"), oczekiwany + "10111111111;");
}

TEST_F(MainWindow, WritingAnEmptyRegisterLeavesTheGaugeDialogAlone) {
    dane.write("czujniki.tvr", registerFile({}));
    pokaz();
    Form2->Edit1->setText(QStringLiteral("wpisany"));
    ASSERT_TRUE(Form1->ZapiszBazeCzujnikow());
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("wpisany"));
    // With no gauge to copy, the dialog's fields keep what they held, including the typed text.
    EXPECT_EQ(Form2->Edit4->text(), QStringLiteral("10"));
}

}  // namespace
