/*
 * Checks the table and chart layout built from a check's series of deviations, and the main window
 * code that puts that layout on the grid and the chart. A series of n points holds the upward run
 * first and the downward run reversed: position i reads o[i] going up and o[n-1-i] going down, so
 * an odd series has one unpaired top point. The pure tests call the tabela functions directly, and
 * the fixture tests call WypelnijTabeleIWykres after writing a register file and selecting a
 * gauge. The global Odchylki and Form1->Wyniki are set before each fill, and Odchylki is cleared
 * in TearDown.
 */
#include "check/Obliczenia.h"
#include "platform/Chart.h"
#include "platform/ChartWidget.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Grids.h"
#include "platform/Look.h"
#include "records/TabelaWynikow.h"
#include "register/BazaCzujnikow.h"
#include "support/AppFixture.h"
#include "support/SampleGauge.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Expected texts hold Polish letters, so they are built from UTF-8 and not from Latin-1.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

using Teksty = std::map<std::pair<int, int>, QString>;  // (column, row) -> text

// Collects cells into a map keyed by (column, row) and flags any cell written twice or outside
// rozmiar, so every caller also checks that the layout is well formed; callers then test absence
// with count().
Teksty teksty(const tabela::UkladTabeli& u) {
    Teksty t;
    for (const tabela::Komorka& k : u.komorki) {
        EXPECT_TRUE(t.emplace(std::make_pair(k.kolumna, k.wiersz), k.tekst).second)
            << "cell written twice: " << k.kolumna << ", " << k.wiersz;
        EXPECT_TRUE(k.kolumna >= 0 && k.kolumna < u.rozmiar.kolumny && k.wiersz >= 0 && k.wiersz < u.rozmiar.wiersze)
            << "cell outside the table: " << k.kolumna << ", " << k.wiersz;
    }
    return t;
}

// Upward value i + 0.7 at position i and downward value -(i + 0.7): every
// position tells its index in both cells, and truncation toward zero shows
// on both signs ("3" and "-3", never "4" or "-4").
TOdchylki seria(int n) {
    TOdchylki o(n);
    const int m = n / 2;
    // For n = 202, m = 101: o[0] = 0.7 and o[201] = -0.7, up to o[100] = 100.7 and o[101] =
    // -100.7, so position 100 reads "100" and "-100".
    for (int i = 0; i < m; ++i) {
        o[i] = i + 0.7;
        o[n - 1 - i] = -(i + 0.7);
    }
    if (n % 2 == 1) o[m] = 999;  // the unpaired top point of the downward run
    return o;
}

}  // namespace

// Sizes, header texts, row labels and where the positions go, for gauges of
// known shape. Each case says why it is there.
TEST(UkladTabeli, SizesHeadersLabelsAndPositionsOfKnownGauges) {
    // One row per gauge shape: its description, scale, point count, expected positions per
    // revolution P, revolutions K, header texts, last row label and the up cell of the last
    // position. In these cases the headers step by the fourth scale field.
    const struct {
        const char* co;
        tabela::Skala skala;
        int n;
        int P, K;
        std::vector<const char*> naglowki;
        const char* ostatniaEtykieta;        // row 2K + 2
        int ostatniaKolumna, ostatniWiersz;  // up cell of the last position
    } przypadki[] = {
        {"10 mm, 1 mm a revolution, step 0,1 revolution: position 100 alone in column 1 of the last pair",
         {10, 1, 0.1, 0.1},
         202,
         10,
         10,
         {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"},
         "10.000 D",
         1,
         21},
        {"step 0,5 revolution: two positions a revolution",
         {10, 1, 0.5, 0.5},
         42,
         2,
         10,
         {"0.0", "0.5"},
         "10.000 D",
         1,
         21},
        {"R not a multiple of Rr: 26 positions end in column 6 of pair 2, pair 3 stays empty",
         {5, 2, 0.2, 0.1},
         52,
         10,
         3,
         {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"},
         "6.000 D",
         6,
         5},
        {"0,07 / 0,01 is 7.000000000000001 in binary: 7 revolutions, not 8",
         {0.07, 0.01, 0.001, 0.1},
         142,
         10,
         7,
         {"0.0", "0.1", "0.2", "0.3", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9"},
         "0.070 D",
         1,
         15},
        {"0,14 / 0,01 is 14.000000000000002 in binary: 14 positions a revolution, not 15",
         {0.28, 0.14, 0.01, 0.5},
         58,
         14,
         2,
         {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0", "5.5", "6.0", "6.5"},
         "0.280 D",
         1,
         5},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.co);
        const tabela::UkladTabeli u = tabela::ukladTabeli(c.skala, seria(c.n), 0);
        EXPECT_EQ(u.rozmiar.pozycjeWObrocie, c.P);
        EXPECT_EQ(u.rozmiar.obroty, c.K);
        EXPECT_EQ(u.rozmiar.kolumny, c.P + 1);
        // A header row plus K + 1 row pairs: K = 10 gives 23 rows.
        EXPECT_EQ(u.rozmiar.wiersze, 2 * c.K + 3);
        EXPECT_EQ(u.pozycje, c.n / 2);
        const Teksty t = teksty(u);

        for (int k = 1; k <= c.P; ++k) EXPECT_EQ(t.at({k, 0}), q(c.naglowki[k - 1])) << "column " << k;
        EXPECT_EQ(t.count({0, 0}), 0u) << "the corner is never written";
        EXPECT_EQ(t.at({0, 1}), QStringLiteral("0.000 G"));
        EXPECT_EQ(t.at({0, 2}), QStringLiteral("0.000 D"));
        EXPECT_EQ(t.at({0, 2 * c.K + 2}), q(c.ostatniaEtykieta));
        for (int w = 1; w < u.rozmiar.wiersze; ++w) EXPECT_EQ(t.count({0, w}), 1u) << "label of row " << w;

        // Every position where it belongs, the up and down cells in one column.
        const int m = c.n / 2;
        for (int i = 0; i < m; ++i) {
            // Position i goes to column i % P + 1, with its up cell in row 2 * (i / P) + 1 and its
            // down cell just below; for P = 10 and i = 13 that is column 4, rows 3 and 4.
            const int k = i % c.P + 1, w = 2 * (i / c.P) + 1;
            ASSERT_EQ(tabela::kolumnaPozycji(i, c.P), k);
            ASSERT_EQ(tabela::wierszGoryPozycji(i, c.P), w);
            // For i = 0 the down value -0.7 must read "0", since QString::number(-0) has no sign.
            ASSERT_EQ(t.at({k, w}), QString::number(i)) << "position " << i;
            ASSERT_EQ(t.at({k, w + 1}), QString::number(-i)) << "position " << i;
        }
        EXPECT_EQ(tabela::kolumnaPozycji(m - 1, c.P), c.ostatniaKolumna);
        EXPECT_EQ(tabela::wierszGoryPozycji(m - 1, c.P), c.ostatniWiersz);
        // Header, labels and two cells a position: nothing after the last position.
        EXPECT_EQ(u.komorki.size(), static_cast<size_t>(c.P + u.rozmiar.wiersze - 1 + 2 * m));
    }
}

// Labels are written for p < R / Rr + 1: with R / Rr = 2.5 that is p = 0..3,
// the last pair is labelled 6.000 although it holds no position.
TEST(UkladTabeli, LabelsEveryRowPairWithItsScaleValue) {
    // R / Rr = 2.5, so pair p is labelled 2p with G on its up row and D on its down row.
    const tabela::Skala s{5, 2, 0.2, 0.1};
    const char* etykiety[] = {"0.000 G", "0.000 D", "2.000 G", "2.000 D", "4.000 G", "4.000 D", "6.000 G", "6.000 D"};
    for (int w = 1; w <= 8; ++w) EXPECT_EQ(tabela::etykietaWiersza(s, w), q(etykiety[w - 1])) << w;
    // 26 positions at P = 10 fill pairs 0 and 1 and columns 1 to 6 of pair 2 (rows 5 and 6).
    const Teksty t = teksty(tabela::ukladTabeli(s, seria(52), 0));
    for (int k = 1; k <= 10; ++k) EXPECT_EQ(t.count({k, 7}) + t.count({k, 8}), 0u) << "pair 3 column " << k;
    EXPECT_EQ(t.count({7, 5}), 0u) << "after the last position in pair 2";
}

// The unpaired top point of an odd series is in neither the table nor the
// chart; an empty series shows nothing but the table's frame of labels.
TEST(UkladTabeli, ShowsOnlyPairedPositions) {
    const tabela::Skala s{10, 1, 0.1, 0.1};
    const TOdchylki odd = seria(7);  // m = 3, element 3 (999) unpaired
    const Teksty t = teksty(tabela::ukladTabeli(s, odd, 0));
    for (const auto& [miejsce, tekst] : t) EXPECT_NE(tekst, QStringLiteral("999"));
    // m = 3, so position 2 is at column 3; its down value -2.7 reads "-2".
    EXPECT_EQ(t.at({3, 2}), QStringLiteral("-2")) << "position 2 down is element n-1-2 = 4";
    const tabela::UkladWykresu w = tabela::ukladWykresu(0.1, odd);
    ASSERT_EQ(w.gora.size(), 3u);
    ASSERT_EQ(w.dol.size(), 3u);
    // The largest paired value is 2.7, which truncates to 2.
    EXPECT_EQ(w.max, 2) << "999 widened the scale";

    const tabela::UkladTabeli pusta = tabela::ukladTabeli(s, {}, 0);
    EXPECT_EQ(pusta.pozycje, 0);
    EXPECT_EQ(pusta.wierszBiezacy, -1);
    // 10 headers and 22 labels for K = 10, with no value cells and no current cell.
    EXPECT_EQ(pusta.komorki.size(), static_cast<size_t>(10 + 22));
    const tabela::UkladWykresu nic = tabela::ukladWykresu(0.1, {});
    EXPECT_TRUE(nic.gora.empty() && nic.dol.empty() && nic.zakres.empty());
}

// A check stored before its gauge's range was shortened holds more positions
// than the table has rows: the table shows what fits, the chart everything.
TEST(UkladTabeli, PositionsBeyondTheTableGoToTheChartOnly) {
    // Position 19 is the last that fits: column 10, row 3. Positions 20 to 100 are left out of the
    // table, giving 10 + 4 + 40 cells.
    const tabela::Skala s{1, 1, 0.1, 0.1};  // K = 1, 2 row pairs: positions 0..19
    const tabela::UkladTabeli u = tabela::ukladTabeli(s, seria(202), 0);
    const Teksty t = teksty(u);
    EXPECT_EQ(t.at({10, 3}), QStringLiteral("19"));
    EXPECT_EQ(u.komorki.size(), static_cast<size_t>(10 + 4 + 2 * 20));
    EXPECT_EQ(tabela::ukladWykresu(0.1, seria(202)).gora.size(), 101u);
}

// Charts shown one after another, of steps and lengths in any order, each
// get the labels of their own step at every position, both runs alike.
TEST(UkladWykresu, EachChartHasTheLabelsOfItsOwnStepWhateverCameBefore) {
    // Steps and lengths alternate, so a label kept from an earlier call's step would differ from
    // etykietaPozycji for the current one.
    const struct {
        double krok;
        int punkty;
    } kolejne[] = {{0.1, 22}, {0.1, 202}, {0.01, 202}, {0.1, 12}, {0.01, 5002}, {0.001, 202}, {0.01, 40}};
    for (const auto& k : kolejne) {
        SCOPED_TRACE(std::to_string(k.krok) + " x " + std::to_string(k.punkty));
        const tabela::UkladWykresu w = tabela::ukladWykresu(k.krok, TOdchylki(static_cast<size_t>(k.punkty), 1.0));
        ASSERT_EQ(w.gora.size(), static_cast<size_t>(k.punkty / 2));
        ASSERT_EQ(w.dol.size(), w.gora.size());
        for (int i = 0; i < k.punkty / 2; ++i) {
            ASSERT_EQ(w.gora[i].etykieta, tabela::etykietaPozycji(k.krok, i)) << i;
            ASSERT_EQ(w.dol[i].etykieta, w.gora[i].etykieta) << i;
        }
    }
}

TEST(UkladWykresu, PointsLabelsAndThePaddingOfTheScale) {
    const TOdchylki o = {2.7, -1.5, 4.9, 3, 0, -6.2};  // m = 3; down: -6.2, 0, 3
    // Up run o[0..2] is 2.7, -1.5, 4.9; down run o[5], o[4], o[3] is -6.2, 0, 3. Labels are step
    // times index.
    const tabela::UkladWykresu w = tabela::ukladWykresu(0.2, o);
    const std::vector<std::pair<double, const char*>> gora = {{2.7, "0.0"}, {-1.5, "0.2"}, {4.9, "0.4"}};
    const std::vector<std::pair<double, const char*>> dol = {{-6.2, "0.0"}, {0, "0.2"}, {3, "0.4"}};
    ASSERT_EQ(w.gora.size(), 3u);
    ASSERT_EQ(w.dol.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w.gora[i].wartosc, gora[i].first) << i;
        EXPECT_EQ(w.gora[i].etykieta, q(gora[i].second)) << i;
        EXPECT_EQ(w.dol[i].wartosc, dol[i].first) << i;
        EXPECT_EQ(w.dol[i].etykieta, q(dol[i].second)) << i;
    }
    // Extremes of the truncated values: -6.2 gives -6, 4.9 gives 4.
    EXPECT_EQ(w.min, -6);
    EXPECT_EQ(w.max, 4);
    // The margin is a tenth of max - min: 0.1 * (4 - (-6)) = 1, so zakres runs from -6 - 1 to 4 +
    // 1 with labels "0" and "1".
    EXPECT_EQ(w.margines, static_cast<float>(0.1 * 10));
    ASSERT_EQ(w.zakres.size(), 2u);
    EXPECT_DOUBLE_EQ(w.zakres[0].wartosc, -7.0);
    EXPECT_EQ(w.zakres[0].etykieta, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(w.zakres[1].wartosc, 5.0);
    EXPECT_EQ(w.zakres[1].etykieta, QStringLiteral("1"));

    // Single precision: 0.1 * 7 as a float, not as a double.
    const tabela::UkladWykresu siedem = tabela::ukladWykresu(1, {0, 7, 7, 0});
    EXPECT_EQ(siedem.zakres[0].wartosc, 0 - static_cast<double>(0.7f));
    EXPECT_NE(siedem.zakres[0].wartosc, -0.7);

    // All values equal: a zero span gives a zero margin, and both ends of the scale stay at 5.
    const tabela::UkladWykresu rowne = tabela::ukladWykresu(0.1, TOdchylki(202, 5));
    EXPECT_EQ(rowne.margines, 0.0f);
    EXPECT_EQ(rowne.zakres[0].wartosc, 5.0);
    EXPECT_EQ(rowne.zakres[1].wartosc, 5.0);
}

// Highlight and current cell: the largest hysteresis at positions 3 and 15
// (|5 - 0| and |-2 - 3|); position 8 differs by 4.
TEST(UkladTabeli, MarksEveryPositionOfTheLargestHysteresisAndMakesTheFirstCurrent) {
    // Position 3 pairs o[3] = 5 with o[38] = 0, position 15 pairs -2 with o[26] = 3 (both differ
    // by 5), and position 8 pairs 4 with o[33] = 0.
    const int n = 42;
    TOdchylki o(n, 0);
    o[3] = 5;
    o[15] = -2;
    o[n - 1 - 15] = 3;
    o[8] = 4;
    const tabela::Skala s{10, 1, 0.1, 0.1};  // P = 10: position 3 at (4, 1), 15 at (6, 3)
    const tabela::UkladTabeli u = tabela::ukladTabeli(s, o, 5);
    EXPECT_EQ(u.kolumnaBiezaca, 4);
    EXPECT_EQ(u.wierszBiezacy, 1);

    const Teksty t = teksty(u);
    // Unwritten cells read as an empty string, as an empty grid cell would.
    const auto tekst = [&t](int k, int w) {
        const auto it = t.find({k, w});
        return it == t.end() ? QString() : it->second;
    };
    for (int w = 0; w < u.rozmiar.wiersze; ++w)
        for (int k = 0; k < u.rozmiar.kolumny; ++k) {
            // Both cells of a marked position are highlighted: column 4 rows 1 and 2, column 6
            // rows 3 and 4.
            const bool oczekiwane = (k == 4 && (w == 1 || w == 2)) || (k == 6 && (w == 3 || w == 4));
            EXPECT_EQ(tabela::komorkaPodswietlona(k, w, tekst, 5), oczekiwane) << k << ", " << w;
        }
    // Empty cells differ by nothing, yet are never a hysteresis of 0.
    EXPECT_FALSE(tabela::komorkaPodswietlona(5, 7, tekst, 0));
    EXPECT_TRUE(tabela::komorkaPodswietlona(5, 1, tekst, 0));

    // No position differs by 6, so no current cell is chosen.
    const tabela::UkladTabeli brak = tabela::ukladTabeli(s, o, 6);
    EXPECT_EQ(brak.wierszBiezacy, -1) << "no position differs by 6";
    EXPECT_EQ(brak.kolumnaBiezaca, -1);
}

TEST(PodswietlenieKomorki, ComparesTwoIntegerTextsOnly) {
    const struct {
        const char *a, *b;
        int histereza;
        bool podswietlona;
    } przypadki[] = {
        {"3", "-2", 5, true},
        {"-2", "3", 5, true},
        {"7", "7", 0, true},
        {"3", "-2", 4, false},
        {"", "", 0, false},
        {"", "5", 5, false},
        {"5", "", 5, false},
        {"1.5", "0", 1, false},
        {"1,5", "0", 1, false},
        {"abc", "0", 0, false},
        {"2147483647", "-2147483648", -1, false},
    };
    // Order does not matter, empty or non-integer text never matches, and the last case's
    // difference, 4294967295, is beyond int and must not match -1.
    for (const auto& c : przypadki)
        EXPECT_EQ(tabela::paraPodswietlona(q(c.a), q(c.b), c.histereza), c.podswietlona)
            << c.a << " / " << c.b << " / " << c.histereza;
    // wierszPary gives the other row of a pair (1 and 2, 21 and 22); the header row 0 has none.
    const std::pair<int, int> pary[] = {{0, -1}, {1, 2}, {2, 1}, {3, 4}, {22, 21}};
    for (const auto& [w, para] : pary) EXPECT_EQ(tabela::wierszPary(w), para) << w;
}

// A gauge the table cannot be built for is refused with a message before
// anything is sized; a hang or a huge allocation here would time the test out.
TEST(UkladTabeli, RefusesADegenerateGaugeWithAMessage) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* co;
        tabela::Skala skala;
        const char* komunikat;
    } przypadki[] = {
        {"zero step", {10, 1, 0, 0.1}, "Krok pomiarowy czujnika musi być większy od zera."},
        {"negative step", {10, 1, -0.1, 0.1}, "Krok pomiarowy czujnika musi być większy od zera."},
        {"step not a number", {10, 1, nan, 0.1}, "Krok pomiarowy czujnika musi być większy od zera."},
        {"zero range per revolution",
         {10, 0, 0.1, 0.1},
         "Zakres na obrót wskazówki czujnika musi być większy od zera."},
        {"infinite range per revolution",
         {10, inf, 0.1, 0.1},
         "Zakres na obrót wskazówki czujnika musi być większy od zera."},
        {"zero range", {0, 1, 0.1, 0.1}, "Zakres pomiarowy czujnika musi być większy od zera."},
        {"negative range", {-10, 1, 0.1, 0.1}, "Zakres pomiarowy czujnika musi być większy od zera."},
        {"zero step in revolutions",
         {10, 1, 0.1, 0},
         "Krok pomiarowy czujnika w obrotach wskazówki musi być większy od zera."},
        {"step a billionth of the revolution: a billion columns", {10, 1, 1e-9, 0.1}, "miałaby więcej niż"},
        {"revolution far below the step: one column, 10^10 rows", {10, 1e-9, 1, 0.1}, "miałaby więcej niż"},
        {"quotients beyond any integer", {1e300, 1e-300, 1e-300, 0.1}, "miałaby więcej niż"},
    };
    // Each case must throw platform::Exception whose message holds the expected text; a return is
    // reported as a failure.
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.co);
        try {
            tabela::ukladTabeli(c.skala, seria(202), 0);
            ADD_FAILURE() << "accepted";
        } catch (const platform::Exception& e) {
            EXPECT_TRUE(e.message().contains(q(c.komunikat))) << e.message().toStdString();
        }
    }
    // The cap is exact (10 revolutions make 23 rows) and lets through the
    // finest real gauges: 50 mm at 0,001 mm, 0,2 or 1 mm a revolution.
    const int najwiecejPozycji = static_cast<int>(tabela::kMaksKomorek / 23) - 1;
    // With K = 10 the table has 23 rows; a step of 1 / najwiecejPozycji gives that many columns
    // plus the label column, which is exactly kMaksKomorek / 23, and one position more goes over
    // the limit.
    EXPECT_NO_THROW(tabela::rozmiarTabeli({10, 1, 1.0 / najwiecejPozycji, 0.1}));
    EXPECT_THROW(tabela::rozmiarTabeli({10, 1, 1.0 / (najwiecejPozycji + 1), 0.1}), platform::Exception);
    EXPECT_NO_THROW(tabela::rozmiarTabeli({50, 0.2, 0.001, 0.005}));
    EXPECT_NO_THROW(tabela::rozmiarTabeli({50, 1, 0.001, 0.001}));

    // A chart needs a positive step, and neither the table nor the chart accepts more than
    // kMaksLiczbaPunktow points.
    EXPECT_THROW(tabela::ukladWykresu(0, seria(202)), platform::Exception);
    const TOdchylki zaDluga(kMaksLiczbaPunktow + 1, 0);
    EXPECT_THROW(tabela::ukladTabeli({10, 1, 0.1, 0.1}, zaDluga, 0), platform::Exception);
    EXPECT_THROW(tabela::ukladWykresu(0.1, zaDluga), platform::Exception);
}

namespace {

// A register record with the given range, range per revolution, step and step in revolutions,
// every requirement filled and every checkbox on.
czujnikRecord czujnik(const char* nr, const char* zakres, const char* naObrot, const char* krok, const char* obroty) {
    czujnikRecord c = plainGauge(q(nr));
    c.zakres = q(zakres);
    c.zakresNaObrot = q(naObrot);
    c.krok = q(krok);
    c.krokObroty = q(obroty);
    for (QString* w : {&c.histereza, &c.bladPelnyZakres, &c.blad2Obr, &c.blad1Obr, &c.blad05Obr, &c.blad01Obr})
        *w = QStringLiteral("10");
    for (QString* w :
         {&c.rozrzutWskazan, &c.zmianaWskazan, &c.naciskOd, &c.naciskDo, &c.histerezaNacisku, &c.rozrzutNacisku})
        *w = QStringLiteral("1");
    c.czekboksy = QStringLiteral("11111111111");
    return c;
}

class WidokSprawdzenia : public AppFixture {
protected:
    // Odchylki is global and set by each test, so it is emptied before the next test starts.
    void TearDown() override {
        Odchylki.clear();
        AppFixture::TearDown();
    }
    // The register of three gauges loaded by the main window, nothing selected.
    void pokazRejestr() {
        // Gauge C-zly has step "0" and is the one the refusal test selects.
        dane.write(QString::fromLatin1(rejestr::kPlikCzujnikow),
                   rejestr::formatujBazeCzujnikow({czujnik("A-10", "10", "1", "0,1", "0,1"),
                                                   czujnik("B-25", "25", "1", "0,01", "0,01"),
                                                   czujnik("C-zly", "10", "1", "0", "0,1")}));
        // Selecting a gauge may list its checks: an empty check database.
        dane.copyFixture(TARVENA_DATA "/sprawdze.tvr", QStringLiteral("sprawdze.tvr"));
        pokaz();
        // Loading may show messages; clearing them leaves only what the test itself causes.
        okna.messages.clear();
    }
    void wybierz(int wiersz) {
        pokazRejestr();
        Form1->ListView1->selectRow(wiersz);
        okna.messages.clear();
    }
    static QString komorka(int k, int w) { return Form1->StringGrid1->cell(k, w); }
    // Series 0 is the up run, 1 the down run and 2 the two-point scale series; at() fails the call
    // if one is missing.
    static const platform::ChartSeries& wykres(int i) { return Form1->Chart1->model().series.at(i); }
};

}  // namespace

TEST_F(WidokSprawdzenia, FillsTheTableTheChartAndTheCurrentCell) {
    wybierz(0);
    Odchylki = seria(202);
    // The other positions differ by 2i, never 19, so (8, 1) alone holds Wyniki[0] and becomes
    // current.
    Odchylki[7] = 12;  // position 7: 12 against -7, the only one that differs by 19
    Form1->Wyniki = {19, 0, 0, 0, 0, 0};
    Form1->WypelnijTabeleIWykres();
    EXPECT_TRUE(okna.messages.empty());

    platform::TStringGrid& g = *Form1->StringGrid1;
    EXPECT_EQ(g.colCount(), 11);
    EXPECT_EQ(g.rowCountCells(), 23);
    EXPECT_EQ(komorka(1, 0), QStringLiteral("0.0"));
    EXPECT_EQ(komorka(10, 0), QStringLiteral("0.9"));
    EXPECT_EQ(komorka(0, 1), QStringLiteral("0.000 G"));
    EXPECT_EQ(komorka(0, 22), QStringLiteral("10.000 D"));
    EXPECT_EQ(komorka(4, 3), QStringLiteral("13"));
    EXPECT_EQ(komorka(4, 4), QStringLiteral("-13"));
    EXPECT_EQ(komorka(8, 1), QStringLiteral("12"));
    EXPECT_EQ(komorka(1, 21), QStringLiteral("100"));
    EXPECT_EQ(komorka(1, 22), QStringLiteral("-100"));
    EXPECT_EQ(komorka(2, 21), QString());
    EXPECT_EQ(g.currentRow(), 1);
    EXPECT_EQ(g.currentColumn(), 8);

    ASSERT_EQ(wykres(0).points.size(), 101u);
    ASSERT_EQ(wykres(1).points.size(), 101u);
    // The chart keeps untruncated values, with the position index as x.
    EXPECT_EQ(wykres(0).points[13].y, 13.7);
    EXPECT_EQ(wykres(0).points[13].x, 13);
    EXPECT_EQ(wykres(1).points[13].y, -13.7);
    EXPECT_EQ(wykres(0).points[100].label, QStringLiteral("10.0"));
    EXPECT_EQ(wykres(1).points[37].label, QStringLiteral("3.7"));
    ASSERT_EQ(wykres(2).points.size(), 2u);
    // The scale spans from -100 to 100 after truncation, so the low end is -100 less the float of
    // 0.1 * 200.
    EXPECT_DOUBLE_EQ(wykres(2).points[0].y, -100 - static_cast<double>(static_cast<float>(0.1 * 200)));
    EXPECT_EQ(wykres(2).points[1].label, QStringLiteral("1"));

    // Filled again: series replaced, not appended to; a cell after the last
    // position keeps what it held.
    g.setCell(5, 21, QStringLiteral("stare"));
    Form1->WypelnijTabeleIWykres();
    EXPECT_EQ(wykres(0).points.size(), 101u);
    EXPECT_EQ(wykres(2).points.size(), 2u);
    EXPECT_EQ(komorka(5, 21), QStringLiteral("stare"));
}

// A long check: 0 to 25 mm at 0,01 mm, 5 002 points. The last position stands
// alone in the last pair, and the chart's scale labels stay apart.
TEST_F(WidokSprawdzenia, ALongCheckFitsAndItsScaleStaysReadable) {
    // Gauge B-25: P = 100 gives 101 columns and K = 25 gives 53 rows, and position 2500 lands at
    // column 1, row 51.
    wybierz(1);
    Odchylki = seria(5002);
    Form1->Wyniki = {0, 0, 0, 0, 0, 0};
    Form1->WypelnijTabeleIWykres();
    EXPECT_EQ(Form1->StringGrid1->colCount(), 101);
    EXPECT_EQ(Form1->StringGrid1->rowCountCells(), 53);
    EXPECT_EQ(komorka(1, 51), QStringLiteral("2500"));
    EXPECT_EQ(komorka(0, 52), QStringLiteral("25.000 D"));
    EXPECT_EQ(komorka(100, 0), QStringLiteral("1.0")) << "0,01 * 99 written with one decimal";
    ASSERT_EQ(wykres(0).points.size(), 2501u);

    // Lays the chart out at its widget size and checks that between 2 and 20 position labels are
    // shown, at least 6 pixels apart.
    const platform::ChartLayout l = platform::layoutChart(Form1->Chart1->model(), QRectF(Form1->Chart1->rect()), 1);
    ASSERT_GE(l.categoryLabels.size(), 2u);
    EXPECT_LE(l.categoryLabels.size(), 20u);
    EXPECT_EQ(l.categoryLabels.front().text, QStringLiteral("0.00")) << "a step of 0,01 labelled in hundredths";
    for (size_t i = 1; i < l.categoryLabels.size(); ++i)
        EXPECT_LE(l.categoryLabels[i - 1].rect.right() + 6, l.categoryLabels[i].rect.left()) << i;
}

TEST_F(WidokSprawdzenia, WithoutASelectedGaugeWarnsAndChangesNothing) {
    pokazRejestr();
    ASSERT_EQ(Form1->ListView1->selectedRow(), -1);
    Odchylki = seria(202);
    Form1->WypelnijTabeleIWykres();
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Nie wybrano czujnika z listy"));
    EXPECT_EQ(okna.messages[0].title, q("Ostrzeżenie"));
    EXPECT_EQ(okna.messages[0].buttons, platform::Buttons::Ok);
    // The grid keeps the size it had before the call and no series is filled.
    EXPECT_EQ(Form1->StringGrid1->colCount(), 12);
    EXPECT_EQ(Form1->StringGrid1->rowCountCells(), 9);
    EXPECT_EQ(komorka(1, 0), QString());
    EXPECT_TRUE(wykres(0).points.empty());
}

TEST_F(WidokSprawdzenia, ADegenerateGaugeIsRefusedAndTheCheckOnShowStays) {
    wybierz(0);
    Odchylki = seria(202);
    Form1->WypelnijTabeleIWykres();
    Form1->ListView1->selectRow(2);  // step "0"
    okna.messages.clear();
    // guard turns the thrown platform::Exception into the message checked next; the grid and chart
    // keep gauge A's check.
    platform::guard([] { Form1->WypelnijTabeleIWykres(); });
    ASSERT_EQ(okna.texts(), QStringList{q("Krok pomiarowy czujnika musi być większy od zera.")});
    EXPECT_EQ(Form1->StringGrid1->colCount(), 11);
    EXPECT_EQ(Form1->StringGrid1->rowCountCells(), 23);
    EXPECT_EQ(komorka(0, 22), QStringLiteral("10.000 D"));
    EXPECT_EQ(wykres(0).points.size(), 101u);
}

// What the user sees: the largest hysteresis (positions 2 and 7) yellow under
// its text, every cell framed in the colour of its run.
TEST_F(WidokSprawdzenia, PaintsTheLargestHysteresisYellowUnderItsTextAndFramesEveryCell) {
    wybierz(0);
    // Positions 2 and 7 differ by 8 from their zero down cells, and every other position by 0, so
    // column 3 row 1 becomes current.
    Odchylki = TOdchylki(202, 0);
    Odchylki[2] = 8;
    Odchylki[7] = -8;
    Form1->Wyniki = {8, 0, 0, 0, 0, 0};
    Form1->WypelnijTabeleIWykres();
    platform::TStringGrid& g = *Form1->StringGrid1;
    ASSERT_EQ(g.currentColumn(), 3);
    ASSERT_EQ(g.currentRow(), 1);
    const QImage obraz = g.viewport()->grab().toImage();
    const auto prostokat = [&g](int k, int w) { return g.visualItemRect(g.item(w, k)); };

    struct Oczekiwane {
        int k, w;
        QColor tlo, ramka;
    };
    const Oczekiwane komorki[] = {
        {3, 1, platform::clYellow, platform::clRed},  // the current cell is coloured like any other
        {3, 2, platform::clYellow, platform::clGreen}, {8, 1, platform::clYellow, platform::clRed},
        {8, 2, platform::clYellow, platform::clGreen}, {4, 1, platform::clWindow, platform::clRed},
        {4, 2, platform::clWindow, platform::clGreen}, {1, 0, platform::clSilver, platform::clGreen},
        {0, 1, platform::clSilver, platform::clRed},
    };
    // A cell's corner pixels show its frame colour, and the pixel one step inside shows its
    // background.
    for (const Oczekiwane& o : komorki) {
        SCOPED_TRACE(testing::Message() << "cell " << o.k << ", " << o.w);
        const QRect r = prostokat(o.k, o.w);
        ASSERT_TRUE(obraz.rect().contains(r));
        EXPECT_EQ(obraz.pixelColor(r.topLeft()), o.ramka);
        EXPECT_EQ(obraz.pixelColor(r.bottomRight()), o.ramka);
        EXPECT_EQ(obraz.pixelColor(r.left() + 1, r.top() + 1), o.tlo);
    }
    // The text of a yellow cell is still there: dark pixels inside its frame.
    const QRect r = prostokat(8, 1);
    // Pixels darker than lightness 100 inside the frame show that the text was drawn over the
    // yellow.
    int ciemne = 0;
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x) ciemne += obraz.pixelColor(x, y).lightness() < 100;
    EXPECT_GT(ciemne, 3);
}

// A step below 0.1 once gave "0.0 0.1 0.1 0.1 0.2": labels get the decimals
// the step needs, and steps of 0.1 and more keep one.
TEST(EtykietaPozycji, DecimalsFollowTheStep) {
    struct Przypadek {
        double krok;
        const char* etykiety[5];
    };
    // Steps of 0.1 and more keep one decimal (0.25 * 3 = 0.75 gives "0.8"); finer steps get as
    // many as they need, 0.1 / 3 gets five, and a zero step gives "0.0" everywhere.
    const Przypadek przypadki[] = {
        {1, {"0.0", "1.0", "2.0", "3.0", "4.0"}},
        {0.5, {"0.0", "0.5", "1.0", "1.5", "2.0"}},
        {0.2, {"0.0", "0.2", "0.4", "0.6", "0.8"}},
        {0.1, {"0.0", "0.1", "0.2", "0.3", "0.4"}},
        {0.25, {"0.0", "0.3", "0.5", "0.8", "1.0"}},
        {0.05, {"0.00", "0.05", "0.10", "0.15", "0.20"}},
        {0.01, {"0.00", "0.01", "0.02", "0.03", "0.04"}},
        {0.02, {"0.00", "0.02", "0.04", "0.06", "0.08"}},
        {0.025, {"0.000", "0.025", "0.050", "0.075", "0.100"}},
        {0.002, {"0.000", "0.002", "0.004", "0.006", "0.008"}},
        {0.001, {"0.000", "0.001", "0.002", "0.003", "0.004"}},
        {0.0005, {"0.0000", "0.0005", "0.0010", "0.0015", "0.0020"}},
        {0.1 / 3, {"0.00000", "0.03333", "0.06667", "0.10000", "0.13333"}},
        {0, {"0.0", "0.0", "0.0", "0.0", "0.0"}},
    };
    for (const Przypadek& p : przypadki)
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(tabela::etykietaPozycji(p.krok, i), q(p.etykiety[i])) << p.krok << " " << i;
}

TEST(EtykietaPozycji, NoTwoPositionsShareALabel) {
    for (double krok : {0.09, 0.075, 0.05, 0.04, 0.03, 0.015, 0.01, 0.005, 0.004, 0.001, 0.0002, 0.1 / 3, 0.1, 0.15}) {
        std::set<QString> etykiety;
        // 1000 positions of each step must give 1000 distinct labels.
        for (int i = 0; i < 1000; ++i) etykiety.insert(tabela::etykietaPozycji(krok, i));
        EXPECT_EQ(etykiety.size(), 1000u) << krok;
    }
}
