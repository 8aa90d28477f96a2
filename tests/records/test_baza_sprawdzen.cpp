#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "platform/TextFiles.h"
#include "records/BazaSprawdzen.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDataFolder.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <vector>

namespace {

const QString kNieMoznaOtworzyc = QStringLiteral("Nie można otworzyć pliku sprawdze.tvr");
const QString kNieMoznaOtworzycTmp = QStringLiteral("Nie można otworzyć pliku tmp.tvr");
const QString kZlyFormat = QStringLiteral("Nieprawidlowy format pliku sprawdze.tvr");
const QByteArray kPusta =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;Wyniki...;";

QString q(const char* utf8) { return QString::fromUtf8(utf8); }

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

QByteArray linia(const QList<QByteArray>& linie, int i) { return linie[i].chopped(1); }

// The fixture's lines without the given ones, as a rewrite writes them.
QByteArray bezLinii(std::initializer_list<int> pominiete) {
    const QList<QByteArray> linie = linieFixture();
    QByteArray out;
    for (int i = 0; i < linie.size(); ++i) {
        if (std::find(pominiete.begin(), pominiete.end(), i) != pominiete.end()) continue;
        if (linie[i].size() <= 1) continue;  // the empty line and the end
        if (!out.isEmpty()) out += "\r\n";
        out += linia(linie, i);
    }
    return out;
}

class BazaSprawdzen : public ::testing::Test {
protected:
    void TearDown() override { platform::setWriteFaultForTest(nullptr); }

    void zFixture() { dane.copyFixture(TARVENA_FIXTURES "/przeplatane.tvr", "sprawdze.tvr"); }
    QByteArray baza() const { return dane.read("sprawdze.tvr"); }

    TempDataFolder dane;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST_F(BazaSprawdzen, TheEmptyDatabaseIsHeaderLineEndColumnLine) {
    EXPECT_EQ(PustaBazaSprawdzen(), kPusta);
    QFile dostarczona(TARVENA_DATA "/sprawdze.tvr");
    if (!dostarczona.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no shipped empty database";
    EXPECT_EQ(dostarczona.readAll(), kPusta);
}

TEST_F(BazaSprawdzen, AppendWritesLineEndThenRecordAndNothingAfterIt) {
    dane.write("sprawdze.tvr", kPusta);
    const TOdchylki odchylki = {0, -12, 7, -0.0, 1000000, -2500000, 3000000000.0};
    const TParametry parametry = {q("12,5"), q("-"), q("0,3"), q(""), q("ąż")};
    ASSERT_TRUE(DopiszSprawdzenie(3, q("DK/1/2024"), q("06.05.2024"), q("Łukasz Żółć"), odchylki, parametry,
                                  {3, 8, 8, 8, 6, 6}));
    const QByteArray pierwszy =
        "3;DK/1/2024;06.05.2024;\xA3ukasz \xAF\xF3\xB3\xE6;7;0;-12;7;0;1000000;-2500000;3000000000;"
        "12,5;-;0,3;;\xB9\xBF;3;8;8;8;6;6;";
    EXPECT_EQ(baza(), kPusta + "\r\n" + pierwszy);
    EXPECT_EQ(pierwszy.count(';'), 7 + 16);

    const TParametry kreski = {q("-"), q("-"), q("-"), q("-"), q("-")};
    ASSERT_TRUE(DopiszSprawdzenie(0, q("2"), q("07.05.2024"), q("Nowak"), {1, 2}, kreski, {1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(baza(), kPusta + "\r\n" + pierwszy + "\r\n0;2;07.05.2024;Nowak;2;1;2;-;-;-;-;-;1;0;0;0;0;0;");
    EXPECT_TRUE(dialogs.messages.empty());

    // Every magnitude written reads back, as does every Polish letter.
    const auto wczytane = WczytajSprawdzenie(3, q("DK/1/2024"), q("06.05.2024"), q("Łukasz Żółć"));
    ASSERT_TRUE(wczytane);
    EXPECT_EQ(wczytane->odchylki, odchylki);
    EXPECT_EQ(wczytane->parametry, parametry);
    EXPECT_EQ(wczytane->wyniki, (TWyniki{3, 8, 8, 8, 6, 6}));
}

TEST_F(BazaSprawdzen, AppendToAMissingOrEmptyFileStartsAReadableDatabase) {
    for (const bool pusty : {false, true}) {
        if (pusty) dane.write("sprawdze.tvr", "");
        else QFile::remove(dane.path("sprawdze.tvr"));
        ASSERT_TRUE(DopiszSprawdzenie(5, q("N"), q("D"), q("S"), {4, -4}, {q("a"), q("b"), q("c"), q("d"), q("e")},
                                      {8, 0, 0, 0, 0, 0}));
        EXPECT_EQ(baza(), kPusta + "\r\n5;N;D;S;2;4;-4;a;b;c;d;e;8;0;0;0;0;0;") << pusty;
        const auto lista = WczytajListeSprawdzen(5);
        ASSERT_TRUE(lista);
        EXPECT_EQ(lista->size(), 1u);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, AppendThatCannotWriteSaysSoAndChangesNothing) {
    platform::setWriteFaultForTest([](const QString& p) { return p.endsWith("sprawdze.tvr"); });
    const TParametry parametry = {q("-"), q("-"), q("-"), q("-"), q("-")};
    dane.write("sprawdze.tvr", kPusta);
    EXPECT_FALSE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), {1, 2}, parametry, {}));
    EXPECT_EQ(baza(), kPusta);
    QFile::remove(dane.path("sprawdze.tvr"));
    EXPECT_FALSE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), {1, 2}, parametry, {}));
    EXPECT_FALSE(dane.exists("sprawdze.tvr"));
    EXPECT_EQ(dialogs.texts(), QStringList({kNieMoznaOtworzyc, kNieMoznaOtworzyc}));
}

TEST_F(BazaSprawdzen, AppendRefusesTextsThatWouldShiftOrSplitTheRecord) {
    dane.write("sprawdze.tvr", kPusta);
    const TParametry dobre = {q("-"), q("-"), q("-"), q("-"), q("-")};
    TParametry zSrednikiem = dobre;
    zSrednikiem[2] = q("1;5");
    EXPECT_FALSE(DopiszSprawdzenie(0, q("DK;1"), q("D"), q("S"), {1, 2}, dobre, {}));
    EXPECT_FALSE(DopiszSprawdzenie(0, q("N"), q("D"), q("Jan\r\nNowak"), {1, 2}, dobre, {}));
    EXPECT_FALSE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), {1, 2}, zSrednikiem, {}));
    EXPECT_EQ(baza(), kPusta);
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[0].text,
              q("Nie można zapisać sprawdzenia: tekst „DK;1” zawiera znak „;” lub koniec wiersza."));
}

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
        const auto lista = WczytajListeSprawdzen(p.czujnik);
        ASSERT_TRUE(lista) << p.czujnik;
        ASSERT_EQ(lista->size(), p.pozycje.size()) << p.czujnik;
        for (size_t i = 0; i < p.pozycje.size(); ++i) {
            EXPECT_EQ((*lista)[i].nrDokumentu, q(p.pozycje[i][0])) << p.czujnik << " #" << i;
            EXPECT_EQ((*lista)[i].data, q(p.pozycje[i][1])) << p.czujnik << " #" << i;
            EXPECT_EQ((*lista)[i].sprawdzajacy, q(p.pozycje[i][2])) << p.czujnik << " #" << i;
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, LoadingTakesTheLastMatchOfTheGauge) {
    zFixture();
    const auto b2 = WczytajSprawdzenie(1, q("B/2"), q("01.02.2024"), q("Nowak"));
    ASSERT_TRUE(b2);
    EXPECT_EQ(b2->odchylki, (TOdchylki{9, 8, -7, 1000000}));
    EXPECT_EQ(b2->parametry, (TParametry{q("1"), q("2"), q("3"), q("4"), q("5")}));
    EXPECT_EQ(b2->wyniki, (TWyniki{16, 9, 9, 9, 9, 9}));

    const auto b3 = WczytajSprawdzenie(1, q("B/3"), q("03.02.2024"), q("Łukasz"));
    ASSERT_TRUE(b3);
    EXPECT_EQ(b3->odchylki, (TOdchylki{2, 0, 0, -2}));

    // The right texts under another gauge, or one text off, find nothing.
    EXPECT_FALSE(WczytajSprawdzenie(0, q("B/2"), q("01.02.2024"), q("Nowak")));
    EXPECT_FALSE(WczytajSprawdzenie(1, q("B/2"), q("01.02.2024"), q("nowak")));
    EXPECT_FALSE(WczytajSprawdzenie(1, q("X/1"), q("11.01.2024"), q("Nowak")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, ADamagedRecordStopsWithTheConversionErrorNamingTheText) {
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
        try {
            const auto s = WczytajSprawdzenie(1, q("K"), q("D"), q("S"));
            ADD_FAILURE() << "loaded " << p.zly.constData() << " with " << (s ? s->odchylki.size() : 0) << " points";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), q(p.komunikat)) << p.zly.constData();
        }
    }
    // A gauge number that does not parse stops the listing too, whatever gauge is asked for.
    dane.write("sprawdze.tvr", zlacz({kPusta, dobry, "?;K;D;S;0;-;-;-;-;-;0;0;0;0;0;0;"}));
    EXPECT_THROW(WczytajListeSprawdzen(7), platform::EConvertError);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, DeletingTheKthCheckOfAGaugeLeavesEveryOtherLineByteForByte) {
    const int linieCzujnika1[] = {3, 6, 9, 10};
    for (int k = 0; k < 4; ++k) {
        zFixture();
        ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(1, k)));
        EXPECT_EQ(baza(), bezLinii({linieCzujnika1[k]})) << k;
        EXPECT_EQ(dane.read("tmp.tvr"), baza()) << k;
        EXPECT_EQ(WczytajListeSprawdzen(1)->size(), 3u);
    }
    // No k-th record: only the empty line goes.
    zFixture();
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(1, 4)));
    EXPECT_EQ(baza(), bezLinii({}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, DeletingAGaugeDropsItsChecksAndRenumbersLaterGauges) {
    zFixture();
    const QList<QByteArray> l = linieFixture();
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(2)));
    EXPECT_EQ(baza(), zlacz({linia(l, 0), linia(l, 1), linia(l, 2), linia(l, 3),
                             "9;X/1;11.01.2024;Nowak;4;0;0;0;0;-;-;-;-;-;0;0;0;0;0;0;", linia(l, 6), linia(l, 8),
                             linia(l, 9), linia(l, 10), "2;D/1;04.02.2024;Nowak;4;0;1;1;0;-;-;-;-;-;0;1;1;1;1;1;"}));

    zFixture();
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(0)));
    const auto dawna1 = WczytajListeSprawdzen(0);
    ASSERT_TRUE(dawna1);
    EXPECT_EQ(dawna1->size(), 4u);
    EXPECT_EQ(dawna1->front().nrDokumentu, q("B/1"));
    EXPECT_TRUE(WczytajSprawdzenie(0, q("B/2"), q("01.02.2024"), q("Nowak")));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, RewritingTheEmptyDatabaseReproducesIt) {
    dane.write("sprawdze.tvr", kPusta);
    const auto lista = WczytajListeSprawdzen(0);
    ASSERT_TRUE(lista);
    EXPECT_TRUE(lista->empty());
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(0)));
    EXPECT_EQ(baza(), kPusta);
    EXPECT_EQ(dane.read("tmp.tvr"), kPusta);

    // Deleting the only check leaves header and column line, without a line end after them.
    ASSERT_TRUE(DopiszSprawdzenie(0, q("N"), q("D"), q("S"), {1, 2}, {q("-"), q("-"), q("-"), q("-"), q("-")}, {}));
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(0, 0)));
    EXPECT_EQ(baza(), kPusta);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(BazaSprawdzen, AWrongHeaderChangesNothing) {
    for (const QByteArray naglowek : {QByteArray("[baza sprawdzen]"), QByteArray("[Baza sprawdzen] "),
                                      QByteArray(" [Baza sprawdzen]"), QByteArray("[Baza czujnikow]"), QByteArray()}) {
        const QByteArray tresc =
            naglowek.isEmpty() ? QByteArray() : naglowek + kPusta.mid(16) + "\r\n1;K;D;S;0;-;-;-;-;-;0;0;0;0;0;0;";
        dane.write("sprawdze.tvr", tresc);
        dialogs.messages.clear();
        EXPECT_FALSE(WczytajListeSprawdzen(1));
        EXPECT_FALSE(WczytajSprawdzenie(1, q("K"), q("D"), q("S")));
        EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(1)));
        EXPECT_EQ(baza(), tresc) << naglowek.constData();
        EXPECT_EQ(dialogs.texts(), QStringList({kZlyFormat, kZlyFormat, kZlyFormat})) << naglowek.constData();
    }
}

TEST_F(BazaSprawdzen, AMissingFileIsReportedAndNotCreatedByReadersOrRewrite) {
    EXPECT_FALSE(WczytajListeSprawdzen(1));
    EXPECT_FALSE(WczytajSprawdzenie(1, q("K"), q("D"), q("S")));
    EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(1, 0)));
    EXPECT_EQ(dialogs.texts(), QStringList({kNieMoznaOtworzyc, kNieMoznaOtworzyc, kNieMoznaOtworzyc}));
    EXPECT_FALSE(dane.exists("sprawdze.tvr"));
    EXPECT_FALSE(dane.exists("tmp.tvr"));
}

TEST_F(BazaSprawdzen, ARewriteThatFailsLeavesTheDatabaseWhole) {
    const QByteArray przefiltrowana = bezLinii({5});
    const struct {
        const char* co;
        std::function<bool(const QString&)> usterka;
        QString komunikat;
        QByteArray tmp;  // what tmp.tvr holds afterwards
    } przypadki[] = {
        {"tmp.tvr cannot be written", [](const QString& p) { return p.endsWith("tmp.tvr"); }, kNieMoznaOtworzycTmp,
         "stare"},
        {"the new sprawdze.tvr cannot be started", [](const QString& p) { return p.endsWith("sprawdze.tvr"); },
         kNieMoznaOtworzyc, przefiltrowana},
        {"the new sprawdze.tvr cannot be put in place",
         [wywolania = 0](const QString& p) mutable { return p.endsWith("sprawdze.tvr") && ++wywolania == 2; },
         kNieMoznaOtworzyc, przefiltrowana},
    };
    for (const auto& p : przypadki) {
        zFixture();
        dane.write("tmp.tvr", "stare");
        const QByteArray przed = baza();
        dialogs.messages.clear();
        platform::setWriteFaultForTest(p.usterka);
        EXPECT_FALSE(PrzepiszBazeSprawdzen(filtrUsunSprawdzenie(2, 0))) << p.co;
        platform::setWriteFaultForTest(nullptr);
        EXPECT_EQ(baza(), przed) << p.co;
        EXPECT_EQ(dane.read("tmp.tvr"), p.tmp) << p.co;
        EXPECT_EQ(dialogs.texts(), QStringList({p.komunikat})) << p.co;
    }
}

TEST_F(BazaSprawdzen, ARecordWithAnUnreadableGaugeNumberStopsTheRewriteBeforeAnythingChanges) {
    const QByteArray tresc = zlacz({kPusta, "0;A;D;S;0;-;-;-;-;-;0;0;0;0;0;0;", "x7;B;D;S;0;-;-;-;-;-;0;0;0;0;0;0;",
                                    "1;C;D;S;0;-;-;-;-;-;0;0;0;0;0;0;"});
    dane.write("sprawdze.tvr", tresc);
    try {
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
    TOdchylki odchylki(20002);
    for (size_t i = 0; i < odchylki.size(); ++i) odchylki[i] = static_cast<double>(i % 2 ? -1234567 : 7654321);
    const TParametry parametry = {q("1"), q("2"), q("3"), q("4"), q("5")};
    ASSERT_TRUE(DopiszSprawdzenie(2, q("L"), q("D"), q("S"), odchylki, parametry, {1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(DopiszSprawdzenie(3, q("M"), q("D"), q("S"), {1, 2}, parametry, {}));
    const auto s = WczytajSprawdzenie(2, q("L"), q("D"), q("S"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->odchylki, odchylki);
    EXPECT_EQ(s->wyniki, (TWyniki{1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(PrzepiszBazeSprawdzen(filtrUsunCzujnik(1)));
    EXPECT_EQ(WczytajSprawdzenie(1, q("L"), q("D"), q("S"))->odchylki, odchylki);
    EXPECT_TRUE(WczytajSprawdzenie(2, q("M"), q("D"), q("S")));
}
