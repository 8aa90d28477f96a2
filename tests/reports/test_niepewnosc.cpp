// The certificate's uncertainty: the budget file niepewn.tvr, the components
// and the expanded uncertainty of a figure worked out by hand, and each
// requirement judged under the two decision rules.

#include "register/BazaCzujnikow.h"
#include "reports/Niepewnosc.h"
#include "reports/Unit7.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected texts hold Polish letters and µ, so they are built from UTF-8 to compare equal with
// what the code produces.
QString q(const char* utf8) { return QString::fromUtf8(utf8); }

using reports::BudzetNiepewnosci;
using reports::OdczytBudzetu;
using reports::Regula;
using reports::Spelnienie;

// Only the first six budget texts are set, with decimal commas as the budget file holds them. The
// default rule "1" is the guarded rule, as the verdict tests show with "0" for simple acceptance.
BudzetNiepewnosci budzet(const char* u, const char* k, const char* rozdz, const char* dT, const char* da,
                         const char* regula = "1") {
    BudzetNiepewnosci b;
    b.uWzorca = q(u);
    b.kWzorca = q(k);
    b.rozdzielczosc = q(rozdz);
    b.roznicaTemperatur = q(dT);
    b.roznicaWspolczynnikow = q(da);
    b.regula = q(regula);
    return b;
}

// Only the unit, division and range matter to the uncertainty, so every requirement field stays at
// its default.
czujnikRecord czujnik(const char* jednostka, const char* dzialka, const char* zakres) {
    czujnikRecord c;
    c.jednostka = q(jednostka);
    c.dzialka = q(dzialka);
    c.zakres = q(zakres);
    return c;
}

// Each case goes through liczbyBudzetu and then obliczNiepewnosc, as the certificate does. The
// components are checked to 1e-6 and U exactly in tenths. The reference term is U over k, so 1,0
// with k = 2 gives 0,5 µm. Readings and temperature are converted to µm through the gauge's unit,
// which is why the inch cases differ.
TEST(UncertaintyArithmetic, ComponentsAndUOfKnownGauges) {
    const struct {
        const char* why;
        BudzetNiepewnosci b;
        czujnikRecord c;
        const char* r;  // Parametry[4]
        double ref, read, temp, rep, u;
        int U;                     // tenths
        bool nieczytelny = false;  // the scatter typed is no number
    } przypadki[] = {
        // 0,5² + (0,2·0,01·1000/(2√3))² + (10·1000·1e-6·0,5/√3)² = 0,583342: u = 0,76377,
        // 2√2·u = 2,160 up to 2,2.
        {"mm gauge, scatter not measured", budzet("1,0", "2", "0,2", "0,5", "1,0"), czujnik("mm", "0,01", "10"), "-",
         0.5, 0.577350, 0.002887, 0.0, 0.763768, 22},
        // The same and u_rep = 3/(2√3) = 0,86603: u = 1,15470, 2√2·u = 3,266 up to 3,3.
        {"mm gauge with a scatter of 3", budzet("1,0", "2", "0,2", "0,5", "1,0"), czujnik("mm", "0,01", "10"), "3", 0.5,
         0.577350, 0.002887, 0.866025, 1.154704, 33},
        {"an empty scatter is not measured", budzet("1,0", "2", "0,2", "0,5", "1,0"), czujnik("mm", "0,01", "10"), "",
         0.5, 0.577350, 0.002887, 0.0, 0.763768, 22},
        // A scatter that is no number leaves the other components standing.
        {"a scatter with a decimal point", budzet("1,0", "2", "0,2", "0,5", "1,0"), czujnik("mm", "0,01", "10"), "0.85",
         0.5, 0.577350, 0.002887, 0.0, 0.763768, 22, true},
        {"a scatter that is no number", budzet("1,0", "2", "0,2", "0,5", "1,0"), czujnik("mm", "0,01", "10"), "3x", 0.5,
         0.577350, 0.002887, 0.0, 0.763768, 22, true},
        // 1 µm is 100000/25400 = 3,93701 e: u_ref = 1,96850; u_read = 0,2·0,0001·100000/(2√3) = 0,57735;
        // u_temp = 1·100000·1e-6·0,5/√3 = 0,02887; u = 2,05163, 2√2·u = 5,803 up to 5,9.
        {"inch gauge", budzet("1,0", "2", "0,2", "0,5", "1,0"), czujnik("cal", "0,0001", "1"), "-", 1.968504, 0.577350,
         0.028868, 0.0, 2.051627, 59},
        // u_rep = 4/(2√3) = 1,15470: u = 2,35425, 2√2·u = 6,659 up to 6,7.
        {"inch gauge with a scatter of 4", budzet("1,0", "2", "0,2", "0,5", "1,0"), czujnik("cal", "0,0001", "1"), "4",
         1.968504, 0.577350, 0.028868, 1.154701, 2.354253, 67},
        // 0,5² + 1/12 + (10·1000·10e-6·5)²/3 + 1/12 = 0,25 + 0,25 = 0,5 exactly: U = 2√2·√0,5 = 2,0,
        // which binary arithmetic makes 2,0000000000000004 and must not round up.
        {"U exactly a tenth", budzet("1,0", "2", "0,1", "5", "10"), czujnik("mm", "0,01", "10"), "1", 0.5, 0.288675,
         0.288675, 0.288675, 0.707107, 20},
        // A reference alone: u = 1, 2√2 = 2,83 up to 2,9.
        {"reference alone", budzet("2", "2", "0", "0", "0"), czujnik("mm", "0,01", "10"), "-", 1.0, 0.0, 0.0, 0.0, 1.0,
         29},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.why);
        const std::optional<reports::LiczbyBudzetu> liczby = reports::liczbyBudzetu(p.b);
        ASSERT_TRUE(liczby);
        const std::optional<reports::SkladoweNiepewnosci> s = reports::obliczNiepewnosc(*liczby, p.c, q(p.r));
        ASSERT_TRUE(s);
        EXPECT_NEAR(s->wzorzec, p.ref, 1e-6);
        EXPECT_NEAR(s->odczyt, p.read, 1e-6);
        EXPECT_NEAR(s->temperatura, p.temp, 1e-6);
        EXPECT_NEAR(s->powtarzalnosc, p.rep, 1e-6);
        EXPECT_NEAR(s->zlozona, p.u, 1e-6);
        EXPECT_EQ(s->rozszerzonaDziesiate, p.U);
        // A repeatability component counts only when the scatter gave a positive number. An
        // unreadable scatter leaves zPowtarzalnoscia false and raises rozrzutNieczytelny instead.
        EXPECT_EQ(s->zPowtarzalnoscia, p.rep > 0);
        EXPECT_EQ(s->rozrzutNieczytelny, p.nieczytelny);
    }
}

// The default budget reads as valid, so each refusal comes from the gauge alone. The three gauges
// have a division with a decimal point, an empty range, and the unit cm. Each must give no
// uncertainty rather than a guessed one.
TEST(UncertaintyArithmetic, WhatCannotBeWorkedOutGivesNoUncertainty) {
    const reports::LiczbyBudzetu b = *reports::liczbyBudzetu(BudzetNiepewnosci{});
    EXPECT_FALSE(reports::obliczNiepewnosc(b, czujnik("mm", "0.01", "10"), q("-")));
    EXPECT_FALSE(reports::obliczNiepewnosc(b, czujnik("mm", "0,01", ""), q("-")));
    EXPECT_FALSE(reports::obliczNiepewnosc(b, czujnik("cm", "0,01", "10"), q("-")));
}

// wGoreDoDziesiatych rounds up to whole tenths, yet a value above a tenth only by binary error
// stays down: 1.6000000000000003 gives 16, while 1.61 gives 17. dziesiate writes the tenths with a
// comma and one decimal, so 120 becomes "12,0" and 0 becomes "0,0".
TEST(UncertaintyArithmetic, RoundedUpToATenthAndWrittenWithAComma) {
    const struct {
        double x;
        int dziesiate;
        const char* tekst;
    } przypadki[] = {{1.63, 17, "1,7"},  {1.6, 16, "1,6"}, {1.6000000000000003, 16, "1,6"},
                     {1.61, 17, "1,7"},  {0.0, 0, "0,0"},  {0.01, 1, "0,1"},
                     {12.0, 120, "12,0"}};
    for (const auto& p : przypadki) {
        EXPECT_EQ(reports::wGoreDoDziesiatych(p.x), p.dziesiate) << p.x;
        EXPECT_EQ(reports::dziesiate(p.dziesiate), q(p.tekst)) << p.x;
    }
}

// Under the guarded rule a figure passes only at or below R − U and fails only above R + U;
// anything between is undetermined. With a band of 0 this becomes simple acceptance: a pass at or
// below R.
TEST(UncertaintyArithmetic, AFigureAgainstItsRequirementUnderBothRules) {
    // R = 10, U = 2,0.
    const struct {
        const char* why;
        int f;
        int w;  // the guard band in tenths: U under guarded acceptance, 0 under simple
        Spelnienie s;
    } przypadki[] = {
        {"guarded, exactly at R - U", 8, 20, Spelnienie::Spelnia},
        {"guarded, below R - U", 7, 20, Spelnienie::Spelnia},
        {"guarded, between R - U and R", 9, 20, Spelnienie::Nieokreslone},
        {"guarded, at R", 10, 20, Spelnienie::Nieokreslone},
        {"guarded, between R and R + U", 11, 20, Spelnienie::Nieokreslone},
        {"guarded, exactly at R + U", 12, 20, Spelnienie::Nieokreslone},
        {"guarded, above R + U", 13, 20, Spelnienie::NieSpelnia},
        {"simple, at R", 10, 0, Spelnienie::Spelnia},
        {"simple, above R", 11, 0, Spelnienie::NieSpelnia},
    };
    // Figures and requirement are multiplied by 10 so they are in tenths, the same scale as the
    // band. For example, 8 becomes 80 against 100 with a band of 20, exactly R − U, and passes.
    for (const auto& p : przypadki) EXPECT_EQ(reports::ocenZPasmem(p.f * 10, 100, p.w), p.s) << p.why;
}

// A gauge of 10 mm, division 0,01, every requirement in force: hysteresis
// 10, errors 10 each, scatter of indications 3, change 5, force 0,4 - 1,5,
// hysteresis and scatter of force 0,6 and 0,7.
czujnikRecord wymagajacy() {
    // Every requirement is set to a number so that each of the eleven rows can be judged.
    czujnikRecord c = czujnik("mm", "0,01", "10");
    c.histereza = c.bladPelnyZakres = c.blad2Obr = c.blad1Obr = c.blad05Obr = c.blad01Obr = q("10");
    c.rozrzutWskazan = q("3");
    c.zmianaWskazan = q("5");
    c.naciskOd = q("0,4");
    c.naciskDo = q("1,5");
    c.histerezaNacisku = q("0,6");
    c.rozrzutNacisku = q("0,7");
    // Each character switches one verdict row into force, in row order; "0" takes that row out, as
    // the later tests do.
    c.czekboksy = q("11111111111");
    return c;
}

// The same figures are judged under both rules. Only rows whose figure lies within U of the
// requirement change their verdict, and the certificate fails under both because at least one row
// fails under both.
TEST(CertificateVerdictRows, EachRequirementInForceJudgedUnderTheRule) {
    // Scatter of indications "-": U = 2,2 (see above).
    const TParametry parametry{q("1,5"), q("0,8"), q("0,5"), q("5"), q("-")};
    const struct {
        const char* why;
        const char* regula;
        TWyniki wyniki;
        std::array<Spelnienie, 11> wiersze;
        reports::OcenaSwiadectwa::Werdykt werdykt;
    } przypadki[] = {
        // Force 1,5 at its upper bound passes; its scatter 0,8 over 0,7 fails whatever the rule;
        // the scatter of indications "-" cannot be judged.
        {"guarded",
         "1",
         {7, 8, 9, 10, 12, 13},
         {Spelnienie::Spelnia, Spelnienie::NieSpelnia, Spelnienie::Spelnia, Spelnienie::Spelnia,
          Spelnienie::Nieokreslone, Spelnienie::Spelnia, Spelnienie::Nieokreslone, Spelnienie::Nieokreslone,
          Spelnienie::Nieokreslone, Spelnienie::Nieokreslone, Spelnienie::NieSpelnia},
         reports::OcenaSwiadectwa::Werdykt::NieSpelnia},
        {"simple",
         "0",
         {7, 8, 9, 10, 12, 13},
         {Spelnienie::Spelnia, Spelnienie::NieSpelnia, Spelnienie::Spelnia, Spelnienie::Spelnia,
          Spelnienie::Nieokreslone, Spelnienie::Spelnia, Spelnienie::Spelnia, Spelnienie::Spelnia, Spelnienie::Spelnia,
          Spelnienie::NieSpelnia, Spelnienie::NieSpelnia},
         reports::OcenaSwiadectwa::Werdykt::NieSpelnia},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.why);
        // The rule does not enter the arithmetic, so U stays 2,2 whichever rule the budget holds.
        const reports::OcenaSwiadectwa o =
            reports::ocenaSwiadectwa(wymagajacy(), p.wyniki, parametry,
                                     *reports::liczbyBudzetu(budzet("1,0", "2", "0,2", "0,5", "1,0", p.regula)));
        ASSERT_TRUE(o.niepewnosc);
        EXPECT_EQ(o.niepewnosc->rozszerzonaDziesiate, 22);
        for (int k = 0; k < 11; ++k) EXPECT_EQ(o.wiersze[k], p.wiersze[k]) << "row " << k + 1;
        EXPECT_EQ(o.werdykt, p.werdykt);
    }
}

// The verdict is undetermined when no row in force fails but at least one cannot be decided.
// nieokreslone names those rows. The default budget is guarded with U = 2,2, so the bound is R − U
// = 7,8.
TEST(CertificateVerdictRows, UndeterminedRowsAreNamedWhenNoneFails) {
    czujnikRecord c = wymagajacy();
    // Only the hysteresis and the full-range error in force.
    c.czekboksy = q("11000000000");
    const TParametry parametry{q("-"), q("-"), q("-"), q("-"), q("-")};
    const reports::LiczbyBudzetu guarded = *reports::liczbyBudzetu(BudzetNiepewnosci{});
    // The hysteresis figure 7 passes at or below 7,8. The full-range figure 9 lies between 7,8 and
    // 10, so that row alone is undetermined. A row whose checkbox is "0" reads NieDotyczy rather
    // than a verdict.
    reports::OcenaSwiadectwa o = reports::ocenaSwiadectwa(c, {7, 9, 0, 0, 0, 0}, parametry, guarded);
    EXPECT_EQ(o.werdykt, reports::OcenaSwiadectwa::Werdykt::Nieokreslony);
    EXPECT_EQ(o.nieokreslone, QStringList{q("Błąd w pełnym zakresie pomiarowym")});
    EXPECT_EQ(o.wiersze[2], Spelnienie::NieDotyczy);
    // With both figures at 7, both rows pass and the verdict becomes Spelnia.
    o = reports::ocenaSwiadectwa(c, {7, 7, 0, 0, 0, 0}, parametry, guarded);
    EXPECT_EQ(o.werdykt, reports::OcenaSwiadectwa::Werdykt::Spelnia);
    // A requirement in force that is no number cannot be judged either.
    c.histereza = q("1x");
    // The figure 7 would pass, but "1x" gives no requirement to compare against, so the hysteresis
    // row is named as undetermined.
    o = reports::ocenaSwiadectwa(c, {7, 7, 0, 0, 0, 0}, parametry, guarded);
    EXPECT_EQ(o.werdykt, reports::OcenaSwiadectwa::Werdykt::Nieokreslony);
    EXPECT_EQ(o.nieokreslone, QStringList{q("Histereza pomiarowa")});
}

// Every figure 30 exceeds its requirement of 10, and each of the five parameters exceeds its
// requirement in wymagajacy, so all eleven rows fail. The compliance text must name each failing
// row after the decision rule. The [niespelnione] placeholder receives the failing rows.
TEST(CertificateContent, EveryRequirementNotMetIsStatedWholeWithTheRuleAndEachRowsU) {
    reports::SprawdzenieNaSwiadectwie s;
    s.zCzujnikiem = true;
    s.czujnik = wymagajacy();
    s.wyniki = {30, 30, 30, 30, 30, 30};
    s.parametry = {q("2,0"), q("0,9"), q("0,8"), q("9"), q("7")};
    reports::TekstySwiadectwa teksty = reports::przykladoweTekstySwiadectwa();
    teksty[reports::kNiezgodnosc] = q("Przyrząd nie spełnia wymagań w zakresie: [niespełnione].");
    const reports::Swiadectwo sw = reports::zbudujSwiadectwo(s, {}, teksty);
    EXPECT_EQ(sw.ocena.werdykt, reports::OcenaSwiadectwa::Werdykt::NieSpelnia);
    EXPECT_TRUE(sw.zgodnosc.startsWith(q("Reguła decyzyjna: ") + reports::opisReguly(Regula::ZPasmem)))
        << sw.zgodnosc.toStdString();
    for (int k = 0; k < 11; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(sw.zgodnosc.contains(q(reports::kNazwyWierszy[k]))) << sw.zgodnosc.toStdString();
        EXPECT_EQ(sw.wiersze[k].spelnienie, Spelnienie::NieSpelnia);
        // The scatter of indications 7 is the repeatability, 7/(2·√3): U = 2·√2·2,16 = 6,2.
        EXPECT_EQ(sw.wiersze[k].niepewnosc, k < 5 ? q("—") : q("6,2"));
    }
    EXPECT_EQ(sw.nazwaZgodnosci, q("Niezgodność z wymaganiami"));
    // The sixth description must mention the repeatability, since the scatter of 7 was taken into
    // the budget.
    EXPECT_TRUE(sw.opisy[5].contains(q("powtarzalność"))) << sw.opisy[5].toStdString();
    EXPECT_EQ(sw.rozrzutWskazan, q("7"));
    // Requirements of 10 under 4·6,2.
    ASSERT_EQ(sw.ostrzezenia.size(), 1);
    EXPECT_TRUE(sw.ostrzezenia[0].contains(q("Błąd dla 0,1 obrotu (wymaganie 10, U = 6,2)")))
        << sw.ostrzezenia[0].toStdString();
}

// A requirement in force that is smaller than 4·U draws a warning; only the hysteresis is varied
// here. A first checkbox "0" takes the hysteresis out of force, so even 8 gives no warning.
TEST(CertificateContent, TheLabIsToldWhichRequirementsAreUnderFourTimesU) {
    reports::SprawdzenieNaSwiadectwie s;
    s.zCzujnikiem = true;
    s.czujnik = wymagajacy();  // U = 2,2 without the scatter: 4·U = 8,8
    s.parametry = {q("-"), q("-"), q("-"), q("-"), q("-")};
    const struct {
        const char* histereza;
        const char* czekboksy;
        bool ostrzezenie;
    } przypadki[] = {
        {"8", "11111111111", true},   // 8 < 8,8
        {"9", "11111111111", false},  // 9 ≥ 8,8
        {"8", "01111111111", false},  // not in force
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.histereza);
        s.czujnik.histereza = q(p.histereza);
        s.czujnik.czekboksy = q(p.czekboksy);
        const reports::Swiadectwo sw = reports::zbudujSwiadectwo(s, {}, reports::przykladoweTekstySwiadectwa());
        const QString ostrzezenie = sw.ostrzezenia.join(QLatin1Char('\n'));
        EXPECT_EQ(ostrzezenie.contains(q("Histereza pomiarowa (wymaganie 8, U = 2,2)")), p.ostrzezenie)
            << ostrzezenie.toStdString();
        // The other figures' requirement 10 is over 8,8.
        EXPECT_FALSE(ostrzezenie.contains(q("Błąd w pełnym zakresie")));
    }
}

// wypelnijPola replaces each known {name} with its field. An empty field prints eight dots, and a
// line break in the applicant is kept. {wzorzec} becomes the factory number and certificate
// number, each dotted when empty. {U} prints the tenths with µm, and k = 2.
TEST(CertificateFields, EachFieldFilledAndAnEmptyOnePrintsDots) {
    reports::DaneSwiadectwa d;
    d.temperatura = q("20,1");
    d.zglaszajacy = q("Zakład Łódź\nul. Długa 1");
    d.wzorzecNr = q("G-17");
    reports::OcenaSwiadectwa o;
    o.jednostka = q("mm");
    o.regula = Regula::ZPasmem;
    o.niepewnosc = reports::SkladoweNiepewnosci{};
    o.niepewnosc->rozszerzonaDziesiate = 22;
    EXPECT_EQ(reports::wypelnijPola(
                  q("T: {temperatura} °C, RH: {wilgotnosc} %; {zglaszajacy}; {wzorzec}; U = {U}, k = {k}"), d, o),
              q("T: 20,1 °C, RH: ........ %; Zakład Łódź\nul. Długa 1; nr fabr. G-17, świadectwo wzorcowania nr "
                "........; U = 2,2 µm, k = 2"));
    o.jednostka = q("cal");
    o.niepewnosc.reset();
    // Without an uncertainty {U} prints dots, {regula} prints the rule's description, and a name
    // it does not know is left as typed.
    EXPECT_EQ(reports::wypelnijPola(q("{U} {regula} {nieznane}"), reports::DaneSwiadectwa{}, o),
              q("........ ") + reports::opisReguly(Regula::ZPasmem) + q(" {nieznane}"));
}

// Each line of the budget file ends with CR LF and each field with ";". A section header is
// followed by a column line of six or eleven titles and one data line.
const QByteArray kNaglowek = "[Budzet niepewnosci]\r\n";
const QByteArray kKolumnySzesciu =
    "U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;Roznica_wspolczynnikow_1e-6_K;Regula;\r\n";
const QByteArray kKolumnyJedenastu =
    "U_wzorca_um;k_wzorca;Rozdzielczosc_odczytu;Roznica_temperatur_C;Roznica_wspolczynnikow_1e-6_K;Regula;Model;"
    "U_nacisku_N;k_nacisku;U_wskazan_um;k_wskazan;\r\n";

// The eleven texts and the form, as a reader should leave them.
BudzetNiepewnosci jedenascie(const char* u, const char* regula, const char* model, const char* uN, const char* kN,
                             const char* uW, const char* kW) {
    // The four middle texts are the same as in the hand-worked cases; only U, the rule, the model
    // and the two pairs vary.
    BudzetNiepewnosci b = budzet(u, "2", "0,2", "0,5", "1,0", regula);
    b.model = q(model);
    b.uNacisku = q(uN);
    b.kNacisku = q(kN);
    b.uWskazan = q(uW);
    b.kWskazan = q(kW);
    return b;
}

// Each file must read into exactly the expected budget and format back to the same bytes.
// bezModelu is compared on its own as well, since it decides which form is written. The target
// starts filled with 9s, so any field the reader fails to overwrite shows up.
TEST(BudgetFile, EachFormReadsAndIsWrittenBackByteForByte) {
    // A six-field file reads as model "0" with empty pairs, marked bezModelu so it is written back
    // in six fields.
    BudzetNiepewnosci szesc = jedenascie("0,8", "0", "0", "", "", "", "");
    szesc.bezModelu = true;
    const struct {
        const char* why;
        QByteArray plik;
        BudzetNiepewnosci budzet;
    } przypadki[] = {
        {"six fields, as written before the model: model 0, no components",
         kNaglowek + kKolumnySzesciu + "0,8;2;0,2;0,5;1,0;0;\r\n", szesc},
        {"the shipped budget", kNaglowek + kKolumnyJedenastu + "1,0;2;0,2;0,5;1,0;1;1;;;;;\r\n", BudzetNiepewnosci{}},
        {"eleven fields that say no more than six would",
         kNaglowek + kKolumnyJedenastu + "0,8;2;0,2;0,5;1,0;0;0;;;;;\r\n", jedenascie("0,8", "0", "0", "", "", "", "")},
        {"both components given", kNaglowek + kKolumnyJedenastu + "1,0;2;0,2;0,5;1,0;1;0;0,02;2;0,5;2,0;\r\n",
         jedenascie("1,0", "1", "0", "0,02", "2", "0,5", "2,0")},
        {"the indications' alone, Monte Carlo", kNaglowek + kKolumnyJedenastu + "1,0;2;0,2;0,5;1,0;1;1;;;1;1,65;\r\n",
         jedenascie("1,0", "1", "1", "", "", "1", "1,65")},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.why);
        BudzetNiepewnosci b = budzet("9", "9", "9", "9", "9", "0");
        ASSERT_EQ(reports::parsujBudzet(p.plik, b), OdczytBudzetu::Wczytano);
        EXPECT_EQ(b, p.budzet);
        EXPECT_EQ(b.bezModelu, p.budzet.bezModelu);
        EXPECT_EQ(reports::formatujBudzet(b), p.plik);
        // As another tool may write it: LF only, its own column titles.
        BudzetNiepewnosci inny;
        QByteArray lf = p.plik;
        // This swaps the column titles, from the end of the header up to their CR LF, for
        // "U;k;r;". Reading the result shows the titles' content is not checked, only their line.
        lf.replace(lf.indexOf("U_wzorca_um"), lf.indexOf("\r\n", kNaglowek.size()) - kNaglowek.size(), "U;k;r;");
        ASSERT_EQ(reports::parsujBudzet(lf.replace("\r\n", "\n"), inny), OdczytBudzetu::Wczytano);
        EXPECT_EQ(inny, p.budzet);
    }

    // The niepewn.tvr file in the data directory must equal the formatted default budget, so a
    // default-constructed budget is the shipped one.
    QFile wysylany(QStringLiteral(TARVENA_DATA "/niepewn.tvr"));
    ASSERT_TRUE(wysylany.open(QIODevice::ReadOnly));
    EXPECT_EQ(wysylany.readAll(), reports::formatujBudzet(BudzetNiepewnosci{}));
}

// A budget read from six fields keeps that form only while every later field is empty and model is
// "0". Setting the model, either pair, or clearing bezModelu writes the full eleven-field form,
// with empty fields left as ";;".
TEST(BudgetFile, ASixFieldBudgetGivenMoreThanSixFieldsSayIsWrittenWhole) {
    BudzetNiepewnosci b;
    ASSERT_EQ(reports::parsujBudzet(kNaglowek + kKolumnySzesciu + "1,0;2;0,2;0,5;1,0;1;\r\n", b),
              OdczytBudzetu::Wczytano);
    ASSERT_TRUE(b.bezModelu);
    const struct {
        const char* why;
        void (*zmien)(BudzetNiepewnosci&);
        const char* linia;
    } przypadki[] = {
        {"Monte Carlo", [](BudzetNiepewnosci& x) { x.model = q("1"); }, "1,0;2;0,2;0,5;1,0;1;1;;;;;"},
        {"the force's pair", [](BudzetNiepewnosci& x) { x.uNacisku = q("0,02"), x.kNacisku = q("2"); },
         "1,0;2;0,2;0,5;1,0;1;0;0,02;2;;;"},
        {"the indications' pair", [](BudzetNiepewnosci& x) { x.uWskazan = q("0,5"), x.kWskazan = q("2"); },
         "1,0;2;0,2;0,5;1,0;1;0;;;0,5;2;"},
        {"the form set aside", [](BudzetNiepewnosci& x) { x.bezModelu = false; }, "1,0;2;0,2;0,5;1,0;1;0;;;;;"},
    };
    for (const auto& p : przypadki) {
        BudzetNiepewnosci zmieniony = b;
        p.zmien(zmieniony);
        EXPECT_EQ(reports::formatujBudzet(zmieniony), kNaglowek + kKolumnyJedenastu + p.linia + "\r\n") << p.why;
    }
}

// Reading is all or nothing: each damage must give ZlyFormat and leave the budget exactly as it
// was, still all 9s. The column line "k;" is accepted, so the failure in each case comes from the
// header or the data line.
TEST(BudgetFile, ADamagedFileIsRefusedWhole) {
    const char* const zle[] = {
        "[Budzet niepewnosci ]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;\r\n",            // header
        "[Budzet niepewnosci]\r\nk;\r\n",                                     // no data line
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;\r\n",               // five fields
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;0;\r\n",           // seven
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;0;;;;\r\n",        // ten
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;0;;;;;;\r\n",      // twelve
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1\r\n",              // no ";" after the last
        "[Budzet niepewnosci]\r\nk;\r\n1.0;2;0,2;0,5;1,0;1;\r\n",             // a decimal point
        "[Budzet niepewnosci]\r\nk;\r\n1,0;0;0,2;0,5;1,0;1;\r\n",             // k = 0 would divide by zero
        "[Budzet niepewnosci]\r\nk;\r\n-1,0;2;0,2;0,5;1,0;1;\r\n",            // negative
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;2;\r\n",             // no such rule
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;\r\n1;\r\n",       // a second line
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;2;;;;;\r\n",       // no such model
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;;;;;;\r\n",        // no model
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;1;0,02;;;;\r\n",   // U of the force without k
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;1;;;;2;\r\n",      // k of the indications without U
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;1;0,02;0;;;\r\n",  // k of the force 0
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;1;;;-0,5;2;\r\n",  // negative U
        "[Budzet niepewnosci]\r\nk;\r\n1,0;2;0,2;0,5;1,0;1;1;0.02;2;;;\r\n",  // a decimal point in a pair
    };
    for (const char* z : zle) {
        BudzetNiepewnosci b = budzet("9", "9", "9", "9", "9", "0");
        EXPECT_EQ(reports::parsujBudzet(QByteArray(z), b), OdczytBudzetu::ZlyFormat) << z;
        EXPECT_EQ(b, budzet("9", "9", "9", "9", "9", "0")) << z;
    }
}

// liczbyBudzetu turns the texts into numbers. Model "0" is Prosty and "1" is MonteCarlo. A pair is
// taken whole or not at all, and blanks count as empty. A k of 0 or a U that is no number is
// refused. On failure zlePole receives the title of the field at fault. The reference is checked
// before the pairs, so "x" is named even though the force pair is incomplete.
TEST(BudgetNumbers, TheModelAndEachPairOrTheFieldAtFault) {
    using reports::ModelNiepewnosci;
    const struct {
        const char* why;
        BudzetNiepewnosci b;
        const char* zlePole;  // nullptr: numbers
        ModelNiepewnosci model;
        double uN, kN, uW, kW;  // -1: not given
    } przypadki[] = {
        {"both pairs empty", jedenascie("1,0", "1", "0", "", "", "", ""), nullptr, ModelNiepewnosci::Prosty, -1, -1, -1,
         -1},
        {"both pairs", jedenascie("1,0", "1", "1", "0,02", "2", "0,5", "1,65"), nullptr, ModelNiepewnosci::MonteCarlo,
         0.02, 2, 0.5, 1.65},
        {"a pair of blanks is empty", jedenascie("1,0", "1", "1", " ", "", "", " "), nullptr,
         ModelNiepewnosci::MonteCarlo, -1, -1, -1, -1},
        {"U of the force without its k", jedenascie("1,0", "1", "1", "0,02", "", "", ""),
         "Współczynnik rozszerzenia nacisku k"},
        {"k of the force without its U", jedenascie("1,0", "1", "1", "", "2", "", ""),
         "Niepewność pomiaru nacisku U [N]"},
        {"k of the indications 0", jedenascie("1,0", "1", "1", "", "", "0,5", "0"),
         "Współczynnik rozszerzenia wskazań k"},
        {"U of the indications no number", jedenascie("1,0", "1", "1", "", "", "pół", "2"),
         "Niepewność pomiaru wskazań U [µm]"},
        {"a model neither 0 nor 1", jedenascie("1,0", "1", "MC", "", "", "", ""), "Model niepewności"},
        {"the reference before the pairs", jedenascie("x", "1", "1", "0,02", "", "", ""), "Niepewność wzorca U [µm]"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.why);
        QString zlePole;
        // A pair with a negative expected U must come back absent, and a given one must hold
        // exactly the typed numbers.
        const std::optional<reports::LiczbyBudzetu> l = reports::liczbyBudzetu(p.b, &zlePole);
        if (p.zlePole) {
            EXPECT_FALSE(l);
            EXPECT_EQ(zlePole, q(p.zlePole));
            continue;
        }
        ASSERT_TRUE(l);
        EXPECT_EQ(l->model, p.model);
        EXPECT_EQ(l->nacisk.has_value(), p.uN >= 0);
        if (l->nacisk) {
            EXPECT_DOUBLE_EQ(l->nacisk->U, p.uN);
            EXPECT_DOUBLE_EQ(l->nacisk->k, p.kN);
        }
        EXPECT_EQ(l->wskazania.has_value(), p.uW >= 0);
        if (l->wskazania) {
            EXPECT_DOUBLE_EQ(l->wskazania->U, p.uW);
            EXPECT_DOUBLE_EQ(l->wskazania->k, p.kW);
        }
    }
}

}  // namespace
