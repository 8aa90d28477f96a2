// Re-saving an edited table and deleting a check, from the click to the bytes
// of sprawdze.tvr and the check list.

#include "check/DataSprawdzenia.h"
#include "check/Obliczenia.h"
#include "check/Unit5.h"
#include "platform/ChartWidget.h"
#include "platform/Grids.h"
#include "support/AppFixture.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QByteArray kPustaBaza =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;";

QByteArray rejestr() {
    // 0 to 2 mm, 1 mm a revolution, step 0,5 mm: 10 points, two positions a row.
    const QByteArray wymagania = ";3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
    return "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
           "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
           "0;A-1;Fabryka;mm;2;0,01;1;0,5;0,5" +
           wymagania + "\r\n1;B-2;Fabryka;mm;2;0,01;1;0,5;0,5" + wymagania;
}

// A record of ten deviations.
QByteArray rekord(int czujnik, const char* nr, const char* odchylki) {
    return QByteArray::number(czujnik) + ";" + nr + ";01.02.2026;Ewa;10;" + odchylki + ";-;-;-;1;2;1;2;2;2;1;1;";
}

class TableAndDeletion : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dane.write("czujniki.tvr", rejestr());
        linie = {rekord(0, "K1", "0;1;2;1;0;1;2;3;1;0"), rekord(1, "X", "0;0;0;0;0;0;0;0;0;0"),
                 rekord(0, "K2", "1;1;1;1;1;1;1;1;1;1"), rekord(1, "Y", "0;0;0;0;0;0;0;0;0;0"),
                 rekord(0, "K3", "2;2;2;2;2;2;2;2;2;2")};
        dane.write("sprawdze.tvr", baza(linie));
        pokaz();
        Form1->ListView1->selectRow(0);
    }
    static QByteArray baza(const QList<QByteArray>& l) {
        QByteArray out = kPustaBaza;
        for (const QByteArray& r : l) out += "\r\n" + r;
        return out;
    }
    // The operator in the parameters dialog: the document data, then "Zapisz sprawdzenie" or "Anuluj".
    void parametry(bool zapisz = true) {
        okna.onNextModal([zapisz](QDialog&) {
            for (QLineEdit* e : {Form5->Edit1, Form5->Edit2, Form5->Edit3}) e->setText("-");
            Form5->Edit4->setText("1");
            Form5->Edit5->setText("2");
            Form5->Edit6->setText("K1/popr");
            Form5->Edit7->setText("Jan");
            (zapisz ? Form5->Button1 : Form5->Button2)->click();
            return platform::mrNone;
        });
    }
    QList<QByteArray> linie;
};

TEST_F(TableAndDeletion, AnEditedTableIsStoredAsANewCheckAndTheOldOneStays) {
    Form1->ListView2->selectRow(0);  // K1 on show
    ASSERT_EQ(Form1->StringGrid1->cell(1, 3), QStringLiteral("2"));
    Form1->CheckBox1->click();  // unlocked
    EXPECT_TRUE(Form1->StringGrid1->editing());
    Form1->StringGrid1->setCell(1, 3, "8");  // position 2, upward
    parametry();
    Form1->CheckBox1->click();  // locked again: stored
    EXPECT_FALSE(Form1->StringGrid1->editing());

    const TOdchylki seria = {0, 1, 8, 1, 0, 1, 2, 3, 1, 0};
    EXPECT_EQ(Odchylki, seria);
    TWyniki wyniki{};
    ObliczWyniki(seria, 0.5, 1.0, wyniki);
    EXPECT_EQ(Form1->Wyniki, wyniki);
    QByteArray nowy =
        "0;K1/popr;" + krotkaData(QDate::currentDate()).toLatin1() + ";Jan;10;0;1;8;1;0;1;2;3;1;0;-;-;-;1;2;";
    for (int w : wyniki) nowy += QByteArray::number(w) + ";";
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza(linie + QList<QByteArray>{nowy}));
    ASSERT_EQ(Form1->ListView2->rowCount(), 4);
    EXPECT_EQ(Form1->ListView2->caption(3), QStringLiteral("K1/popr"));
    EXPECT_EQ(Form1->ListView2->selectedRow(), 0);  // the edited check stays selected
    EXPECT_EQ(Form1->StringGrid1->cell(1, 3), QStringLiteral("8"));
}

TEST_F(TableAndDeletion, LockingReadsTheTableBackAsTheInverseOfItsFilling) {
    Form1->ListView2->selectRow(0);
    Form1->CheckBox1->click();
    Form1->StringGrid1->setCell(2, 4, "");    // an emptied cell keeps its value
    Form1->StringGrid1->setCell(2, 6, "77");  // after the last position: no position's
    Form1->StringGrid1->setCell(1, 6, "-4");  // position 4, downward: element 5
    parametry(false);                         // then cancelled: nothing stored
    Form1->CheckBox1->click();
    EXPECT_EQ(Odchylki, (TOdchylki{0, 1, 2, 1, 0, -4, 2, 3, 1, 0}));
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza(linie));
    EXPECT_EQ(Form1->ListView2->rowCount(), 3);
    EXPECT_TRUE(Form1->CheckBox1->isChecked());
}

TEST_F(TableAndDeletion, ACellThatIsNoWholeNumberStopsTheLockingWithNothingStored) {
    Form1->ListView2->selectRow(0);
    Form1->CheckBox1->click();
    Form1->StringGrid1->setCell(2, 1, "1,5");
    okna.messages.clear();
    Form1->CheckBox1->click();
    EXPECT_EQ(okna.texts(), QStringList{"'1,5' nie jest prawidłową wartością całkowitą."});
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    EXPECT_FALSE(Form1->StringGrid1->editing());
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza(linie));
    Form1->StringGrid1->grab();  // the text that is no number is drawn, never highlighted, never a crash
}

// A gauge whose table is over the cell limit is refused by the re-save as
// "Sprawdź czujnik" refuses it, before a series of millions of points is made
// or anything is stored.
TEST_F(TableAndDeletion, AGaugeWhoseTableIsTooLargeIsRefusedAsTheCheckRefusesIt) {
    // 0 to 1000 mm at 0,001 mm: two million points.
    dane.write("czujniki.tvr", rejestr() +
                                   "\r\n2;C-3;Fabryka;mm;1000;0,001;1;0,001;0,001;3;20;15;12;10;5;3;5;0,4;"
                                   "1,5;0,6;0,7;11111111000;");
    ZniszczOkna();
    UtworzOkna();
    pokaz();
    Form1->ListView1->selectRow(2);
    okna.messages.clear();
    Form1->Button4->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    const platform::Message odmowaSprawdzenia = okna.messages[0];
    ASSERT_TRUE(okna.modalRuns.isEmpty());

    Odchylki = {7, 7};
    okna.messages.clear();
    Form1->CheckBox1->click();  // unlocked
    Form1->CheckBox1->click();  // locked: the re-save
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, odmowaSprawdzenia.text);
    EXPECT_EQ(okna.messages[0].title, odmowaSprawdzenia.title);
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    EXPECT_EQ(Odchylki, (TOdchylki{7, 7}));
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza(linie));
    EXPECT_FALSE(Form1->StringGrid1->editing());
}

TEST_F(TableAndDeletion, LockingWithoutAGaugeOrOnEmptyCells) {
    // No gauge: the warning, and the table stays locked.
    Form1->CheckBox1->click();
    Form1->ListView1->clearSelection();
    okna.messages.clear();
    Form1->CheckBox1->click();
    EXPECT_EQ(okna.texts(), QStringList{"Nie wybrano czujnika z listy"});
    EXPECT_FALSE(Form1->StringGrid1->editing());

    // Right after a gauge is chosen the data cells are empty: the series keeps
    // its values, and points it never held start at 0.
    Form1->ListView1->selectRow(0);
    Odchylki = {7, 7};
    Form1->CheckBox1->click();
    parametry(false);
    Form1->CheckBox1->click();
    EXPECT_EQ(Odchylki, (TOdchylki{7, 7, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TableAndDeletion, DeletingTheSecondOfAGaugesInterleavedChecks) {
    Form1->ListView2->selectRow(1);
    okna.answerNext(platform::mrYes);
    Form1->Button9->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Usunąć sprawdzenie?"));
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza({linie[0], linie[1], linie[3], linie[4]}));
    ASSERT_EQ(Form1->ListView2->rowCount(), 2);
    EXPECT_EQ(Form1->ListView2->caption(0), QStringLiteral("K1"));
    EXPECT_EQ(Form1->ListView2->caption(1), QStringLiteral("K3"));
    EXPECT_TRUE(dane.exists("tmp.tvr"));
}

TEST_F(TableAndDeletion, EqualKeysAreDeletedByTheirPlaceAndTheOnlyCheckLeavesAnEmptyList) {
    linie = {rekord(0, "K", "1;1;1;1;1;1;1;1;1;1"), rekord(0, "K", "2;2;2;2;2;2;2;2;2;2"),
             rekord(1, "X", "0;0;0;0;0;0;0;0;0;0")};
    dane.write("sprawdze.tvr", baza(linie));
    Form1->ListView1->selectRow(1);
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(1);
    okna.answerNext(platform::mrYes);
    Form1->Button9->click();  // the later of the two
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza({linie[0], linie[2]}));
    Form1->ListView2->selectRow(0);
    okna.answerNext(platform::mrYes);
    Form1->Button9->click();  // the only one left
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza({linie[2]}));
    EXPECT_EQ(Form1->ListView2->rowCount(), 0);
}

TEST_F(TableAndDeletion, NothingIsDeletedWithoutACheckAGaugeAYesOrAGoodFile) {
    const QByteArray przed = dane.read("sprawdze.tvr");
    okna.messages.clear();
    Form1->Button9->click();  // no check selected
    Form1->ListView2->selectRow(0);
    okna.answerNext(platform::mrNo);
    Form1->Button9->click();  // answered No
    Form1->ListView1->clearSelection();
    Form1->ListView2->selectRow(0);  // a check of the gauge that lost the selection
    Form1->Button9->click();
    EXPECT_EQ(okna.texts(),
              (QStringList{"Nie wybrano sprawdzenia z listy", "Usunąć sprawdzenie?", "Nie wybrano czujnika z listy"}));
    EXPECT_EQ(dane.read("sprawdze.tvr"), przed);
    EXPECT_EQ(Form1->ListView2->rowCount(), 3);

    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(0);
    const QByteArray zly = QByteArray(przed).replace("[Baza sprawdzen]", "[baza sprawdzen]");
    dane.write("sprawdze.tvr", zly);
    okna.messages.clear();
    okna.answerNext(platform::mrYes);
    Form1->Button9->click();
    EXPECT_EQ(okna.texts().last(), QStringLiteral("Nieprawidlowy format pliku sprawdze.tvr"));
    EXPECT_EQ(dane.read("sprawdze.tvr"), zly);
    EXPECT_EQ(Form1->ListView2->rowCount(), 3);
}

}  // namespace

namespace {

class LoadingACheck : public AppFixture {};

TEST_F(LoadingACheck, AVerdictThatCannotBeWorkedOutLeavesTheChartInTheGaugesUnits) {
    // An inch gauge whose requirement 1 is in force and empty, after a millimetre one.
    dane.write("czujniki.tvr",
               "[Baza czujnikow]\r\nkolumny;\r\n"
               "0;A-1;Fabryka;mm;2;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;\r\n"
               "1;C-1;Fabryka;cal;2;0,001;1;0,5;0,5;;100;75;;50;30;;;;;;;10000000000;");
    dane.write("sprawdze.tvr", kPustaBaza + "\r\n" + rekord(0, "K1", "0;1;2;1;0;1;2;3;1;0") + "\r\n" +
                                   rekord(1, "C1", "0;1;2;1;0;1;2;3;1;0"));
    pokaz();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(0);
    ASSERT_EQ(Form1->Chart1->model().bottomAxisTitle, QStringLiteral("mm"));
    Form1->ListView1->selectRow(1);
    Form1->ListView2->selectRow(0);
    EXPECT_EQ(Form1->Panel1->text(), QStringLiteral("Wynik sprawdzenia: ?"));
    EXPECT_EQ(Form1->Chart1->model().bottomAxisTitle, QStringLiteral("cal"));
    EXPECT_EQ(Form1->Chart1->model().leftAxisTitle, QStringLiteral("1/100000 cala"));
}

}  // namespace
