// The verdict: the requirement table as data, and the main window's panel.

#include "check/Ocena.h"
#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Grids.h"
#include "records/RekordySprawdzen.h"
#include "support/AppFixture.h"
#include "support/SampleGauge.h"

#include <QFile>
#include <QLabel>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// Requirements 1 to 11 of a gauge in the order of its fields (9 is two texts),
// then its czekboksy.
czujnikRecord czujnik(const std::array<const char*, 12>& w, const char* czekboksy) {
    // Starts from the sample gauge, so every field other than the twelve requirement texts and
    // czekboksy keeps the value plainGauge gives it.
    czujnikRecord c = plainGauge();
    // Index i of the array w is written to pola[i], so this order must match the order of w;
    // entries 8 and 9 are the two texts of requirement 9, the lower and upper force bound.
    QString czujnikRecord::*const pola[12] = {
        &czujnikRecord::histereza,      &czujnikRecord::bladPelnyZakres,  &czujnikRecord::blad2Obr,
        &czujnikRecord::blad1Obr,       &czujnikRecord::blad05Obr,        &czujnikRecord::blad01Obr,
        &czujnikRecord::rozrzutWskazan, &czujnikRecord::zmianaWskazan,    &czujnikRecord::naciskOd,
        &czujnikRecord::naciskDo,       &czujnikRecord::histerezaNacisku, &czujnikRecord::rozrzutNacisku};
    for (int i = 0; i < 12; ++i) c.*pola[i] = QString::fromUtf8(w[i]);
    // czekboksy is read as Latin-1, so each character stands for one byte and one requirement
    // flag.
    c.czekboksy = QString::fromLatin1(czekboksy);
    return c;
}

// Entry i of p becomes Parametry[i]; the cases below rely on [0] being the maximum force, [1] the
// force scatter, [2] the force hysteresis, [3] the change under side force and [4] the scatter of
// indications.
TParametry parametry(const std::array<const char*, 5>& p) {
    TParametry t;
    for (int i = 0; i < 5; ++i) t[i] = QString::fromUtf8(p[i]);
    return t;
}

// The design state of the gauge dialog; the force rows hold texts that are
// no numbers, so converting a disabled row would throw.
constexpr std::array<const char*, 12> kProjekt = {"3", "20", "15", "12", "10", "5", "3", "5", "x", "x", "x", "x"};
// The six results equal requirements 1 to 6 of kProjekt, so with the parameters below every
// enabled check holds at equality.
constexpr TWyniki kWynikiProjektu = {3, 20, 15, 12, 10, 5};
// Parametry[3] "5" equals zmianaWskazan and Parametry[4] "3" equals rozrzutWskazan in kProjekt;
// the "x" entries are only read if rows 9 to 11 are enabled.
constexpr std::array<const char*, 5> kParametryProjektu = {"x", "x", "x", "5", "3"};

// Only the decimal rows with distinct parameters, so that a parameter read
// for the wrong row changes the outcome.
constexpr std::array<const char*, 12> kNaciski = {"x", "x", "x", "x", "x", "x", "3", "5", "0,4", "1,5", "0,6", "0,7"};

// Tak and Nie expect a plain boolean verdict; the other two expect spelniaWymagania to throw
// EConvertError or ERangeError.
enum class Wynik { Tak, Nie, BladKonwersji, BladZakresu };

// Each case pairs requirements, czekboksy, results and parameters with one expected outcome. For
// example, "force at the lower bound" enables only character 9, so Parametry[0] "0,4" is compared
// with the bounds "0,4" and "1,5" and passes, while "0,39" fails.
TEST(Ocena, RequirementTable) {
    const struct {
        const char* co;
        std::array<const char*, 12> wymagania;
        const char* czekboksy;
        TWyniki wyniki;
        std::array<const char*, 5> parametry;
        Wynik oczekiwany;
    } przypadki[] = {
        {"design state, every figure equal to its requirement", kProjekt, "11111111000", kWynikiProjektu,
         kParametryProjektu, Wynik::Tak},
        {"0.1 revolution error one over",
         kProjekt,
         "11111111000",
         {3, 20, 15, 12, 10, 6},
         kParametryProjektu,
         Wynik::Nie},
        {"hysteresis one over", kProjekt, "11111111000", {4, 20, 15, 12, 10, 5}, kParametryProjektu, Wynik::Nie},
        {"2 revolution error one over",
         kProjekt,
         "11111111000",
         {3, 20, 16, 12, 10, 5},
         kParametryProjektu,
         Wynik::Nie},
        {"scatter of indications (Parametry[4]) a hair over",
         kProjekt,
         "11111111000",
         kWynikiProjektu,
         {"x", "x", "x", "5", "3,01"},
         Wynik::Nie},
        {"change under side force (Parametry[3]) a hair over",
         kProjekt,
         "11111111000",
         kWynikiProjektu,
         {"x", "x", "x", "5,01", "3"},
         Wynik::Nie},
        {"a disabled row fails nothing",
         kProjekt,
         "11111011000",
         {3, 20, 15, 12, 10, 99},
         kParametryProjektu,
         Wynik::Tak},
        {"only \"1\" enables: other characters skip the row unconverted",
         {"x", "20", "15", "12", "10", "5", "3", "5", "x", "x", "x", "x"},
         "X11111112 0",
         {99, 20, 15, 12, 10, 5},
         kParametryProjektu,
         Wynik::Tak},
        {"eleven zeros: nothing converted, anything passes",
         {"", "-", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
         "00000000000",
         {999, 999, 999, 999, 999, 999},
         {"", "-", "?", "!", ";"},
         Wynik::Tak},
        {"force at the lower bound", kNaciski, "00000000100", {}, {"0,4", "9", "9", "9", "9"}, Wynik::Tak},
        {"force at the upper bound", kNaciski, "00000000100", {}, {"1,5", "9", "9", "9", "9"}, Wynik::Tak},
        {"force under the lower bound", kNaciski, "00000000100", {}, {"0,39", "9", "9", "9", "9"}, Wynik::Nie},
        {"force over the upper bound", kNaciski, "00000000100", {}, {"1,51", "9", "9", "9", "9"}, Wynik::Nie},
        {"force hysteresis is Parametry[2]", kNaciski, "00000000010", {}, {"9", "9", "0,6", "9", "9"}, Wynik::Tak},
        {"force hysteresis over", kNaciski, "00000000010", {}, {"9", "9", "0,61", "9", "9"}, Wynik::Nie},
        {"force scatter is Parametry[1]", kNaciski, "00000000001", {}, {"9", "0,7", "9", "9", "9"}, Wynik::Tak},
        {"force scatter over", kNaciski, "00000000001", {}, {"9", "0,71", "9", "9", "9"}, Wynik::Nie},
        {"all decimal rows met at equality", kNaciski, "00000011111", {}, {"1,5", "0,7", "0,6", "5", "3"}, Wynik::Tak},
        {"several rows fail", kProjekt, "11111111000", {9, 20, 99, 12, 10, 6}, {"x", "x", "x", "6", "4"}, Wynik::Nie},
        {"scatter of indications enabled and \"-\"",
         kProjekt,
         "11111111000",
         kWynikiProjektu,
         {"x", "x", "x", "5", "-"},
         Wynik::BladKonwersji},
        {"a failed row does not stop the next one from being converted",
         kProjekt,
         "11111111000",
         {9, 20, 15, 12, 10, 5},
         {"x", "x", "x", "5", ""},
         Wynik::BladKonwersji},
        {"a decimal whole-number requirement",
         {"3,5", "20", "15", "12", "10", "5", "3", "5", "x", "x", "x", "x"},
         "10000000000",
         {3, 0, 0, 0, 0, 0},
         kParametryProjektu,
         Wynik::BladKonwersji},
        {"an empty force bound",
         {"", "", "", "", "", "", "", "", "0,4", "", "", ""},
         "00000000100",
         {},
         {"1", "", "", "", ""},
         Wynik::BladKonwersji},
        {"czekboksy ends before character 9", kProjekt, "11111111", kWynikiProjektu, kParametryProjektu,
         Wynik::BladZakresu},
        {"a short czekboksy is an error even when a row has failed",
         kProjekt,
         "1111",
         {9, 20, 15, 12, 10, 5},
         kParametryProjektu,
         Wynik::BladZakresu},
    };
    // Every case builds its gauge and parameters afresh, so no case depends on the one before it.
    for (const auto& p : przypadki) {
        const czujnikRecord c = czujnik(p.wymagania, p.czekboksy);
        const TParametry t = parametry(p.parametry);
        switch (p.oczekiwany) {
            case Wynik::Tak:
            case Wynik::Nie:
                // The case description is streamed with the failure so a broken row of the table
                // can be named.
                EXPECT_EQ(spelniaWymagania(c, p.wyniki, t), p.oczekiwany == Wynik::Tak) << p.co;
                break;
            case Wynik::BladKonwersji:
                // The expected exceptions show that one unreadable text ends the evaluation with a
                // throw rather than a false verdict, even when another row has already failed.
                EXPECT_THROW(spelniaWymagania(c, p.wyniki, t), platform::EConvertError) << p.co;
                break;
            case Wynik::BladZakresu:
                // A czekboksy shorter than the flags the evaluation reads throws ERangeError,
                // whatever the earlier rows decided.
                EXPECT_THROW(spelniaWymagania(c, p.wyniki, t), platform::ERangeError) << p.co;
                break;
        }
    }
}

// The panel through the main window, with a register of three gauges: the
// design-state one, one whose czekboksy is too short, and one whose
// requirement 4 is in force and empty.
class Werdykt : public AppFixture {
protected:
    // The register is written before pokaz, so the main window loads these three gauges, in this
    // order, as rows 0, 1 and 2.
    void SetUp() override {
        AppFixture::SetUp();
        // Copies the design state and blanks index 3, the field blad1Obr, which is requirement 4;
        // czekboksy "11111111000" keeps that requirement in force.
        std::array<const char*, 12> pustaCzworka = kProjekt;
        pustaCzworka[3] = "";
        dane.write("czujniki.tvr",
                   rejestr::formatujBazeCzujnikow({czujnik(kProjekt, "11111111000"), czujnik(kProjekt, "1111"),
                                                   czujnik(pustaCzworka, "11111111000")}));
        // With an empty check database the gauges have no stored checks, so nothing selected
        // during the test can bring in another verdict.
        dane.write("sprawdze.tvr", PustaBazaSprawdzen());
        pokaz();
        ASSERT_EQ(Form1->ListView1->rowCount(), 3);
        // Messages raised while the window was loading are dropped, so each test counts only its
        // own.
        okna.messages.clear();
    }
    // Puts a verdict on the panel directly, so a test can check that it is replaced rather than
    // left in place.
    static void ustawPanel(const QString& tekst, const QColor& kolor) {
        Form1->Panel1->setText(tekst);
        QPalette p = Form1->Panel1->palette();
        p.setColor(QPalette::Window, kolor);
        Form1->Panel1->setPalette(p);
    }
    // The panel's background is read from the palette's Window role, the same role ustawPanel
    // writes.
    static QColor kolorPanelu() { return Form1->Panel1->palette().color(QPalette::Window); }
};

TEST_F(Werdykt, PanelFollowsEachVerdict) {
    // Row 0 is the design-state gauge, for which kWynikiProjektu meets every enabled requirement.
    Form1->ListView1->selectRow(0);
    const struct {
        TWyniki wyniki;
        const char* tekst;
        QColor kolor;
    } kolejne[] = {
        {{3, 20, 15, 12, 10, 6}, "Wynik sprawdzenia: NIE", QColor(255, 0, 0)},
        {kWynikiProjektu, "Wynik sprawdzenia: TAK", QColor(0, 255, 0)},
        {{4, 20, 15, 12, 10, 5}, "Wynik sprawdzenia: NIE", QColor(255, 0, 0)},
    };
    // The sequence goes NIE, TAK, NIE, so the panel has to change in both directions and cannot
    // just keep its first state.
    for (const auto& k : kolejne) {
        Form1->Wyniki = k.wyniki;
        Form1->Parametry = parametry(kParametryProjektu);
        Form1->OcenSprawdzenie();
        EXPECT_EQ(Form1->Panel1->text(), QString::fromLatin1(k.tekst));
        EXPECT_EQ(kolorPanelu(), k.kolor) << k.tekst;
        // In Qt a child widget paints its Window colour only when autoFillBackground is set, so
        // without it the colour checked above would not be visible.
        EXPECT_TRUE(Form1->Panel1->autoFillBackground());
    }
    // A verdict that can be worked out, pass or fail, raises no message.
    EXPECT_TRUE(okna.messages.empty());
}

// The figures on show may have changed (the results dialog): without the
// gauge they have no verdict, and the one shown before no longer holds.
TEST_F(Werdykt, WithoutASelectedGaugeWarnsAndShowsNoVerdict) {
    // Nothing is selected after SetUp, and this test depends on that.
    ASSERT_LT(Form1->ListView1->selectedRow(), 0);
    // A TAK verdict is set up beforehand so the test sees it replaced by the unknown state.
    ustawPanel("Wynik sprawdzenia: TAK", QColor(0, 255, 0));
    Form1->Wyniki = {99, 99, 99, 99, 99, 99};
    platform::guard([] { Form1->OcenSprawdzenie(); });
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_EQ(okna.messages[0].text, QStringLiteral("Nie wybrano czujnika z listy"));
    EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
    // With no gauge the panel shows "?" on silver (C0C0C0), the same look used when an error stops
    // the verdict.
    EXPECT_EQ(Form1->Panel1->text(), QStringLiteral("Wynik sprawdzenia: ?"));
    EXPECT_EQ(kolorPanelu(), QColor(0xC0, 0xC0, 0xC0));
}

// A verdict that cannot be worked out is shown as none, whichever verdict the
// check before had; the message still names what could not be read.
TEST_F(Werdykt, AnErrorIsShownAndThePanelShowsNoVerdict) {
    // wiersz selects the register row: 0 for bad parameters, 1 for the four-character czekboksy, 2
    // for the empty requirement 4.
    const struct {
        const char* co;
        int wiersz;
        std::array<const char*, 5> parametry;
        const char* wKomunikacie;
    } bledy[] = {
        {"\"-\" where the scatter of indications is required", 0, {"x", "x", "x", "5", "-"}, "'-'"},
        {"a parameter typed with a decimal point", 0, {"x", "x", "x", "0.5", "3"}, "'0.5'"},
        {"czekboksy of four characters", 1, kParametryProjektu, "1111"},
        {"an empty requirement in force", 2, kParametryProjektu, "''"},
    };
    const struct {
        TWyniki wyniki;
        const char* werdykt;
    } poprzednie[] = {{{3, 20, 15, 12, 10, 6}, "Wynik sprawdzenia: NIE"}, {kWynikiProjektu, "Wynik sprawdzenia: TAK"}};
    for (const auto& b : bledy) {
        for (const auto& poprzedni : poprzednie) {
            SCOPED_TRACE(std::string(b.co) + ", after " + poprzedni.werdykt);
            // These steps first put a known verdict on the panel from the design-state gauge, and
            // the assertion stops the run if they did not work.
            Form1->ListView1->selectRow(0);
            Form1->Wyniki = poprzedni.wyniki;
            Form1->Parametry = parametry(kParametryProjektu);
            Form1->OcenSprawdzenie();
            ASSERT_EQ(Form1->Panel1->text(), QString::fromLatin1(poprzedni.werdykt));
            // The earlier, successful evaluation raises no message, so clearing here leaves only
            // the error's message to count.
            okna.messages.clear();

            Form1->ListView1->selectRow(b.wiersz);
            Form1->Wyniki = kWynikiProjektu;
            Form1->Parametry = parametry(b.parametry);
            platform::guard([] { Form1->OcenSprawdzenie(); });
            ASSERT_EQ(okna.messages.size(), 1u);
            // Errors use the error icon, unlike the missing-gauge warning above.
            EXPECT_EQ(okna.messages[0].icon, platform::Icon::Error);
            // The message must quote the offending text, for example '0.5' or '' for an empty
            // requirement.
            EXPECT_TRUE(okna.messages[0].text.contains(QLatin1String(b.wKomunikacie)))
                << okna.messages[0].text.toStdString();
            EXPECT_EQ(Form1->Panel1->text(), QStringLiteral("Wynik sprawdzenia: ?"));
            EXPECT_EQ(kolorPanelu(), QColor(0xC0, 0xC0, 0xC0));
        }
    }
}

// The demo data of examples/, as a laboratory first tries them: every stored
// check of every gauge gets a verdict, without a message.
using ShippedExamples = AppFixture;

TEST_F(ShippedExamples, EveryCheckOfEveryGaugeGetsAVerdict) {
    for (const char* plik : {"czujniki.tvr", "sprawdze.tvr"}) {
        // TARVENA_EXAMPLES gives the examples directory; both files are copied into the test data
        // before the window loads them.
        QFile f(QStringLiteral(TARVENA_EXAMPLES "/") + QLatin1String(plik));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << plik;
        dane.write(QLatin1String(plik), f.readAll());
    }
    pokaz();
    // An empty example register would make the loops below check nothing.
    ASSERT_GT(Form1->ListView1->rowCount(), 0);
    int sprawdzenia = 0;
    for (int c = 0; c < Form1->ListView1->rowCount(); ++c) {
        Form1->ListView1->selectRow(c);
        for (int s = 0; s < Form1->ListView2->rowCount(); ++s) {
            SCOPED_TRACE((Form1->ListView1->caption(c) + " " + Form1->ListView2->caption(s)).toStdString());
            // The panel is blanked before each selection, so a verdict found afterwards can only
            // come from selecting this check.
            Form1->Panel1->setText(QString());
            Form1->ListView2->selectRow(s);
            // Any message is printed with the failure, then cleared so the next check is judged on
            // its own.
            EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
            okna.messages.clear();
            EXPECT_THAT(Form1->Panel1->text().toStdString(),
                        ::testing::AnyOf("Wynik sprawdzenia: TAK", "Wynik sprawdzenia: NIE"));
            ++sprawdzenia;
        }
    }
    // Makes sure the examples contain at least one stored check, so the test is not passing on an
    // empty loop.
    EXPECT_GT(sprawdzenia, 0);
}

}  // namespace
