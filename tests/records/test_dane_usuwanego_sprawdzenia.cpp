// Deleting a check takes its certificate data line out of danesw.tvr in the
// same step as the record out of sprawdze.tvr, from the click to the bytes
// of both files.

#include "platform/Grids.h"
#include "support/AppFixture.h"
#include "support/CertificateData.h"
#include "support/FaultyDisk.h"
#include "support/RegisterFile.h"

#include <QDir>
#include <QPushButton>

namespace {

// Gauges of 2 mm whose steps of 0,5 mm make ten points.
QByteArray rejestr(const QList<QByteArray>& numery) {
    return registerFile(numery, "Fabryka;mm;2;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;");
}

QByteArray rekord(int czujnik, const QByteArray& nr) {
    return QByteArray::number(czujnik) + ";" + nr + ";01.02.2026;Ewa;10;0;1;2;1;0;1;2;3;1;0;-;-;-;1;2;1;2;2;2;1;1;";
}

QByteArray linia(const QByteArray& nr, const QByteArray& dokument) {
    return certificateDataLine(nr, dokument, "01.02.2026;Ewa");
}

const QString kDaneNieodczytane = QStringLiteral(
    "Nie udało się odczytać pliku danesw.tvr (brak dostępu, błąd dysku albo nieprawidłowy format). Polecenie nie "
    "zostało wykonane i żaden plik nie został zmieniony, aby nie utracić zapisanych w nim danych. Sprawdź plik i "
    "spróbuj ponownie.");

class DeletingACheckWithItsData : public AppFixture {
protected:
    // A-1's checks K1, K2 and K3 among B-2's X; K1, K3 and X have certificate data.
    void SetUp() override {
        AppFixture::SetUp();
        dane.write("czujniki.tvr", rejestr({"A-1", "B-2"}));
        rekordy = {rekord(0, "K1"), rekord(1, "X"), rekord(0, "K2"), rekord(0, "K3")};
        dane.write("sprawdze.tvr", checkDatabase(rekordy));
        linie = {linia("A-1", "K1"), linia("B-2", "X"), linia("A-1", "K3")};
        dane.write("danesw.tvr", certificateDataFile(linie));
    }
    // "Usuń sprawdzenie" for the check in row `wiersz` of the gauge in row `czujnik`, answered Yes.
    void usun(int czujnik, int wiersz) {
        Form1->ListView1->selectRow(czujnik);
        Form1->ListView2->selectRow(wiersz);
        okna.answerNext(platform::mrYes);
        Form1->Button9->click();
    }
    // Files of the data folder other than the data files themselves.
    QStringList pozostalosci() const {
        QStringList out = QDir(dane.path("")).entryList(QDir::Files);
        for (const char* plik : {"czujniki.tvr", "sprawdze.tvr", "tmp.tvr", "danesw.tvr"}) out.removeAll(plik);
        return out;
    }
    QList<QByteArray> rekordy, linie;
};

TEST_F(DeletingACheckWithItsData, ItsLineGoesAndNoOtherLineChanges) {
    pokaz();
    usun(0, 2);  // K3
    EXPECT_EQ(okna.texts(), QStringList{"Usunąć sprawdzenie?"});
    EXPECT_EQ(dane.read("sprawdze.tvr"), checkDatabase({rekordy[0], rekordy[1], rekordy[2]}));
    EXPECT_EQ(dane.read("danesw.tvr"), certificateDataFile({linie[0], linie[1]}));
    EXPECT_EQ(Form1->ListView2->rowCount(), 2);
    EXPECT_EQ(pozostalosci(), QStringList());

    usun(0, 1);  // K2, which has no line: the file stays byte for byte
    EXPECT_EQ(dane.read("sprawdze.tvr"), checkDatabase({rekordy[0], rekordy[1]}));
    EXPECT_EQ(dane.read("danesw.tvr"), certificateDataFile({linie[0], linie[1]}));
    EXPECT_EQ(Form1->ListView2->rowCount(), 1);
    EXPECT_EQ(pozostalosci(), QStringList());
}

// The key cannot tell these checks apart, so the line may be the other one's.
TEST_F(DeletingACheckWithItsData, ALineThatMayBeAnotherChecksStays) {
    const struct {
        QByteArray rejestr;
        QList<QByteArray> rekordy;
        int drugiCzujnik;  // whose check is deleted next, the last of the key
        bool liniaOdchodzi;
        const char* dlaczego;
    } przypadki[] = {
        {rejestr({"A-1", "B-2"}), {rekord(0, "K1"), rekord(1, "X"), rekord(0, "K1")}, 0, true, "two checks of one key"},
        // Its checks are not listed: whether one has the key is not known.
        {rejestr({"A-1", "A-1"}), {rekord(0, "K1"), rekord(1, "K1")}, 1, false, "another gauge of the same number"},
    };
    for (const auto& p : przypadki) {
        dane.write("czujniki.tvr", p.rejestr);
        dane.write("sprawdze.tvr", checkDatabase(p.rekordy));
        dane.write("danesw.tvr", certificateDataFile(linie));
        ZniszczOkna();
        UtworzOkna();
        pokaz();
        usun(0, 0);
        QList<QByteArray> zostale = p.rekordy;
        zostale.removeFirst();
        EXPECT_EQ(dane.read("sprawdze.tvr"), checkDatabase(zostale)) << p.dlaczego;
        EXPECT_EQ(dane.read("danesw.tvr"), certificateDataFile(linie)) << p.dlaczego;

        usun(p.drugiCzujnik, 0);
        zostale.removeLast();
        EXPECT_EQ(dane.read("sprawdze.tvr"), checkDatabase(zostale)) << p.dlaczego;
        EXPECT_EQ(dane.read("danesw.tvr"),
                  p.liniaOdchodzi ? certificateDataFile({linie[1], linie[2]}) : certificateDataFile(linie))
            << p.dlaczego;
    }
}

// A file whose lines cannot be known stops the deletion: going on would leave
// the check's line behind for good.
TEST_F(DeletingACheckWithItsData, ADataFileThatCannotBeReadRefusesTheDeletionAndChangesNothing) {
    const QByteArray dobry = certificateDataFile(linie);
    const struct {
        QByteArray plik;
        qint64 zlyOd;  // a read error from this byte on; -1: none
        const char* dlaczego;
    } przypadki[] = {
        {QByteArray(dobry).replace("[Dane swiadectw]", "[Dane swiadectw ]"), -1, "another format"},
        {dobry, dobry.size() / 2, "a read error"},
        {dobry, 0, "a read error at its start"},
    };
    pokaz();
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    for (const auto& p : przypadki) {
        dane.write("danesw.tvr", p.plik);
        okna.messages.clear();
        {
            FaultyDisk dysk;
            if (p.zlyOd >= 0) {
                dysk.badFile = "danesw.tvr";
                dysk.badFrom = p.zlyOd;
            }
            usun(0, 0);
        }
        EXPECT_EQ(okna.texts(), QStringList({"Usunąć sprawdzenie?", kDaneNieodczytane})) << p.dlaczego;
        EXPECT_EQ(dane.read("danesw.tvr"), p.plik) << p.dlaczego;
        EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPrzed) << p.dlaczego;
        EXPECT_EQ(Form1->ListView2->rowCount(), 3) << p.dlaczego;
        EXPECT_FALSE(dane.exists("tmp.tvr")) << p.dlaczego;
        EXPECT_EQ(pozostalosci(), QStringList()) << p.dlaczego;
    }
    // Readable again, the same deletion goes through with its line.
    dane.write("danesw.tvr", dobry);
    usun(0, 0);
    EXPECT_EQ(dane.read("sprawdze.tvr"), checkDatabase({rekordy[1], rekordy[2], rekordy[3]}));
    EXPECT_EQ(dane.read("danesw.tvr"), certificateDataFile({linie[1], linie[2]}));
}

TEST_F(DeletingACheckWithItsData, WhenTheDataFileCannotBeReplacedTheCheckStays) {
    pokaz();
    const QByteArray bazaPrzed = dane.read("sprawdze.tvr");
    {
        FaultyDisk dysk;
        // The new version cannot be put in place; the old one can be put back.
        dysk.failing = [n = 0](platform::DiskForTest::Op op, const QString& path) mutable {
            return op == platform::DiskForTest::Op::Rename && path.endsWith("/danesw.tvr") && n++ == 0;
        };
        usun(0, 0);
    }
    EXPECT_EQ(okna.texts().last(), QStringLiteral("Nie można otworzyć pliku danesw.tvr"));
    EXPECT_EQ(dane.read("sprawdze.tvr"), bazaPrzed);
    EXPECT_EQ(dane.read("danesw.tvr"), certificateDataFile(linie));
    EXPECT_EQ(Form1->ListView2->rowCount(), 3);
    EXPECT_EQ(pozostalosci(), QStringList());
}

}  // namespace
