// Closing a dialog's window (the title bar's button, Alt+F4: Qt's close event)
// ends it exactly as its own cancel button does, for every dialog of the
// program, headless through the dialog seam.

#include "acquisition/Serial.h"
#include "acquisition/Unit3.h"
#include "acquisition/Unit4.h"
#include "check/Unit5.h"
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "register/Unit2.h"
#include "reports/Unit10.h"
#include "reports/Unit11.h"
#include "reports/Unit6.h"
#include "reports/Unit8.h"
#include "support/AppFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// What the window manager's close comes to: a close event to the dialog on screen.
void zamknijOkno(QDialog& dialog) {
    dialog.show();
    dialog.close();
}

class DialogClose : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dane.write("ustawien.tvr", "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;;;\r\n");
        dane.write("offsety.tvr", "[Baza danych offsetow]\r\nk;\r\n4;1;5;4;10;3;\r\n");
        Odchylki.assign(4, 0.0);
        Form4->krok = QStringLiteral("0,5");
        Form4->jednostka = QStringLiteral("mm");
    }
    void TearDown() override {
        glowica.Close();
        AppFixture::TearDown();
    }
    // Runs the dialog through the seam with `akcja` as what the operator does;
    // its modal result, and whether it was still open afterwards.
    std::pair<int, bool> uruchom(QDialog& dialog, const std::function<void(QDialog&)>& akcja) {
        bool otwarty = false;
        okna.onNextModal([&](QDialog& d) {
            akcja(d);
            otwarty = platform::runningModally(d);
            if (otwarty) d.done(platform::mrNone);  // so that the test goes on
            return platform::mrNone;
        });
        const int wynik = platform::runModal(dialog);
        return {wynik, otwarty};
    }
};

TEST_F(DialogClose, ClosingEachDialogsWindowEndsItAsItsCancelButtonDoes) {
    const struct {
        const char* co;
        QDialog* dialog;
        QPushButton* anuluj;
        int wynikAnuluj;
    } przypadki[] = {
        {"the gauge dialog", Form2, Form2->Button1, platform::mrCancel},
        {"the settings", Form3, Form3->Button2, platform::mrCancel},
        {"the measurement dialog: stopped, never a complete series", Form4, Form4->Button3, platform::mrAbort},
        {"the parameters dialog", Form5, Form5->Button2, platform::mrCancel},
        {"the results dialog", Form6, Form6->Button1, platform::mrCancel},
        {"the certificate texts", Form8, Form8->Button2, platform::mrCancel},
        {"the uncertainty budget", Form10, Form10->Button2, platform::mrCancel},
        {"the certificate data", Form11, Form11->Button2, platform::mrCancel},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        const auto anulowany = uruchom(*p.dialog, [&](QDialog&) { p.anuluj->click(); });
        EXPECT_EQ(anulowany, std::make_pair(p.wynikAnuluj, false));
        const auto zamkniety = uruchom(*p.dialog, [](QDialog& d) { zamknijOkno(d); });
        EXPECT_EQ(zamkniety, anulowany);
    }
}

TEST_F(DialogClose, AClosedWindowStaysOpenWhereItsCancelButtonWouldNotCloseIt) {
    // The results dialog keeps a parameter typed that the verdict cannot read.
    Form6->UstawParametry({"-", "-", "-", "1", "2"});
    bool otwartyPoZamknieciu = false;
    okna.onNextModal([&](QDialog& d) {
        Form6->Edit4->setText(QStringLiteral("0.5"));
        zamknijOkno(d);
        otwartyPoZamknieciu = platform::runningModally(d) && d.isVisible();
        Form6->Edit4->setText(QStringLiteral("1"));
        zamknijOkno(d);
        return platform::mrNone;
    });
    EXPECT_EQ(platform::runModal(*Form6), platform::mrCancel);
    EXPECT_TRUE(otwartyPoZamknieciu);
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_TRUE(okna.messages[0].text.contains(QStringLiteral("\"0.5\""))) << okna.messages[0].text.toStdString();
}

}  // namespace
