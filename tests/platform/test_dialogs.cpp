#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace platform;

TEST(Dialogs, PlainMessageCarriesTheApplicationTitle) {
    setApplicationTitle("Tarvena");
    ScriptedDialogs dialogs;
    ShowMessage("Nie można otworzyć pliku czujniki.tvr");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Tarvena"));
    EXPECT_EQ(dialogs.messages[0].buttons, Buttons::Ok);
    EXPECT_EQ(dialogs.messages[0].icon, Icon::None);
}

TEST(Dialogs, GuardShowsAnUncaughtErrorAndTheProgramGoesOn) {
    setApplicationTitle("Tarvena");
    ScriptedDialogs dialogs;
    bool after = false;
    guard([&] {
        throw EConvertError("'x' nie jest prawidłową wartością całkowitą");
        after = true;
    });
    guard([&] { after = true; });
    EXPECT_TRUE(after);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("'x' nie jest prawidłową wartością całkowitą."));
    EXPECT_EQ(dialogs.messages[0].icon, Icon::Error);
    EXPECT_EQ(dialogs.messages[0].title, QStringLiteral("Tarvena"));
}

// A dialog opened from a window of its own stands over that window, also
// when a message shown just before it left no window active yet (as for a
// moment after a real message box), and goes back to its owner after.
TEST(Dialogs, ADialogOpenedRightAfterAMessageStandsOverTheWindowUnderTheMessage) {
    QWidget wlasciciel;
    QWidget podglad;
    QDialog dialog(&wlasciciel);
    wlasciciel.show();
    podglad.show();
    podglad.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&podglad));
    for (const bool aktywneZnika : {false, true}) {
        ScriptedDialogs dialogs;
        ShowMessage("Nie można otworzyć pliku niepewn.tvr");
        if (aktywneZnika) QApplication::setActiveWindow(nullptr);
        QWidget* nad = nullptr;
        dialogs.onNextModal([&](QDialog& d) {
            nad = d.parentWidget();
            return mrCancel;
        });
        runModalOverActiveWindow(dialog);
        EXPECT_EQ(nad, &podglad) << aktywneZnika;
        EXPECT_EQ(dialog.parentWidget(), &wlasciciel);
    }
}

TEST(Dialogs, QuestionsAreAnsweredAsScripted) {
    ScriptedDialogs dialogs;
    dialogs.answerNext(mrYes);
    dialogs.answerNext(mrNo);
    EXPECT_TRUE(AskYesNo("Usunąć czujnik?", "Ostrzeżenie"));
    EXPECT_FALSE(AskYesNo("Usunąć czujnik?", "Ostrzeżenie"));
    EXPECT_EQ(dialogs.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(dialogs.messages[1].title, QStringLiteral("Ostrzeżenie"));
}

// On screen the opening handler runs once exec() has shown the dialog; one
// set anew before then is the one that runs.
TEST(Dialogs, AnOpeningHandlerReplacedBeforeTheDialogShowsIsTheOneThatRuns) {
    ASSERT_EQ(dialogHandler(), nullptr);
    QDialog dialog;
    QStringList ran;
    setOnActivate(dialog, [&] {
        ran << "first";
        dialog.done(mrOk);
    });
    // Queued before the dialog is run, so it comes first once exec() starts.
    QTimer::singleShot(0, &dialog, [&] {
        setOnActivate(dialog, [&] {
            ran << "second";
            dialog.done(mrOk);
        });
    });
    // Should the dialog or a message box be left open, the test still ends.
    QObject closer;
    QTimer::singleShot(5000, &closer, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* open = qobject_cast<QDialog*>(w); open && open->isVisible()) open->reject();
    });
    EXPECT_EQ(runModal(dialog), mrOk);
    EXPECT_EQ(ran, QStringList{"second"});
}

// The real save dialog, the operator choosing a file that exists: a command
// that appends to it is not asked whether to replace it; one that writes the
// file anew is.
TEST(Dialogs, AMessageBoxLeavesRoomForItsWholeTitleInTheTitleBar) {
    ASSERT_EQ(dialogHandler(), nullptr);
    // The title as a window manager writes it: bold, larger than the box's text.
    QFont czcionkaTytulu = QApplication::font();
    czcionkaTytulu.setBold(true);
    czcionkaTytulu.setPixelSize(14);
    for (const char* tytul : {"Ostrzeżenie", "Uwaga", "Wymagania/Ustawienia"}) {
        SCOPED_TRACE(tytul);
        int szerokosc = 0;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(200, [&] {
                if (auto* pudelko = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    szerokosc = pudelko->width();
                    pudelko->done(0);
                }
            });
        });
        // Should the box stay open, the test still ends.
        QTimer straznik;
        QObject::connect(&straznik, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(0);
        });
        straznik.start(5000);
        showMessage({QStringLiteral("Tak."), QString::fromUtf8(tytul), Buttons::Ok, Icon::None});
        // Room for the title and for the window manager's icon and three buttons.
        EXPECT_GE(szerokosc, QFontMetrics(czcionkaTytulu).horizontalAdvance(QString::fromUtf8(tytul)) + 120);
    }
}

// A folder's path on its own line is shown whole: the box widens to it
// rather than break it after its first "/"; the lines around it still wrap.
// Ctrl+C copies the text as written, without markup.
TEST(Dialogs, APathOnItsOwnLineIsNeverBroken) {
    ASSERT_EQ(dialogHandler(), nullptr);
    const QString folder = QStringLiteral(
        "/home/laboratorium/Dokumenty/Pomiary czujnikow zegarowych/"
        "Pracownia numer 2/Tarvena dane 2026");
    const QString tekst = QStringLiteral(
                              "Program Tarvena jest już uruchomiony na tych danych (komputer lab-2, "
                              "proces 4242), w folderze:\n") +
                          folder + QStringLiteral("\nTen program zostanie zamknięty bez zmian w danych.");
    int szerokoscEtykiety = -1;
    QString skopiowane;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(200, [&] {
            if (auto* pudelko = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (auto* etykieta = pudelko->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    szerokoscEtykiety = etykieta->contentsRect().width();
                QTest::keySequence(pudelko, QKeySequence::Copy);
                skopiowane = QGuiApplication::clipboard()->text();
                pudelko->done(0);
            }
        });
    });
    QTimer straznik;
    QObject::connect(&straznik, &QTimer::timeout, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(0);
    });
    straznik.start(5000);
    showMessage({tekst, QString(), Buttons::Ok, Icon::None, {folder}});
    const int sciezka = QFontMetrics(QApplication::font()).horizontalAdvance(folder);
    ASSERT_GT(sciezka, 450) << "a path that plain text would wrap";
    EXPECT_GE(szerokoscEtykiety, sciezka);
    EXPECT_TRUE(skopiowane.contains(tekst)) << skopiowane.toStdString();
    EXPECT_FALSE(skopiowane.contains(QLatin1Char('<'))) << skopiowane.toStdString();
}

// A dialog that closes itself while a box of its own is up (the measurement
// dialog completed by the head under its hint) takes the box with it, as
// its close button would answer it, and its modal run returns at once.
TEST(Dialogs, ABoxGoesWithTheDialogThatClosesUnderIt) {
    ASSERT_EQ(dialogHandler(), nullptr);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("pod"));
    QPointer<QMessageBox> pudelko;
    int odpowiedz = -1;
    bool zamknietePrzezTest = false;
    QTimer::singleShot(100, &dialog, [&] {
        // The box, shown from inside the dialog's run.
        QTimer::singleShot(200, &dialog, [&] {
            pudelko = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            dialog.done(mrCancel);  // a reading from the head completes the dialog
        });
        odpowiedz = showMessage({QStringLiteral("Zlikwiduj luzy"), QStringLiteral("Porada"), Buttons::Ok, Icon::None});
    });
    QTimer straznik;
    QObject::connect(&straznik, &QTimer::timeout, [&] {
        zamknietePrzezTest = true;
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->done(0);
    });
    straznik.start(5000);
    EXPECT_EQ(runModal(dialog), mrCancel);
    EXPECT_FALSE(zamknietePrzezTest);
    EXPECT_EQ(odpowiedz, mrOk);
    EXPECT_TRUE(pudelko.isNull() || !pudelko->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(Dialogs, TheSaveDialogAsksAboutAnExistingFileOnlyWhenItIsReplaced) {
    ASSERT_EQ(dialogHandler(), nullptr);
    QTemporaryDir dir;
    const QString istniejacy = dir.filePath(QStringLiteral("tabela.csv"));
    {
        QFile f(istniejacy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Nr dokumentu sprawdzenia: D-1\r\n");
    }
    for (const bool dopisuje : {true, false}) {
        SCOPED_TRACE(dopisuje ? "the command appends" : "the command replaces the file");
        SaveFileRequest zapytanie;
        zapytanie.title = QStringLiteral("Zapisz tabelę do pliku");
        zapytanie.filter = QStringLiteral("Pliki CSV|*.csv|Wszystkie pliki|*.*");
        zapytanie.defaultExt = QStringLiteral(".csv");
        zapytanie.fileName = istniejacy;
        zapytanie.appends = dopisuje;
        // The operator: accepts the name offered, and answers Yes to a question.
        int pytania = 0;
        bool zaakceptowany = false;
        QTimer operatorTimer;
        QObject::connect(&operatorTimer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (auto* pytanie = qobject_cast<QMessageBox*>(w); pytanie && pytanie->isVisible()) {
                    ++pytania;
                    pytanie->button(QMessageBox::Yes)->click();
                    return;
                }
            }
            if (auto* okno = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); okno && !zaakceptowany) {
                zaakceptowany = true;
                // Queued as a click is: the question it may ask runs in a loop of its own,
                // which this timer must still reach.
                QTimer::singleShot(0, okno, [okno] { static_cast<QDialog*>(okno)->accept(); });
            }
        });
        operatorTimer.start(20);
        // Should a dialog be left open, the test still ends.
        QTimer straznik;
        QObject::connect(&straznik, &QTimer::timeout, [] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->reject();
        });
        straznik.start(5000);
        QString wybrany;
        EXPECT_TRUE(askSaveFileName(zapytanie, wybrany));
        EXPECT_EQ(wybrany, istniejacy);
        EXPECT_EQ(pytania, dopisuje ? 0 : 1);
    }
}
