// Closing a window through a real window manager (the title bar's button,
// Alt+F4) does what the window's own cancel path does, with the program as
// built running on a private X server under openbox.

#include "support/Desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>

namespace {

// 0 to 1 mm, 1 mm a revolution, step 0,5 mm: six points, the turn after the third.
const QByteArray kRejestr =
    "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
    "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
    "0;A-1;Fabryka;mm;1;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
const QByteArray kSprawdzenia =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
    "Wyniki...;\r\n0;K/1;01.02.2026;Ewa;6;0;1;2;1;0;0;-;-;-;1;2;1;2;2;2;2;2;";
// No head: the measurement dialog says so at every opening.
const QByteArray kUstawienia = "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;;;\r\n";

// Where the main window's controls lie, as its form lays them out.
struct Punkt {
    int x, y;
};
constexpr Punkt kSzukaj{160, 14};               // Edit1, the search by number
constexpr Punkt kNowyCzujnik{723, 39};          // Button1
constexpr Punkt kEdytujCzujnik{723, 71};        // Button2
constexpr Punkt kUsunCzujnik{723, 103};         // Button3
constexpr Punkt kUsunSprawdzenie{723, 135};     // Button9
constexpr Punkt kSprawdzCzujnik{575, 180};      // Button4
constexpr Punkt kWynikiSprawdzenia{575, 212};   // Button8
constexpr Punkt kDrukujRaport{575, 244};        // Button5
constexpr Punkt kPrzyciskUstawien{723, 244};    // Button6
constexpr Punkt kDystrybutor{568, 517};         // Button7
constexpr Punkt kPierwszeSprawdzenie{60, 194};  // ListView2's first row, under its header
// The certificate's commands on the print preview's toolbar, the preview filling the screen.
constexpr Punkt kTrescSwiadectwa{840, 12};
constexpr Punkt kBudzetNiepewnosci{963, 12};
constexpr Punkt kDaneSwiadectwa{1080, 12};
const QString kPodglad = QStringLiteral("Raport kontroli czujnika zegarowego");

class WindowClose : public ::testing::Test {
protected:
    void SetUp() override {
        if (!pulpit.available()) GTEST_SKIP() << pulpit.why().toStdString();
        ASSERT_TRUE(program.valid());
        const QDir dane(QStringLiteral(TARVENA_DATA));
        for (const QString& plik : dane.entryList(QDir::Files)) program.write(plik, plikDanych(dane.filePath(plik)));
        program.write("czujniki.tvr", kRejestr);
        program.write("sprawdze.tvr", kSprawdzenia);
        program.write("ustawien.tvr", kUstawienia);
        ASSERT_TRUE(program.start(pulpit));
        glowne = pulpit.waitForWindow(QStringLiteral("^Tarvena "));
        ASSERT_FALSE(glowne.isEmpty()) << program.output().toStdString();
    }

    void TearDown() override {
        if (HasFailure() && pulpit.available())
            pulpit.screenshot(QDir::temp().filePath(QStringLiteral("tarvena-window-close-failure.png")));
    }

    static QByteArray plikDanych(const QString& sciezka) {
        QFile f(sciezka);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void kliknij(Punkt p) { ASSERT_TRUE(pulpit.click(glowne, p.x, p.y)); }

    // The gauge chosen by its number, as the operator finds it.
    void wybierzCzujnik() {
        kliknij(kSzukaj);
        ASSERT_TRUE(pulpit.key(glowne, QStringLiteral("ctrl+a")));
        ASSERT_TRUE(pulpit.type(glowne, QStringLiteral("A-1")));
        ASSERT_TRUE(pulpit.key(glowne, QStringLiteral("Return")));
    }

    // The gauge and its stored check.
    void wybierzSprawdzenie() {
        wybierzCzujnik();
        kliknij(kPierwszeSprawdzenie);
    }

    // The window with this exact title, waited for.
    QString okno(const QString& tytul) {
        const QString w = pulpit.waitForWindow(QLatin1Char('^') + tytul + QLatin1Char('$'));
        EXPECT_FALSE(w.isEmpty()) << "no window " << tytul.toStdString();
        return w;
    }

    // True when no window of this title shows for a while.
    bool nieMaOkna(const QString& tytul, int ms = 1500) {
        QElapsedTimer czas;
        czas.start();
        while (czas.elapsed() < ms) {
            if (!pulpit.windows(QLatin1Char('^') + tytul + QLatin1Char('$')).isEmpty()) return false;
            QThread::msleep(100);
        }
        return true;
    }

    // The operator's last act: the main window closed, the program ends.
    void zakonczProgram() {
        ASSERT_TRUE(pulpit.closeByWindowManager(glowne));
        EXPECT_TRUE(program.waitForExit(10000)) << "the program did not end with its main window";
    }

    Desktop pulpit;
    ProgramCopy program{QStringLiteral(TARVENA_PROGRAM)};
    QString glowne;
};

// Types the deviations of the measurement dialog, answering the hint at the turn.
void mierz(const Desktop& pulpit, const QString& sprawdzenie, int punkty) {
    for (int i = 0; i < punkty; ++i) {
        ASSERT_TRUE(pulpit.type(sprawdzenie, QString::number(i % 3)));
        ASSERT_TRUE(pulpit.key(sprawdzenie, QStringLiteral("Return")));
        if (i == 2) {
            const QString porada = pulpit.waitForWindow(QStringLiteral("^Porada$"));
            ASSERT_FALSE(porada.isEmpty());
            ASSERT_TRUE(pulpit.key(porada, QStringLiteral("Return")));
            ASSERT_TRUE(pulpit.waitForNoWindow(QStringLiteral("^Porada$")));
        }
    }
}

TEST_F(WindowClose, TheMeasurementDialogClosedMidwayStoresNothingAndAsksForNoParameters) {
    wybierzCzujnik();
    kliknij(kSprawdzCzujnik);
    const QString uwaga = okno(QStringLiteral("Uwaga"));
    ASSERT_TRUE(pulpit.key(uwaga, QStringLiteral("Return")));
    const QString sprawdzenie = okno(QStringLiteral("Sprawdzenie"));
    mierz(pulpit, sprawdzenie, 2);

    EXPECT_TRUE(pulpit.closeAndWaitUntilGone(sprawdzenie, QStringLiteral("^Sprawdzenie$")));
    EXPECT_TRUE(nieMaOkna(QStringLiteral("Podaj wartości parametrów")))
        << "a series of two points out of six went on as a complete one";
    zakonczProgram();
    EXPECT_EQ(program.read("sprawdze.tvr"), kSprawdzenia);
}

TEST_F(WindowClose, TheParametersDialogClosedStoresNothing) {
    wybierzCzujnik();
    kliknij(kSprawdzCzujnik);
    ASSERT_TRUE(pulpit.key(okno(QStringLiteral("Uwaga")), QStringLiteral("Return")));
    mierz(pulpit, okno(QStringLiteral("Sprawdzenie")), 6);
    const QString parametry = okno(QStringLiteral("Podaj wartości parametrów"));
    ASSERT_TRUE(pulpit.type(parametry, QStringLiteral("1")));

    EXPECT_TRUE(pulpit.closeAndWaitUntilGone(parametry, QStringLiteral("^Podaj wartości parametrów$")));
    zakonczProgram();
    EXPECT_EQ(program.read("sprawdze.tvr"), kSprawdzenia);
}

// Each dialog that would change a file, closed after the operator typed in it,
// and the file as it was; a question closed is answered "Nie".
TEST_F(WindowClose, EveryDialogClosedChangesNoFile) {
    const struct {
        const char* co;
        std::function<void()> otworz;
        const char* tytul;
        const char* plik;
        std::function<void()> potem = nullptr;
    } przypadki[] = {
        {"a new gauge", [&] { kliknij(kNowyCzujnik); }, "Dane i wymagania czujnika", "czujniki.tvr"},
        {"a gauge edited",
         [&] {
             wybierzCzujnik();
             kliknij(kEdytujCzujnik);
         },
         "Dane i wymagania czujnika", "czujniki.tvr"},
        {"the settings", [&] { kliknij(kPrzyciskUstawien); }, "Wymagania/Ustawienia", "ustawien.tvr"},
        {"the question whether to delete the gauge",
         [&] {
             wybierzCzujnik();
             kliknij(kUsunCzujnik);
         },
         "Ostrzeżenie", "czujniki.tvr"},
        {"the question whether to delete the check",
         [&] {
             wybierzSprawdzenie();
             kliknij(kUsunSprawdzenie);
         },
         "Ostrzeżenie", "sprawdze.tvr"},
        {"the certificate texts, from the print preview",
         [&] {
             wybierzSprawdzenie();
             kliknij(kDrukujRaport);
             const QString podglad = okno(kPodglad);
             ASSERT_TRUE(pulpit.click(podglad, kTrescSwiadectwa.x, kTrescSwiadectwa.y));
         },
         "Treść świadectwa", "swiadect.tvr",
         [&] {
             EXPECT_TRUE(pulpit.closeAndWaitUntilGone(okno(kPodglad), QLatin1Char('^') + kPodglad + QLatin1Char('$')));
         }},
        {"the uncertainty budget, from the print preview",
         [&] {
             wybierzSprawdzenie();
             kliknij(kDrukujRaport);
             const QString podglad = okno(kPodglad);
             ASSERT_TRUE(pulpit.click(podglad, kBudzetNiepewnosci.x, kBudzetNiepewnosci.y));
         },
         "Budżet niepewności", "niepewn.tvr",
         [&] {
             EXPECT_TRUE(pulpit.closeAndWaitUntilGone(okno(kPodglad), QLatin1Char('^') + kPodglad + QLatin1Char('$')));
         }},
        {"the certificate data, from the print preview",
         [&] {
             wybierzSprawdzenie();
             kliknij(kDrukujRaport);
             const QString podglad = okno(kPodglad);
             ASSERT_TRUE(pulpit.click(podglad, kDaneSwiadectwa.x, kDaneSwiadectwa.y));
         },
         "Dane świadectwa", "danesw.tvr",
         [&] {
             EXPECT_TRUE(pulpit.closeAndWaitUntilGone(okno(kPodglad), QLatin1Char('^') + kPodglad + QLatin1Char('$')));
         }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        const QByteArray przed = program.read(QString::fromLatin1(p.plik));
        p.otworz();
        const QString tytul = QString::fromUtf8(p.tytul);
        const QString w = okno(tytul);
        ASSERT_FALSE(w.isEmpty());
        // Something typed that "Zapisz" would store; a question takes no text.
        pulpit.type(w, QStringLiteral("Z"));
        EXPECT_TRUE(pulpit.closeAndWaitUntilGone(w, QLatin1Char('^') + tytul + QLatin1Char('$')));
        EXPECT_TRUE(nieMaOkna(QStringLiteral("Ostrzeżenie"), 500));
        EXPECT_EQ(program.read(QString::fromLatin1(p.plik)), przed);
        if (p.potem) p.potem();
    }
    zakonczProgram();
    EXPECT_EQ(program.read("czujniki.tvr"), kRejestr);
    EXPECT_EQ(program.read("sprawdze.tvr"), kSprawdzenia);
}

// The windows that change no file close as their own button closes them, and
// the main window goes on answering afterwards.
TEST_F(WindowClose, EveryOtherWindowClosesAsItsButtonDoes) {
    const struct {
        const char* co;
        std::function<void()> otworz;
        const char* tytul;
    } przypadki[] = {
        {"a warning", [&] { kliknij(kSprawdzCzujnik); }, "Ostrzeżenie"},
        {"the results",
         [&] {
             wybierzSprawdzenie();
             kliknij(kWynikiSprawdzenia);
         },
         "Wyniki sprawdzenia"},
        {"the distributor", [&] { kliknij(kDystrybutor); }, "Informacje o dystrybutorze"},
        {"the print preview",
         [&] {
             wybierzSprawdzenie();
             kliknij(kDrukujRaport);
         },
         "Raport kontroli czujnika zegarowego"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        p.otworz();
        const QString tytul = QString::fromUtf8(p.tytul);
        const QString w = okno(tytul);
        ASSERT_FALSE(w.isEmpty());
        EXPECT_TRUE(pulpit.closeAndWaitUntilGone(w, QLatin1Char('^') + tytul + QLatin1Char('$')));
    }
    zakonczProgram();
}

}  // namespace
