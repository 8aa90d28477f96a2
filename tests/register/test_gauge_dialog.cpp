#include "register/Unit2.h"
#include "support/AppFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class GaugeDialog : public AppFixture {
protected:
    // Runs "Zapisz" as the user would and returns the dialog's result.
    int zapisz() {
        Form2->setResult(platform::mrNone);
        Form2->Button2->click();
        return Form2->result();
    }
    QLineEdit* wymagania(int i) const {
        QLineEdit* const pola[12] = {Form2->Edit3,  Form2->Edit18, Form2->Edit8,  Form2->Edit9,
                                     Form2->Edit10, Form2->Edit11, Form2->Edit12, Form2->Edit13,
                                     Form2->Edit14, Form2->Edit15, Form2->Edit16, Form2->Edit17};
        return pola[i];
    }
    void wypelnijDane() {
        Form2->Edit1->setText("CZ-9");
        Form2->Edit2->setText("Fabryka");
    }
};

TEST_F(GaugeDialog, StartsWithItsDesignValues) {
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Dane i wymagania czujnika"));
    EXPECT_EQ(Form2->size(), QSize(534, 371));
    const czujnikRecord d = Form2->Dane();
    const QStringList oczekiwane = {"",  "",   "mm", "10", "0,01", "1",   "0,1", "0,1", "3",   "20", "15",
                                    "12", "10", "5",  "3",  "5",    "0,4", "1,5", "0,6", "0,7", ""};
    for (int i = 0; i < 21; ++i) EXPECT_EQ(d.pola[i], oczekiwane[i]) << i;
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(Form2->checkBox(k)->isChecked(), k <= 8) << k;
    EXPECT_TRUE(Form2->Edit7->isReadOnly());
    EXPECT_FALSE(Form2->Button2->isDefault() || Form2->Button2->autoDefault());
}

TEST_F(GaugeDialog, StepInTheUnitIsWorkedOutWithTheDecimalsOfTheRangePerRevolution) {
    const struct { const char* naObrot; const char* krokObroty; const char* krok; } przypadki[] = {
        {"1", "0,1", "0,1"}, {"0,2", "0,5", "0,10"}, {"0,25", "0,1", "0,025"},
        {"1", "1", "1,0"},   {"1", "0,5", "0,5"},   {"2", "0,2", "0,4"},
    };
    for (const auto& p : przypadki) {
        Form2->Edit6->setText(p.naObrot);
        Form2->ComboBox2->setCurrentText(p.krokObroty);
        Form2->ComboBox2Change();
        EXPECT_EQ(Form2->Edit7->text(), QString::fromLatin1(p.krok)) << p.naObrot << " x " << p.krokObroty;
    }
}

TEST_F(GaugeDialog, OnlyTheUserRaisesTheChangeHandlers) {
    Form2->show();
    Form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    // Filled from code: nothing is worked out.
    czujnikRecord c = Form2->Dane();
    c.pola[5] = "0,2";
    c.pola[7] = "0,5";
    c.pola[8] = "";
    Form2->UstawDane(c);
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,1"));
    EXPECT_EQ(Form2->Edit3->text(), QString());
    // Picking a step from the list works it out.
    Form2->ComboBox2->setFocus();
    QTest::keyClick(Form2->ComboBox2, Qt::Key_Down);
    EXPECT_EQ(Form2->ComboBox2->currentText(), QStringLiteral("0,2"));
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,04"));
    // Leaving Edit6 works it out; leaving Edit5 offers the defaults.
    Form2->Edit6->setFocus();
    Form2->Edit6->setText("0,25");
    Form2->Edit5->setFocus();
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,050"));
    Form2->Edit1->setFocus();
    EXPECT_EQ(Form2->Edit3->text(), QStringLiteral("3"));
    Form2->hide();
}

TEST_F(GaugeDialog, ARangePerRevolutionThatIsNoNumberIsShownAndEdit7Kept) {
    Form2->show();
    Form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    Form2->Edit6->setFocus();
    Form2->Edit6->clear();
    Form2->Edit1->setFocus();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("'' nie jest prawidłową wartością zmiennoprzecinkową."));
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,1"));
    EXPECT_TRUE(Form2->isVisible());
    Form2->hide();
}

TEST_F(GaugeDialog, DefaultRequirementsGoOnlyIntoEmptyFieldsOfTheMatchingKind) {
    const struct {
        const char* jednostka;
        const char* dzialka;
        const char* wynik;  // the twelve fields afterwards, "." for a field left empty
    } przypadki[] = {
        {"mm", "0,01", "3 20 15 12 10 5 3 5 0,4 1,5 0,6 0,7"},
        {"cal", "0,001", "30 100 75 . 50 30 . . . . . ."},
        {"cal", "0,0001", "3 70 20 . 10 5 . . . . . ."},
        {"cal", "0,01", ". . . . . . . . . . . ."},
        {"mm", "0.01", ". . . . . . . . . . . ."},
        {"MM", "0,01", ". . . . . . . . . . . ."},
    };
    for (const auto& p : przypadki) {
        for (int i = 0; i < 12; ++i) wymagania(i)->clear();
        Form2->ComboBox1->setCurrentText(p.jednostka);
        Form2->Edit5->setText(p.dzialka);
        Form2->ComboBox1Change();
        QStringList wynik;
        for (int i = 0; i < 12; ++i) wynik << (wymagania(i)->text().isEmpty() ? "." : wymagania(i)->text());
        EXPECT_EQ(wynik.join(' '), QString::fromLatin1(p.wynik)) << p.jednostka << " " << p.dzialka;
    }
    // A field that holds any text is left as it is.
    for (int i = 0; i < 12; ++i) wymagania(i)->setText("7");
    Form2->Edit3->clear();
    Form2->ComboBox1->setCurrentText("mm");
    Form2->Edit5->setText("0,01");
    Form2->ComboBox1Change();
    EXPECT_EQ(Form2->Edit3->text(), QStringLiteral("3"));
    EXPECT_EQ(Form2->Edit18->text(), QStringLiteral("7"));
}

TEST_F(GaugeDialog, SaveBuildsCzekboksyAndRefusesAnEmptyDataField) {
    wypelnijDane();
    for (int k : {2, 9, 10, 11}) Form2->checkBox(k)->setChecked(false);
    for (int k : {1, 3, 4, 5, 6, 7, 8}) Form2->checkBox(k)->setChecked(true);
    for (int i = 0; i < 12; ++i) wymagania(i)->clear();
    EXPECT_EQ(zapisz(), platform::mrOk);  // requirements may stay empty
    EXPECT_EQ(Form2->czekboksy, QStringLiteral("10111111000"));
    EXPECT_TRUE(okna.messages.empty());

    Form2->Edit2->clear();
    EXPECT_EQ(zapisz(), platform::mrAbort);
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Nie wypelniono jednego z pol. \nDane czujnika nie zostana zapisane."));
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("CZ-9"));  // the typed values stay

    Form2->Edit2->setText(" ");  // blanks count as filled
    EXPECT_EQ(zapisz(), platform::mrOk);
}

TEST_F(GaugeDialog, SaveRefusesATextTheRegisterCannotHold) {
    const struct {
        QLineEdit* TForm2::*pole;
        const char* tekst;
        const char* nazwa;
    } przypadki[] = {
        {&TForm2::Edit2, "Zakład; Łódź", "Producent"},
        {&TForm2::Edit1, "CZ\n9", "Nr ewidencyjny"},
        {&TForm2::Edit12, "3;4", "Zakres rozrzutu wskazań"},
        {&TForm2::Edit17, "0,7\r", "Zakres rozrzutu nacisku"},
    };
    for (const auto& p : przypadki) {
        okna.messages.clear();
        wypelnijDane();
        Form2->Edit12->setText("3");
        Form2->Edit17->setText("0,7");
        (Form2->*p.pole)->setText(QString::fromUtf8(p.tekst));
        EXPECT_EQ(zapisz(), platform::mrAbort) << p.nazwa;
        ASSERT_EQ(okna.messages.size(), 1u);
        EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
        EXPECT_TRUE(okna.messages[0].text.contains(QString::fromUtf8(p.nazwa))) << okna.messages[0].text.toStdString();
        EXPECT_TRUE(okna.messages[0].text.contains(QStringLiteral("\";\"")));
        EXPECT_EQ((Form2->*p.pole)->text(), QString::fromUtf8(p.tekst));  // kept for correcting
    }
}

TEST_F(GaugeDialog, NeitherEnterNorEscapeClosesTheDialog) {
    Form2->show();
    Form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    for (QWidget* pole : {static_cast<QWidget*>(Form2->Edit1), static_cast<QWidget*>(Form2->Edit17)}) {
        pole->setFocus();
        QTest::keyClick(pole, Qt::Key_Return);
        QTest::keyClick(pole, Qt::Key_Enter);
        QTest::keyClick(pole, Qt::Key_Escape);
        EXPECT_TRUE(Form2->isVisible());
    }
    EXPECT_TRUE(okna.messages.empty());
    Form2->hide();
}

}  // namespace
