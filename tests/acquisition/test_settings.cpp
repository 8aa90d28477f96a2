// The settings dialog through the dialog seam, from the main window's
// "Ustawienia" button to the bytes of ustawien.tvr, and its real opening.

#include "acquisition/PlikUstawien.h"
#include "acquisition/PlikiGlowicy.h"
#include "acquisition/Serial.h"
#include "acquisition/Unit3.h"
#include "platform/Look.h"
#include "support/AppFixture.h"
#include "support/FaultyDisk.h"
#include "support/Pty.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {

// The column line in Windows-1250, byte by byte.
const QByteArray kKolumny =
    "Histereza;B\xB3\xB9"
    "d w pe\xB3nym zakresie;B\xB3\xB9"
    "d dla 2 obrot\xF3w;B\xB3\xB9"
    "d dla 1 obrotu;B\xB3\xB9"
    "d dla 0.5 obrotu;B\xB3\xB9"
    "d dla 0.1 obrotu;Zakres rozrzutu wskaza\xF1;Zmiana wskaza\xF1;Warto\x9C\xE6 max nacisku od;Warto\x9C\xE6 "
    "max nacisku do;Histereza nacisku;Zakres rozrzutu nacisku;Nr fabryczny glowicy;Nr swiadectwa wzorcowania;Data "
    "wzorcowania;Producent;";

// Builds the expected bytes of ustawien.tvr: the exact header, the column line, then a data line
// of twelve zero fields followed by `szesc`, all with CRLF line ends. `szesc` must carry its own
// semicolons, one after each of the six fields, as in ";;;;1;9600;".
QByteArray plikUstawien(const QByteArray& szesc) {
    return "[Baza ustawien]\r\n" + kKolumny + "\r\n0;0;0;0;0;0;0;0;0;0;0;0;" + szesc + "\r\n";
}

// Four empty description fields, port 1, speed 9600: the test below checks that the shipped data
// file holds exactly these bytes.
const QByteArray kDostarczone = plikUstawien(";;;;1;9600;");
// The tests expect this text for a missing file, for a read error partway through, and also after
// a save whose write or rename failed.
const QString kNieMoznaOtworzyc = QStringLiteral("Nie można otworzyć pliku ustawien.tvr");
const QString kZlyFormat = QStringLiteral("Nieprawidlowy format pliku ustawien.tvr");

// The six dialog fields in the order of the file's last six columns: factory number, certificate
// number, calibration date, producer, port number, transmission speed.
QStringList pola() {
    return {Form3->Edit6->text(), Form3->Edit7->text(),  Form3->Edit8->text(),
            Form3->Edit9->text(), Form3->Edit17->text(), Form3->Edit18->text()};
}

// Takes the fields in the same order as pola(); `teksty` must hold at least six strings, since
// they are indexed without a check.
void wpisz(const QStringList& teksty) {
    QLineEdit* const edity[] = {Form3->Edit6, Form3->Edit7, Form3->Edit8, Form3->Edit9, Form3->Edit17, Form3->Edit18};
    for (int i = 0; i < 6; ++i) edity[i]->setText(teksty[i]);
}

// `okna`, `dane`, Form1 and Form3 come from AppFixture; the tests here reach the dialog only
// through the main window's button and the modal seam.
class Settings : public AppFixture {
protected:
    // "Ustawienia" in the main window, with `uzytkownik` as what is done in
    // the dialog once it has opened; the dialog's own result.
    int ustawienia(std::function<void()> uzytkownik) {
        // The result is read inside the handler, after `uzytkownik` has clicked a button, so it is
        // the value the dialog's own buttons set.
        int wynik = platform::mrNone;
        okna.onNextModal([&](QDialog& d) {
            EXPECT_EQ(&d, Form3);
            uzytkownik();
            wynik = d.result();
            return platform::mrNone;
        });
        // The handler runs during this click, while the dialog is modal; afterwards the seam must
        // have used it and the dialog must no longer be modal, so an action that leaves the dialog
        // open fails here.
        Form1->Button6->click();
        EXPECT_EQ(okna.pendingModals(), 0);
        EXPECT_FALSE(platform::runningModally(*Form3));
        return wynik;
    }
    // What the dialog shows right after it opened.
    QStringList poOtwarciu() {
        // The fields are copied before Cancel, so a caller sees what the opening put in them
        // without anything being saved.
        QStringList widac;
        ustawienia([&] {
            widac = pola();
            Form3->Button2->click();
        });
        return widac;
    }
    // Lists every plain file left in the data folder, so a test can check that a save leaves no
    // extra file, such as a temporary one, behind.
    QStringList pozostalosci() const { return QDir(dane.path("")).entryList(QDir::Files); }
};

// A full save round trip: the fields typed in become the whole data line, and the port reader used
// by the measurement dialog then finds port 1 at 4800.
TEST_F(Settings, SavingWritesTheWholeFileAndTheMeasurementDialogReadsItsPort) {
    dane.write("ustawien.tvr", kDostarczone);
    const int wynik = ustawienia([] {
        wpisz({"123", "45/2005", "2005-03-01", "XYZ", "1", "4800"});
        Form3->Button1->click();
    });
    EXPECT_EQ(wynik, platform::mrOk);
    EXPECT_EQ(okna.texts(), QStringList());
    EXPECT_EQ(dane.read("ustawien.tvr"), plikUstawien("123;45/2005;2005-03-01;XYZ;1;4800;"));
    EXPECT_EQ(pozostalosci(), QStringList{"ustawien.tvr"});
    const plikiGlowicy::UstawieniaPortu port = plikiGlowicy::WczytajUstawieniaPortu();
    EXPECT_TRUE(port.skonfigurowany);
    EXPECT_EQ(port.port, 1);
    EXPECT_EQ(port.predkosc, 4800);
}

// TARVENA_DATA is the path of the data folder that ships with the program; the file there must
// equal both kDostarczone and what formatujUstawienia writes for port "1" at "9600" with empty
// descriptions.
TEST_F(Settings, TheShippedFileIsWhatTheProgramWritesForPort1At9600) {
    QFile dostarczony(TARVENA_DATA "/ustawien.tvr");
    ASSERT_TRUE(dostarczony.open(QIODevice::ReadOnly));
    const QByteArray bajty = dostarczony.readAll();
    EXPECT_EQ(bajty, kDostarczone);
    plikiGlowicy::UstawieniaGlowicy u;
    u.port = "1";
    u.predkosc = "9600";
    EXPECT_EQ(plikiGlowicy::formatujUstawienia(u), bajty);

    // And the dialog, opened on it and saved unchanged, writes it back byte for byte.
    dane.write("ustawien.tvr", bajty);
    // Filling all six fields before opening shows that the opening overwrites each of them, the
    // empty ones too.
    wpisz({"a", "b", "c", "d", "e", "f"});
    ustawienia([] {
        EXPECT_EQ(pola(), (QStringList{"", "", "", "", "1", "9600"}));
        Form3->Button1->click();
    });
    EXPECT_EQ(dane.read("ustawien.tvr"), bajty);
}

TEST_F(Settings, WhatWasSavedIsShownAtTheNextOpeningAfterARestart) {
    // Polish letters are saved in Windows-1250, one byte each, the same code page as the column
    // line.
    const QStringList zapisane = {"Nr 7/ąę", "ŚW-45/2005", "1 marca 2005", "Zakłady Łódź", "3", "19200"};
    dane.write("ustawien.tvr", kDostarczone);
    ustawienia([&] {
        wpisz(zapisane);
        Form3->Button1->click();
    });
    EXPECT_EQ(dane.read("ustawien.tvr"), plikUstawien("Nr 7/\xB9\xEA;\x8CW-45/2005;1 marca 2005;Zak\xB3"
                                                      "ady \xA3\xF3"
                                                      "d\x9F;3;19200;"));
    // Destroying and recreating the windows stands for a restart: the new dialog starts empty, so
    // what poOtwarciu returns can only come from reading the file at the opening.
    ZniszczOkna();
    UtworzOkna();
    EXPECT_EQ(pola(), (QStringList{"", "", "", "", "", ""}));
    EXPECT_EQ(poOtwarciu(), zapisane);
    EXPECT_EQ(okna.texts(), QStringList());
}

// Each case types s1..s6 before opening, so a field the opening does not touch still shows its sN.
// The header must match exactly, letter case and trailing space included; a partial data line
// fills only the fields it holds, a last field without its semicolon still counts, and a file of
// only two lines reports nothing.
TEST_F(Settings, TheOpeningTakesWhatTheFileHoldsAndReportsWhatItCannotRead) {
    const QStringList przedtem = {"s1", "s2", "s3", "s4", "s5", "s6"};
    const struct {
        const char* przypadek;
        const char* plik;  // nullptr: no file
        QString komunikat;
        QStringList pola;
    } przypadki[] = {
        {"no file", nullptr, kNieMoznaOtworzyc, przedtem},
        {"header in other letter case: nothing filled",
         "[Baza Ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;a;b;c;d;2;300;\r\n", kZlyFormat, przedtem},
        {"space after the header", "[Baza ustawien] \r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;a;b;c;d;2;300;\r\n", kZlyFormat,
         przedtem},
        {"only the first two lines", "[Baza ustawien]\r\nk;\r\n", QString(), przedtem},
        {"LF line ends",
         "[Baza ustawien]\nk;\n0;0;0;0;0;0;0;0;0;0;0;0;a;b;c;d;2;300;\n",
         QString(),
         {"a", "b", "c", "d", "2", "300"}},
        {"empty fields are taken as empty",
         "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;;;\r\n",
         QString(),
         {"", "", "", "", "", ""}},
        {"a line that ends after two of the six",
         "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;a;b;\r\n",
         QString(),
         {"a", "b", "s3", "s4", "s5", "s6"}},
        {"a last field without its ;",
         "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;a;b;c\r\nnext;line;\r\n",
         QString(),
         {"a", "b", "c", "s4", "s5", "s6"}},
        {"a line shorter than the skipped fields", "[Baza ustawien]\r\nk;\r\n0;0;0;\r\n1;2;3;4;5;6;\r\n", QString(),
         przedtem},
        {"fields beyond the six are left",
         "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;a;b;c;d;2;300;x;y;\r\n",
         QString(),
         {"a", "b", "c", "d", "2", "300"}},
    };
    // The file is removed first so a case without a file really has none, and the messages are
    // cleared so only this case's message is compared.
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        QFile::remove(dane.path("ustawien.tvr"));
        if (p.plik) dane.write("ustawien.tvr", p.plik);
        okna.messages.clear();
        wpisz(przedtem);
        EXPECT_EQ(poOtwarciu(), p.pola);
        EXPECT_EQ(okna.texts(), p.komunikat.isEmpty() ? QStringList() : QStringList{p.komunikat});
        if (!p.komunikat.isEmpty()) {
            // The warning for an unreadable file carries the application's title and no icon.
            EXPECT_EQ(okna.messages[0].title, platform::applicationTitle());
            EXPECT_EQ(okna.messages[0].icon, platform::Icon::None);
        }
    }
}

// The header with its CRLF takes 17 bytes, so reading fails from byte 20, the fourth byte of the
// column line: the opening reports the file as unopenable and fills no field at all, not even
// partly.
TEST_F(Settings, AFileThatCannotBeReadToItsDataLineIsReportedAndFillsNothing) {
    dane.write("ustawien.tvr", plikUstawien("a;b;c;d;2;300;"));
    FaultyDisk dysk;
    dysk.badFile = "ustawien.tvr";
    dysk.badFrom = 20;  // within the column line
    wpisz({"s1", "s2", "s3", "s4", "s5", "s6"});
    EXPECT_EQ(poOtwarciu(), (QStringList{"s1", "s2", "s3", "s4", "s5", "s6"}));
    EXPECT_EQ(okna.texts(), QStringList{kNieMoznaOtworzyc});
}

// Cancel leaves the file as it was, yet the typed "2" stays in the field until the next opening
// reads the file again and shows port "1".
TEST_F(Settings, CancelWritesNothingAndTheNextOpeningReadsTheFileAgain) {
    dane.write("ustawien.tvr", kDostarczone);
    const int wynik = ustawienia([] {
        Form3->Edit17->setText("2");
        Form3->Button2->click();
    });
    EXPECT_EQ(wynik, platform::mrCancel);
    EXPECT_EQ(dane.read("ustawien.tvr"), kDostarczone);
    EXPECT_EQ(Form3->Edit17->text(), QStringLiteral("2"));  // kept until the next opening
    EXPECT_EQ(poOtwarciu()[4], QStringLiteral("1"));

    // Without a file, cancelling creates none.
    QFile::remove(dane.path("ustawien.tvr"));
    // A missing file is reported on opening, and Cancel afterwards must not create one.
    okna.messages.clear();
    poOtwarciu();
    EXPECT_EQ(okna.texts(), QStringList{kNieMoznaOtworzyc});
    EXPECT_EQ(pozostalosci(), QStringList());
}

// With no file the opening reports it, but "Zapisz" still writes a file; with these fields it
// equals the shipped one.
TEST_F(Settings, WithoutAFileSavingCreatesIt) {
    ustawienia([] {
        wpisz({"", "", "", "", "1", "9600"});
        Form3->Button1->click();
    });
    EXPECT_EQ(okna.texts(), QStringList{kNieMoznaOtworzyc});
    EXPECT_EQ(dane.read("ustawien.tvr"), kDostarczone);
}

// Each case sets Edit6 to a valid text and Edit18 to "Ø" before the field under test, so the
// message must name the first refused field in dialog order. In the last case the tested text
// overrides Edit18; its "€" characters are accepted and "Ø" is the one named. After a refusal the
// dialog stays modal and the file is untouched.
TEST_F(Settings, ATextTheFileCannotHoldIsRefusedWithTheFieldsNameAndNothingIsWritten) {
    const struct {
        QLineEdit* TForm3::*pole;
        QString tekst;
        QString komunikat;
    } przypadki[] = {
        {&TForm3::Edit6, "12;3", "Pole \"Nr_fabryczny\" zawiera znak \";\""},
        {&TForm3::Edit7, "45\n2005", "Pole \"Nr_świad_wzorcowania\" zawiera koniec wiersza"},
        {&TForm3::Edit8, "2005\r", "Pole \"Data_wzorcowania\" zawiera koniec wiersza"},
        {&TForm3::Edit9, "Ørsted", "Pole \"Producent\" zawiera znak \"Ø\""},
        {&TForm3::Edit17, "1;", "Pole \"Numer portu\" zawiera znak \";\""},
        {&TForm3::Edit18, "9600€€Ø", "Pole \"Prędkość transmisji\" zawiera znak \"Ø\""},
    };
    // Written once for all cases, because each refused save must leave it byte for byte as it was.
    dane.write("ustawien.tvr", kDostarczone);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.komunikat.toStdString());
        okna.messages.clear();
        ustawienia([&] {
            Form3->Edit6->setText("zmiana");
            Form3->Edit18->setText("Ø");  // a later field that would be refused too: only the first is named
            (Form3->*p.pole)->setText(p.tekst);
            Form3->Button1->click();
            EXPECT_TRUE(platform::runningModally(*Form3));
            Form3->Button2->click();
        });
        ASSERT_EQ(okna.messages.size(), 1u);
        EXPECT_EQ(okna.messages[0].text,
                  p.komunikat + ", którego nie można zapisać w pliku danych.\nUstawienia nie zostaną zapisane.");
        EXPECT_EQ(okna.messages[0].title, QStringLiteral("Ostrzeżenie"));
        EXPECT_EQ(dane.read("ustawien.tvr"), kDostarczone);
    }
    EXPECT_EQ(pozostalosci(), QStringList{"ustawien.tvr"});
}

// The FaultyDisk is made inside the handler, after the opening has read the file, so only the save
// meets the fault. A failed write or rename keeps the old file, leaves no temporary file, and
// leaves the dialog open with the typed text.
TEST_F(Settings, AWriteThatFailsKeepsTheOldFileAndTheDialogOpen) {
    const struct {
        const char* przypadek;
        std::function<void(FaultyDisk&)> usterka;
    } przypadki[] = {
        {"full disk", [](FaultyDisk& d) { d.bytesLeft = 10; }},
        {"rename refused",
         [](FaultyDisk& d) { d.failing = [](auto op, auto&) { return op == FaultyDisk::Op::Rename; }; }},
    };
    dane.write("ustawien.tvr", kDostarczone);
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przypadek);
        okna.messages.clear();
        ustawienia([&] {
            FaultyDisk dysk;
            p.usterka(dysk);
            Form3->Edit17->setText("2");
            Form3->Button1->click();
            EXPECT_TRUE(platform::runningModally(*Form3));
            EXPECT_EQ(Form3->Edit17->text(), QStringLiteral("2"));
            Form3->Button2->click();
        });
        EXPECT_EQ(okna.texts(), QStringList{kNieMoznaOtworzyc});
        EXPECT_EQ(dane.read("ustawien.tvr"), kDostarczone);
        EXPECT_EQ(pozostalosci(), QStringList{"ustawien.tvr"});
    }
}

// Edit17 is changed first, so a save set off by Enter on any widget, including "Zapisz", would
// change the file; the check afterwards shows that none happened and the dialog stayed modal.
TEST_F(Settings, NeitherEnterNorEscapeClosesTheDialog) {
    dane.write("ustawien.tvr", kDostarczone);
    ustawienia([] {
        Form3->Edit17->setText("2");
        for (QWidget* w : {static_cast<QWidget*>(Form3->Edit17), static_cast<QWidget*>(Form3->Button1),
                           static_cast<QWidget*>(Form3->Button2)})
            for (Qt::Key k : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(w, k);
        EXPECT_TRUE(platform::runningModally(*Form3));
        Form3->Button2->click();
    });
    EXPECT_EQ(dane.read("ustawien.tvr"), kDostarczone);
}

// Positions and sizes are exact pixels inside a 278 by 388 dialog.
TEST_F(Settings, LaidOutAsDesigned) {
    EXPECT_EQ(Form3->windowTitle(), QStringLiteral("Wymagania/Ustawienia"));
    EXPECT_EQ(Form3->size(), QSize(278, 388));
    // With neither a system menu nor a close button, the dialog can be closed only through its two
    // buttons.
    EXPECT_FALSE(Form3->windowFlags().testAnyFlags(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(Form3->palette().color(QPalette::Window), platform::clSilver);

    const struct {
        QWidget* w;
        QRect r;
    } pola[] = {
        {Form3->Edit6, QRect(128, 40, 129, 21)},      {Form3->Edit7, QRect(128, 64, 129, 21)},
        {Form3->Edit8, QRect(128, 88, 129, 21)},      {Form3->Edit9, QRect(128, 112, 129, 21)},
        {Form3->Edit17, QRect(128, 232, 129, 21)},    {Form3->Edit18, QRect(128, 256, 129, 21)},
        {Form3->ComboBox1, QRect(128, 280, 129, 21)}, {Form3->Button1, QRect(96, 320, 75, 25)},
        {Form3->Button2, QRect(184, 320, 75, 25)},
    };
    for (const auto& p : pola) EXPECT_EQ(p.w->geometry(), p.r) << p.w->objectName().toStdString();
    for (QPushButton* b : {Form3->Button1, Form3->Button2}) EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Form3->Button1->text(), QStringLiteral("Zapisz"));
    EXPECT_EQ(Form3->Button2->text(), QStringLiteral("Anuluj"));

    const struct {
        QLabel* l;
        const char* tekst;
        int y;
        QWidget* pole;  // the field it names, nullptr for a heading
    } etykiety[] = {
        {Form3->Label1, "Opis głowicy mikrometrycznej:", 8, nullptr},
        {Form3->Label2, "Nr_fabryczny:", 40, Form3->Edit6},
        {Form3->Label3, "Nr_świad_wzorcowania:", 64, Form3->Edit7},
        {Form3->Label4, "Data_wzorcowania:", 88, Form3->Edit8},
        {Form3->Label5, "Producent:", 112, Form3->Edit9},
        {Form3->Label6, "Ustawienia portu COM:", 200, nullptr},
        {Form3->Label7, "Numer portu:", 232, Form3->Edit17},
        {Form3->Label8, "Prędkość transmisji:", 256, Form3->Edit18},
        {Form3->Label9, "Urządzenie portu:", 280, Form3->ComboBox1},
    };
    for (const auto& e : etykiety) {
        SCOPED_TRACE(e.tekst);
        EXPECT_EQ(e.l->text(), QString::fromUtf8(e.tekst));
        EXPECT_EQ(e.l->pos(), QPoint(8, e.y));
        if (e.pole) {
            // The fields start at x = 128, so a label's right edge must be at most 127.
            EXPECT_LE(e.l->geometry().right(), 127);  // clear of its field
        } else {
            EXPECT_EQ(e.l->palette().color(QPalette::WindowText), platform::clMaroon);
            EXPECT_EQ(e.l->font().family(), platform::fixedsysFont().family());
            // Headings have no field beside them, but must still end within the dialog's width of
            // 278.
            EXPECT_LE(e.l->geometry().right(), 277);
        }
    }
    for (QFrame* f : {Form3->Shape1, Form3->Shape2, Form3->Shape3}) {
        EXPECT_EQ(f->frameShape(), QFrame::HLine);
        EXPECT_EQ(f->height(), 1);
    }
    EXPECT_EQ(Form3->Shape1->y(), 32);
    EXPECT_EQ(Form3->Shape2->y(), 224);
    EXPECT_EQ(Form3->Shape3->y(), 312);

    // The focus chain from the dialog itself: "Zapisz" first.
    QList<QWidget*> kolejnosc;
    // The walk starts after the dialog itself and keeps only widgets that take Tab focus, so
    // labels and frames are skipped.
    for (QWidget* w = Form3->nextInFocusChain(); w != Form3; w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) kolejnosc << w;
    EXPECT_EQ(kolejnosc, (QList<QWidget*>{Form3->Button1, Form3->Button2, Form3->Edit6, Form3->Edit7, Form3->Edit8,
                                          Form3->Edit9, Form3->Edit17, Form3->Edit18, Form3->ComboBox1}));

    // The tooltip on the port label and on its field explains the COMn link in the program's
    // folder and the /dev/ttyS(n-1) fallback, as urzadzeniePortu does for port 4 giving
    // /dev/ttyS3.
    for (QWidget* w : {static_cast<QWidget*>(Form3->Label7), static_cast<QWidget*>(Form3->Edit17)}) {
        const QString porada = w->toolTip();
        for (const char* czesc : {"COMn", "ln -s /dev/ttyUSB0 COM1", "/dev/ttyS(n-1)", "Windows", "Linux"})
            EXPECT_TRUE(porada.contains(QLatin1String(czesc))) << czesc;
    }
}

// A head's adapter that the system does not list as a serial port: a
// pseudo-terminal, offered as /dev/serial/by-id names are.
class PortPicker : public Settings {
protected:
    // A pseudo-terminal stands in for an adapter the system does not list; its name is added to
    // the list the dialog offers, and the shipped settings file is written before each test.
    void SetUp() override {
        Settings::SetUp();
        if (!glowicaTestu.valid()) GTEST_SKIP() << "no pseudo-terminal on this machine";
        dodajUrzadzeniaDlaTestu({glowicaTestu.slave()});
        dane.write("ustawien.tvr", kDostarczone);
    }
    // The added device is removed again so that it does not appear in the lists of later tests.
    void TearDown() override {
        dodajUrzadzeniaDlaTestu({});
        Settings::TearDown();
    }
    // "Zapisz" with port 3 and the device chosen from the list; what the list offered.
    QStringList zapiszPort3Z(const QString& urzadzenie) {
        QStringList oferta;
        ustawienia([&] {
            for (int i = 0; i < Form3->ComboBox1->count(); ++i) oferta << Form3->ComboBox1->itemData(i).toString();
            wpisz({"", "", "", "", "3", "9600"});
            Form3->ComboBox1->setCurrentIndex(Form3->ComboBox1->findData(urzadzenie));
            Form3->Button1->click();
            if (Form3->isVisible()) Form3->Button2->click();
        });
        return oferta;
    }
    Pty glowicaTestu;
};

// Whatever COM3 was before, missing, a link elsewhere or a link to a device that is gone, saving
// makes it a link to the chosen device and leaves no file named with "nowy".
TEST_F(PortPicker, ThePortChosenFromTheListBecomesTheLinkOfItsNumberAndOpens) {
    const struct {
        const char* przed;
        std::function<void(const TempDataFolder&)> przygotuj;
    } przypadki[] = {
        {"no entry COM3 yet", [](const TempDataFolder&) {}},
        {"COM3 a link to another device",
         [](const TempDataFolder& d) { ASSERT_TRUE(QFile::link("/dev/null", d.path("COM3"))); }},
        {"COM3 a link to a device that is gone",
         [](const TempDataFolder& d) { ASSERT_TRUE(QFile::link("/dev/ttyUSB9-brak", d.path("COM3"))); }},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.przed);
        QFile::remove(dane.path("COM3"));
        p.przygotuj(dane);
        const QStringList oferta = zapiszPort3Z(glowicaTestu.slave());
        EXPECT_TRUE(oferta.contains(glowicaTestu.slave())) << oferta.join(' ').toStdString();
        EXPECT_EQ(okna.texts(), QStringList());
        EXPECT_EQ(QFileInfo(dane.path("COM3")).symLinkTarget(), glowicaTestu.slave());
        EXPECT_EQ(dane.read("ustawien.tvr"), plikUstawien(";;;;3;9600;"));
        EXPECT_EQ(pozostalosci().filter("nowy"), QStringList());
        // The measurement dialog's port is the chosen device.
        EXPECT_EQ(urzadzeniePortu(3), glowicaTestu.slave());
        CSerial port;
        ASSERT_TRUE(port.Open(3, 9600));
        // The frame is 13 bytes, the CR and LF included, and the port opened through the new link
        // must receive all of them.
        ASSERT_TRUE(glowicaTestu.send("01A+0.02523\r\n"));
        QTest::qWait(100);
        EXPECT_EQ(port.BytesWaiting(), 13);
        port.Close();
    }
}

// With no choice an existing link is kept as it is, while the settings file is still saved.
TEST_F(PortPicker, NoChoiceLeavesTheEntryAndAnEntryThatIsNoLinkIsNotReplaced) {
    ASSERT_TRUE(QFile::link("/dev/null", dane.path("COM3")));
    zapiszPort3Z(QString());
    EXPECT_EQ(QFileInfo(dane.path("COM3")).symLinkTarget(), QStringLiteral("/dev/null"));
    EXPECT_EQ(okna.texts(), QStringList());
    EXPECT_EQ(dane.read("ustawien.tvr"), plikUstawien(";;;;3;9600;"));

    // A file the operator put there himself is his: the settings stay unsaved.
    dane.write("ustawien.tvr", kDostarczone);
    // A regular file named COM3 is not replaced: the save is refused with a message naming the
    // device and the port, the file keeps its contents and ustawien.tvr keeps the old settings.
    QFile::remove(dane.path("COM3"));
    dane.write("COM3", "moje");
    zapiszPort3Z(glowicaTestu.slave());
    ASSERT_EQ(okna.messages.size(), 1u);
    EXPECT_TRUE(
        okna.messages[0].text.startsWith("Nie można przypisać urządzenia " + glowicaTestu.slave() + " do portu COM3"))
        << okna.messages[0].text.toStdString();
    EXPECT_EQ(dane.read("COM3"), QByteArray("moje"));
    EXPECT_EQ(dane.read("ustawien.tvr"), kDostarczone);
}

// The first item of the list always has empty data, so choosing it changes nothing. Its text
// follows the port field as it is edited: it names the link's target when that number's link
// exists, and says just "bez zmian" for a number that is not valid or has no link; its tooltip
// matches and no other item shares its text.
TEST_F(PortPicker, TheFirstChoiceSaysItChangesNothingAndIsNoDeviceOfTheList) {
    // Port 3 already is the head's device, which the list offers too.
    ASSERT_TRUE(QFile::link(glowicaTestu.slave(), dane.path("COM3")));
    dane.write("ustawien.tvr", plikUstawien(";;;;3;9600;"));
    const struct {
        const char* port;
        QString pierwszy;
    } przypadki[] = {
        {"3", "bez zmian: " + glowicaTestu.slave()},
        {"abc", "bez zmian"},
        {"0", "bez zmian"},
    };
    ustawienia([&] {
        QComboBox* const lista = Form3->ComboBox1;
        // As the dialog opens, from the port number of the file.
        EXPECT_EQ(lista->itemText(0), "bez zmian: " + glowicaTestu.slave());
        EXPECT_EQ(lista->currentIndex(), 0);
        for (const auto& p : przypadki) {
            SCOPED_TRACE(p.port);
            Form3->Edit17->setText(QString::fromLatin1(p.port));
            EXPECT_EQ(lista->itemText(0), p.pierwszy);
            EXPECT_EQ(lista->itemData(0, Qt::ToolTipRole).toString(), p.pierwszy);
            EXPECT_TRUE(lista->itemData(0).toString().isEmpty());
            for (int i = 1; i < lista->count(); ++i) EXPECT_NE(lista->itemText(i), lista->itemText(0));
        }
        Form3->Button2->click();
    });
}

// Shown for real rather than through the seam: once the window is active, the focus is on
// "Zapisz", the first widget of the focus chain.
TEST_F(Settings, ShownOnScreenItOpensWithTheFocusOnSave) {
    Form3->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form3));
    EXPECT_EQ(QApplication::focusWidget(), Form3->Button1);
    Form3->hide();
}

}  // namespace
