/*
 * Tests the checks database sprawdze.tvr through its public calls: appending a record, listing one
 * gauge's checks, loading one check, and rewriting the file through a filter that drops one check
 * or a whole gauge. Each test works on a temporary data folder held by the fixture, and reads the
 * dialogs that ScriptedDialogs records instead of showing. FaultyDisk and SmallTmpfs make opens,
 * writes, syncs, renames or reads fail at chosen points. The assertions compare file bytes
 * exactly, and require that every failure leaves the database as it was and reports exactly one
 * dialog per failing call. Damaged records must throw a conversion error rather than be skipped.
 */
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "support/FaultyDisk.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallTmpfs.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

namespace {

// Dialog texts the tests expect: the first for any open, write or read failure on the database,
// the second for the temporary rewrite file, the third for a wrong header.
const QString kNieMoznaOtworzyc = QStringLiteral("Nie można otworzyć pliku sprawdze.tvr");
const QString kNieMoznaOtworzycTmp = QStringLiteral("Nie można otworzyć pliku tmp.tvr");
const QString kZlyFormat = QStringLiteral("Nieprawidlowy format pliku sprawdze.tvr");
// The empty database: the header line, CRLF, then the column line, with no line end after it. Its
// header "[Baza sprawdzen]" is 16 characters, which the wrong-header test relies on.
const QByteArray kPusta =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;";

// Literals here are UTF-8, so Polish letters must be converted explicitly to reach QString intact.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Joins lines with CRLF between them and none after the last, e.g. {"A", "B"} gives "A\r\nB",
// matching how the database ends.
QByteArray zlacz(std::initializer_list<QByteArray> linie) {
    QByteArray out;
    for (const QByteArray& l : linie) {
        if (!out.isEmpty()) out += "\r\n";
        out += l;
    }
    return out;
}

// The interleaved database of the fixture: gauges 0, 1, 2, 3 and 10, an empty
// line in the middle and a line end at the very end, as a hand edit leaves it.
// Gauge 1 has its records on lines 3, 6, 9 and 10.
QList<QByteArray> linieFixture() {
    QFile f(TARVENA_FIXTURES "/przeplatane.tvr");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll().split('\n');  // each line keeps its CR but the last
}

// The listing, or std::nullopt when it failed (and said so).
std::optional<std::vector<PozycjaSprawdzenia>> lista(int czujnik) {
    std::vector<PozycjaSprawdzenia> l;
    // A failed listing becomes std::nullopt, so callers can tell a failure from an empty list.
    if (!WczytajListeSprawdzen(czujnik, l)) return std::nullopt;
    return l;
}

// What loading found, when it completed.
std::optional<sprawdzenieRecord> znajdz(int czujnik, const QString& nr, const QString& data, const QString& kto) {
    std::optional<sprawdzenieRecord> s;
    // A failing load is a test failure here; std::nullopt then means the load completed and found
    // no match.
    EXPECT_TRUE(WczytajSprawdzenie(czujnik, nr, data, kto, s)) << "loading failed";
    return s;
}

// True when loading failed (and said so), rather than finding nothing.
bool nieWczytano(int czujnik, const QString& nr, const QString& data, const QString& kto) {
    std::optional<sprawdzenieRecord> s;
    // The result is filled in advance, so a failed load that reset it would be caught below.
    s.emplace();
    const bool udane = WczytajSprawdzenie(czujnik, nr, data, kto, s);
    EXPECT_TRUE(s.has_value()) << "a failed load must leave the caller's result alone";
    return !udane;
}

// Drops the last byte, the CR that split('\n') leaves on every line but the final one.
QByteArray linia(const QList<QByteArray>& linie, int i) { return linie[i].chopped(1); }

// The fixture's lines without the given ones, as a rewrite writes them.
QByteArray bezLinii(std::initializer_list<int> pominiete) {
    const QList<QByteArray> linie = linieFixture();
    QByteArray out;
    for (int i = 0; i < linie.size(); ++i) {
        if (std::find(pominiete.begin(), pominiete.end(), i) != pominiete.end()) continue;
        // A size of 0 or 1 is the empty "\r" line or the empty piece after the final line end; a
        // rewrite writes neither.
        if (linie[i].size() <= 1) continue;  // the empty line and the end
        if (!out.isEmpty()) out += "\r\n";
        out += linia(linie, i);
    }
    return out;
}

class BazaSprawdzen : public ::testing::Test {
protected:
    // Copies the interleaved fixture in as the live database.
    void zFixture() { dane.copyFixture(TARVENA_FIXTURES "/przeplatane.tvr", "sprawdze.tvr"); }
    QByteArray baza() const { return dane.read("sprawdze.tvr"); }

    // Temporary data folder the code under test reads and writes; each test starts with it empty.
    TempDataFolder dane;
    // Collects dialog title and text instead of showing them; tests compare its messages.
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(BazaSprawdzen, TheEmptyDatabaseIsHeaderLineEndColumnLine) {
    EXPECT_EQ(PustaBazaSprawdzen(), kPusta);
    QFile dostarczona(TARVENA_DATA "/sprawdze.tvr");
    // The shipped file is checked only when present.
    if (!dostarczona.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no shipped empty database";
    EXPECT_EQ(dostarczona.readAll(), kPusta);
}

TEST_F(BazaSprawdzen, AppendWritesLineEndThenRecordAndNothingAfterIt) {
    dane.write("sprawdze.tvr", kPusta);
    // -0.0 is expected to be written as "0", and 3000000000 in full digits with no exponent.
    const TOdchylki odchylki = {0, -12, 7, -0.0, 1000000, -2500000, 3000000000.0};
    const TParametry parametry = {q("12,5"), q("-"), q("0,3"), q(""), q("ąż")};
    ASSERT_TRUE(DopiszSprawdzenie(3, q("DK/1/2024"), q("06.05.2024"), q("Łukasz Żółć"), odchylki, parametry,
                                  {3, 8, 8, 8, 6, 6}));
    // Record layout: gauge; document; date; checker; point count; one deviation per point; five
    // parameters; six results, each field closed by ';'. An empty parameter still gets its ';'.
    const QByteArray pierwszy =
        "3;DK/1/2024;06.05.2024;\xA3ukasz \xAF\xF3\xB3\xE6;7;0;-12;7;0;1000000;-2500000;3000000000;"
        "12,5;-;0,3;;\xB9\xBF;3;8;8;8;6;6;";
    EXPECT_EQ(baza(), kPusta + "\r\n" + pierwszy);
    // 7 deviations plus 16 fixed fields: 5 leading fields, 5 parameters and 6 results.
    EXPECT_EQ(pierwszy.count(';'), 7 + 16);

    const TParametry kreski = {q("-"), q("-"), q("-"), q("-"), q("-")};
    ASSERT_TRUE(DopiszSprawdzenie(0, q("2"), q("07.05.2024"), q("Nowak"), {1, 2}, kreski, {1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(baza(), kPusta + "\r\n" + pierwszy + "\r\n0;2;07.05.2024;Nowak;2;1;2;-;-;-;-;-;1;0;0;0;0;0;");
    EXPECT_TRUE(dialogs.messages.empty());

    // Every magnitude written reads back, as does every Polish letter.
    const auto wczytane = znajdz(3, q("DK/1/2024"), q("06.05.2024"), q("Łukasz Żółć"));
    ASSERT_TRUE(wczytane);
    EXPECT_EQ(wczytane->odchylki, odchylki);
    EXPECT_EQ(wczytane->parametry, parametry);
    EXPECT_EQ(wczytane->wyniki, (TWyniki{3, 8, 8, 8, 6, 6}));
}

TEST_F(BazaSprawdzen, AppendToAMissingOrEmptyFileStartsAReadableDatabase) {
    // Runs once with no file and once with an empty one; both must gain the header and column line
    // before the record.
    for (const bool pusty : {false, true}) {
        if (pusty)
            dane.write("sprawdze.tvr", "");
        else
            QFile::remove(dane.path("sprawdze.tvr"));
        ASSERT_TRUE(DopiszSprawdzenie(5, q("N"), q("D"), q("S"), {4, -4}, {q("a"), q("b"), q("c"), q("d"), q("e")},
                                      {8, 0, 0, 0, 0, 0}));
        EXPECT_EQ(baza(), kPusta + "\r\n5;N;D;S;2;4;-4;a;b;c;d;e;8;0;0;0;0;0;") << pusty;
        const auto znalezione = lista(5);
        ASSERT_TRUE(znalezione);
        EXPECT_EQ(znalezione->size(), 1u);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, AppendOnAFullDiskSaysSoAndLeavesNoTornRecord) {
    const TParametry parametry = {q("-"), q("-"), q("-"), q("-"), q("-")};
    const QByteArray przed = zlacz({kPusta, "0;A;D;S;2;1;2;-;-;-;-;-;1;0;0;0;0;0;"});
    // 300 values of "-123;" give about 1 500 bytes, so the append can fail at many points.
    const TOdchylki odchylki(300, -123.0);  // a record of about 1 500 bytes
    // The bytes an append writes: CRLF plus the record line. Trying every free-space count below
    // it makes the disk run out at every possible tear point.
    const qint64 dlugosc = 2 + LiniaSprawdzenia({1, "N", "D", "S", odchylki, parametry, {}}).size();
    for (qint64 wolne = 0; wolne < dlugosc; ++wolne) {
        dane.write("sprawdze.tvr", przed);
        dialogs.messages.clear();
        FaultyDisk dysk;
        dysk.bytesLeft = wolne;
        ASSERT_FALSE(DopiszSprawdzenie(1, q("N"), q("D"), q("S"), odchylki, parametry, {})) << wolne;
        // The file must be exactly as before, so a partly written record is not acceptable.
        ASSERT_EQ(baza(), przed) << wolne;
        ASSERT_EQ(dialogs.texts(), QStringList({kNieMoznaOtworzyc})) << wolne;
    }
    // A missing database is started whole or not at all.
    QFile::remove(dane.path("sprawdze.tvr"));
    {
        FaultyDisk dysk;
        // 20 bytes cannot hold the empty database plus a record, so nothing may be created, not
        // even the new-version file.
        dysk.bytesLeft = 20;
        EXPECT_FALSE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), {1, 2}, parametry, {}));
    }
    EXPECT_FALSE(dane.exists("sprawdze.tvr"));
    EXPECT_FALSE(dane.exists("sprawdze.tvr.nowy"));
}

TEST_F(BazaSprawdzen, AppendRefusesTextsTheFileCannotHoldNamingTheField) {
    dane.write("sprawdze.tvr", kPusta);
    const TParametry dobre = {q("-"), q("-"), q("-"), q("-"), q("-")};
    const struct {
        const char* nr;
        const char* kto;
        int parametr;  // which parameter gets `tekst`, -1 none
        const char* tekst;
        const char* komunikat;
    } przypadki[] = {
        {"DK;1", "S", -1, "", "Pole \"Nr_dokumentu\" zawiera znak \";\", którego nie można zapisać w pliku danych."},
        {"N", "Jan\r\nNowak", -1, "",
         "Pole \"Sprawdzający\" zawiera koniec wiersza, którego nie można zapisać w pliku danych."},
        {"N", "S", 2, "1;5",
         "Pole \"Histereza nacisku pomiarowego [N]\" zawiera znak \";\", którego nie można zapisać w pliku danych."},
        {"N", "Søren", -1, "", "Pole \"Sprawdzający\" zawiera znak \"ø\", którego nie można zapisać w pliku danych."},
        {"N", "S", 4, "½",
         "Pole \"Zakres rozrzutu wskazań\" zawiera znak \"½\", którego nie można zapisać w pliku danych."},
    };
    for (const auto& p : przypadki) {
        dialogs.messages.clear();
        TParametry parametry = dobre;
        if (p.parametr >= 0) parametry[p.parametr] = q(p.tekst);
        EXPECT_FALSE(DopiszSprawdzenie(0, q(p.nr), q("D"), q(p.kto), {1, 2}, parametry, {})) << p.komunikat;
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // Each refusal adds a fixed second line saying the check will not be saved.
        EXPECT_EQ(dialogs.messages[0].text, q(p.komunikat) + q("\nSprawdzenie nie zostanie zapisane."));
        EXPECT_EQ(dialogs.messages[0].title, q("Ostrzeżenie"));
    }
    // None of the refused records reached the file.
    EXPECT_EQ(baza(), kPusta);
}

// Gauge 1 lists B/2 twice because the file holds it twice. Gauge 4 has no records, which gives an
// empty list, not a failure.
TEST_F(BazaSprawdzen, ListingReturnsOneGaugesChecksInFileOrder) {
    zFixture();
    const struct {
        int czujnik;
        std::vector<std::array<const char*, 3>> pozycje;
    } przypadki[] = {
        {1,
         {{"B/1", "11.01.2024", "Zieliński"},
          {"B/2", "01.02.2024", "Nowak"},
          {"B/3", "03.02.2024", "Łukasz"},
          {"B/2", "01.02.2024", "Nowak"}}},
        {10, {{"X/1", "11.01.2024", "Nowak"}}},
        {0, {{"A/1", "10.01.2024", "Nowak"}, {"A/2", "02.02.2024", "Nowak"}}},
        {4, {}},
    };
    for (const auto& p : przypadki) {
        const auto znalezione = lista(p.czujnik);
        ASSERT_TRUE(znalezione) << p.czujnik;
        ASSERT_EQ(znalezione->size(), p.pozycje.size()) << p.czujnik;
        for (size_t i = 0; i < p.pozycje.size(); ++i) {
            EXPECT_EQ((*znalezione)[i].nrDokumentu, q(p.pozycje[i][0])) << p.czujnik << " #" << i;
            EXPECT_EQ((*znalezione)[i].data, q(p.pozycje[i][1])) << p.czujnik << " #" << i;
            EXPECT_EQ((*znalezione)[i].sprawdzajacy, q(p.pozycje[i][2])) << p.czujnik << " #" << i;
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, LoadingTakesTheLastMatchOfTheGauge) {
    zFixture();
    // B/2 of gauge 1 appears twice; the values expected are those of the later record.
    const auto b2 = znajdz(1, q("B/2"), q("01.02.2024"), q("Nowak"));
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->odchylki, (TOdchylki{9, 8, -7, 1000000}));
    EXPECT_EQ(b2->parametry, (TParametry{q("1"), q("2"), q("3"), q("4"), q("5")}));
    EXPECT_EQ(b2->wyniki, (TWyniki{16, 9, 9, 9, 9, 9}));

    const auto b3 = znajdz(1, q("B/3"), q("03.02.2024"), q("Łukasz"));
    ASSERT_TRUE(b3);
    EXPECT_EQ(b3->odchylki, (TOdchylki{2, 0, 0, -2}));

    // The right texts under another gauge, or one text off, find nothing.
    EXPECT_FALSE(znajdz(0, q("B/2"), q("01.02.2024"), q("Nowak")));
    EXPECT_FALSE(znajdz(1, q("B/2"), q("01.02.2024"), q("nowak")));
    EXPECT_FALSE(znajdz(1, q("X/1"), q("11.01.2024"), q("Nowak")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, ADamagedRecordStopsWithTheConversionErrorNamingTheText) {
    // Matches K, D and S of gauge 1 and comes before each damaged line.
    const QByteArray dobry = "1;K;D;S;2;1;2;-;-;-;-;-;1;0;0;0;0;0;";
    const struct {
        QByteArray zly;
        const char* komunikat;
    } przypadki[] = {
        {"1;K;D;S;2;1;x2;-;-;-;-;-;1;0;0;0;0;0;", "'x2' nie jest prawidłową wartością całkowitą"},
        {"1;K;D;S;2;1;1.5;-;-;-;-;-;1;0;0;0;0;0;", "'1.5' nie jest prawidłową wartością całkowitą"},
        {"1;K;D;S;2;1;2;-;-;-;-;-;1;0;0;0;0;zero;", "'zero' nie jest prawidłową wartością całkowitą"},
        {"1;K;D;S;dwa;1;2;-;-;-;-;-;1;0;0;0;0;0;", "'dwa' nie jest prawidłową wartością całkowitą"},
        {"1;K;D;S;50;1;2;", "'' nie jest prawidłową wartością całkowitą"},
        {"1;K;D;S;-3;-;-;-;-;-;1;0;0;0;0;0;", "Nieprawidłowa liczba punktów sprawdzenia: -3"},
        {"1x;K;D;S;2;1;2;-;-;-;-;-;1;0;0;0;0;0;", "'1x' nie jest prawidłową wartością całkowitą"},
    };
    for (const auto& p : przypadki) {
        // The good match comes first: the damaged later one must not be passed over.
        dane.write("sprawdze.tvr", zlacz({kPusta, dobry, p.zly}));
        // The conversion error escapes as an exception, not as a dialog, which is why no messages
        // are expected afterwards.
        try {
            const auto s = znajdz(1, q("K"), q("D"), q("S"));
            ADD_FAILURE() << "loaded " << p.zly.constData() << " with " << (s ? s->odchylki.size() : 0) << " points";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), q(p.komunikat)) << p.zly.constData();
        }
    }
    // A gauge number that does not parse stops the listing too, whatever gauge is asked for.
    dane.write("sprawdze.tvr", zlacz({kPusta, dobry, "?;K;D;S;0;-;-;-;-;-;0;0;0;0;0;0;"}));
    EXPECT_THROW(lista(7), platform::EConvertError);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, DeletingTheKthCheckOfAGaugeLeavesEveryOtherLineByteForByte) {
    // Indexes in linieFixture() of gauge 1's four records.
    const int linieCzujnika1[] = {3, 6, 9, 10};
    for (int k = 0; k < 4; ++k) {
        zFixture();
        // Drops gauge 1's k-th check, counted from 0. The rewrite also drops the empty line and
        // the final line end, and leaves tmp.tvr holding the same bytes as the new database.
        ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(1, k)));
        EXPECT_EQ(baza(), bezLinii({linieCzujnika1[k]})) << k;
        EXPECT_EQ(dane.read("tmp.tvr"), baza()) << k;
        EXPECT_EQ(lista(1)->size(), 3u);
    }
    // No k-th record: only the empty line goes.
    zFixture();
    // k = 4 matches no record, so only the normalisation by the rewrite changes the file.
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(1, 4)));
    EXPECT_EQ(baza(), bezLinii({}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, DeletingAGaugeDropsItsChecksAndRenumbersLaterGauges) {
    zFixture();
    const QList<QByteArray> l = linieFixture();
    // Deleting gauge 2 drops its records and lowers higher gauge numbers by one: X/1 goes from 10
    // to 9, and D/1 ends up as 2. Every other line stays byte for byte.
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(2)));
    EXPECT_EQ(baza(), zlacz({linia(l, 0), linia(l, 1), linia(l, 2), linia(l, 3),
                             "9;X/1;11.01.2024;Nowak;4;0;0;0;0;-;-;-;-;-;0;0;0;0;0;0;", linia(l, 6), linia(l, 8),
                             linia(l, 9), linia(l, 10), "2;D/1;04.02.2024;Nowak;4;0;1;1;0;-;-;-;-;-;0;1;1;1;1;1;"}));

    zFixture();
    // With gauge 0 gone, gauge 1's four checks are now found under 0.
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(0)));
    const auto dawna1 = lista(0);
    ASSERT_TRUE(dawna1);
    EXPECT_EQ(dawna1->size(), 4u);
    EXPECT_EQ(dawna1->front().nrDokumentu, q("B/1"));
    EXPECT_TRUE(znajdz(0, q("B/2"), q("01.02.2024"), q("Nowak")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, RewritingTheEmptyDatabaseReproducesIt) {
    dane.write("sprawdze.tvr", kPusta);
    const auto znalezione = lista(0);
    ASSERT_TRUE(znalezione);
    EXPECT_TRUE(znalezione->empty());
    // Filtering an empty database writes back exactly the header and column line.
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(0)));
    EXPECT_EQ(baza(), kPusta);
    EXPECT_EQ(dane.read("tmp.tvr"), kPusta);

    // Deleting the only check leaves header and column line, without a line end after them.
    ASSERT_TRUE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), {1, 2}, {q("-"), q("-"), q("-"), q("-"), q("-")}, {}));
    // Removing the only check must not leave a trailing CRLF from the append.
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(0, 0)));
    EXPECT_EQ(baza(), kPusta);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, AWrongHeaderChangesNothing) {
    // The header is compared exactly, including case and spaces. An empty file also counts as a
    // wrong format for readers and the rewrite, though an append accepts it.
    for (const QByteArray naglowek : {QByteArray("[baza sprawdzen]"), QByteArray("[Baza sprawdzen] "),
                                      QByteArray(" [Baza sprawdzen]"), QByteArray("[Baza czujnikow]"), QByteArray()}) {
        const QByteArray tresc =
            naglowek.isEmpty() ? QByteArray() : naglowek + kPusta.mid(16) + "\r\n1;K;D;S;0;-;-;-;-;-;0;0;0;0;0;0;";
        dane.write("sprawdze.tvr", tresc);
        dialogs.messages.clear();
        EXPECT_FALSE(lista(1));
        EXPECT_TRUE(nieWczytano(1, q("K"), q("D"), q("S")));
        EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(1)));
        EXPECT_EQ(baza(), tresc) << naglowek.constData();
        // Listing, loading and rewriting each report the wrong format once, and none changes the
        // file.
        EXPECT_EQ(dialogs.texts(), QStringList({kZlyFormat, kZlyFormat, kZlyFormat})) << naglowek.constData();
    }
}

// Runs with no database in the folder.
TEST_F(BazaSprawdzen, AMissingFileIsReportedAndNotCreatedByReadersOrRewrite) {
    EXPECT_FALSE(lista(1));
    EXPECT_TRUE(nieWczytano(1, q("K"), q("D"), q("S")));
    EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(1, 0)));
    EXPECT_EQ(dialogs.texts(), QStringList({kNieMoznaOtworzyc, kNieMoznaOtworzyc, kNieMoznaOtworzyc}));
    // Neither readers nor the rewrite may create the database or its temporary copy.
    EXPECT_FALSE(dane.exists("sprawdze.tvr"));
    EXPECT_FALSE(dane.exists("tmp.tvr"));
}

TEST_F(BazaSprawdzen, ARewriteThatFailsLeavesTheDatabaseWhole) {
    using Op = platform::DiskForTest::Op;
    const QByteArray przefiltrowana = bezLinii({5});
    const struct {
        const char* co;
        std::function<bool(Op, const QString&)> usterka;
        QString komunikat;
        const char* tmp;  // what tmp.tvr holds afterwards; nullptr: no tmp.tvr
    } przypadki[] = {
        {"tmp.tvr cannot be written", [](Op op, const QString& p) { return op == Op::Open && p.endsWith("tmp.tvr"); },
         kNieMoznaOtworzycTmp, nullptr},
        {"tmp.tvr cannot be closed", [](Op op, const QString& p) { return op == Op::Close && p.endsWith("tmp.tvr"); },
         kNieMoznaOtworzycTmp, nullptr},
        {"the new sprawdze.tvr cannot be started",
         [](Op op, const QString& p) { return op == Op::Open && p.endsWith("sprawdze.tvr.nowy"); }, kNieMoznaOtworzyc,
         "przefiltrowana"},
        {"the new sprawdze.tvr cannot be synced",
         [](Op op, const QString& p) { return op == Op::Sync && p.endsWith("sprawdze.tvr.nowy"); }, kNieMoznaOtworzyc,
         "przefiltrowana"},
        {"the new sprawdze.tvr cannot be put in place",
         [](Op op, const QString& p) { return op == Op::Rename && p.endsWith("sprawdze.tvr"); }, kNieMoznaOtworzyc,
         "przefiltrowana"},
    };
    for (const auto& p : przypadki) {
        zFixture();
        // A stale tmp.tvr must end up replaced or removed, never kept as "stare".
        dane.write("tmp.tvr", "stare");
        const QByteArray przed = baza();
        dialogs.messages.clear();
        {
            FaultyDisk dysk;
            dysk.failing = p.usterka;
            EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(2, 0))) << p.co;
        }
        EXPECT_EQ(baza(), przed) << p.co;
        if (p.tmp)
            EXPECT_EQ(dane.read("tmp.tvr"), przefiltrowana) << p.co;
        else
            EXPECT_FALSE(dane.exists("tmp.tvr")) << p.co;
        EXPECT_FALSE(dane.exists("sprawdze.tvr.nowy")) << p.co;
        EXPECT_EQ(dialogs.texts(), QStringList({p.komunikat})) << p.co;
    }
}

TEST_F(BazaSprawdzen, ARewriteOnAFullDiskAtAnyByteLeavesTheDatabaseWhole) {
    // Below and above the piece of 1 MiB in which a rewrite writes its files.
    for (const int rekordy : {3, 25000}) {
        // Records cycle through gauges 0, 1 and 2, so deleting gauge 1 removes a third of them and
        // renumbers gauge 2.
        QByteArray przed = kPusta;
        for (int i = 0; i < rekordy; ++i)
            przed += "\r\n" + QByteArray::number(i % 3) + ";D/" + QByteArray::number(i) +
                     ";01.02.2024;Nowak;4;0;1;1;0;-;-;-;-;-;0;1;1;1;1;1;";
        dane.write("sprawdze.tvr", przed);
        // This first rewrite only measures the size of the filtered result. The original is
        // restored before each attempt.
        ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(1)));
        const qint64 potrzeba = 2 * dane.read("sprawdze.tvr").size();  // tmp.tvr and the new version
        // Every byte of a small database; for a large one, a spread and the
        // neighbours of every piece's end in either file.
        std::vector<qint64> wolne;
        // Below 5 000 bytes every count is tried; above, a step of a fiftieth gives about 50
        // points.
        for (qint64 w = 0; w < potrzeba; w += (potrzeba < 5000 ? 1 : potrzeba / 50)) wolne.push_back(w);
        // Around 1 MiB and 2 MiB lie the ends of write pieces, and around potrzeba / 2 the end of
        // tmp.tvr. Values at or past potrzeba are filtered out.
        for (const qint64 granica : {qint64(1) << 20, qint64(2) << 20, potrzeba / 2, potrzeba})
            for (qint64 w = granica - 2; w <= granica + 1; ++w)
                if (w >= 0 && w < potrzeba) wolne.push_back(w);
        for (const qint64 w : wolne) {
            dane.write("sprawdze.tvr", przed);
            dialogs.messages.clear();
            FaultyDisk dysk;
            dysk.bytesLeft = w;
            ASSERT_FALSE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(1))) << rekordy << " " << w;
            ASSERT_EQ(baza(), przed) << rekordy << " " << w;
            ASSERT_FALSE(dane.exists("sprawdze.tvr.nowy")) << rekordy << " " << w;
            // Exactly one dialog, whichever file the disk ran out in.
            ASSERT_EQ(dialogs.messages.size(), 1u) << rekordy << " " << w;
        }
    }
}

// The file may have been replaced while the operator measured.
TEST_F(BazaSprawdzen, ACheckIsNeverAppendedToAFileOfAnotherFormat) {
    // Cases: a header with an extra space, an unrelated file, and a valid database preceded by an
    // empty line.
    const QByteArray przypadki[] = {QByteArray(kPusta).replace("[Baza sprawdzen]", "[Baza sprawdzen ]"),
                                    "zupelnie inny plik\r\n1;2;3;", "\r\n" + kPusta};
    const TOdchylki odchylki = {1, 2, 2, 1};
    const TParametry parametry = {q("-"), q("-"), q("-"), q("-"), q("-")};
    for (const QByteArray& plik : przypadki) {
        dane.write("sprawdze.tvr", plik);
        dialogs.messages.clear();
        // The check before measuring and the append itself each test the format, and each reports
        // it.
        EXPECT_FALSE(BazaSprawdzenDoDopisania()) << plik.constData();
        EXPECT_FALSE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), odchylki, parametry, {})) << plik.constData();
        EXPECT_EQ(dialogs.texts(), QStringList({kZlyFormat, kZlyFormat})) << plik.constData();
        EXPECT_EQ(baza(), plik);
    }
    // A missing or empty file is started afresh, a database appended to.
    for (const QByteArray& plik : {QByteArray(), kPusta}) {
        dane.write("sprawdze.tvr", plik);
        dialogs.messages.clear();
        EXPECT_TRUE(BazaSprawdzenDoDopisania());
        EXPECT_TRUE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), odchylki, parametry, {}));
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_TRUE(znajdz(0, q("N"), q("D"), q("S")).has_value());
    }
}

TEST_F(BazaSprawdzen, OnARealFullDiskNoCheckIsTornAndNoneIsLost) {
    // A 256 KiB tmpfs over the data folder gives a real full disk; the test is skipped where
    // mounting is not possible.
    SmallTmpfs dysk(dane.path(""), "256k");
    if (!dysk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << dysk.error();
    QByteArray przed = kPusta;
    // Records are added until at least 1 000 bytes sit on the last 4096-byte page, leaving at most
    // 3 096 bytes of room there.
    for (int i = 0; przed.size() % 4096 < 1000; ++i)  // room on the last page: an append starts there
        przed +=
            "\r\n" + QByteArray::number(i % 2) + ";A/" + QByteArray::number(i) + ";D;S;2;1;2;-;-;-;-;-;1;0;0;0;0;0;";
    dane.write("sprawdze.tvr", przed);
    // Fills the rest of the tmpfs so no block is free.
    ASSERT_TRUE(dysk.fill("zapelnienie"));
    // Longer than any room left on a page, so it tears where the disk ends.
    const TOdchylki odchylki(1000, -123.0);
    const TParametry parametry = {q("-"), q("-"), q("-"), q("-"), q("-")};
    EXPECT_FALSE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), odchylki, parametry, {}));
    EXPECT_EQ(baza(), przed);
    EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(0, 0)));
    EXPECT_EQ(baza(), przed);
    EXPECT_FALSE(dane.exists("tmp.tvr"));
    EXPECT_FALSE(dane.exists("sprawdze.tvr.nowy"));
    // The append reports the database; the rewrite fails already at tmp.tvr.
    EXPECT_EQ(dialogs.texts(), QStringList({kNieMoznaOtworzyc, kNieMoznaOtworzycTmp}));
    // With room again, the same check is stored whole and reads back.
    QFile::remove(dane.path("zapelnienie"));
    ASSERT_TRUE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), odchylki, parametry, {}));
    EXPECT_EQ(znajdz(0, q("N"), q("D"), q("S"))->odchylki, odchylki);
}

TEST_F(BazaSprawdzen, AReadErrorIsReportedAndNothingIsListedOrRewritten) {
    zFixture();
    const QByteArray przed = baza();
    FaultyDisk dysk;
    dysk.badFile = "sprawdze.tvr";
    // Reads fail from 30 bytes before the end, so earlier records read fine and the failure comes
    // late.
    dysk.badFrom = przed.size() - 30;  // inside the last record
    EXPECT_FALSE(lista(1));
    EXPECT_TRUE(nieWczytano(1, q("B/2"), q("01.02.2024"), q("Nowak")));
    EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(0)));
    // Listing, loading and the rewrite each report the read error once, and none touches any file.
    EXPECT_EQ(dialogs.texts(), QStringList({kNieMoznaOtworzyc, kNieMoznaOtworzyc, kNieMoznaOtworzyc}));
    EXPECT_EQ(baza(), przed);
    EXPECT_FALSE(dane.exists("tmp.tvr"));
    EXPECT_FALSE(dane.exists("sprawdze.tvr.nowy"));
    // In the header line it is the same failure, not a wrong format.
    dysk.badFrom = 5;
    dialogs.messages.clear();
    EXPECT_FALSE(lista(1));
    EXPECT_EQ(dialogs.texts(), QStringList({kNieMoznaOtworzyc}));
}

TEST_F(BazaSprawdzen, ARecordWithAnUnreadableGaugeNumberStopsTheRewriteBeforeAnythingChanges) {
    // The damaged gauge number "x7" sits between two good records.
    const QByteArray tresc = zlacz({kPusta, "0;A;D;S;0;-;-;-;-;-;0;0;0;0;0;0;", "x7;B;D;S;0;-;-;-;-;-;0;0;0;0;0;0;",
                                    "1;C;D;S;0;-;-;-;-;-;0;0;0;0;0;0;"});
    dane.write("sprawdze.tvr", tresc);
    try {
        // The rewrite must throw before writing anything, so the database stays as written and no
        // dialog appears.
        PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(0, 0));
        ADD_FAILURE() << "rewrote past a damaged record";
    } catch (const platform::EConvertError& e) {
        EXPECT_EQ(e.message(), q("'x7' nie jest prawidłową wartością całkowitą"));
    }
    EXPECT_EQ(baza(), tresc);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, RecordsLongerThanAnyLineBufferRoundTrip) {
    dane.write("sprawdze.tvr", kPusta);
    // 20 002 values of seven or eight digits make a record line of roughly 170 000 bytes.
    TOdchylki odchylki(20002);
    for (size_t i = 0; i < odchylki.size(); ++i) odchylki[i] = static_cast<double>(i % 2 ? -1234567 : 7654321);
    const TParametry parametry = {q("1"), q("2"), q("3"), q("4"), q("5")};
    ASSERT_TRUE(DopiszSprawdzenie(2, q("L"), q("D"), q("S"), odchylki, parametry, {1, 2, 3, 4, 5, 6}));
    // A short record after the long one checks that reading continues correctly past it.
    ASSERT_TRUE(DopiszSprawdzenie(3, q("M"), q("D"), q("S"), {1, 2}, parametry, {}));
    const auto s = znajdz(2, q("L"), q("D"), q("S"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->odchylki, odchylki);
    EXPECT_EQ(s->wyniki, (TWyniki{1, 2, 3, 4, 5, 6}));
    // No gauge-1 records exist, so this only renumbers: gauge 2 becomes 1 and gauge 3 becomes 2,
    // and the long line must survive the rewrite whole.
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(1)));
    EXPECT_EQ(znajdz(1, q("L"), q("D"), q("S"))->odchylki, odchylki);
    EXPECT_TRUE(znajdz(2, q("M"), q("D"), q("S")));
}
