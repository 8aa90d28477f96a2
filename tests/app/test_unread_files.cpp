// A data file that is there but cannot be read (a bad sector, a pipe in its
// place, a wrong header or garbage) is never rewritten from what was not
// read: every command that would rewrite it says so and leaves it untouched.

#include "acquisition/Unit3.h"
#include "platform/Grids.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "register/Unit2.h"
#include "reports/Unit10.h"
#include "reports/Unit8.h"
#include "support/AppFixture.h"
#include "support/FaultyDisk.h"
#include "support/RegisterFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <memory>
#include <sys/stat.h>

namespace {

// Twenty gauges, CZ-0 to CZ-19, make a lost register obvious: a rewrite would leave one record
// where there were 20.
QByteArray rejestrDwudziestu() {
    QList<QByteArray> numery;
    for (int i = 0; i < 20; ++i) numery << "CZ-" + QByteArray::number(i);
    return registerFile(numery);
}

QString odmowa(const char* plik) {
    return QStringLiteral(
               "Nie udało się odczytać pliku %1, więc program go nie zmieni, aby nie utracić zapisanych w "
               "nim danych. Sprawdź plik (uprawnienia, dysk) i uruchom program ponownie.")
        .arg(QLatin1String(plik));
}

// How a file comes to be there but unreadable.
enum class Szkoda { BladOdczytu, Potok, ZlyFormat };

class UnreadFiles : public AppFixture, public ::testing::WithParamInterface<Szkoda> {
protected:
    // Damages the file; a file that is read before the damage stays as `tresc`.
    void uszkodz(const char* plik, const QByteArray& tresc) {
        // A FIFO takes the file's place, so nothing is written and `tresc` is not used for this
        // kind.
        if (GetParam() == Szkoda::Potok) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(dane.path(plik)).constData(), 0666), 0);
        } else if (GetParam() == Szkoda::ZlyFormat) {
            // Another program's file, or garbage, in its place.
            zapisane_ = "\x7f\x01 inny plik\r\n" + tresc;
            dane.write(plik, zapisane_);
        } else {
            dane.write(plik, tresc);
            dysk = std::make_unique<FaultyDisk>();
            dysk->badFile = plik;
            // The correct bytes are on disk, but reading this file fails from half its size
            // onward. A 100-byte file reads up to byte 50.
            dysk->badFrom = tresc.size() / 2;  // a bad sector in the middle
        }
    }
    // What the file is afterwards: its bytes, or that it is still the pipe.
    QByteArray stan(const char* plik, const QByteArray& tresc) {
        // The fault is removed first, so reading the file back sees its real bytes.
        dysk.reset();
        // Any path that is not a regular file reports "potok". Only a regular file written in the
        // pipe's place reports "plik".
        if (GetParam() == Szkoda::Potok) return QFileInfo(dane.path(plik)).isFile() ? "plik" : "potok";
        const QByteArray teraz = dane.read(plik);
        // Unchanged bytes give "bez zmian". Any other content is returned as it is, so a failed
        // check prints what the file became.
        return teraz == (GetParam() == Szkoda::ZlyFormat ? zapisane_ : tresc) ? "bez zmian" : teraz;
    }
    // What reading the file said.
    QString odczyt(const char* plik) const {
        // A wrong format gets its own message. A failed read and a pipe both report that the file
        // could not be opened.
        return QString::fromUtf8(GetParam() == Szkoda::ZlyFormat ? "Nieprawidlowy format pliku %1"
                                                                 : "Nie można otworzyć pliku %1")
            .arg(QLatin1String(plik));
    }
    QByteArray oczekiwany() const { return GetParam() == Szkoda::Potok ? "potok" : "bez zmian"; }
    std::unique_ptr<FaultyDisk> dysk;
    QByteArray zapisane_;
};

TEST_P(UnreadFiles, TheRegisterIsNeverRewrittenFromAnEmptyList) {
    const QByteArray tresc = rejestrDwudziestu();
    uszkodz("czujniki.tvr", tresc);
    dane.write("sprawdze.tvr", "[Baza sprawdzen]\r\nkolumny;\r\n3;D-1;12.01.2026;Anna;2;0;0;-;-;-;-;-;0;0;0;0;0;0;");
    pokaz();
    // Startup reports the unread register once and lists no gauges rather than a partial list.
    EXPECT_EQ(okna.texts(), QStringList{odczyt("czujniki.tvr")});
    EXPECT_EQ(Form1->ListView1->rowCount(), 0);
    okna.messages.clear();
    // "Nowy czujnik" would have replaced 20 gauges by one, with gauge 3's checks
    // now listed under another: it is refused before the dialog opens.
    Form1->Button1->click();
    EXPECT_EQ(okna.texts(), QStringList{odmowa("czujniki.tvr")});
    // The refusal comes before any modal dialog runs, so nothing typed can be lost.
    EXPECT_TRUE(okna.modalRuns.isEmpty());
    EXPECT_EQ(Form1->ListView1->rowCount(), 0);
    EXPECT_EQ(stan("czujniki.tvr", tresc), oczekiwany());
}

TEST_P(UnreadFiles, TheHeadSettingsAreNeverRewrittenFromEmptyFields) {
    const QByteArray tresc =
        "[Baza ustawien]\r\nkolumny;\r\n0;0;0;0;0;0;0;0;0;0;0;0;123;45/2005;2005-03-01;XYZ;3;4800;\r\n";
    uszkodz("ustawien.tvr", tresc);
    pokaz();
    okna.messages.clear();  // the register, missing here
    okna.onNextModal([](QDialog&) {
        Form3->Button1->click();  // "Zapisz"
        // After the refused "Zapisz" the dialog is still running modally. Button2 then closes it
        // so that the test can continue.
        EXPECT_TRUE(platform::runningModally(*Form3));
        Form3->Button2->click();
        return platform::mrNone;
    });
    Form1->Button6->click();
    // The read error is shown when the dialog loads, and the refusal when "Zapisz" is pressed, in
    // that order.
    EXPECT_EQ(okna.texts(), (QStringList{odczyt("ustawien.tvr"), odmowa("ustawien.tvr")}));
    EXPECT_EQ(stan("ustawien.tvr", tresc), oczekiwany());
}

TEST_P(UnreadFiles, TheCertificateTextsAreNeverReplacedByTheSamples) {
    const QByteArray tresc = "[Tresc swiadectwa]\r\nPole;Tekst;\r\nMemo1;Tekst laboratorium;\r\n";
    uszkodz("swiadect.tvr", tresc);
    okna.onNextModal([](QDialog&) {
        Form8->Button1->click();  // "Zapisz"
        EXPECT_TRUE(platform::runningModally(*Form8));
        Form8->Button2->click();
        return platform::mrNone;
    });
    // The certificate-text editor is opened directly, without the main window; it reads the file
    // itself, which gives the first message.
    Form8->Edytuj();
    EXPECT_EQ(okna.texts(), (QStringList{odczyt("swiadect.tvr"), odmowa("swiadect.tvr")}));
    EXPECT_EQ(stan("swiadect.tvr", tresc), oczekiwany());
}

TEST_P(UnreadFiles, TheBudgetIsNeverReplacedByTheShippedOne) {
    const QByteArray tresc = "[Budzet niepewnosci]\r\nk;\r\n0,6;2;0,1;0,5;1,0;0;\r\n";
    uszkodz("niepewn.tvr", tresc);
    okna.onNextModal([](QDialog&) {
        Form10->Button1->click();  // "Zapisz"
        EXPECT_TRUE(platform::runningModally(*Form10));
        Form10->Button2->click();
        return platform::mrNone;
    });
    // This follows the same pattern as the certificate texts: the read error on opening, the
    // refusal on "Zapisz", and the file left as it was.
    Form10->Edytuj();
    EXPECT_EQ(okna.texts(), (QStringList{odczyt("niepewn.tvr"), odmowa("niepewn.tvr")}));
    EXPECT_EQ(stan("niepewn.tvr", tresc), oczekiwany());
}

// Each of the three kinds of damage runs every test above. The name generator's default branch
// covers BladOdczytu.
INSTANTIATE_TEST_SUITE_P(Szkody, UnreadFiles, ::testing::Values(Szkoda::BladOdczytu, Szkoda::Potok, Szkoda::ZlyFormat),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Szkoda::Potok:
                                     return std::string("Potok");
                                 case Szkoda::ZlyFormat:
                                     return std::string("ZlyFormat");
                                 default:
                                     return std::string("BladOdczytu");
                             }
                         });

class UnreadRegister : public AppFixture {};

TEST_F(UnreadRegister, AWrongHeaderKeepsTheFileAsItIsAndAMissingFileIsCreatedByTheFirstGauge) {
    // The accented header no longer matches the one expected, so the register counts as unreadable
    // even though its records are intact.
    const QByteArray tresc = rejestrDwudziestu().replace("[Baza czujnikow]", "[Baza czujników]");
    dane.write("czujniki.tvr", tresc);
    pokaz();
    okna.messages.clear();
    Form1->Button1->click();
    EXPECT_EQ(okna.texts(), QStringList{odmowa("czujniki.tvr")});
    // The file must match the written bytes exactly, with not even the header rewritten.
    EXPECT_EQ(dane.read("czujniki.tvr"), tresc);
}

// With no register at all, the first new gauge creates it with Id 0. A missing file is not treated
// as an unreadable one.
TEST_F(UnreadRegister, AMissingRegisterIsCreatedByTheFirstNewGauge) {
    pokaz();
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"});
    okna.onNextModal([](QDialog&) {
        Form2->Edit1->setText("N-1");
        Form2->Edit2->setText("Fabryka");
        Form2->Button2->click();
        return platform::mrNone;
    });
    Form1->Button1->click();
    EXPECT_EQ(Form1->ListView1->rowCount(), 1);
    EXPECT_TRUE(dane.read("czujniki.tvr").contains("\r\n0;N-1;"));
}

TEST_F(UnreadRegister, ACheckIsNeverAppendedToAPipeNorStartedOverALinkThatLeadsNowhere) {
    // Neither blocks nor replaces: a link to a share that is offline stays a link.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dane.path("sprawdze.tvr")).constData(), 0666), 0);
    // The deviations and parameters are minimal; only how the append treats the file in its place
    // matters here.
    const TOdchylki odchylki{0, 1, 1, 0};
    const TParametry parametry{"-", "-", "-", "-", "-"};
    // Appending to a pipe fails, and the following check proves that the pipe was not replaced by
    // a regular file.
    EXPECT_FALSE(DopiszSprawdzenie(0, "D-1", "12.01.2026", "Anna", odchylki, parametry, TWyniki{}));
    EXPECT_FALSE(QFileInfo(dane.path("sprawdze.tvr")).isFile());
    QFile::remove(dane.path("sprawdze.tvr"));
    // The link points to a path under udzial, which the test never creates, so the append cannot
    // open it.
    ASSERT_TRUE(QFile::link(dane.path("udzial/sprawdze.tvr"), dane.path("sprawdze.tvr")));
    EXPECT_FALSE(DopiszSprawdzenie(0, "D-1", "12.01.2026", "Anna", odchylki, parametry, TWyniki{}));
    // The failed append leaves the link itself in place rather than writing a new file over it.
    EXPECT_TRUE(QFileInfo(dane.path("sprawdze.tvr")).isSymLink());
    // Each of the two failed appends reports once that it could not open the checks file.
    EXPECT_EQ(okna.texts(),
              (QStringList{"Nie można otworzyć pliku sprawdze.tvr", "Nie można otworzyć pliku sprawdze.tvr"}));
}

}  // namespace
