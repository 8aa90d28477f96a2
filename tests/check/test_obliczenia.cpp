/*
 * Tests the check procedure's arithmetic through its public calls: ObliczWyniki turns a deviation
 * series into six figures, LiczbaPunktow gives the number of points for a gauge's range and step,
 * and KrokiOdcinka gives the steps a span of revolutions covers. Each test walks a table of cases
 * and compares the results with figures written out by hand, with the gauge fields as text using a
 * decimal comma, as the forms hold them. Errors are expected as platform::Exception with the exact
 * Polish message. The figures passed in are checked again afterwards, to show which of them a
 * failing call may still change.
 */
#include "check/Obliczenia.h"
#include "platform/Conversions.h"
#include "platform/Errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The literals are UTF-8, so the Polish messages compare equal as QString.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

// Puts the series into a failure message, each value with std::to_string's six decimals.
std::string opis(const TOdchylki& o) {
    std::string s;
    for (double v : o) s += std::to_string(v) + " ";
    return s;
}

}  // namespace

// The figures of whole series, through the text interface the check procedure uses.
TEST(ObliczWyniki, FiguresOfKnownSeries) {
    // Each case holds a label, the series, the step and the range per revolution as text, and the
    // six figures expected.
    const struct {
        const char* co;
        TOdchylki odchylki;
        const char* krok;
        const char* naObrot;
        TWyniki wyniki;
    } przypadki[] = {
        {"windows of 5, 3 and 2 points; 0.1 revolution rounds 0.2 up to 1 step",
         {0, 2, 3, 1, -1, -2, 0, 6, 3, 1},
         "0,5",
         "1",
         {3, 8, 8, 8, 6, 6}},
        {"spans longer than a run repeat the figure before, then the first window resets it",
         {0, 1, 2, 3, 4, 4, 3, 2, 1, 0},
         "0,2",
         "1",
         {0, 4, 4, 4, 3, 1}},
        {"all equal", TOdchylki(22, -5), "0,1", "1", {0, 0, 0, 0, 0, 0}},
        {"odd n = 23: index 11 has no upward partner, the downward run holds 12 points",
         {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1},
         "0,1",
         "1",
         {4, 51, 51, 50, 50, 48}},
        {"odd n: a window only in the downward run raises the figure before, never resets it",
         {0, 9, 3, 2, 1},
         "1",
         "1",
         {7, 9, 9, 9, 9, 9}},
        {"negative deviations: pair 2 / -3 gives 5, downward run -4 -1 3 spreads 7",
         {2, 0, 0, 0, -4, -1, 3, -3},
         "1",
         "1",
         {5, 7, 7, 6, 6, 6}},
        {"no window reaches across from the upward into the downward run",
         {0, 0, 0, 10, -10, 0, 0, 0},
         "1",
         "1",
         {20, 10, 10, 10, 10, 10}},
        {"truncation: of the difference for hysteresis, of each extreme for a spread",
         {2.7, -0.5, -0.4, -2.7},
         "1",
         "1",
         {5, 2, 2, 2, 2, 2}},
        {"two points", {5, -3}, "1", "1", {8, 0, 0, 0, 0, 0}},
    };
    // Each case goes through both overloads. StrToFloat reads the decimal comma, so the text and
    // the numbers must give the same figures.
    for (const auto& p : przypadki) {
        // Zeroed first, so a figure the call never set shows up against the expected one.
        TWyniki wyniki{};
        ObliczWyniki(p.odchylki, q(p.krok), q(p.naObrot), wyniki);
        EXPECT_EQ(wyniki, p.wyniki) << p.co << ": " << opis(p.odchylki);
        TWyniki zLiczb{};
        ObliczWyniki(p.odchylki, platform::StrToFloat(q(p.krok)), platform::StrToFloat(q(p.naObrot)), zLiczb);
        EXPECT_EQ(zLiczb, p.wyniki) << p.co;
    }
}

// The series is the first case above. The test expects the first two figures, 3 and 8, to come
// from the series alone and still be written when a gauge field fails, while the last four keep
// their old values, 93 to 96.
TEST(ObliczWyniki, AGaugeFieldThatFailsLeavesTheSpanFiguresAsTheyWere) {
    const TOdchylki odchylki = {0, 2, 3, 1, -1, -2, 0, 6, 3, 1};
    const TWyniki stare = {91, 92, 93, 94, 95, 96};
    const TWyniki oczekiwane = {3, 8, 93, 94, 95, 96};
    const struct {
        const char* krok;
        const char* naObrot;
        const char* komunikat;
    } przypadki[] = {
        {"0,5", "jeden", "'jeden' nie jest prawidłową wartością zmiennoprzecinkową"},
        {"0.5", "1", "'0.5' nie jest prawidłową wartością zmiennoprzecinkową"},
        {"0", "1", "Krok pomiarowy czujnika musi być większy od zera."},
        {"-0,5", "1", "Krok pomiarowy czujnika musi być większy od zera."},
        {"0,5", "0", "Zakres na obrót wskazówki czujnika musi być większy od zera."},
        {"0,5", "-1", "Zakres na obrót wskazówki czujnika musi być większy od zera."},
    };
    // A dot as the decimal point is refused just like a word; only the comma is read as a number.
    for (const auto& p : przypadki) {
        TWyniki wyniki = stare;
        try {
            ObliczWyniki(odchylki, q(p.krok), q(p.naObrot), wyniki);
            ADD_FAILURE() << "no error for " << p.krok << " / " << p.naObrot;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), q(p.komunikat));
        }
        EXPECT_EQ(wyniki, oczekiwane) << p.krok << " / " << p.naObrot;
    }
}

// An empty series or a single point is refused with the figures left completely untouched, unlike
// a failing gauge field.
TEST(ObliczWyniki, ASeriesShorterThanTwoPointsIsRefusedWithoutTouchingTheFigures) {
    for (const TOdchylki& odchylki : {TOdchylki{}, TOdchylki{4}}) {
        TWyniki wyniki = {1, 2, 3, 4, 5, 6};
        try {
            ObliczWyniki(odchylki, q("0,1"), q("1"), wyniki);
            ADD_FAILURE() << "accepted " << odchylki.size() << " points";
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), q("Seria odchyłek musi mieć co najmniej 2 punkty."));
        }
        EXPECT_EQ(wyniki, (TWyniki{1, 2, 3, 4, 5, 6}));
    }
}

// Worked through: 2 / 0,5 gives 4 · 2 = 8, plus 2 is 10; 1 / 0,3 gives 6,67, rounded up to 7, plus
// 2 is 9; a range of 0 gives just the 2; 499999 / 1 gives 999998 + 2 = 1000000, which must equal
// kMaksLiczbaPunktow.
TEST(LiczbaPunktow, RangeOverStepTwicePlusTwoRoundedUp) {
    const struct {
        const char* zakres;
        const char* krok;
        int n;
    } przypadki[] = {
        {"10", "0,1", 202},
        {"2", "0,5", 10},
        {"0,8", "0,2", 10},
        {"1,05", "0,1", 23},
        {"0", "0,1", 2},
        {"1", "0,3", 9},
        {"499999", "1", kMaksLiczbaPunktow},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(LiczbaPunktow(q(p.zakres), q(p.krok)), p.n) << p.zakres << " / " << p.krok;
}

// 499999,5 / 1 gives 999999 + 2 = 1000001, one over the limit. 1E300 / 1E-300 overflows a double
// to infinity and must still get the same message.
TEST(LiczbaPunktow, DegenerateGaugesGetAMessageInsteadOfASeries) {
    const QString zaDuzo = q("Zakres pomiarowy i krok czujnika dają więcej niż 1000000 punktów pomiarowych.");
    const struct {
        const char* zakres;
        const char* krok;
        QString komunikat;
    } przypadki[] = {
        {"10", "0", q("Krok pomiarowy czujnika musi być większy od zera.")},
        {"10", "-0,01", q("Krok pomiarowy czujnika musi być większy od zera.")},
        {"-1", "0,01", q("Zakres pomiarowy czujnika nie może być ujemny.")},
        {"499999,5", "1", zaDuzo},
        {"1000", "0,0001", zaDuzo},
        {"1", "1E-300", zaDuzo},
        {"1E300", "1E-300", zaDuzo},
        {"dziesięć", "x", q("'dziesięć' nie jest prawidłową wartością zmiennoprzecinkową")},
        {"10", "0.1", q("'0.1' nie jest prawidłową wartością zmiennoprzecinkową")},
    };
    for (const auto& p : przypadki) {
        try {
            LiczbaPunktow(q(p.zakres), q(p.krok));
            ADD_FAILURE() << "accepted " << p.zakres << " / " << p.krok;
        } catch (const platform::Exception& e) {
            EXPECT_EQ(e.message(), p.komunikat) << p.zakres << " / " << p.krok;
        }
    }
}

// Every combination of values that real gauges have must give the exact
// decimal result, with no point or step added by binary rounding. Values are
// kept in thousandths so the expectation is integer arithmetic.
TEST(LiczbaPunktow, QuotientsOfRealGaugeValuesComeOutExact) {
    const struct {
        const char* tekst;
        long long tysiaczne;
    } zakresy[] = {
        {"0,8", 800}, {"1", 1000},   {"1,05", 1050}, {"2", 2000},
        {"5", 5000},  {"10", 10000}, {"25", 25000},  {"50", 50000},
    };
    const struct {
        const char* tekst;
        long long tysiaczne;
    } kroki[] = {
        {"0,001", 1}, {"0,002", 2}, {"0,005", 5}, {"0,01", 10}, {"0,02", 20},
        {"0,05", 50}, {"0,1", 100}, {"0,2", 200}, {"0,5", 500},
    };
    const struct {
        const char* tekst;
        long long tysiaczne;
    } naObrot[] = {
        {"0,2", 200}, {"0,5", 500}, {"1", 1000}, {"2", 2000}, {"5", 5000},
    };
    // Spans in tenths of a revolution, and as the computation takes them.
    const struct {
        long long dziesiate;
        double obroty;
    } odcinki[] = {{20, 2.0}, {10, 1.0}, {5, 0.5}, {1, 0.1}};

    // Integer ceiling: (7 + 3 - 1) / 3 = 3, while (6 + 3 - 1) / 3 = 2.
    const auto wGore = [](long long licznik, long long mianownik) { return (licznik + mianownik - 1) / mianownik; };
    for (const auto& k : kroki) {
        for (const auto& z : zakresy) {
            // Thousandths on both sides keep the ratio exact: 1,05 / 0,1 gives 2 + ceil(2100 /
            // 100) = 23.
            const long long n = 2 + wGore(2 * z.tysiaczne, k.tysiaczne);
            EXPECT_EQ(LiczbaPunktow(q(z.tekst), q(k.tekst)), n) << z.tekst << " / " << k.tekst;
        }
        for (const auto& r : naObrot) {
            for (const auto& o : odcinki) {
                // Revolutions times range per revolution, divided by the step. With tenths of a
                // revolution and thousandths of a millimetre, the divisor gets a factor of 10: 0,1
                // revolution of 0,5 at step 0,2 gives ceil(500 / 2000) = 1.
                const long long w = wGore(r.tysiaczne * o.dziesiate, 10 * k.tysiaczne);
                // The double is compared exactly, so a quotient nudged above a whole number by
                // binary rounding and then rounded up one more step does not match.
                EXPECT_EQ(KrokiOdcinka(platform::StrToFloat(q(r.tekst)), platform::StrToFloat(q(k.tekst)), o.obroty),
                          static_cast<double>(w))
                    << r.tekst << " / " << k.tekst << " x " << o.obroty;
            }
        }
    }
}
