/*
 * Tests for the gauge data and requirements dialog Form2, run on AppFixture, which provides Form2
 * and the recorder okna where the dialog's messages are read back. The fixture's helpers press
 * Zapisz and read the result, map the twelve requirement edits by index, fill the two data fields
 * that start empty, and make windows active. The tests check the design defaults, how controls map
 * to czujnikRecord through UstawDane and Dane, the layout, centring under runModal, and the step
 * worked out by ComboBox2Change. They also check which focus moves fire the change handlers, the
 * default requirements filled by ComboBox1Change, and what Zapisz refuses.
 */
#include "platform/Dialogs.h"
#include "register/Unit2.h"
#include "support/AppFixture.h"
#include "support/SampleGauge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {

class GaugeDialog : public AppFixture {
protected:
    // Runs "Zapisz" as the user would and returns the dialog's result.
    int zapisz() {
        // Clears any result left by an earlier save or Anuluj, so result() reports only what this
        // click set.
        Form2->setResult(platform::mrNone);
        Form2->Button2->click();
        return Form2->result();
    }
    // Index 0 to 11 follows the requirement fields of czujnikRecord from histereza to
    // rozrzutNacisku, so Edit3 is 0 and Edit17 is 11; i must lie in that range.
    QLineEdit* wymagania(int i) const {
        QLineEdit* const pola[12] = {Form2->Edit3,  Form2->Edit18, Form2->Edit8,  Form2->Edit9,
                                     Form2->Edit10, Form2->Edit11, Form2->Edit12, Form2->Edit13,
                                     Form2->Edit14, Form2->Edit15, Form2->Edit16, Form2->Edit17};
        return pola[i];
    }
    // Only nrEwidencyjny and producent start empty, so filling these two lets Zapisz pass the
    // empty-field check with every other default.
    void wypelnijDane() {
        Form2->Edit1->setText("CZ-9");
        Form2->Edit2->setText("Fabryka");
    }
    void pokazDialog() { aktywuj(Form2); }
    // The dialog's focus-out handlers react only when focus moves within the active dialog, so
    // this waits until the window is really active before a test goes on.
    static void aktywuj(QWidget* okno) {
        okno->show();
        okno->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(okno));
        ASSERT_EQ(QApplication::activeWindow(), okno);
    }
};

// Callers pass only line edits or combo boxes; any other widget would make the second cast null.
QString tekst(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    return qobject_cast<const QComboBox*>(w)->currentText();
}

TEST_F(GaugeDialog, StartsWithItsDesignValues) {
    EXPECT_EQ(Form2->windowTitle(), QStringLiteral("Dane i wymagania czujnika"));
    EXPECT_EQ(Form2->size(), QSize(534, 371));
    const czujnikRecord d = Form2->Dane();
    EXPECT_EQ(QStringList({d.nrEwidencyjny, d.producent, d.jednostka, d.zakres, d.dzialka, d.zakresNaObrot, d.krok,
                           d.krokObroty}),
              QStringList({"", "", "mm", "10", "0,01", "1", "0,1", "0,1"}));
    EXPECT_EQ(
        QStringList({d.histereza, d.bladPelnyZakres, d.blad2Obr, d.blad1Obr, d.blad05Obr, d.blad01Obr, d.rozrzutWskazan,
                     d.zmianaWskazan, d.naciskOd, d.naciskDo, d.histerezaNacisku, d.rozrzutNacisku, d.czekboksy}),
        QStringList({"3", "20", "15", "12", "10", "5", "3", "5", "0,4", "1,5", "0,6", "0,7", ""}));
    // Check boxes 1 to 8 start checked and 9 to 11 unchecked.
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(Form2->checkBox(k)->isChecked(), k <= 8) << k;
    EXPECT_TRUE(Form2->Edit7->isReadOnly());
    // With Button2 neither default nor auto-default, Enter in a field cannot press Zapisz;
    // NeitherEnterNorEscapeClosesTheDialog relies on this.
    EXPECT_FALSE(Form2->Button2->isDefault() || Form2->Button2->autoDefault());
}

TEST_F(GaugeDialog, EachFieldOfTheGaugeHasItsOwnControl) {
    // Every field holds a different text, so two controls wired to swapped fields would fail the
    // loop below.
    const czujnikRecord c = gaugeWithDistinctFields();
    Form2->UstawDane(c);
    const struct {
        QWidget* kontrolka;
        const char* nazwa;
        const char* tekst;
    } pola[] = {
        {Form2->Edit1, "Edit1", "nr"},    {Form2->Edit2, "Edit2", "prod"},       {Form2->ComboBox1, "ComboBox1", "cal"},
        {Form2->Edit4, "Edit4", "zak"},   {Form2->Edit5, "Edit5", "dz"},         {Form2->Edit6, "Edit6", "zno"},
        {Form2->Edit7, "Edit7", "kr"},    {Form2->ComboBox2, "ComboBox2", "ko"}, {Form2->Edit3, "Edit3", "h"},
        {Form2->Edit18, "Edit18", "bpz"}, {Form2->Edit8, "Edit8", "b2"},         {Form2->Edit9, "Edit9", "b1"},
        {Form2->Edit10, "Edit10", "b05"}, {Form2->Edit11, "Edit11", "b01"},      {Form2->Edit12, "Edit12", "rw"},
        {Form2->Edit13, "Edit13", "zw"},  {Form2->Edit14, "Edit14", "no"},       {Form2->Edit15, "Edit15", "nd"},
        {Form2->Edit16, "Edit16", "hn"},  {Form2->Edit17, "Edit17", "rn"},
    };
    for (const auto& p : pola) {
        EXPECT_EQ(p.kontrolka->objectName(), QLatin1String(p.nazwa));
        EXPECT_EQ(tekst(p.kontrolka), QLatin1String(p.tekst)) << p.nazwa;
    }
    // UstawDane keeps the record's czekboksy string on the form as given and does not apply it to
    // the check boxes.
    EXPECT_EQ(Form2->czekboksy, QStringLiteral("10101010101"));
    for (int k = 1; k <= 11; ++k) {
        EXPECT_EQ(Form2->checkBox(k)->objectName(), QStringLiteral("CheckBox%1").arg(k));
        EXPECT_EQ(Form2->checkBox(k)->isChecked(), k <= 8) << k;  // left as they were
    }
    // Reading back through Dane must give the same record, so each control is both written and
    // read.
    EXPECT_TRUE(Form2->Dane() == c);
}

TEST_F(GaugeDialog, CheckBoxesStandOnTheirRowsEdits) {
    const struct {
        int k;
        QLineEdit* TForm2::*edit;
        int top;
    } wiersze[] = {
        {1, &TForm2::Edit3, 32},   {2, &TForm2::Edit18, 56},   {3, &TForm2::Edit8, 80},   {4, &TForm2::Edit9, 104},
        {5, &TForm2::Edit10, 128}, {6, &TForm2::Edit11, 152},  {7, &TForm2::Edit12, 176}, {8, &TForm2::Edit13, 200},
        {9, &TForm2::Edit14, 224}, {10, &TForm2::Edit16, 248},
    };
    for (const auto& w : wiersze) {
        EXPECT_EQ(Form2->checkBox(w.k)->geometry(), QRect(509, w.top, 17, 17)) << w.k;
        EXPECT_EQ((Form2->*w.edit)->y(), w.top) << w.k;
    }
    // CheckBox11 is one pixel above Edit17 (272 against 273), so this row is checked apart from
    // the table.
    EXPECT_EQ(Form2->CheckBox11->geometry(), QRect(509, 272, 17, 17));
    EXPECT_EQ(Form2->Edit17->y(), 273);
}

TEST_F(GaugeDialog, OpensCentredOnTheScreenWhereverItWasLeft) {
    const QPoint srodek = QGuiApplication::primaryScreen()->availableGeometry().center();
    auto wysrodkowany = [&] {
        const QPoint d = Form2->frameGeometry().center() - srodek;
        // A two-pixel tolerance on each axis lets frame rounding pass as centred.
        return std::abs(d.x()) <= 2 && std::abs(d.y()) <= 2;
    };
    // Answered by a test's handler, before it was ever shown...
    Form2->move(0, 0);
    bool byl = false;
    // The scripted handler answers the next modal dialog itself and returns mrCancel, so centring
    // is checked at the moment runModal hands the dialog over.
    okna.onNextModal([&](QDialog&) {
        byl = wysrodkowany();
        return platform::mrCancel;
    });
    platform::runModal(*Form2);
    EXPECT_TRUE(byl) << Form2->frameGeometry().center().x() << "," << Form2->frameGeometry().center().y();
    // ...and the real modal loop, after the user had moved it away.
    pokazDialog();
    Form2->hide();
    Form2->move(5, 5);
    // With no handler, runModal runs the real modal loop.
    platform::setDialogHandler(nullptr);
    byl = false;
    // A zero timer fires only once the modal loop is processing events, so the centring is checked
    // while the dialog is open; clicking Button1 (Anuluj) then ends the loop with mrCancel.
    QTimer::singleShot(0, [&] {
        byl = wysrodkowany();
        Form2->Button1->click();
    });
    EXPECT_EQ(platform::runModal(*Form2), platform::mrCancel);
    EXPECT_TRUE(byl) << Form2->frameGeometry().center().x() << "," << Form2->frameGeometry().center().y();
}

TEST_F(GaugeDialog, StepInTheUnitIsWorkedOutWithTheDecimalsOfTheRangePerRevolution) {
    const struct {
        const char* naObrot;
        const char* krokObroty;
        const char* krok;
    } przypadki[] = {
        {"1", "0,1", "0,1"}, {"0,2", "0,5", "0,10"}, {"0,25", "0,1", "0,025"},
        {"1", "1", "1,0"},   {"1", "0,5", "0,5"},    {"2", "0,2", "0,4"},
    };
    for (const auto& p : przypadki) {
        Form2->Edit6->setText(p.naObrot);
        Form2->ComboBox2->setCurrentText(p.krokObroty);
        // Calls the handler directly, as a user's choice in ComboBox2 would.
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
    c.zakresNaObrot = "0,2";
    c.krokObroty = "0,5";
    c.histereza = "";
    Form2->UstawDane(c);
    // Filling from code leaves Edit7 at its default 0,1 instead of 0,2 x 0,5 = 0,10, and Edit3
    // stays empty.
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,1"));
    EXPECT_EQ(Form2->Edit3->text(), QString());
    // Picking a step from the list works it out.
    Form2->ComboBox2->setFocus();
    // Choosing another entry from the list fires the handler: 0,2 x 0,2 = 0,04, two decimals as
    // 0,2 has one.
    QTest::keyClick(Form2->ComboBox2, Qt::Key_Down);
    EXPECT_EQ(Form2->ComboBox2->currentText(), QStringLiteral("0,2"));
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,04"));
    // Leaving Edit6 works it out; leaving Edit5 offers the defaults.
    Form2->Edit6->setFocus();
    Form2->Edit6->setText("0,25");
    // Focus moving from Edit6 to Edit5 works out 0,25 x 0,2 = 0,05, shown with three decimals.
    Form2->Edit5->setFocus();
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,050"));
    // Leaving Edit5 with unit mm and scale 0,01 fills the empty Edit3 with its default.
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
    // Leaving an empty Edit6 gives one message quoting the empty text, while Edit7 keeps its value
    // and the dialog stays open.
    Form2->Edit1->setFocus();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("'' nie jest prawidłową wartością zmiennoprzecinkową."));
    EXPECT_EQ(Form2->Edit7->text(), QStringLiteral("0,1"));
    EXPECT_TRUE(Form2->isVisible());
    Form2->hide();
}

TEST_F(GaugeDialog, LeavingAFieldCountsOnlyWhenTheFocusGoesToAnotherControlOfTheDialog) {
    // What leaving Edit5 or Edit6 sets off, and how to see that it did.
    const struct {
        // The field to leave, how to set it up so that leaving would do something, and how to tell
        // afterwards whether it did.
        QLineEdit* TForm2::*pole;
        std::function<void()> przygotuj;
        std::function<bool(const ScriptedDialogs&)> zadzialalo;
    } pola[] = {
        {&TForm2::Edit5,
         [] {
             Form2->ComboBox1->setCurrentText("mm");
             Form2->Edit5->setText("0,01");
             Form2->Edit3->clear();
         },
         [](const ScriptedDialogs&) { return !Form2->Edit3->text().isEmpty(); }},
        {&TForm2::Edit6, [] { Form2->Edit6->clear(); },  // working out the step fails with a message
         [](const ScriptedDialogs& o) { return !o.messages.empty(); }},
    };
    // Stands for the main window, which the dialog opens over and which the first way of leaving
    // activates again.
    QWidget inneOkno;
    const struct {
        const char* opis;
        std::function<void()> odejdz;
    } odejscia[] = {
        {"another window activated",
         [&] {
             inneOkno.show();
             inneOkno.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&inneOkno));
         }},
        {"dialog hidden", [] { Form2->hide(); }},
        {"dialog closed", [] { Form2->close(); }},
        {"Anuluj", [] { Form2->Button1->click(); }},
    };
    // The dialog opens over another window, as it does over the main window.
    auto otworz = [&] {
        aktywuj(&inneOkno);
        aktywuj(Form2);
    };
    for (const auto& p : pola) {
        QLineEdit* pole = Form2->*p.pole;
        for (const auto& o : odejscia) {
            // Set up again before each way of leaving, since an earlier run may have filled Edit3
            // or hidden the dialog.
            p.przygotuj();
            okna.messages.clear();
            otworz();
            pole->setFocus();
            ASSERT_TRUE(pole->hasFocus()) << o.opis;
            o.odejdz();
            // Lets any queued focus or activation events run before the result is judged.
            QCoreApplication::processEvents();
            // None of the four ways of leaving the dialog may fire the handler of the field that
            // had focus.
            EXPECT_FALSE(p.zadzialalo(okna)) << pole->objectName().toStdString() << ": " << o.opis;
        }
        // Moving focus to Edit1 inside the dialog must fire it, which shows the check above can
        // see a handler run.
        p.przygotuj();
        otworz();
        pole->setFocus();
        Form2->Edit1->setFocus();
        EXPECT_TRUE(p.zadzialalo(okna)) << pole->objectName().toStdString();
        okna.messages.clear();
        Form2->hide();
    }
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
        // Only empty fields take a default, so each case starts with all twelve cleared.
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
    // Gives check boxes 1 to 11 the pattern checked, unchecked, then six checked and three
    // unchecked.
    for (int k : {2, 9, 10, 11}) Form2->checkBox(k)->setChecked(false);
    for (int k : {1, 3, 4, 5, 6, 7, 8}) Form2->checkBox(k)->setChecked(true);
    for (int i = 0; i < 12; ++i) wymagania(i)->clear();
    EXPECT_EQ(zapisz(), platform::mrOk);  // requirements may stay empty
    // One character per check box in order, '1' for checked: 1, 0, six 1s, three 0s.
    EXPECT_EQ(Form2->czekboksy, QStringLiteral("10111111000"));
    EXPECT_TRUE(okna.messages.empty());

    // Each of the eight data fields, the two editable lists and the step
    // worked out from them among them.
    const czujnikRecord poprawny{"CZ-9", "Fabryka", "mm", "10", "0,01", "1",   "0,1", "0,1", "3",   "20", "15",
                                 "12",   "10",      "5",  "3",  "5",    "0,4", "1,5", "0,6", "0,7", ""};
    const struct {
        QWidget* pole;
        std::function<void()> wyczysc;
    } pola[] = {
        {Form2->Edit1, [] { Form2->Edit1->clear(); }},
        {Form2->Edit2, [] { Form2->Edit2->clear(); }},
        {Form2->ComboBox1, [] { Form2->ComboBox1->setEditText(QString()); }},
        {Form2->Edit4, [] { Form2->Edit4->clear(); }},
        {Form2->Edit5, [] { Form2->Edit5->clear(); }},
        {Form2->Edit6, [] { Form2->Edit6->clear(); }},
        {Form2->Edit7, [] { Form2->Edit7->clear(); }},
        {Form2->ComboBox2, [] { Form2->ComboBox2->setEditText(QString()); }},
    };
    for (const auto& p : pola) {
        SCOPED_TRACE(p.pole->objectName().toStdString());
        // Restored before each case so that only the field under test is empty.
        Form2->UstawDane(poprawny);
        okna.messages.clear();
        p.wyczysc();
        ASSERT_EQ(tekst(p.pole), QString());
        // An empty data field makes Zapisz end with mrAbort and a single warning, not mrOk.
        EXPECT_EQ(zapisz(), platform::mrAbort);
        ASSERT_EQ(okna.messages.size(), 1u);
        EXPECT_EQ(okna.messages[0].text,
                  QStringLiteral("Nie wypelniono jednego z pol. \nDane czujnika nie zostana zapisane."));
        EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
        EXPECT_EQ(Form2->Edit1->text(),
                  p.pole == Form2->Edit1 ? QString() : QStringLiteral("CZ-9"));  // the typed values stay
    }

    Form2->UstawDane(poprawny);
    Form2->Edit2->setText(" ");  // blanks count as filled
    // The same record with Edit2 holding a blank saves with mrOk.
    EXPECT_EQ(zapisz(), platform::mrOk);
}

TEST_F(GaugeDialog, SaveRefusesATextTheRegisterCannotHold) {
    const struct {
        QString czujnikRecord::*pole;
        const char* tekst;
        const char* nazwa;
        const char* czesc;  // what the warning says the field holds
    } przypadki[] = {
        // Every text field, each with its name in the warning.
        {&czujnikRecord::nrEwidencyjny, "CZ\n9", "Nr ewidencyjny", "koniec wiersza"},
        {&czujnikRecord::producent, "Zakład; Łódź", "Producent", "znak \";\""},
        {&czujnikRecord::jednostka, "中", "Jednostka", "znak \"中\""},
        {&czujnikRecord::zakres, "Ø 10", "Zakres pomiarowy", "znak \"Ø\""},
        {&czujnikRecord::dzialka, "0,01\r\n", "Dzialka elementarna", "koniec wiersza"},
        {&czujnikRecord::zakresNaObrot, "½", "Zakres na obrot wskazowki", "znak \"½\""},
        {&czujnikRecord::krok, ";", "Krok pomiarowy [jednostka]", "znak \";\""},
        {&czujnikRecord::krokObroty, "0,1;", "Krok pomiarowy [obroty wskazowki]", "znak \";\""},
        {&czujnikRecord::histereza, "3 Ø", "Histereza", "znak \"Ø\""},
        {&czujnikRecord::bladPelnyZakres, "20\n", "Błąd w pełnym zakresie", "koniec wiersza"},
        {&czujnikRecord::blad2Obr, "1;5", "Bład dla 2 obr.", "znak \";\""},
        {&czujnikRecord::blad1Obr, "½", "Błąd dla 1 obr.", "znak \"½\""},
        {&czujnikRecord::blad05Obr, "中10", "Błąd dla 0,5 obr.", "znak \"中\""},
        {&czujnikRecord::blad01Obr, "5;", "Błąd dla 0,1 obr.", "znak \";\""},
        {&czujnikRecord::rozrzutWskazan, "3;4", "Zakres rozrzutu wskazań", "znak \";\""},
        {&czujnikRecord::zmianaWskazan, "\r5", "Zmiana wskazań", "koniec wiersza"},
        {&czujnikRecord::naciskOd, "Ø", "Wartość max nacisku od", "znak \"Ø\""},
        {&czujnikRecord::naciskDo, "1,5 中", "Wartość max nacisku do", "znak \"中\""},
        {&czujnikRecord::histerezaNacisku, "0,6 ½", "Histereza nacisku", "znak \"½\""},
        {&czujnikRecord::rozrzutNacisku, "0,7\r", "Zakres rozrzutu nacisku", "koniec wiersza"},
    };
    const czujnikRecord poprawny{"CZ-9", "Fabryka", "mm", "10", "0,01", "1",   "0,1", "0,1", "3",   "20", "15",
                                 "12",   "10",      "5",  "3",  "5",    "0,4", "1,5", "0,6", "0,7", ""};
    for (const auto& p : przypadki) {
        okna.messages.clear();
        czujnikRecord c = poprawny;
        // The member pointer replaces one field of the valid record, so each case has exactly one
        // bad text.
        c.*p.pole = QString::fromUtf8(p.tekst);
        Form2->UstawDane(c);
        EXPECT_EQ(zapisz(), platform::mrAbort) << p.nazwa;
        ASSERT_EQ(okna.messages.size(), 1u) << p.nazwa;
        EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
        EXPECT_EQ(okna.messages[0].text,
                  QStringLiteral("Pole \"%1\" zawiera %2, którego nie można zapisać w pliku danych.\n"
                                 "Dane czujnika nie zostana zapisane.")
                      .arg(QString::fromUtf8(p.nazwa), QString::fromUtf8(p.czesc)));
        // Refusing leaves the text in its control for the user to correct.
        EXPECT_EQ(Form2->Dane().*p.pole, QString::fromUtf8(p.tekst));  // kept for correcting
    }
    // Polish letters are stored as they are.
    okna.messages.clear();
    czujnikRecord polski = poprawny;
    // Polish letters pass the character check and save with no message.
    polski.producent = QStringLiteral("Zakład Łódź");
    Form2->UstawDane(polski);
    EXPECT_EQ(zapisz(), platform::mrOk);
    EXPECT_TRUE(okna.messages.empty());
    // An empty data field is reported first, and alone.
    Form2->Edit1->clear();
    Form2->Edit12->setText("3;4");
    EXPECT_EQ(zapisz(), platform::mrAbort);
    EXPECT_EQ(okna.texts(), QStringList{"Nie wypelniono jednego z pol. \nDane czujnika nie zostana zapisane."});
}

TEST_F(GaugeDialog, NeitherEnterNorEscapeClosesTheDialog) {
    Form2->show();
    Form2->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form2));
    // The first and the last edit both stand in for the fields in between.
    for (QWidget* pole : {static_cast<QWidget*>(Form2->Edit1), static_cast<QWidget*>(Form2->Edit17)}) {
        pole->setFocus();
        QTest::keyClick(pole, Qt::Key_Return);
        QTest::keyClick(pole, Qt::Key_Enter);
        QTest::keyClick(pole, Qt::Key_Escape);
        EXPECT_TRUE(Form2->isVisible());
    }
    // Pressing the keys also leaves no message behind.
    EXPECT_TRUE(okna.messages.empty());
    Form2->hide();
}

}  // namespace
