#pragma once
// The whole program in a test: its windows created as at start-up, a fresh
// data folder, and scripted answers to every message box and modal dialog.

#include "app/Start.h"
#include "app/Unit1.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataFolder.h"

#include <QApplication>
#include <QByteArray>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        UstawJezykIWyglad(*qApp);
        UtworzOkna();
    }
    void TearDown() override { ZniszczOkna(); }

    // Shows the main window; its first activation loads the register.
    void pokaz() {
        Form1->show();
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        QCoreApplication::processEvents();
    }

    // The program closed and started again on the files as they are, with
    // the start's recovery of an interrupted write.
    void nowyStart() {
        ZniszczOkna();
        DokonczZamianePlikow();
        UtworzOkna();
        pokaz();
    }

    TempDataFolder dane;
    ScriptedDialogs okna;
};
