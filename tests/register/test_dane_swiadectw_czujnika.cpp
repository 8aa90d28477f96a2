// The certificate data of a gauge's checks in danesw.tvr follow the gauge:
// deleting it takes them out, changing its registration number re-keys them,
// each in the same step as the register, from the click to the bytes of
// every file.

#include "app/Start.h"
#include "platform/Grids.h"
#include "platform/TextFiles.h"
#include "register/Unit2.h"
#include "support/AppFixture.h"
#include "support/CertificateData.h"
#include "support/CrashAfterStep.h"
#include "support/FaultyDisk.h"
#include "support/RegisterFile.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace {

QByteArray sprawdzenie(int czujnik, const QByteArray& dokument) {
    return QByteArray::number(czujnik) + ";" + dokument +
           ";12.01.2026;Anna Nowak;4;0;1;2;-1;1,1;0,2;0,3;2;1;3;2;2;2;1;1;";
}

QByteArray linia(const QByteArray& nr, const QByteArray& dokument) {
    return certificateDataLine(nr, dokument, "12.01.2026;Anna Nowak");
}

const QString kDaneNieodczytane = QStringLiteral(
    "Nie udało się odczytać pliku danesw.tvr (brak dostępu, błąd dysku albo nieprawidłowy format). Polecenie nie "
    "zostało wykonane i żaden plik nie został zmieniony, aby nie utracić zapisanych w nim danych. Sprawdź plik i "
    "spróbuj ponownie.");

class GaugeWithCertificateData : public AppFixture {
protected:
    // A-1, B-2 and C-3 with checks of the gauges 0, 1, 1 and 2, each with its
    // certificate data, B-2's in between the others'.
    void SetUp() override {
        AppFixture::SetUp();
        dane.write("czujniki.tvr", registerFile({"A-1", "B-2", "C-3"}));
        dane.write("sprawdze.tvr", checkDatabase({sprawdzenie(0, "D0"), sprawdzenie(1, "D1a"), sprawdzenie(1, "D1b"),
                                                  sprawdzenie(2, "D2")}));
        linie = {linia("A-1", "D0"), linia("B-2", "D1a"), linia("C-3", "D2"), linia("B-2", "D1b")};
        dane.write("danesw.tvr", certificateDataFile(linie));
    }
    void usun(int wiersz) {
        Form1->ListView1->selectRow(wiersz);
        okna.answerNext(platform::mrYes);
        Form1->Button3->click();
    }
    // "Edytuj czujnik" for the gauge in `wiersz`, its registration number typed over.
    void zmienNumer(int wiersz, const QString& nr) {
        Form1->ListView1->selectRow(wiersz);
        okna.onNextModal([nr](QDialog&) {
            Form2->Edit1->setText(nr);
            Form2->Button2->click();  // "Zapisz"
            return platform::mrNone;
        });
        Form1->Button2->click();
    }
    QStringList pozostalosci() const {
        QStringList out = QDir(dane.path("")).entryList(QDir::Files);
        for (const char* plik : {"czujniki.tvr", "sprawdze.tvr", "tmp.tvr", "danesw.tvr"}) out.removeAll(plik);
        return out;
    }
    QList<QByteArray> linie;
};

TEST_F(GaugeWithCertificateData, DeletingAGaugeTakesItsLinesAndLeavesTheOthersAsTheyWere) {
    pokaz();
    usun(1);
    EXPECT_EQ(okna.texts(), QStringList{"Usunąć czujnik?"});
    EXPECT_EQ(dane.read("czujniki.tvr"), registerFile({"A-1", "C-3"}));
    EXPECT_EQ(dane.read("sprawdze.tvr"), checkDatabase({sprawdzenie(0, "D0"), sprawdzenie(1, "D2")}));
    // C-3's checks are renumbered; its line, keyed by its registration number, is not.
    EXPECT_EQ(dane.read("danesw.tvr"), certificateDataFile({linie[0], linie[2]}));
    EXPECT_EQ(pozostalosci(), QStringList());

    // A gauge without lines leaves the file byte for byte.
    const QByteArray przed = dane.read("danesw.tvr");
    dane.write("czujniki.tvr", registerFile({"A-1", "C-3", "E-5"}));
    nowyStart();
    usun(2);
    EXPECT_EQ(dane.read("czujniki.tvr"), registerFile({"A-1", "C-3"}));
    EXPECT_EQ(dane.read("danesw.tvr"), przed);
}

// Which of the two gauges the lines were saved for cannot be told: they stay.
TEST_F(GaugeWithCertificateData, LinesOfANumberAnotherGaugeStillHasStay) {
    for (const bool usuwanie : {true, false}) {
        dane.write("czujniki.tvr", registerFile({"A-1", "B-2", "C-3", "B-2"}));
        nowyStart();
        if (usuwanie)
            usun(1);
        else
            zmienNumer(1, "B-4");
        EXPECT_EQ(dane.read("czujniki.tvr"),
                  usuwanie ? registerFile({"A-1", "C-3", "B-2"}) : registerFile({"A-1", "B-4", "C-3", "B-2"}));
        EXPECT_EQ(dane.read("danesw.tvr"), certificateDataFile(linie)) << usuwanie;
    }
}

TEST_F(GaugeWithCertificateData, ANewRegistrationNumberTakesTheGaugesLinesWithIt) {
    pokaz();
    zmienNumer(1, "B-20");
    EXPECT_TRUE(okna.messages.empty()) << okna.texts().join(" | ").toStdString();
    EXPECT_EQ(dane.read("czujniki.tvr"), registerFile({"A-1", "B-20", "C-3"}));
    EXPECT_EQ(dane.read("danesw.tvr"),
              certificateDataFile({linie[0], linia("B-20", "D1a"), linie[2], linia("B-20", "D1b")}));
    EXPECT_EQ(pozostalosci(), QStringList());

    // A number that stays, or a gauge without lines: the file stays byte for byte.
    const QByteArray przed = dane.read("danesw.tvr");
    dane.write("czujniki.tvr", registerFile({"A-1", "B-20", "C-3", "E-5"}));
    nowyStart();
    zmienNumer(1, "B-20");
    zmienNumer(3, "E-50");
    EXPECT_EQ(dane.read("czujniki.tvr"), registerFile({"A-1", "B-20", "C-3", "E-50"}));
    EXPECT_EQ(dane.read("danesw.tvr"), przed);
}

TEST_F(GaugeWithCertificateData, WhenTheDataFileCannotBeReplacedNothingIsDeletedOrRekeyed) {
    pokaz();
    const QByteArray rejestrPrzed = dane.read("czujniki.tvr");
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    const QByteArray danePrzed = dane.read("danesw.tvr");
    for (const bool usuwanie : {true, false}) {
        okna.messages.clear();
        {
            FaultyDisk dysk;
            // The new version cannot be put in place; the old one can be put back.
            dysk.failing = [n = 0](platform::DiskForTest::Op op, const QString& path) mutable {
                return op == platform::DiskForTest::Op::Rename && path.endsWith("/danesw.tvr") && n++ == 0;
            };
            if (usuwanie)
                usun(1);
            else
                zmienNumer(1, "B-20");
        }
        EXPECT_EQ(okna.texts().last(), QStringLiteral("Nie można otworzyć pliku danesw.tvr")) << usuwanie;
        EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPrzed) << usuwanie;
        EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPrzed) << usuwanie;
        EXPECT_EQ(dane.read("danesw.tvr"), danePrzed) << usuwanie;
        EXPECT_EQ(Form1->ListView1->rowCount(), 3) << usuwanie;
        EXPECT_EQ(Form1->ListView1->caption(1), QStringLiteral("B-2")) << usuwanie;  // as the register holds
        EXPECT_EQ(pozostalosci(), QStringList()) << usuwanie;
    }
}

// Lines that cannot be known stop the command: a new number would lose the
// gauge's certificate data for good, a deletion would leave them behind.
TEST_F(GaugeWithCertificateData, ADataFileThatCannotBeReadRefusesADeletionOrANewNumber) {
    const QByteArray dobry = certificateDataFile(linie);
    const struct {
        QByteArray plik;
        qint64 zlyOd;  // a read error from this byte on; -1: none
        const char* dlaczego;
    } przypadki[] = {
        {QByteArray(dobry).replace("[Dane swiadectw]", "[Dane swiadectw ]"), -1, "another format"},
        {dobry, dobry.size() / 2, "a read error"},
    };
    pokaz();
    const QByteArray rejestrPrzed = dane.read("czujniki.tvr");
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    for (const auto& p : przypadki) {
        for (const bool usuwanie : {true, false}) {
            dane.write("danesw.tvr", p.plik);
            okna.messages.clear();
            {
                FaultyDisk dysk;
                if (p.zlyOd >= 0) {
                    dysk.badFile = "danesw.tvr";
                    dysk.badFrom = p.zlyOd;
                }
                if (usuwanie)
                    usun(1);
                else
                    zmienNumer(1, "B-20");
            }
            const std::string jak = std::string(p.dlaczego) + (usuwanie ? ", deleting" : ", renumbering");
            EXPECT_EQ(okna.texts().last(), kDaneNieodczytane) << jak;
            EXPECT_EQ(okna.messages.size(), usuwanie ? 2u : 1u) << jak;
            EXPECT_EQ(dane.read("czujniki.tvr"), rejestrPrzed) << jak;
            EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPrzed) << jak;
            EXPECT_EQ(dane.read("danesw.tvr"), p.plik) << jak;
            EXPECT_FALSE(dane.exists("tmp.tvr")) << jak;
            EXPECT_EQ(pozostalosci(), QStringList()) << jak;
            // The list shows what the register holds.
            ASSERT_EQ(Form1->ListView1->rowCount(), 3) << jak;
            EXPECT_EQ(Form1->ListView1->caption(1), QStringLiteral("B-2")) << jak;
        }
    }
}

TEST_F(GaugeWithCertificateData, ADeletionCutShortAfterAnyStepIsWholeOrUndoneAtTheNextStart) {
    pokaz();
    const QByteArray rejestrPrzed = dane.read("czujniki.tvr");
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    const QByteArray danePrzed = dane.read("danesw.tvr");
    QStringList kroki;
    platform::setStepHookForTest([&kroki](const QString& krok) { kroki << krok; });
    usun(1);
    platform::setStepHookForTest(nullptr);
    const QByteArray rejestrPo = dane.read("czujniki.tvr");
    const QByteArray bazaPo = dane.read("sprawdze.tvr");
    const QByteArray danePo = dane.read("danesw.tvr");
    ASSERT_EQ(danePo, certificateDataFile({linie[0], linie[2]}));
    ASSERT_TRUE(kroki.contains("zamieniono danesw.tvr")) << kroki.join(", ").toStdString();

    for (int i = 0; i < kroki.size(); ++i) {
        dane.write("czujniki.tvr", rejestrPrzed);
        dane.write("sprawdze.tvr", bazaPrzed);
        dane.write("danesw.tvr", danePrzed);
        nowyStart();
        crashAfterStep(
            i, [&] { usun(1); }, kroki[i].toStdString());
        okna.messages.clear();
        nowyStart();
        const bool stare = dane.read("czujniki.tvr") == rejestrPrzed && dane.read("sprawdze.tvr") == bazaPrzed &&
                           dane.read("danesw.tvr") == danePrzed;
        const bool nowe = dane.read("czujniki.tvr") == rejestrPo && dane.read("sprawdze.tvr") == bazaPo &&
                          dane.read("danesw.tvr") == danePo;
        EXPECT_TRUE(stare || nowe) << "after " << kroki[i].toStdString();
        EXPECT_EQ(pozostalosci(), QStringList()) << kroki[i].toStdString();
        EXPECT_TRUE(okna.messages.empty()) << kroki[i].toStdString();
    }
}

}  // namespace
