#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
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
