#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "support/ScriptedDialogs.h"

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
