// The gauge commands end to end: from the button to the bytes of czujniki.tvr
// and sprawdze.tvr.

#include "platform/Grids.h"
#include "records/BazaSprawdzen.h"
#include "register/Unit2.h"
#include "support/AppFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

QByteArray liniaCzujnika(int id, const QByteArray& nr, const QByteArray& czekboksy = "11111111000") {
    return QByteArray::number(id) + ";" + nr + ";Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;" +
           czekboksy + ";";
}

const QByteArray kKolumny =
    "Id;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;Zakres_na_obrot_wskazowki;"
    "Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;";

QByteArray rejestr(const QList<QByteArray>& linie) {
    QByteArray out = "[Baza czujnikow]\r\n" + kKolumny + "\r\n";
    return out + linie.join("\r\n");
}

QByteArray sprawdzenie(int czujnik, const QByteArray& dokument) {
    return QByteArray::number(czujnik) + ";" + dokument + ";12.01.2026;Anna Nowak;4;0;1;2;-1;1,1;0,2;0,3;2;1;3;2;2;2;1;1;";
}

QByteArray baza(const QList<QByteArray>& rekordy) {
    QByteArray out = PustaBazaSprawdzen();
    for (const QByteArray& r : rekordy) out += "\r\n" + r;
    return out;
}

class GaugeCommands : public AppFixture {
protected:
    // Three gauges, A-1, B-2 and C-3; checks of the gauges 0, 1, 1 and 2.
    void trzyCzujniki() {
        dane.write("czujniki.tvr", rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "B-2"), liniaCzujnika(2, "C-3")}));
        dane.write("sprawdze.tvr", baza({sprawdzenie(0, "D0"), sprawdzenie(1, "D1a"), sprawdzenie(1, "D1b"),
                                         sprawdzenie(2, "D2")}));
        pokaz();
    }
    // "Zapisz" pressed in the gauge dialog after `wpisz` typed into it.
    void nastepnieZapisz(std::function<void()> wpisz = [] {}) {
        okna.onNextModal([wpisz](QDialog&) {
            wpisz();
            Form2->Button2->click();
            return platform::mrNone;
        });
    }
};

TEST_F(GaugeCommands, ANewGaugeIsAddedAfterTheLastAndNotSelected) {
    trzyCzujniki();
    Form1->ListView1->selectRow(1);
    nastepnieZapisz([] {
        Form2->Edit1->setText("N-4");
        Form2->Edit2->setText("Nowa Fabryka");
    });
    Form1->Button1->click();
    ASSERT_EQ(Form1->ListView1->rowCount(), 4);
    EXPECT_EQ(Form1->ListView1->caption(3), QStringLiteral("N-4"));
    EXPECT_EQ(Form1->ListView1->selectedRow(), 1);
    // The dialog starts from the last gauge written: C-3's values, with N-4 typed over.
    const QByteArray plik = dane.read("czujniki.tvr");
    EXPECT_TRUE(plik.endsWith("\r\n3;N-4;Nowa Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;"))
        << plik.toStdString();
    EXPECT_TRUE(plik.startsWith(rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "B-2"), liniaCzujnika(2, "C-3")})));
}

TEST_F(GaugeCommands, ADialogThatIsNotSavedStoresNothing) {
    trzyCzujniki();
    const QByteArray przed = dane.read("czujniki.tvr");
    okna.onNextModal([](QDialog&) { Form2->Button1->click(); return platform::mrNone; });  // "Anuluj"
    Form1->Button1->click();
    nastepnieZapisz([] { Form2->Edit2->clear(); });  // empty data field
    Form1->Button1->click();
    nastepnieZapisz([] { Form2->Edit2->setText("A;B"); });  // a text the file cannot hold
    Form1->Button1->click();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(dane.read("czujniki.tvr"), przed);
    EXPECT_EQ(okna.messages.size(), 2u);
}

TEST_F(GaugeCommands, ANewGaugeWithACharacterTheFileCannotHoldIsNotStored) {
    trzyCzujniki();
    const QByteArray przed = dane.read("czujniki.tvr");
    nastepnieZapisz([] {
        Form2->Edit1->setText("N-4");
        Form2->Edit2->setText(QStringLiteral("Ø Fabryka"));
    });
    Form1->Button1->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].text,
              QStringLiteral("Pole \"Producent\" zawiera znak \"Ø\", którego nie można zapisać w pliku danych.\n"
                             "Dane czujnika nie zostana zapisane."));
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(dane.read("czujniki.tvr"), przed);

    // Corrected to Polish letters, which Windows-1250 holds, it is stored.
    nastepnieZapisz([] {
        EXPECT_EQ(Form2->Edit2->text(), QStringLiteral("Ø Fabryka"));  // still there to be corrected
        Form2->Edit2->setText(QStringLiteral("Zakład Łódź"));
    });
    Form1->Button1->click();
    EXPECT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(Form1->ListView1->rowCount(), 4);
    const QByteArray zakladLodz = "Zak\263ad \243\363d\237";  // Windows-1250: B3, A3, F3, 9F
    EXPECT_EQ(dane.read("czujniki.tvr"), przed + "\r\n3;N-4;" + zakladLodz +
                                             ";mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;");
}

TEST_F(GaugeCommands, EditingKeepsTheRowAndTheGaugeNumber) {
    trzyCzujniki();
    Form1->ListView1->selectRow(1);
    nastepnieZapisz([] {
        EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("B-2"));
        Form2->Edit2->setText("Inna Fabryka");
        Form2->CheckBox9->setChecked(true);
    });
    Form1->Button2->click();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(Form1->ListView1->subItem(1, 0), QStringLiteral("Inna Fabryka"));
    EXPECT_EQ(dane.read("czujniki.tvr"),
              rejestr({liniaCzujnika(0, "A-1"),
                       liniaCzujnika(1, "B-2", "11111111100").replace("Fabryka", "Inna Fabryka"),
                       liniaCzujnika(2, "C-3")}));
}

TEST_F(GaugeCommands, CheckBoxesFollowCzekboksyOfTheEditedGauge) {
    dane.write("czujniki.tvr", rejestr({liniaCzujnika(0, "A-1", "10111111000")}));
    pokaz();
    Form1->ListView1->selectRow(0);
    okna.onNextModal([](QDialog&) {
        for (int k = 1; k <= 11; ++k) EXPECT_EQ(Form2->checkBox(k)->isChecked(), k != 2 && k < 9) << k;
        return platform::mrCancel;
    });
    Form1->Button2->click();
    EXPECT_EQ(okna.pendingModals(), 0);
}

TEST_F(GaugeCommands, AGaugeWithChecksKeepsItsScaleWhileEdited) {
    trzyCzujniki();
    Form1->ListView1->selectRow(0);
    // With checks in the check list the scale fields are locked, the unit is not.
    Form1->ListView2->addRow("D0", {"12.01.2026", "Anna Nowak"});
    okna.onNextModal([](QDialog&) {
        EXPECT_TRUE(Form2->Edit4->isReadOnly() && Form2->Edit5->isReadOnly() && Form2->Edit6->isReadOnly());
        EXPECT_FALSE(Form2->ComboBox2->isEnabled());
        EXPECT_TRUE(Form2->ComboBox1->isEnabled());
        EXPECT_FALSE(Form2->Edit2->isReadOnly());
        return platform::mrCancel;
    });
    Form1->Button2->click();
    // Cancelled: a new gauge finds them editable again.
    okna.onNextModal([](QDialog&) {
        EXPECT_FALSE(Form2->Edit4->isReadOnly() || Form2->Edit5->isReadOnly() || Form2->Edit6->isReadOnly());
        EXPECT_TRUE(Form2->ComboBox2->isEnabled());
        return platform::mrCancel;
    });
    Form1->Button1->click();
    // Without checks nothing is locked.
    Form1->ListView2->clearRows();
    okna.onNextModal([](QDialog&) {
        EXPECT_FALSE(Form2->Edit4->isReadOnly());
        EXPECT_TRUE(Form2->ComboBox2->isEnabled());
        return platform::mrCancel;
    });
    Form1->Button2->click();
    EXPECT_EQ(okna.pendingModals(), 0);
}

TEST_F(GaugeCommands, AShortCzekboksyStopsWithARangeErrorBeforeTheDialog) {
    dane.write("czujniki.tvr", rejestr({liniaCzujnika(0, "A-1", "1111")}));
    pokaz();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->addRow("D0", {"12.01.2026", "Anna Nowak"});
    Form1->Button2->click();
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_TRUE(okna.messages[0].text.startsWith(QStringLiteral("Błąd zakresu"))) << okna.messages[0].text.toStdString();
    // The scale fields are not left locked for the next gauge.
    EXPECT_FALSE(Form2->Edit4->isReadOnly());
    EXPECT_TRUE(Form2->ComboBox2->isEnabled());
}

TEST_F(GaugeCommands, DeletingAGaugeDropsItsChecksAndRenumbersTheLaterOnes) {
    trzyCzujniki();
    Form1->ListView1->selectRow(1);
    Form1->ListView2->addRow("D1a", {"12.01.2026", "Anna Nowak"});
    okna.answerNext(platform::mrYes);
    Form1->Button3->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Usunąć czujnik?"));
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].buttons, platform::Buttons::YesNo);
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza({sprawdzenie(0, "D0"), sprawdzenie(1, "D2")}));
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "C-3")}));
    EXPECT_EQ(Form1->ListView1->rowCount(), 2);
    EXPECT_EQ(Form1->ListView1->selectedRow(), -1);
    EXPECT_EQ(Form1->ListView2->rowCount(), 0);
    EXPECT_TRUE(dane.exists("tmp.tvr"));
}

TEST_F(GaugeCommands, DeletingTheLastGaugeRenumbersNothing) {
    trzyCzujniki();
    Form1->ListView1->selectRow(2);
    okna.answerNext(platform::mrYes);
    Form1->Button3->click();
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza({sprawdzenie(0, "D0"), sprawdzenie(1, "D1a"), sprawdzenie(1, "D1b")}));
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "B-2")}));
}

TEST_F(GaugeCommands, AnsweringNoChangesNothing) {
    trzyCzujniki();
    const QByteArray czujniki = dane.read("czujniki.tvr");
    const QByteArray sprawdzenia = dane.read("sprawdze.tvr");
    Form1->ListView1->selectRow(1);
    okna.answerNext(platform::mrNo);
    Form1->Button3->click();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(dane.read("czujniki.tvr"), czujniki);
    EXPECT_EQ(dane.read("sprawdze.tvr"), sprawdzenia);
    EXPECT_FALSE(dane.exists("tmp.tvr"));
}

TEST_F(GaugeCommands, WhenTheChecksCannotBeRewrittenTheGaugeStays) {
    trzyCzujniki();
    const QByteArray czujniki = dane.read("czujniki.tvr");
    dane.write("sprawdze.tvr", "[baza sprawdzen]\r\nx\r\n1;D;d;s;2;0;0;-;-;-;-;-;0;0;0;0;0;0;");
    Form1->ListView1->selectRow(1);
    okna.answerNext(platform::mrYes);
    Form1->Button3->click();
    EXPECT_EQ(okna.texts().last(), QStringLiteral("Nieprawidlowy format pliku sprawdze.tvr"));
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(dane.read("czujniki.tvr"), czujniki);
}

TEST_F(GaugeCommands, EditAndDeleteWantASelectedGauge) {
    trzyCzujniki();
    const QByteArray czujniki = dane.read("czujniki.tvr");
    Form1->Button2->click();
    Form1->Button3->click();
    EXPECT_EQ(okna.texts(), (QStringList{"Nie wybrano czujnika z listy", "Nie wybrano czujnika z listy"}));
    EXPECT_EQ(okna.messages[1].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    EXPECT_EQ(dane.read("czujniki.tvr"), czujniki);
}

}  // namespace
