// A write whose new bytes are in the file, but whose folder the system could
// not then sync: the command says that it was stored, not yet for sure, and
// its window shows it stored. Said to have failed, it would be made again by
// the operator, and the gauge or the check stored twice.

#include "acquisition/Serial.h"
#include "acquisition/Unit3.h"
#include "acquisition/Unit4.h"
#include "check/Unit5.h"
#include "platform/Grids.h"
#include "platform/TextFiles.h"
#include "register/Unit2.h"
#include "support/AppFixture.h"
#include "support/FaultyDisk.h"
#include "support/RegisterFile.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

const QByteArray kPustaBaza =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;";

QString niePotwierdzono(const char* plik) {
    return QStringLiteral(
               "Dane zostały zapisane w pliku %1, ale system nie potwierdził zapisu na dysku, więc przy nagłym "
               "wyłączeniu zasilania mogą zostać utracone. Nie zapisuj ich ponownie; sprawdź dysk.")
        .arg(QLatin1String(plik));
}

class UnconfirmedWrites : public AppFixture {
protected:
    void TearDown() override {
        // Both the step hook and the disk's failure test capture this fixture, so both are cleared
        // before AppFixture::TearDown runs.
        platform::setStepHookForTest(nullptr);
        dysk.reset();
        AppFixture::TearDown();
    }
    // From step `krok` on, the data folder cannot be synced.
    void folderNiePotwierdzaPo(const QString& krok) {
        dysk = std::make_unique<FaultyDisk>();
        // The flag latches: once a step named `krok` is reported, it stays true for every later
        // step. Reported steps "a", krok, "b" give false, true, true. Nothing resets it within one
        // test.
        platform::setStepHookForTest([this, krok](const QString& s) { po = po || s == krok; });
        dysk->failing = [this](FaultyDisk::Op op, const QString& p) {
            // Only syncing the data folder fails. Writes and renames still succeed, so the new
            // bytes reach the file. QDir comparison matches the folder however its path is
            // spelled.
            return op == FaultyDisk::Op::SyncFolder && po && QDir(p) == QDir(dane.path(""));
        };
    }
    // Messages other than the one said here.
    QStringList inne(const char* plik) const {
        QStringList out = okna.texts();
        // Every copy of the expected message is removed, so what remains are messages of any other
        // kind.
        out.removeAll(niePotwierdzono(plik));
        return out;
    }
    std::unique_ptr<FaultyDisk> dysk;
    bool po = false;
};

TEST_F(UnconfirmedWrites, ANewGaugeIsInTheListAndTheFile) {
    dane.write("czujniki.tvr", registerFile({"A-1"}));
    pokaz();
    // The hook is set after startup, so loading the files never reaches the failing sync; only the
    // step after replacing the register does.
    folderNiePotwierdzaPo(QStringLiteral("zamieniono czujniki.tvr"));
    // This fills the new-gauge dialog and confirms it while it runs modally. Returning mrNone
    // leaves the result to the dialog's own button.
    okna.onNextModal([](QDialog&) {
        Form2->Edit1->setText("N-2");
        Form2->Edit2->setText("Fabryka");
        Form2->Button2->click();
        return platform::mrNone;
    });
    Form1->Button1->click();
    // Only the unconfirmed message is shown, with no failure message, so the operator is not led
    // to add the gauge again.
    EXPECT_EQ(okna.texts(), QStringList{niePotwierdzono("czujniki.tvr")});
    ASSERT_EQ(Form1->ListView1->rowCount(), 2);
    EXPECT_EQ(Form1->ListView1->caption(1), QStringLiteral("N-2"));
    // With one stored gauge whose Id is 0, the new one gets Id 1.
    EXPECT_TRUE(dane.read("czujniki.tvr").contains("\r\n1;N-2;"));
}

TEST_F(UnconfirmedWrites, ACheckIsInTheListAndTheFile) {
    // No head; 0 to 2 mm, 1 mm a revolution, step 0,5 revolution: 10 points.
    dane.write("ustawien.tvr", "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;;;\r\n");
    dane.write("offsety.tvr", "[Baza danych offsetow]\r\nk;\r\n4;1;5;4;10;3;\r\n");
    dane.write("czujniki.tvr",
               "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
               "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;"
               "Czekboksy;\r\n0;A-1;Fabryka;mm;2;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;");
    dane.write("sprawdze.tvr", kPustaBaza);
    pokaz();
    Form1->ListView1->selectRow(0);
    okna.onNextModal([](QDialog&) {
        // The ten points follow from the gauge record: range 2 mm in steps of 0,5 gives 0, 0,5, 1,
        // 1,5 and 2 going up, then five more coming down, which makes 10.
        for (int v : {0, 1, 2, 1, 0, 1, 2, 3, 1, 0}) {
            Form4->Edit1->setText(QString::number(v));
            Form4->Button1->click();
        }
        return platform::mrNone;
    });
    // The second modal to open is the parameters dialog; confirming it is what appends the check.
    okna.onNextModal([](QDialog&) {
        Form5->Edit4->setText("1");
        Form5->Edit5->setText("2");
        Form5->Edit6->setText("DK/7/2026");
        Form5->Edit7->setText("Anna Nowak");
        Form5->Button1->click();
        return platform::mrNone;
    });
    // The fault begins only after the append step, so the measurement and parameter dialogs run
    // with syncing intact.
    folderNiePotwierdzaPo(QStringLiteral("dopisano sprawdze.tvr"));
    // Earlier messages, such as those about the missing head, are dropped so that they do not
    // count here.
    okna.messages.clear();
    Form1->Button4->click();
    glowica.Close();
    // `contains` is used rather than equality because other messages may appear. The next line
    // requires that none of them mentions the checks file, so the append is never reported as
    // failed.
    EXPECT_TRUE(okna.texts().contains(niePotwierdzono("sprawdze.tvr")));
    for (const QString& t : inne("sprawdze.tvr")) EXPECT_FALSE(t.contains("sprawdze.tvr")) << t.toStdString();
    ASSERT_EQ(Form1->ListView2->rowCount(), 1);
    EXPECT_EQ(Form1->ListView2->caption(0), QStringLiteral("DK/7/2026"));
    EXPECT_TRUE(dane.read("sprawdze.tvr").contains("\r\n0;DK/7/2026;"));
    // After the append, no file named dopisanie.tvr may be left in the data folder.
    EXPECT_FALSE(dane.exists("dopisanie.tvr"));
}

TEST_F(UnconfirmedWrites, ADeletedCheckIsGoneFromTheListAndTheFile) {
    dane.write("czujniki.tvr", registerFile({"A-1"}));
    // Both checks belong to gauge 0. Deleting the first, D-1, must leave only D-2.
    dane.write("sprawdze.tvr", kPustaBaza +
                                   "\r\n0;D-1;12.01.2026;Anna;2;0;0;-;-;-;-;-;0;0;0;0;0;0;\r\n"
                                   "0;D-2;13.01.2026;Anna;2;0;0;-;-;-;-;-;0;0;0;0;0;0;");
    pokaz();
    Form1->ListView1->selectRow(0);
    ASSERT_EQ(Form1->ListView2->rowCount(), 2);
    Form1->ListView2->selectRow(0);
    folderNiePotwierdzaPo(QStringLiteral("zamieniono sprawdze.tvr"));
    okna.messages.clear();
    // This answers the delete confirmation with yes; that question is the first of the two
    // expected messages.
    okna.answerNext(platform::mrYes);
    Form1->Button9->click();
    EXPECT_EQ(okna.texts(), (QStringList{"Usunąć sprawdzenie?", niePotwierdzono("sprawdze.tvr")}));
    ASSERT_EQ(Form1->ListView2->rowCount(), 1);
    EXPECT_EQ(Form1->ListView2->caption(0), QStringLiteral("D-2"));
    EXPECT_FALSE(dane.read("sprawdze.tvr").contains(";D-1;"));
}

TEST_F(UnconfirmedWrites, TheSettingsDialogClosesAsSaved) {
    dane.write("ustawien.tvr",
               "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;123;45/2005;2005-03-01;XYZ;3;4800;\r\n");
    pokaz();
    folderNiePotwierdzaPo(QStringLiteral("zamieniono ustawien.tvr"));
    okna.messages.clear();
    int wynik = platform::mrNone;
    // The result is read inside the modal callback, right after "Zapisz", while the dialog is
    // still in its modal run. mrOk means it closed as saved.
    okna.onNextModal([&wynik](QDialog&) {
        Form3->Button1->click();  // "Zapisz"
        wynik = Form3->result();
        return platform::mrNone;
    });
    Form1->Button6->click();
    EXPECT_EQ(wynik, platform::mrOk);
    // No message other than the unconfirmed one may appear, so the operator is not told that
    // saving failed.
    EXPECT_EQ(inne("ustawien.tvr"), QStringList());
    EXPECT_TRUE(okna.texts().contains(niePotwierdzono("ustawien.tvr")));
}

}  // namespace
