// The measurement dialog through the dialog seam: its real opening, the keys
// and buttons of the operator, and the head's frames through a
// pseudo-terminal and the dialog's own timer handler.

#include "acquisition/CzasProcesora.h"
#include "acquisition/Serial.h"
#include "acquisition/Unit4.h"
#include "check/Unit5.h"
#include "platform/Grids.h"
#include "support/AppFixture.h"
#include "support/Pty.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>

namespace {

const QString kUwaga = QStringLiteral("Brak lub źle ustawione urządzenie sprawdzające.\nTylko wprowadzanie ręczne.");
const QString kPorada = QStringLiteral("Zlikwiduj luzy w głowicy mikrometrycznej");
const QString kOdlaczona = QStringLiteral(
    "Głowica mikrometryczna na porcie COM1 została odłączona.\nDo czasu jej ponownego podłączenia tylko "
    "wprowadzanie ręczne.");

QByteArray ustawienia(const QByteArray& port, const QByteArray& predkosc) {
    return "[Baza ustawien]\r\nkolumny;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;" + port + ";" + predkosc + ";\r\n";
}

QByteArray offsety(const QByteArray& dane) {
    return "[Baza danych offsetow]\r\nStart;Dlugosc;Prog;;;;\r\n" + dane + "\r\n";
}

class Measurement : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dane.write("ustawien.tvr", ustawienia("1", "9600"));
        dane.write("offsety.tvr", offsety("1;8;7;4;10;3;"));
        if (pty.valid()) QFile::link(pty.slave(), dane.path("COM1"));
        przygotuj(4, "0,01", "mm");
    }
    void TearDown() override {
        glowica.Close();
        AppFixture::TearDown();
    }
    void przygotuj(int n, const char* krok, const char* jednostka) {
        Odchylki.assign(size_t(n), 0.0);
        Form4->krok = QString::fromUtf8(krok);
        Form4->jednostka = QString::fromUtf8(jednostka);
    }
    // Runs the dialog with `wpisz` as what the operator does in it.
    int uruchom(std::function<void()> wpisz) {
        okna.onNextModal([wpisz](QDialog&) {
            wpisz();
            return platform::mrNone;
        });
        return platform::runModal(*Form4);
    }
    static void dalej(const QString& tekst) {
        Form4->Edit1->setText(tekst);
        Form4->Button1->click();
    }
    static QString punkt() { return Form4->Label5->text() + " " + Form4->Label3->text(); }
    // One tick of the dialog's timer, as the timer runs it.
    static void tik() {
        platform::guard([] { Form4->OnTimer(); });
    }
    Pty pty;
};

TEST_F(Measurement, FourPointsUpAndDownWithTheHintAtTheTurn) {
    QStringList punkty;
    const int wynik = uruchom([&] {
        punkty << punkt() + " " + Form4->Label7->text() + " " + Form4->Edit1->text();
        EXPECT_EQ(Form4->Edit1->selectedText(), QStringLiteral("0"));
        for (const char* v : {"1", "2", "3"}) {
            dalej(QString::fromLatin1(v));
            punkty << punkt();
        }
        EXPECT_EQ(okna.texts().last(), kPorada);
        EXPECT_EQ(okna.messages.back().title, QStringLiteral("Porada"));
        EXPECT_EQ(Form4->Edit1->selectedText(), QStringLiteral("3"));  // kept, selected, for the next point
        dalej("4");
    });
    EXPECT_EQ(wynik, platform::mrCancel);  // closed by the dialog itself
    EXPECT_EQ(Odchylki, (TOdchylki{1, 2, 3, 4}));
    EXPECT_EQ(punkty, (QStringList{"w górę 0.0000 mm 0", "w górę 0.010", "w dół 0.010", "w dół 0.000"}));
    EXPECT_EQ(okna.texts().count(kPorada), 1);
    EXPECT_FALSE(platform::runningModally(*Form4));
}

TEST_F(Measurement, EnterTakesTheValueAgainAndBackGoesAcrossTheTurn) {
    uruchom([&] {
        Form4->Edit1->setFocus();
        Form4->Edit1->setText("5");
        QTest::keyClick(Form4->Edit1, Qt::Key_Return);
        QTest::keyClick(Form4->Edit1, Qt::Key_Enter);   // the same value for the next point
        QTest::keyClick(Form4->Edit1, Qt::Key_Escape);  // does nothing
        EXPECT_TRUE(platform::runningModally(*Form4));
        dalej("-7");  // first downward point
        EXPECT_EQ(Form4->nrPunktu, 3);
        okna.messages.clear();
        Form4->Button2->click();  // back onto the first downward point: its value and the hint
        EXPECT_EQ(Form4->Edit1->text(), QStringLiteral("-7"));
        EXPECT_EQ(punkt(), QStringLiteral("w dół 0.010"));
        EXPECT_EQ(okna.texts(), QStringList{kPorada});
        Form4->Button2->click();  // and onto the top upward point
        EXPECT_EQ(Form4->Edit1->text(), QStringLiteral("5"));
        EXPECT_EQ(punkt(), QStringLiteral("w górę 0.010"));
        Form4->Button2->click();
        okna.messages.clear();
        // A click on the button takes the selection from the field.
        Form4->Edit1->deselect();
        Form4->Button2->click();  // nothing before the first point
        EXPECT_EQ(okna.texts(), QStringList{"Pierwsza wartość"});
        EXPECT_EQ(Form4->nrPunktu, 0);
        // Typing replaces the value, as at every other point.
        EXPECT_EQ(Form4->Edit1->selectedText(), Form4->Edit1->text());
        Form4->Button3->click();
    });
    EXPECT_EQ(Odchylki, (TOdchylki{5, 5, -7, 0}));
}

TEST_F(Measurement, WhatIsNoWholeNumberIsNotTakenAndThePointStays) {
    const int wynik = uruchom([&] {
        dalej("1");
        dalej("1");
        okna.messages.clear();
        Form4->Edit1->clear();
        Form4->Button1->click();  // empty on the first downward point: the message, then the hint
        EXPECT_EQ(okna.texts(), (QStringList{"Brak wartości odchyłki", kPorada}));
        for (const char* zly : {"12,5", "abc", "1.5", " "}) {
            okna.messages.clear();
            dalej(QString::fromLatin1(zly));
            ASSERT_EQ(okna.messages.size(), 1u) << zly;
            EXPECT_EQ(okna.messages[0].text, QStringLiteral("'%1' nie jest prawidłową wartością całkowitą.").arg(zly));
            EXPECT_EQ(Form4->nrPunktu, 2) << zly;
        }
        Form4->Button3->click();  // "Anuluj"
    });
    EXPECT_EQ(wynik, platform::mrAbort);
    EXPECT_EQ(Odchylki, (TOdchylki{1, 1, 0, 0}));
}

TEST_F(Measurement, NominalValuesInMillimetresAndInches) {
    const struct {
        const char* krok;
        const char* jednostka;
        const char* trzeci;
    } przypadki[] = {
        {"0,01", "mm", "w górę 0.020"},
        {"0,0005", "cal", "w górę 0.00100"},
        {"0,2", "Cal", "w górę 0.400"},  // only "cal" exactly is inches
    };
    for (const auto& p : przypadki) {
        przygotuj(8, p.krok, p.jednostka);
        uruchom([&] {
            dalej("0");
            dalej("0");
            EXPECT_EQ(punkt(), QString::fromUtf8(p.trzeci)) << p.jednostka;
            Form4->Button3->click();
        });
    }
}

TEST_F(Measurement, TheUnitNeverTouchesTheNominalValue) {
    const struct {
        const char* krok;
        const char* jednostka;
        int punkt;
        const char* wartosc;
    } przypadki[] = {
        {"0,01", "mm", 1, "0.010"},
        {"0,00025", "cal", 2, "0.00050"},
        {"1,25", "cal", 8, "10.00000"},  // the longest an inch gauge shows
        {"12,5", "mm", 8, "100.000"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wartosc);
        przygotuj(20, p.krok, p.jednostka);
        uruchom([&] {
            for (int i = 0; i < p.punkt; ++i) dalej("0");
            EXPECT_EQ(Form4->Label3->text(), QString::fromLatin1(p.wartosc));
            const QRect wartosc = Form4->Label3->geometry();
            const QRect jednostka = Form4->Label7->geometry();
            // The text's own width, not the label's, which may be wider.
            const int koniec = wartosc.left() + Form4->Label3->fontMetrics().horizontalAdvance(Form4->Label3->text());
            EXPECT_GE(jednostka.left() - koniec, 3)
                << "value ends at " << koniec << ", unit starts at " << jednostka.left();
            EXPECT_LE(jednostka.left() + Form4->Label7->fontMetrics().horizontalAdvance(Form4->Label7->text()),
                      Form4->width());
            Form4->Button3->click();
        });
    }
}

TEST_F(Measurement, WithoutAHeadTheOperatorIsToldOnceAndTypes) {
    QFile::remove(dane.path("ustawien.tvr"));
    QFile::remove(dane.path("offsety.tvr"));
    uruchom([&] {
        EXPECT_EQ(okna.texts(), (QStringList{"Nie można otworzyć pliku ustawien.tvr",
                                             "Nie można otworzyć pliku offsety.tvr", kUwaga}));
        EXPECT_EQ(okna.messages.back().title, QStringLiteral("Uwaga"));
        // The defaults stand for the missing layout.
        EXPECT_EQ(Form4->ukladRamki.start, 4);
        EXPECT_EQ(Form4->ukladRamki.dlugosc, 1);
        EXPECT_EQ(Form4->ukladRamki.prog, 5);
        dalej("1");
        Form4->Button3->click();
    });
    EXPECT_FALSE(glowica.isOpen());
    // A port that is no whole number is no port either.
    dane.write("ustawien.tvr", ustawienia("COM1", "9600"));
    okna.messages.clear();
    uruchom([] { Form4->Button3->click(); });
    EXPECT_EQ(okna.texts(), (QStringList{"Nie można otworzyć pliku offsety.tvr", kUwaga}));
}

TEST_F(Measurement, LaidOutAsDesigned) {
    EXPECT_EQ(Form4->windowTitle(), QStringLiteral("Sprawdzenie"));
    EXPECT_EQ(Form4->size(), QSize(305, 129));
    const struct {
        QWidget* w;
        QPoint p;
    } miejsca[] = {{Form4->Label1, {8, 8}},   {Form4->Label5, {48, 8}},    {Form4->Label2, {112, 8}},
                   {Form4->Label3, {224, 8}}, {Form4->Label7, {264, 8}},   {Form4->Label4, {8, 32}},
                   {Form4->Edit1, {104, 32}}, {Form4->Button1, {216, 32}}, {Form4->Button2, {216, 64}},
                   {Form4->Button3, {8, 64}}};
    for (const auto& m : miejsca) EXPECT_EQ(m.w->pos(), m.p) << m.w->objectName().toStdString();
    EXPECT_EQ(Form4->Edit1->width(), 105);
    EXPECT_EQ(Form4->Edit1->nextInFocusChain(), Form4->Button1);
    EXPECT_EQ(Form4->Button1->nextInFocusChain(), Form4->Button2);
    EXPECT_EQ(Form4->Button2->nextInFocusChain(), Form4->Button3);
    for (QPushButton* b : {Form4->Button1, Form4->Button2, Form4->Button3})
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->text().toStdString();
    EXPECT_EQ(Form4->Timer1->interval(), 1000);
    EXPECT_TRUE(Form4->Timer1->isActive());
}

TEST_F(Measurement, TheFrameLayoutTakesWhatTheFileGivesAndDefaultsForTheRest) {
    const struct {
        QByteArray linia;
        std::array<int, 6> uklad;
    } przypadki[] = {
        {"1;8;7;4;10;3;", {1, 8, 7, 4, 10, 3}},
        {"2;6;", {2, 6, 5, 4, 10, 3}},          // a short line: nothing beyond it is read
        {"1;x;9;1;1;1;", {1, 1, 5, 4, 10, 3}},  // a field that is no number: it and the rest keep the defaults
        {"", {4, 1, 5, 4, 10, 3}},
        {"3;2;8;0;0;0", {3, 2, 8, 0, 0, 0}},  // the last ";" missing
    };
    for (const auto& p : przypadki) {
        const plikiGlowicy::UkladRamki u = plikiGlowicy::ukladZLinii(p.linia);
        EXPECT_EQ((std::array<int, 6>{u.start, u.dlugosc, u.prog, u.zapas1, u.zapas2, u.zapas3}), p.uklad)
            << p.linia.constData();
    }
    // A wrong header is reported, and the layout is read all the same.
    dane.write("offsety.tvr", "[Baza offsetow]\r\nkolumny;\r\n2;6;9;4;10;3;\r\n");
    uruchom([&] {
        EXPECT_EQ(okna.texts(), QStringList{"Nieprawidlowy format pliku offsety.tvr"});
        EXPECT_EQ(Form4->ukladRamki.start, 2);
        EXPECT_EQ(Form4->ukladRamki.prog, 9);
        Form4->Button3->click();
    });
}

// The head's frames, through the pseudo-terminal and the timer handler.
class Head : public Measurement {
protected:
    void SetUp() override {
        Measurement::SetUp();
        if (!pty.valid()) GTEST_SKIP() << "no pseudo-terminals here";
        // The tests tick themselves; the timer must not take a frame first.
        Form4->Timer1->stop();
    }
    // Waits until the port holds `ile` bytes.
    void czekaj(int ile) {
        for (int i = 0; i < 100 && glowica.BytesWaiting() < ile; ++i) QTest::qWait(5);
        ASSERT_GE(glowica.BytesWaiting(), ile);
    }
};

TEST_F(Head, AFrameBecomesTheDeviationOfTheAwaitedPoint) {
    const struct {
        const char* jednostka;
        int punkt;  // the step is 0,01: point 2 awaits 0,02, point 3 awaits 0,03
        double odchylka;
    } przypadki[] = {{"mm", 2, -5}, {"mm", 3, 5}, {"cal", 2, -523}};
    for (const auto& p : przypadki) {
        przygotuj(10, "0,01", p.jednostka);
        uruchom([&] {
            EXPECT_TRUE(okna.messages.empty()) << okna.texts().join('|').toStdString();
            for (int i = 0; i < p.punkt; ++i) dalej("0");
            pty.send(" 0.02523\r\n");
            czekaj(10);
            tik();
            EXPECT_EQ(Form4->nrPunktu, p.punkt + 1) << p.jednostka;
            EXPECT_EQ(Form4->Edit1->text(), QString::number(p.odchylka)) << p.jednostka;
            EXPECT_EQ(glowica.BytesWaiting(), 0);
            Form4->Button3->click();
        });
        EXPECT_EQ(Odchylki[size_t(p.punkt)], p.odchylka) << p.jednostka << " " << p.punkt;
    }
}

TEST_F(Head, AFrameIsReadOnlyWhenMoreThanTheThresholdWaits) {
    uruchom([&] {
        pty.send("+0.0000");  // exactly the threshold of 7
        czekaj(7);
        tik();
        EXPECT_EQ(glowica.BytesWaiting(), 7);
        EXPECT_EQ(Form4->nrPunktu, 0);
        pty.send("0");
        czekaj(8);
        tik();
        EXPECT_EQ(Form4->nrPunktu, 1);
        EXPECT_EQ(Odchylki[0], 0.0);
        // Two frames in one tick: both are taken in, the first one counts.
        pty.send(" 0.01200\r\n 0.99900\r\n");
        czekaj(20);
        tik();
        EXPECT_EQ(glowica.BytesWaiting(), 0);
        EXPECT_EQ(Form4->nrPunktu, 2);
        EXPECT_EQ(Odchylki[1], -2.0);  // 0,010 awaited, 0,012 read
        Form4->Button3->click();
    });
}

TEST_F(Head, AFrameThatHoldsNoNumberLeavesThePointAndSaysWhatCame) {
    uruchom([&] {
        okna.messages.clear();
        for (const QByteArray ramka : {QByteArray("ERR\r\n   \r\n"), QByteArray("\x02\x7f\x01\x05?!\x06\x07\r\n")}) {
            okna.messages.clear();
            pty.send(ramka);
            czekaj(ramka.size());
            tik();
            EXPECT_EQ(Form4->nrPunktu, 0);
            ASSERT_EQ(okna.messages.size(), 1u);
            EXPECT_TRUE(okna.messages[0].text.contains(QStringLiteral("ramka z głowicy")))
                << okna.messages[0].text.toStdString();
        }
        EXPECT_TRUE(okna.messages[0].text.contains(QStringLiteral("?!"))) << okna.messages[0].text.toStdString();
        Form4->Button3->click();
    });
    EXPECT_EQ(Odchylki, (TOdchylki{0, 0, 0, 0}));
}

TEST_F(Head, AFrameWhileTheDialogIsClosedIsThrownAway) {
    uruchom([] { Form4->Button3->click(); });
    ASSERT_TRUE(glowica.isOpen());
    pty.send(" 0.0050\r\n");
    czekaj(9);
    tik();
    EXPECT_EQ(glowica.BytesWaiting(), 0);
    // The next check starts without it, and the port is not opened again.
    okna.messages.clear();
    uruchom([&] {
        tik();
        EXPECT_EQ(Form4->nrPunktu, 0);
        Form4->Button3->click();
    });
    EXPECT_TRUE(okna.messages.empty());
}

TEST_F(Head, TheDialogsOwnTimerTakesTheFrame) {
    Form4->Timer1->start();
    uruchom([&] {
        pty.send(" 0.00000\r\n");
        for (int i = 0; i < 40 && Form4->nrPunktu == 0; ++i) QTest::qWait(100);
        EXPECT_EQ(Form4->nrPunktu, 1);
        Form4->Button3->click();
    });
}

TEST_F(Head, OnScreenTheOpeningRunsOnceTheDialogIsShown) {
    platform::setDialogHandler(nullptr);  // the real modal loop
    przygotuj(4, "0,0005", "cal");
    bool widoczny = false;
    QString jednostka;
    QTimer::singleShot(300, [&] {
        widoczny = Form4->isVisible();
        jednostka = Form4->Label7->text();
        Form4->Edit1->setText("7");
        Form4->Button1->click();
        Form4->Button3->click();
    });
    EXPECT_EQ(platform::runModal(*Form4), platform::mrAbort);
    EXPECT_TRUE(widoczny);
    EXPECT_EQ(jednostka, QStringLiteral("cal"));
    EXPECT_EQ(Odchylki[0], 7.0);
    EXPECT_TRUE(glowica.isOpen());
}

TEST_F(Head, TheLastPointFromTheHeadClosesTheDialog) {
    przygotuj(2, "0,01", "mm");
    const int wynik = uruchom([&] {
        pty.send(" 0.00300\r\n");
        czekaj(10);
        tik();  // point 0 awaits 0: the deviation -3, then the hint
        EXPECT_EQ(okna.texts().last(), kPorada);
        pty.send("-0.00040\r\n");
        czekaj(10);
        tik();  // rounds to -0.000: the deviation 0
    });
    EXPECT_EQ(wynik, platform::mrCancel);
    EXPECT_EQ(Odchylki, (TOdchylki{-3, 0}));
}

// The hint at the turn is up when the head sends the remaining points: the
// series completes, the hint goes with its dialog without an answer, and the
// check parameters come at once, not from under a box left over the main window.
TEST_F(Head, TheHintGoesWithTheDialogTheHeadCompletesUnderIt) {
    platform::setDialogHandler(nullptr);  // real boxes and modal loops
    // 0 to 1 mm in steps of 1: four points, the turn after the second.
    dane.write("czujniki.tvr",
               "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
               "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;"
               "Czekboksy;\r\n0;A-1;Fabryka;mm;1;0,01;1;1;1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;");
    dane.write("sprawdze.tvr",
               "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;"
               "Parametry...;Wyniki...;");
    pokaz();
    Form1->ListView1->selectRow(0);
    Form4->Timer1->start();

    const auto porada = []() -> QMessageBox* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == kPorada)
                return box;
        return nullptr;
    };
    QPointer<QMessageBox> otwarta;      // the hint, once it is up
    bool poradaPrzyParametrach = true;  // a hint still up when the parameters came
    bool zamknietePrzezTest = false;    // the test had to end what the program left open
    int wyslane = 0;
    QElapsedTimer czas;
    czas.start();
    qint64 ostatniaRamka = 0;
    QTimer operator_;
    QObject::connect(&operator_, &QTimer::timeout, [&] {
        // Frames more than a second apart: each tick of the dialog takes one.
        const QByteArray ramki[] = {" 0.00100\r\n", " 1.00200\r\n", " 1.00300\r\n", " 0.00400\r\n"};
        if (!otwarta) otwarta = porada();
        const bool doWyslania = wyslane < 2 ? Form4->isVisible() && Form4->nrPunktu == wyslane : bool(otwarta);
        if (wyslane < 4 && doWyslania && czas.elapsed() - ostatniaRamka > 1300) {
            pty.send(ramki[wyslane++]);
            ostatniaRamka = czas.elapsed();
        }
        if (Form5->isVisible()) {
            poradaPrzyParametrach = porada() != nullptr;
            Form5->Button2->click();  // "Anuluj": the check is not stored
        } else if (czas.elapsed() > 20000) {
            zamknietePrzezTest = true;
            if (QMessageBox* box = porada()) box->close();
            if (Form4->isVisible()) Form4->Button3->click();
        }
    });
    operator_.start(50);
    platform::guard([] { Form1->Button4Click(); });
    operator_.stop();

    EXPECT_EQ(wyslane, 4);
    EXPECT_EQ(Odchylki, (TOdchylki{-1, -2, -3, -4}));
    EXPECT_FALSE(zamknietePrzezTest) << "the parameters did not come while the hint was left up";
    EXPECT_FALSE(poradaPrzyParametrach);
    EXPECT_TRUE(otwarta.isNull() || !otwarta->isVisible());
    EXPECT_EQ(porada(), nullptr);
}

// Message boxes that stay open while a person reads them: each one runs the
// event loop for a while before it is answered, as a real box does.
class CzytaneOkna : public ScriptedDialogs {
public:
    int otwarteMs = 3000;
    std::function<void(const platform::Message&)> gdyOtwarte;  // what happens meanwhile
    int message(const platform::Message& m) override {
        const int odpowiedz = ScriptedDialogs::message(m);
        if (gdyOtwarte) gdyOtwarte(m);
        QEventLoop petla;
        QTimer::singleShot(otwarteMs, &petla, &QEventLoop::quit);
        petla.exec();
        return odpowiedz;
    }
};

// Waits, running the event loop, until `warunek` holds or `ms` have passed.
bool doczekaj(const std::function<bool()>& warunek, int ms) {
    QElapsedTimer zegar;
    zegar.start();
    while (!warunek() && zegar.elapsed() < ms) QTest::qWait(50);
    return warunek();
}

TEST_F(Head, EveryFrameLandsOnItsOwnPointWhileABoxIsOpen) {
    CzytaneOkna czytane;
    czytane.otwarteMs = 4000;
    Form4->Timer1->start();
    // Frames more than a second apart: one that is no number (its message
    // stays open), then one for each point; the hint at the turn stays open
    // too. The step is 0,01: the points await 0, 0,01, 0,01 and 0.
    const QByteArray ramki[] = {"  ERR   \r\n", " 0.00100\r\n", " 0.01200\r\n", " 0.01300\r\n", " 0.00400\r\n"};
    for (int i = 0; i < int(std::size(ramki)); ++i) QTimer::singleShot(300 + 1500 * i, [&, i] { pty.send(ramki[i]); });
    czytane.onNextModal([](QDialog&) {
        doczekaj([] { return !platform::runningModally(*Form4); }, 20000);
        return platform::mrNone;
    });
    EXPECT_EQ(platform::runModal(*Form4), platform::mrCancel);  // closed by the last point
    EXPECT_EQ(Odchylki, (TOdchylki{-1, -2, -3, -4}));
    ASSERT_EQ(czytane.messages.size(), 2u) << czytane.texts().join('|').toStdString();
    EXPECT_TRUE(czytane.messages[0].text.contains(QStringLiteral("ERR")));
    EXPECT_EQ(czytane.messages[1].text, kPorada);
    // A frame once all points are in belongs to no point.
    pty.send(" 0.00500\r\n");
    QTest::qWait(1500);
    EXPECT_EQ(Odchylki, (TOdchylki{-1, -2, -3, -4}));
    EXPECT_EQ(glowica.BytesWaiting(), 0);
    EXPECT_EQ(czytane.messages.size(), 2u);
}

TEST_F(Head, AFrameWhileAMessageOfTheOpeningIsUpBelongsToNoPoint) {
    // The port is open from a check abandoned on its last point.
    uruchom([] {
        for (const char* v : {"1", "2", "3"}) dalej(QString::fromLatin1(v));
        Form4->Button3->click();
    });
    ASSERT_TRUE(glowica.isOpen());
    CzytaneOkna czytane;
    czytane.otwarteMs = 2500;
    czytane.gdyOtwarte = [&](const platform::Message&) { pty.send(" 0.00900\r\n"); };
    Form4->Timer1->start();
    dane.write("offsety.tvr", "[Baza offsetow]\r\nkolumny;\r\n1;8;7;4;10;3;\r\n");
    bool otwarty = false;
    czytane.onNextModal([&](QDialog&) {
        otwarty = platform::runningModally(*Form4);
        EXPECT_EQ(Form4->nrPunktu, 0);
        Form4->Button3->click();
        return platform::mrNone;
    });
    EXPECT_EQ(platform::runModal(*Form4), platform::mrAbort);
    EXPECT_TRUE(otwarty) << "the frame closed the dialog while it was opening";
    EXPECT_EQ(czytane.texts(), QStringList{"Nieprawidlowy format pliku offsety.tvr"});
    EXPECT_EQ(Odchylki, (TOdchylki{1, 2, 3, 0}));
}

// The head unplugged in the middle of a check: the program neither spins nor
// stops; the operator is told once and types, and the head plugged in again is
// read again without a word.
TEST_F(Head, AnUnpluggedHeadIsToldOnceAndTakenAgainWhenPluggedIn) {
    Form4->Timer1->start();
    Pty nowy;
    ASSERT_TRUE(nowy.valid());
    uruchom([&] {
        pty.send(" 0.00000\r\n");
        ASSERT_TRUE(doczekaj([] { return Form4->nrPunktu == 1; }, 4000));
        // Unplugged, and its link goes with it, as a pseudo-terminal's does.
        pty.hangUp();
        QFile::remove(dane.path("COM1"));

        const double udzial = udzialProcesora([] { QTest::qWait(3000); });
        ASSERT_GE(udzial, 0);
        EXPECT_LT(udzial, 0.3) << "the program spins after the hang-up";
        ASSERT_EQ(okna.texts(), QStringList{kOdlaczona});
        EXPECT_EQ(okna.messages[0].title, QStringLiteral("Uwaga"));
        EXPECT_FALSE(glowica.isOpen());

        dalej("7");  // typed meanwhile; the hint at the turn follows
        EXPECT_EQ(okna.texts().last(), kPorada);
        // Plugged in again: the port's link names a new device.
        ASSERT_TRUE(QFile::link(nowy.slave(), dane.path("COM1")));
        ASSERT_TRUE(doczekaj([] { return glowica.isOpen(); }, 3000));
        nowy.send(" 0.01300\r\n");
        ASSERT_TRUE(doczekaj([] { return Form4->nrPunktu == 3; }, 3000));
        Form4->Button3->click();
    });
    EXPECT_EQ(Odchylki, (TOdchylki{0, 7, -3, 0}));
    EXPECT_EQ(okna.texts().count(kOdlaczona), 1);
}

}  // namespace
