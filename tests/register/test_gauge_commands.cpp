// The gauge commands end to end: from the button to the bytes of czujniki.tvr
// and sprawdze.tvr.

#include "platform/Grids.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "register/Unit2.h"
#include "support/AppFixture.h"
#include "support/CrashAfterStep.h"
#include "support/FaultyDisk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>

namespace {

// Each field ends in ";", the last one too; czekboksy holds eleven '0' or '1' characters, the k-th
// one for check box k.
QByteArray liniaCzujnika(int id, const QByteArray& nr, const QByteArray& czekboksy = "11111111000") {
    return QByteArray::number(id) + ";" + nr + ";Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;" +
           czekboksy + ";";
}

// The same column line as the register writes, with the single Windows-1250 byte.
const QByteArray kKolumny =
    "Id;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;Zakres_na_obrot_wskazowki;"
    "Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;";

// Lines are joined with CRLF and the last one gets no line end, as the register writes them.
QByteArray rejestr(const QList<QByteArray>& linie) {
    QByteArray out = "[Baza czujnikow]\r\n" + kKolumny + "\r\n";
    return out + linie.join("\r\n");
}

// The first field is the gauge's position in the register, which a deletion renumbers.
QByteArray sprawdzenie(int czujnik, const QByteArray& dokument) {
    return QByteArray::number(czujnik) + ";" + dokument +
           ";12.01.2026;Anna Nowak;4;0;1;2;-1;1,1;0,2;0,3;2;1;3;2;2;2;1;1;";
}

// Each record is preceded by CRLF, so the file has no final line end; with no records it is only
// the two head lines.
QByteArray baza(const QList<QByteArray>& rekordy) {
    QByteArray out =
        "[Baza "
        "sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;";
    for (const QByteArray& r : rekordy) out += "\r\n" + r;
    return out;
}

class GaugeCommands : public AppFixture {
protected:
    // Three gauges, A-1, B-2 and C-3; checks of the gauges 0, 1, 1 and 2.
    void trzyCzujniki() {
        // The files are written before pokaz, so the shown form loads these three gauges and four
        // checks.
        dane.write("czujniki.tvr",
                   rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "B-2"), liniaCzujnika(2, "C-3")}));
        dane.write("sprawdze.tvr",
                   baza({sprawdzenie(0, "D0"), sprawdzenie(1, "D1a"), sprawdzenie(1, "D1b"), sprawdzenie(2, "D2")}));
        pokaz();
    }
    // "Usuń czujnik" for the gauge in `wiersz`, answered Yes.
    void usun(int wiersz) {
        // Button3 acts on the selected row, and the answer is queued before the click because the
        // confirmation is asked during it.
        Form1->ListView1->selectRow(wiersz);
        okna.answerNext(platform::mrYes);
        Form1->Button3->click();
    }
    // Files of the data folder other than the data files themselves.
    QStringList pozostalosci() const {
        // tmp.tvr is left by a deletion and counted as a data file; any other name, such as a note
        // or a ".nowy" file, counts as a leftover.
        QStringList out = QDir(dane.path("")).entryList(QDir::Files);
        out.removeAll("czujniki.tvr");
        out.removeAll("sprawdze.tvr");
        out.removeAll("tmp.tvr");
        return out;
    }
    // "Zapisz" pressed in the gauge dialog after `wpisz` typed into it.
    void nastepnieZapisz(std::function<void()> wpisz = [] {}) {
        // The handler is queued before the button that opens Form2 and runs inside that modal
        // dialog.
        okna.onNextModal([wpisz](QDialog&) {
            wpisz();
            Form2->Button2->click();
            return platform::mrNone;
        });
    }
};

TEST_F(GaugeCommands, ANewGaugeIsAddedAfterTheLastAndNotSelected) {
    // Row 1 is selected first to show that adding neither uses nor changes the selection.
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
    EXPECT_TRUE(
        plik.endsWith("\r\n3;N-4;Nowa Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;"))
        << plik.toStdString();
    // The earlier lines stay byte for byte; the new line only gets appended.
    EXPECT_TRUE(plik.startsWith(rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "B-2"), liniaCzujnika(2, "C-3")})));
}

TEST_F(GaugeCommands, ADialogThatIsNotSavedStoresNothing) {
    trzyCzujniki();
    const QByteArray przed = dane.read("czujniki.tvr");
    // Three attempts are made: one cancelled, one with an empty field and one with ";", which is
    // the field separator; only the last two show a message.
    okna.onNextModal([](QDialog&) {
        Form2->Button1->click();
        return platform::mrNone;
    });  // "Anuluj"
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
        // "Ø" has no Windows-1250 byte, so the save is refused before anything is written.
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
        // The dialog still holds the refused text the next time it opens.
        EXPECT_EQ(Form2->Edit2->text(), QStringLiteral("Ø Fabryka"));  // still there to be corrected
        Form2->Edit2->setText(QStringLiteral("Zakład Łódź"));
    });
    Form1->Button1->click();
    // No second warning: the corrected text passes the check.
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
        // The dialog opens filled from the selected gauge.
        EXPECT_EQ(Form2->Edit1->text(), QStringLiteral("B-2"));
        Form2->Edit2->setText("Inna Fabryka");
        Form2->CheckBox9->setChecked(true);
    });
    Form1->Button2->click();
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(Form1->ListView1->subItem(1, 0), QStringLiteral("Inna Fabryka"));
    // CheckBox9 sets the ninth character of czekboksy, and B-2 keeps id 1.
    EXPECT_EQ(
        dane.read("czujniki.tvr"),
        rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "B-2", "11111111100").replace("Fabryka", "Inna Fabryka"),
                 liniaCzujnika(2, "C-3")}));
}

TEST_F(GaugeCommands, CheckBoxesFollowCzekboksyOfTheEditedGauge) {
    // In "10111111000" character 2 and characters 9 to 11 are '0', which gives the condition below
    // for k = 1 to 11.
    dane.write("czujniki.tvr", rejestr({liniaCzujnika(0, "A-1", "10111111000")}));
    pokaz();
    Form1->ListView1->selectRow(0);
    okna.onNextModal([](QDialog&) {
        for (int k = 1; k <= 11; ++k) EXPECT_EQ(Form2->checkBox(k)->isChecked(), k != 2 && k < 9) << k;
        return platform::mrCancel;
    });
    Form1->Button2->click();
    // No queued handler is left, so the dialog did open and used it.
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
        // A new gauge finds the fields unlocked after the edit was cancelled.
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
    // "1111" has four characters where eleven are read, so opening the edit stops with a range
    // error.
    dane.write("czujniki.tvr", rejestr({liniaCzujnika(0, "A-1", "1111")}));
    dane.write("sprawdze.tvr", baza({sprawdzenie(0, "D0")}));
    pokaz();
    Form1->ListView1->selectRow(0);
    ASSERT_EQ(Form1->ListView2->rowCount(), 1);  // its check listed: the scale is locked
    Form1->Button2->click();
    // No dialog was run at all.
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_TRUE(okna.messages[0].text.startsWith(QStringLiteral("Błąd zakresu")))
        << okna.messages[0].text.toStdString();
    // The scale fields are not left locked for the next gauge.
    EXPECT_FALSE(Form2->Edit4->isReadOnly());
    EXPECT_TRUE(Form2->ComboBox2->isEnabled());
}

TEST_F(GaugeCommands, AnEditStoppedByAShortCzekboksyLeavesTheNewGaugeDialogAsItWas) {
    // A-1 with no requirement in force; after it gauges whose czekboksy end
    // before character 1, 5 and 11, each with data of its own.
    const QList<QByteArray> krotkie = {"", "1111", "1111111111"};
    QList<QByteArray> linie = {liniaCzujnika(0, "A-1", "00000000000")};
    for (int i = 0; i < krotkie.size(); ++i)
        linie << liniaCzujnika(i + 1, "K-" + QByteArray::number(i), krotkie[i]).replace("Fabryka", "Inna");
    dane.write("czujniki.tvr", rejestr(linie));
    pokaz();
    // A-1 opened for editing and cancelled: the dialog holds it.
    Form1->ListView1->selectRow(0);
    okna.onNextModal([](QDialog&) { return platform::mrCancel; });
    Form1->Button2->click();
    // Dane() is the dialog's record after A-1 was loaded and cancelled; every later failed edit
    // must leave it unchanged.
    const czujnikRecord przed = Form2->Dane();
    ASSERT_EQ(przed.nrEwidencyjny, QStringLiteral("A-1"));

    for (int i = 0; i < krotkie.size(); ++i) {
        Form1->ListView1->selectRow(i + 1);
        okna.messages.clear();
        Form1->Button2->click();
        ASSERT_EQ(okna.messages.size(), 1u) << i;
        EXPECT_TRUE(okna.messages[0].text.startsWith(QStringLiteral("Błąd zakresu"))) << i;
        // "Nowy czujnik" starts from A-1, not from the gauge that failed.
        okna.onNextModal([&przed, i](QDialog&) {
            EXPECT_EQ(Form2->Dane(), przed) << i;
            // A-1's czekboksy is all '0', so a check box ticked here could only come from a failed
            // gauge.
            for (int k = 1; k <= 11; ++k) EXPECT_FALSE(Form2->checkBox(k)->isChecked()) << i << " " << k;
            return platform::mrCancel;
        });
        Form1->Button1->click();
        EXPECT_EQ(okna.pendingModals(), 0) << i;
    }
}

TEST_F(GaugeCommands, DeletingAGaugeDropsItsChecksAndRenumbersTheLaterOnes) {
    trzyCzujniki();
    Form1->ListView1->selectRow(1);
    // A check row is listed for B-2; after the deletion the check list is empty.
    Form1->ListView2->addRow("D1a", {"12.01.2026", "Anna Nowak"});
    okna.answerNext(platform::mrYes);
    Form1->Button3->click();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Usunąć czujnik?"));
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].buttons, platform::Buttons::YesNo);
    // B-2's checks D1a and D1b are gone and C-3's check is renumbered from 2 to 1.
    EXPECT_EQ(dane.read("sprawdze.tvr"), baza({sprawdzenie(0, "D0"), sprawdzenie(1, "D2")}));
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "C-3")}));
    EXPECT_EQ(Form1->ListView1->rowCount(), 2);
    EXPECT_EQ(Form1->ListView1->selectedRow(), -1);
    EXPECT_EQ(Form1->ListView2->rowCount(), 0);
    // A finished deletion leaves tmp.tvr in the folder.
    EXPECT_TRUE(dane.exists("tmp.tvr"));
}

TEST_F(GaugeCommands, DeletingTheLastGaugeRenumbersNothing) {
    trzyCzujniki();
    Form1->ListView1->selectRow(2);
    okna.answerNext(platform::mrYes);
    Form1->Button3->click();
    // Deleting the last gauge leaves every remaining id and check unchanged.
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
    // Answering No writes nothing, not even tmp.tvr.
    EXPECT_FALSE(dane.exists("tmp.tvr"));
}

TEST_F(GaugeCommands, WhenTheChecksCannotBeRewrittenTheGaugeStays) {
    trzyCzujniki();
    const QByteArray czujniki = dane.read("czujniki.tvr");
    // The lower-case header makes the checks file unreadable, so the deletion stops before the
    // register is touched.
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
    // With no selected row both commands warn and open no dialog.
    Form1->Button2->click();
    Form1->Button3->click();
    EXPECT_EQ(okna.texts(), (QStringList{"Nie wybrano czujnika z listy", "Nie wybrano czujnika z listy"}));
    EXPECT_EQ(okna.messages[1].title, QStringLiteral("Ostrzeżenie"));
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    EXPECT_EQ(dane.read("czujniki.tvr"), czujniki);
}

}  // namespace

namespace {

// What deleting B-2 of trzyCzujniki leaves.
QByteArray rejestrPoUsunieciu() { return rejestr({liniaCzujnika(0, "A-1"), liniaCzujnika(1, "C-3")}); }
QByteArray bazaPoUsunieciu() { return baza({sprawdzenie(0, "D0"), sprawdzenie(1, "D2")}); }

TEST_F(GaugeCommands, ANewGaugeOnAFullDiskLeavesTheRegisterFileWholeAndSaysSo) {
    trzyCzujniki();
    const QByteArray przed = dane.read("czujniki.tvr");
    // The bytes of the whole new register: the old file, CRLF and the new line; every smaller free
    // space is tried below.
    const qint64 potrzeba = przed.size() + liniaCzujnika(3, "N-4").size() + 2;
    const auto wpisz = [] {
        Form2->Edit1->setText("N-4");
        Form2->Edit2->setText("Fabryka");
    };
    for (qint64 wolne = 0; wolne < potrzeba; ++wolne) {
        okna.messages.clear();
        nastepnieZapisz(wpisz);
        // The disk limit lasts only for this iteration.
        FaultyDisk dysk;
        dysk.bytesLeft = wolne;
        Form1->Button1->click();
        ASSERT_EQ(dane.read("czujniki.tvr"), przed) << wolne;
        ASSERT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"}) << wolne;
        // A failed save leaves no extra file in the folder.
        ASSERT_EQ(pozostalosci(), QStringList()) << wolne;
        // The list shows what the file holds: a check stored for a gauge the
        // file did not take would go to a row the register does not have.
        ASSERT_EQ(Form1->ListView1->rowCount(), 3) << wolne;
    }
    nastepnieZapisz(wpisz);
    {
        FaultyDisk dysk;
        // With exactly that many bytes free the save succeeds, so it needs no room beyond the new
        // file's own bytes.
        dysk.bytesLeft = potrzeba;
        Form1->Button1->click();
    }
    EXPECT_EQ(dane.read("czujniki.tvr"), przed + "\r\n" + liniaCzujnika(3, "N-4"));
}

TEST_F(GaugeCommands, AnEditTheFileDidNotTakeIsTakenBackInTheList) {
    trzyCzujniki();
    const QByteArray przed = dane.read("czujniki.tvr");
    // Both an unchanged and a changed registration number must be taken back.
    for (const char* nowyNr : {"B-2", "B-20"}) {  // the same number, and a new one
        okna.messages.clear();
        Form1->ListView1->selectRow(1);
        nastepnieZapisz([nowyNr] {
            Form2->Edit1->setText(nowyNr);
            Form2->Edit2->setText("Inna Fabryka");
        });
        {
            FaultyDisk dysk;
            dysk.bytesLeft = 10;
            Form1->Button2->click();
        }
        EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"}) << nowyNr;
        EXPECT_EQ(dane.read("czujniki.tvr"), przed) << nowyNr;
        // The in-memory gauge and its row show B-2 as it was, not the edit that failed.
        EXPECT_EQ(Form1->czujnikWiersza(1).nrEwidencyjny, QStringLiteral("B-2")) << nowyNr;
        EXPECT_EQ(Form1->czujnikWiersza(1).producent, QStringLiteral("Fabryka")) << nowyNr;
        EXPECT_EQ(Form1->czujniki().size(), 3u) << nowyNr;
    }
}

// Fields a line holds beyond the gauge's own (another program's) are never cut
// by a rewrite, nor by an edit of that very gauge.
TEST_F(GaugeCommands, FieldsBeyondTheGaugesOwnStayThroughEveryRewrite) {
    // b2 adds two fields beyond the gauge's own, one with a non-ASCII byte; c3 adds two more
    // without a final ";".
    const auto b2 = [](int id, const QByteArray& producent) {
        return QByteArray(liniaCzujnika(id, "B-2")).replace(";Fabryka;", ";" + producent + ";") +
               "dodatkowe;pole \xB3;";
    };
    const auto c3 = [](int id) { return liniaCzujnika(id, "C-3") + "x;y"; };  // plain ASCII, no last ";"
    dane.write("czujniki.tvr", rejestr({liniaCzujnika(0, "A-1"), b2(1, "Fabryka"), c3(2)}));
    dane.write("sprawdze.tvr", baza({}));
    pokaz();
    // A new gauge typed as C-3 is, with its own number: nothing beyond its fields.
    nastepnieZapisz([] {
        // The new gauge gets C-3's values but its line has none of C-3's extra fields.
        Form2->UstawDane(Form1->czujnikWiersza(2));
        Form2->Edit1->setText("N-4");
    });
    Form1->Button1->click();
    EXPECT_EQ(dane.read("czujniki.tvr"),
              rejestr({liniaCzujnika(0, "A-1"), b2(1, "Fabryka"), c3(2), liniaCzujnika(3, "N-4")}));
    Form1->ListView1->selectRow(1);
    // Editing B-2 keeps its extra fields and changes only the producent.
    nastepnieZapisz([] { Form2->Edit2->setText("Inna"); });
    Form1->Button2->click();
    EXPECT_EQ(dane.read("czujniki.tvr"),
              rejestr({liniaCzujnika(0, "A-1"), b2(1, "Inna"), c3(2), liniaCzujnika(3, "N-4")}));
    // Deleting A-1 renumbers the rest and keeps both extra tails as they were, including c3's
    // missing final ";".
    usun(0);
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestr({b2(0, "Inna"), c3(1), liniaCzujnika(2, "N-4")}));
    EXPECT_EQ(okna.texts(), QStringList{"Usunąć czujnik?"});
}

TEST_F(GaugeCommands, ADeletionCutShortAfterAnyStepIsWholeOrUndoneAtTheNextStart) {
    trzyCzujniki();
    const QByteArray rejestrPrzed = dane.read("czujniki.tvr");
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    QStringList kroki;
    // The hook records the name of each step the deletion takes; at least eight are expected.
    platform::setStepHookForTest([&kroki](const QString& krok) { kroki << krok; });
    usun(1);
    platform::setStepHookForTest(nullptr);
    ASSERT_EQ(dane.read("czujniki.tvr"), rejestrPoUsunieciu());
    ASSERT_GE(kroki.size(), 8) << kroki.join(", ").toStdString();

    for (int i = 0; i < kroki.size(); ++i) {
        dane.write("czujniki.tvr", rejestrPrzed);
        dane.write("sprawdze.tvr", bazaPrzed);
        nowyStart();
        ASSERT_EQ(Form1->ListView1->rowCount(), 3);
        // The deletion is cut short after step i, then nowyStart must either finish it or undo it,
        // leaving no leftovers and showing no message.
        crashAfterStep(
            i, [&] { usun(1); }, kroki[i].toStdString());
        okna.messages.clear();
        nowyStart();
        const QByteArray rejestrPo = dane.read("czujniki.tvr");
        const QByteArray bazaPo = dane.read("sprawdze.tvr");
        const bool stare = rejestrPo == rejestrPrzed && bazaPo == bazaPrzed;
        const bool nowe = rejestrPo == rejestrPoUsunieciu() && bazaPo == bazaPoUsunieciu();
        EXPECT_TRUE(stare || nowe) << "after " << kroki[i].toStdString();
        // The list must agree with whichever state the files ended in.
        EXPECT_EQ(Form1->ListView1->rowCount(), nowe ? 2 : 3) << kroki[i].toStdString();
        EXPECT_EQ(pozostalosci(), QStringList()) << kroki[i].toStdString();
        EXPECT_TRUE(okna.messages.empty()) << kroki[i].toStdString();
    }
}

TEST_F(GaugeCommands, DeletingOnAFullDiskChangesNeitherFileAndKeepsTheGauge) {
    trzyCzujniki();
    const QByteArray rejestrPrzed = dane.read("czujniki.tvr");
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    // How many bytes a deletion writes, on a disk with room.
    qint64 potrzeba = 0;
    {
        FaultyDisk dysk;
        // bytesLeft goes down by every byte written, so the difference is what one deletion
        // writes.
        dysk.bytesLeft = 1 << 30;
        usun(1);
        potrzeba = (1 << 30) - dysk.bytesLeft;
    }
    ASSERT_EQ(dane.read("czujniki.tvr"), rejestrPoUsunieciu());
    for (qint64 wolne = 0; wolne < potrzeba; ++wolne) {
        dane.write("czujniki.tvr", rejestrPrzed);
        dane.write("sprawdze.tvr", bazaPrzed);
        // Only the measuring run changed the list; each later failed deletion keeps all three
        // rows, so only the first try needs a restart.
        if (wolne == 0) nowyStart();
        okna.messages.clear();
        FaultyDisk dysk;
        dysk.bytesLeft = wolne;
        usun(1);
        ASSERT_EQ(dane.read("czujniki.tvr"), rejestrPrzed) << wolne;
        ASSERT_EQ(dane.read("sprawdze.tvr"), bazaPrzed) << wolne;
        ASSERT_EQ(Form1->ListView1->rowCount(), 3) << wolne;
        // One message is the confirmation and one the error.
        ASSERT_EQ(okna.messages.size(), 2u) << wolne;
        ASSERT_TRUE(okna.messages[1].text.startsWith("Nie można otworzyć pliku ")) << wolne;
        ASSERT_EQ(pozostalosci(), QStringList()) << wolne;
    }
}

TEST_F(GaugeCommands, ARegisterThatCannotBeReplacedKeepsTheGaugeAndItsChecks) {
    trzyCzujniki();
    const QByteArray rejestrPrzed = dane.read("czujniki.tvr");
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    // Marked read-only by the user.
    ASSERT_TRUE(QFile::setPermissions(dane.path("czujniki.tvr"), QFile::ReadOwner | QFile::ReadGroup));
    usun(1);
    EXPECT_EQ(okna.texts().last(), QStringLiteral("Nie można otworzyć pliku czujniki.tvr"));
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPrzed);
    EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPrzed);
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(pozostalosci(), QStringList());
    // Write permission comes back before chattr and the folder's cleanup.
    ASSERT_TRUE(QFile::setPermissions(dane.path("czujniki.tvr"), QFile::ReadOwner | QFile::WriteOwner));

    // Made immutable, which even the administrator's renames must respect.
    if (QProcess::execute("chattr", {"+i", dane.path("czujniki.tvr")}) != 0)
        GTEST_SKIP() << "this file system takes no immutable files";
    okna.messages.clear();
    usun(1);
    // The flag is removed before the checks so the temporary folder can still be deleted.
    QProcess::execute("chattr", {"-i", dane.path("czujniki.tvr")});
    EXPECT_EQ(okna.texts().last(), QStringLiteral("Nie można otworzyć pliku czujniki.tvr"));
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPrzed);
    EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPrzed);
    EXPECT_EQ(Form1->ListView1->rowCount(), 3);
    EXPECT_EQ(pozostalosci(), QStringList());
}

TEST_F(GaugeCommands, ANoteThatCannotBeRemovedIsReportedAndNoLaterWriteGoesOnBesideIt) {
    trzyCzujniki();
    {
        FaultyDisk dysk;
        // Only removing the note zamiana.tvr fails; every rename and write succeeds.
        dysk.failing = [](platform::DiskForTest::Op op, const QString& path) {
            return op == platform::DiskForTest::Op::Remove && path.endsWith("zamiana.tvr");
        };
        usun(1);
    }
    // Both files are replaced: the deletion stands, and says what it left.
    EXPECT_EQ(okna.texts().last(),
              QStringLiteral("Czujnik został usunięty, ale nie można usunąć pliku zamiana.tvr. Do ponownego "
                             "uruchomienia programu żaden plik danych nie zostanie zmieniony."));
    EXPECT_EQ(Form1->ListView1->rowCount(), 2);
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPoUsunieciu());
    EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPoUsunieciu());
    ASSERT_TRUE(dane.exists("zamiana.tvr"));

    // A later rewrite would leave a new version beside a note that names its
    // file: cut short, the next start would put it in place half-written.
    okna.messages.clear();
    Form1->ListView1->selectRow(0);
    Form1->ListView2->selectRow(0);
    okna.answerNext(platform::mrYes);
    // While the note is left, the next rewrite is refused and writes no ".nowy" file.
    Form1->Button9->click();  // "Usuń sprawdzenie"
    EXPECT_EQ(okna.texts().last(), QStringLiteral("Nie można otworzyć pliku sprawdze.tvr"));
    EXPECT_EQ(Form1->ListView2->rowCount(), 1);
    EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPoUsunieciu());
    EXPECT_FALSE(dane.exists("sprawdze.tvr.nowy"));

    // The next start finds both files as the note recorded them and clears it.
    okna.messages.clear();
    // The start finds both files as the note recorded them and removes it without a message.
    nowyStart();
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join(" | ").toStdString();
    EXPECT_EQ(pozostalosci(), QStringList());
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPoUsunieciu());
    EXPECT_EQ(Form1->ListView1->rowCount(), 2);
}

TEST_F(GaugeCommands, ANoteNoFileAgreesWithIsReportedAtStartAndNothingIsWrittenOverIt) {
    trzyCzujniki();
    const QByteArray rejestrPrzed = dane.read("czujniki.tvr");
    // A note whose versions are nowhere: the file changed since by other hands.
    dane.write("zamiana.tvr", "[Zamiana plikow]\r\nczujniki.tvr;5;1f;\r\n");
    dane.write("czujniki.tvr.nowy", "torn");
    okna.messages.clear();
    nowyStart();
    EXPECT_EQ(okna.texts(), QStringList{"Nie można dokończyć przerwanego zapisu pliku czujniki.tvr. Do ponownego "
                                        "uruchomienia programu żaden plik danych nie zostanie zmieniony."});
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPrzed);
    // The start changes neither file and only reports.
    EXPECT_TRUE(dane.exists("czujniki.tvr.nowy"));
    okna.messages.clear();
    nastepnieZapisz([] {
        Form2->Edit1->setText("N-4");
        Form2->Edit2->setText("Fabryka");
    });
    Form1->Button1->click();
    // While the unfinished note is there, adding a gauge is refused and the register is unchanged.
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"});
    EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPrzed);
}

}  // namespace
