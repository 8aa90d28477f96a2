// Moving through the windows with the keyboard alone.

#include "acquisition/Unit3.h"
#include "acquisition/Unit4.h"
#include "app/Unit1.h"
#include "check/Unit5.h"
#include "platform/Grids.h"
#include "register/Unit2.h"
#include "reports/Unit10.h"
#include "reports/Unit11.h"
#include "reports/Unit6.h"
#include "reports/Unit8.h"
#include "support/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray kRejestr =
    "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
    "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
    "0;A-1;Fabryka;mm;1;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
const QByteArray kSprawdzenia =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
    "Wyniki...;\r\n0;K/1;01.02.2026;Ewa;6;0;1;2;1;0;0;-;-;-;1;2;1;2;2;2;2;2;";

using Keyboard = AppFixture;

TEST_F(Keyboard, TheResultsTableIsOneTabStopAndTheArrowsMoveInsideIt) {
    dane.write("czujniki.tvr", kRejestr);
    dane.write("sprawdze.tvr", kSprawdzenia);
    pokaz();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(0);
    platform::TStringGrid* tabela = Form1->StringGrid1;
    ASSERT_FALSE(tabela->cell(1, 1).isEmpty()) << "no check in the table";

    const struct {
        const char* co;
        Qt::Key klawisz;
        Qt::KeyboardModifiers z;
        QWidget* dokad;  // where the focus goes; the table itself for a move inside it
        int wiersz, kolumna;
    } kroki[] = {
        {"Right", Qt::Key_Right, Qt::NoModifier, tabela, 1, 2},
        {"Down", Qt::Key_Down, Qt::NoModifier, tabela, 2, 2},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, Form1->Button4, 2, 2},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, Form1->ListView2, 2, 2},
    };
    for (const auto& k : kroki) {
        SCOPED_TRACE(k.co);
        tabela->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        ASSERT_EQ(QApplication::focusWidget(), tabela);
        if (k.klawisz == Qt::Key_Right) tabela->setCurrentCell(1, 1);
        QTest::keyClick(tabela, k.klawisz, k.z);
        EXPECT_EQ(QApplication::focusWidget(), k.dokad)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(tabela->currentRow(), k.wiersz);
        EXPECT_EQ(tabela->currentColumn(), k.kolumna);
    }
}

TEST_F(Keyboard, AButtonWhoseCaptionHasAnAmpersandIsPressedWithAlt) {
    // The certificate texts' "&Zapisz" and "&Anuluj".
    Form8->show();
    Form8->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form8));
    int anulowano = 0;
    QObject::connect(Form8->Button2, &QPushButton::clicked, Form8, [&] { ++anulowano; });
    // Typing in a text, where a plain A would be a letter of it.
    Form8->Memo1->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    // The button shows itself pressed for a moment before it acts.
    for (int i = 0; i < 50 && anulowano == 0; ++i) QTest::qWait(20);
    EXPECT_EQ(anulowano, 1);
    EXPECT_EQ(Form8->Button1->text(), QStringLiteral("&Zapisz"));
    EXPECT_EQ(Form8->Button1->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Z));
    Form8->hide();
}

// The focus a user sees on a dialog on screen, once the window is active.
QWidget* fokusNaEkranie(QDialog& okno) {
    okno.show();
    okno.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&okno)) << okno.objectName().toStdString();
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

QString nazwa(const QWidget* w) {
    if (!w) return QStringLiteral("none");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Every dialog is kept between uses; whatever its last use did with the
// focus (a button pressed last), it opens again in its first field. The
// settings dialog's tab order starts with "Zapisz", so it opens there.
TEST_F(Keyboard, AReopenedDialogOpensInItsFirstField) {
    pokaz();
    const struct {
        QDialog* okno;
        QWidget* pierwsze;  // the first control of its tab order
        QWidget* ostatnie;  // where the focus was left: the last button or field
    } okna_[] = {
        {Form2, Form2->Edit1, Form2->Button1},    {Form3, Form3->Button1, Form3->ComboBox1},
        {Form4, Form4->Edit1, Form4->Button3},    {Form5, Form5->Edit1, Form5->Button1},
        {Form6, Form6->Edit1, Form6->Button1},    {Form8, Form8->Memo1, Form8->Button2},
        {Form10, Form10->Edit1, Form10->Button2}, {Form11, Form11->Edit1, Form11->Button2},
    };
    for (const auto& o : okna_) {
        SCOPED_TRACE(o.okno->objectName().toStdString());
        okna.onNextModal([&](QDialog& d) {
            fokusNaEkranie(d);
            o.ostatnie->setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(QApplication::focusWidget(), o.ostatnie) << nazwa(QApplication::focusWidget()).toStdString();
            return platform::mrCancel;
        });
        platform::runModal(*o.okno);
        // The window manager gives the main window back its focus.
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        QWidget* poPowrocie = nullptr;
        okna.onNextModal([&](QDialog& d) {
            poPowrocie = fokusNaEkranie(d);
            return platform::mrCancel;
        });
        platform::runModal(*o.okno);
        Form1->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        EXPECT_EQ(poPowrocie, o.pierwsze) << nazwa(poPowrocie).toStdString();
    }
}

}  // namespace
