/*
 * Exercises the gauge register file czujniki.tvr through the functions that format, save and read
 * it. While a TempDataFolder lives, zapiszBazeCzujnikow and wczytajBazeCzujnikow work on
 * czujniki.tvr in that folder, which the tests inspect byte for byte with dane.read.
 * ScriptedDialogs collects the messages the reader and writer show, and FaultyDisk limits how many
 * bytes a write may use. The tests fix the layout: two head lines, then one line per gauge, its id
 * being its position, and no line end after the last line.
 */
#include "platform/Cp1250.h"
#include "platform/TextFiles.h"
#include "register/BazaCzujnikow.h"
#include "support/FaultyDisk.h"
#include "support/SampleGauge.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

using namespace rejestr;

namespace {

// The column line as the file holds it, "Działka" with the Windows-1250 "ł".
const QByteArray kKolumny =
    "Id;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;Zakres_na_obrot_wskazowki;"
    "Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;";
// Both head lines end in CRLF; an empty register is exactly these bytes, and each gauge line
// follows them without a line end of its own at the end of the file.
const QByteArray kNaglowki = "[Baza czujnikow]\r\n" + kKolumny + "\r\n";

// Only producent is changed from plainGauge, so each test varies one field; the default "Fabryka"
// matches the fixed tail of the expected lines.
czujnikRecord czujnik(const QString& nr, const QString& producent = QStringLiteral("Fabryka")) {
    czujnikRecord c = plainGauge(nr);
    c.producent = producent;
    return c;
}

// Prepared .tvr files live in the directory named by TARVENA_FIXTURES.
QString fixture(const char* name) { return QStringLiteral(TARVENA_FIXTURES "/") + QLatin1String(name); }

}  // namespace

TEST(BazaCzujnikow, TwoGaugesAreFourLinesNumberedFromZeroWithoutAFinalLineEnd) {
    // The ids 0 and 1 come from the gauges' order in the vector, not from any field of the record.
    const QByteArray bajty = formatujBazeCzujnikow({czujnik("A-1"), czujnik("B-2")});
    EXPECT_EQ(bajty, kNaglowki +
                         "0;A-1;Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;\r\n"
                         "1;B-2;Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;");
    // The column line is stored in Windows-1250: "Działka" has one byte for "ł".
    EXPECT_TRUE(kNaglowki.contains("Dzia\xB3ka_elementarna"));
}

TEST(BazaCzujnikow, LettersOfTheCodePageOrOutsideItChangeOnlyTheirOwnLine) {
    // Plain lines are copied as they are, the others converted field by
    // field; a line between them, or last, is the same either way.
    const QString obcy = QStringLiteral("Zak\u0142ad \u0141\u00F3d\u017A \u4E2D");
    // B-2 is converted and surrounded by plain lines, and D-4 is a converted line that is also
    // last, so each position is checked for a stray or missing line end.
    const QByteArray bajty = formatujBazeCzujnikow(
        {czujnik("A-1"), czujnik("B-2", obcy), czujnik("C-3"), czujnik("D-4", QStringLiteral("\u0141"))});
    const QByteArray reszta = ";mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
    // The last character of obcy has no Windows-1250 byte and is written as "?".
    EXPECT_EQ(bajty, kNaglowki + "0;A-1;Fabryka" + reszta + "\r\n1;B-2;Zak\xB3" + "ad \xA3\xF3" + "d\x9F ?" + reszta +
                         "\r\n2;C-3;Fabryka" + reszta + "\r\n3;D-4;\xA3" + reszta);
}

TEST(BazaCzujnikow, EachFieldKeepsItsPlaceInTheLineBothWays) {
    TempDataFolder dane;
    const czujnikRecord c = gaugeWithDistinctFields();
    // Every field of this gauge holds a different value, so two fields swapped on writing or
    // reading would fail the byte comparison or the equality below.
    ASSERT_TRUE(zapiszBazeCzujnikow({c}));
    EXPECT_EQ(dane.read("czujniki.tvr"), kNaglowki + "0;" + kDistinctFields);
    std::vector<czujnikRecord> wczytane;
    ASSERT_EQ(wczytajBazeCzujnikow(wczytane), WynikOdczytu::Wczytano);
    ASSERT_EQ(wczytane.size(), 1u);
    EXPECT_EQ(wczytane[0].krokObroty, QStringLiteral("ko"));
    EXPECT_EQ(wczytane[0].naciskDo, QStringLiteral("nd"));
    EXPECT_TRUE(wczytane[0] == c);
    // Changing one field must make == false, so the equality above cannot pass by comparing
    // nothing.
    czujnikRecord inny = c;
    inny.rozrzutNacisku = "x";
    EXPECT_FALSE(wczytane[0] == inny);
}

TEST(BazaCzujnikow, AnEmptyRegisterIsTheTwoHeadLinesAndReadsBackEmptyWithoutAMessage) {
    TempDataFolder dane;
    ScriptedDialogs okna;
    ASSERT_TRUE(zapiszBazeCzujnikow({}));
    EXPECT_EQ(dane.read("czujniki.tvr"), kNaglowki);
    std::vector<czujnikRecord> wczytane;
    // An empty register is a normal result, Wczytano, not an error.
    EXPECT_EQ(wczytajBazeCzujnikow(wczytane), WynikOdczytu::Wczytano);
    EXPECT_TRUE(wczytane.empty());
    EXPECT_TRUE(okna.messages.empty());
}

TEST(BazaCzujnikow, IdsAreIgnoredOnReadingAndRenumberedOnWriting) {
    TempDataFolder dane;
    // The fixture's ids are 7 and 3, neither of them the gauge's position.
    dane.copyFixture(fixture("czujniki_id_7_3.tvr"), "czujniki.tvr");
    std::vector<czujnikRecord> wczytane;
    ASSERT_EQ(wczytajBazeCzujnikow(wczytane), WynikOdczytu::Wczytano);
    ASSERT_EQ(wczytane.size(), 2u);
    EXPECT_EQ(wczytane[0].nrEwidencyjny, QStringLiteral("CZ-1"));
    EXPECT_EQ(wczytane[0].producent, QStringLiteral("Zakład Łódź"));
    EXPECT_EQ(wczytane[1].producent, QString());  // empty field
    EXPECT_EQ(wczytane[1].blad1Obr, QString());
    EXPECT_EQ(wczytane[1].czekboksy, QStringLiteral("11011100000"));

    ASSERT_TRUE(zapiszBazeCzujnikow(wczytane));
    const QByteArray zapisane = dane.read("czujniki.tvr");
    // With no line end after the last gauge, splitting on LF gives exactly four pieces: two head
    // lines and two gauges.
    const QList<QByteArray> linie = zapisane.split('\n');
    ASSERT_EQ(linie.size(), 4);
    EXPECT_TRUE(
        linie[2].startsWith("0;CZ-1;Zak\xB3"
                            "ad \xA3\xF3"
                            "d\x9F;"));
    EXPECT_TRUE(linie[3].startsWith("1;ab-2;;cal;"));
    // Apart from the numbers the file comes back byte for byte.
    QFile f(fixture("czujniki_id_7_3.tvr"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray oryginal = f.readAll();
    // Each pattern starts with CRLF, so only an id at the start of a line is replaced; equality
    // also needs the fixture to use CRLF and to have no final line end.
    EXPECT_EQ(zapisane, QByteArray(oryginal).replace("\r\n7;", "\r\n0;").replace("\r\n3;", "\r\n1;"));
}

TEST(BazaCzujnikow, AShortLineKeepsItsGaugeAndLfOnlyFilesAreRead) {
    TempDataFolder dane;
    // This fixture has LF line ends, a gauge line with fewer fields than the columns, and a line
    // end after its last line.
    dane.copyFixture(fixture("czujniki_lf_krotka.tvr"), "czujniki.tvr");
    std::vector<czujnikRecord> wczytane;
    ASSERT_EQ(wczytajBazeCzujnikow(wczytane), WynikOdczytu::Wczytano);
    ASSERT_EQ(wczytane.size(), 2u);  // the trailing line end adds no gauge
    EXPECT_EQ(wczytane[0].nrEwidencyjny, QStringLiteral("KR-5"));
    EXPECT_EQ(wczytane[0].zakres, QStringLiteral("5"));
    EXPECT_EQ(wczytane[0].dzialka, QString());
    ASSERT_TRUE(zapiszBazeCzujnikow(wczytane));
    // On rewriting, the short line gets CRLF and its missing fields are written empty.
    EXPECT_TRUE(dane.read("czujniki.tvr").contains("\r\n0;KR-5;Producent;mm;5;;;;;;;;;;;;;;;;;;\r\n1;ab-2;"));
}

TEST(BazaCzujnikow, LongFieldsAreReadWhole) {
    TempDataFolder dane;
    // A 3000-character field checks that reading does not cut a field or split the line at some
    // fixed length.
    czujnikRecord dlugi = czujnik("D-1", QString(3000, QLatin1Char('x')));
    ASSERT_TRUE(zapiszBazeCzujnikow({dlugi, czujnik("D-2")}));
    std::vector<czujnikRecord> wczytane;
    ASSERT_EQ(wczytajBazeCzujnikow(wczytane), WynikOdczytu::Wczytano);
    ASSERT_EQ(wczytane.size(), 2u);
    EXPECT_TRUE(wczytane[0] == dlugi);
}

TEST(BazaCzujnikow, AWrongHeaderIsRefusedExactly) {
    // Case, a trailing space, a leading space, another section name and an empty line are each
    // refused, so the comparison neither trims nor folds case.
    const char* naglowki[] = {"[baza czujnikow]", "[Baza czujnikow] ", " [Baza czujnikow]", "[Baza sprawdzen]", ""};
    for (const char* naglowek : naglowki) {
        TempDataFolder dane;
        ScriptedDialogs okna;
        // The rest of the file is valid, so only the first line decides the result.
        dane.write("czujniki.tvr", QByteArray(naglowek) + "\r\n" + kKolumny + "\r\n0;A;;;;;;;;;;;;;;;;;;;;;");
        std::vector<czujnikRecord> wczytane;
        EXPECT_EQ(wczytajBazeCzujnikow(wczytane), WynikOdczytu::ZlyNaglowek) << naglowek;
        EXPECT_TRUE(wczytane.empty());
        ASSERT_EQ(okna.texts(), QStringList{"Nieprawidlowy format pliku czujniki.tvr"}) << naglowek;
        EXPECT_EQ(okna.messages[0].title, platform::applicationTitle());
    }
}

// With no czujniki.tvr in the folder, reading returns BrakPliku and shows one message.
TEST(BazaCzujnikow, AMissingFileIsReported) {
    TempDataFolder dane;
    ScriptedDialogs okna;
    std::vector<czujnikRecord> wczytane;
    EXPECT_EQ(wczytajBazeCzujnikow(wczytane), WynikOdczytu::BrakPliku);
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"});
}

TEST(BazaCzujnikow, AFailedWriteKeepsTheOldRegisterWhole) {
    TempDataFolder dane;
    ScriptedDialogs okna;
    ASSERT_TRUE(zapiszBazeCzujnikow({czujnik("A-1"), czujnik("B-2")}));
    const QByteArray przed = dane.read("czujniki.tvr");
    {
        FaultyDisk dysk;
        dysk.bytesLeft = 100;  // full in the middle of the first gauge line
        EXPECT_FALSE(zapiszBazeCzujnikow({czujnik("A-1")}));
    }
    // The failed save must leave the previous contents byte for byte, so czujniki.tvr cannot be
    // truncated before the new contents are complete.
    EXPECT_EQ(dane.read("czujniki.tvr"), przed);
    EXPECT_EQ(okna.texts(), QStringList{"Nie można otworzyć pliku czujniki.tvr"});
}
