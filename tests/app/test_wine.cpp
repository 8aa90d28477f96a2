// The Windows program under Wine, on a desktop with a window manager: it
// starts from its own folder, a whole check, one point read from the head
// through the Wine prefix's COM port, the others typed, is stored as on Linux,
// and so is a new gauge (CR LF, Windows-1250); the report of a stored check is
// saved as PDF through the preview's own command and the system's save dialog.
// Runs when TARVENA_WINDOWS_DIST names the Windows program's folder and
// WINEPREFIX its Wine prefix, as tools/build-windows.sh --test sets them;
// skipped otherwise. A second start on the same data ends at once, writing
// nothing. With TARVENA_WINE_ZRZUTY naming a folder, screenshots of
// the windows go there.

#include "support/Desktop.h"
#include "support/FileBytes.h"
#include "support/Pty.h"
#include "support/WholeCheck.h"
#include "support/WinePath.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

namespace {

// 0 to 1 mm, 1 mm a revolution, step 0,5 mm: six points, the turn after the
// third. A manufacturer with Polish letters, in Windows-1250.
const QByteArray kRejestr =
    "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
    "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
    "0;A-1;Zak\xB3"
    "ad \xA3\xF3"
    "d\x9F;mm;1;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
// The head on COM1 at 9600 bits per second; a frame " 0.50300" CR LF is 0,503 mm.
const QByteArray kUstawienia = "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;1;9600;\r\n";
const QByteArray kOffsety = "[Baza danych offsetow]\r\nStart;Dlugosc;Prog;;;;\r\n1;8;7;4;10;3;\r\n";
// One check of the gauge stored before: each parameter and figure unlike any
// other on the page, so each is found in its own row of the report.
const QByteArray kSprawdzenia =
    "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
    "Wyniki...;\r\n0;R/7/2026;01.02.2026;Ewa;6;0;-3;1;7;6;7;0,81;0,82;0,83;0,84;0,85;9;4;17;13;11;8;";

bool skopiujFolder(const QString& skad, const QString& dokad) {
    QDirIterator it(skad, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString plik = it.next();
        const QString cel = dokad + QLatin1Char('/') + QDir(skad).relativeFilePath(plik);
        if (!QDir().mkpath(QFileInfo(cel).path()) || !QFile::copy(plik, cel)) return false;
    }
    return true;
}

// The text of a PDF as poppler reads it, laid out in lines as on the page.
QString tekstPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The program's folder with a gauge with Polish letters in its register, its
// one check stored, the head on the Wine prefix's COM1, and the program
// started on a desktop of its own, its main window up.
class Wine : public ::testing::Test {
protected:
    void SetUp() override {
        const QString dist = qEnvironmentVariable("TARVENA_WINDOWS_DIST");
        const QString prefix = qEnvironmentVariable("WINEPREFIX");
        if (dist.isEmpty() || prefix.isEmpty())
            GTEST_SKIP() << "no Windows build to try (TARVENA_WINDOWS_DIST, WINEPREFIX)";
        pulpit = std::make_unique<Desktop>();
        if (!pulpit->available()) GTEST_SKIP() << pulpit->why().toStdString();
        ASSERT_TRUE(glowica.valid());

        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(skopiujFolder(dist, folder.path()));
        ASSERT_TRUE(writeFileBytes(folder.filePath(QStringLiteral("czujniki.tvr")), kRejestr));
        ASSERT_TRUE(writeFileBytes(folder.filePath(QStringLiteral("sprawdze.tvr")), kSprawdzenia));
        ASSERT_TRUE(writeFileBytes(folder.filePath(QStringLiteral("ustawien.tvr")), kUstawienia));
        ASSERT_TRUE(writeFileBytes(folder.filePath(QStringLiteral("offsety.tvr")), kOffsety));
        QProcessEnvironment srodowisko = pulpit->environment();
        srodowisko.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
        const auto wpisz = [&](const QString& klucz, const QString& nazwa, const QString& wartosc) {
            QProcess rejestr;
            rejestr.setProcessEnvironment(srodowisko);
            rejestr.setProcessChannelMode(QProcess::MergedChannels);
            rejestr.start(
                QStringLiteral("wine"),
                {QStringLiteral("reg"), QStringLiteral("add"), klucz, QStringLiteral("/v"), nazwa, QStringLiteral("/t"),
                 QStringLiteral("REG_SZ"), QStringLiteral("/d"), wartosc, QStringLiteral("/f")});
            EXPECT_TRUE(rejestr.waitForFinished(60000) && rejestr.exitCode() == 0)
                << klucz.toStdString() << ": " << rejestr.readAll().toStdString();
        };
        // Wine puts its own links in dosdevices as it starts: the prefix's
        // registry names the device of COM1 for good.
        wpisz(QStringLiteral("HKLM\\Software\\Wine\\Ports"), QStringLiteral("COM1"), glowica.slave());
        // Windows has Arial, the forms' font; Wine has none and would lay the
        // forms out in a serif of other widths. Liberation Sans has Arial's metrics.
        wpisz(QStringLiteral("HKCU\\Software\\Wine\\Fonts\\Replacements"), QStringLiteral("Arial"),
              QStringLiteral("Liberation Sans"));
        ASSERT_FALSE(HasFailure());
        // The session ends, so that the program's starts anew and reads the entry.
        QProcess koniecSesji;
        koniecSesji.setProcessEnvironment(srodowisko);
        koniecSesji.start(QStringLiteral("wineserver"), {QStringLiteral("-w")});
        ASSERT_TRUE(koniecSesji.waitForFinished(60000));
        // COM1 of the Wine prefix is the pseudo-terminal that plays the head.
        com1 = prefix + QStringLiteral("/dosdevices/com1");
        QFile::remove(com1);
        ASSERT_TRUE(QFile::link(glowica.slave(), com1));

        wine.setProcessEnvironment(srodowisko);
        wine.setWorkingDirectory(folder.path());
        wine.setProcessChannelMode(QProcess::MergedChannels);
        wine.start(QStringLiteral("wine"), {QStringLiteral("tarvena.exe")});
        ASSERT_TRUE(wine.waitForStarted(10000));
        glowne = pulpit->waitForWindow(QStringLiteral("^Tarvena "), 120000);
        ASSERT_FALSE(glowne.isEmpty()) << wine.readAll().toStdString();
        ustal();
    }

    void TearDown() override {
        if (HasFailure() && pulpit && pulpit->available())
            pulpit->screenshot(QDir::temp().filePath(QStringLiteral("tarvena-wine-failure.png")));
        if (wine.state() != QProcess::NotRunning) {
            wine.kill();
            wine.waitForFinished(5000);
        }
        if (!com1.isEmpty()) QFile::remove(com1);
    }

    QString okno(const QString& tytul) const {
        const QString w = pulpit->waitForWindow(QLatin1Char('^') + tytul + QLatin1Char('$'), 20000);
        EXPECT_FALSE(w.isEmpty()) << "no window " << tytul.toStdString();
        return w;
    }

    // Wine maps a window and gives it the focus a while after it appears:
    // keys sent sooner are lost.
    static void ustal() { QThread::msleep(kUstalenie); }

    void zrzut(const char* nazwa) const {
        const QString zrzuty = qEnvironmentVariable("TARVENA_WINE_ZRZUTY");
        if (!zrzuty.isEmpty()) pulpit->screenshot(zrzuty + QStringLiteral("/wine-%1.png").arg(QLatin1String(nazwa)));
    }

    void zakonczProgram() {
        ASSERT_TRUE(pulpit->closeByWindowManager(glowne));
        EXPECT_TRUE(wine.waitForFinished(20000)) << "the program did not end with its main window";
    }

    static constexpr int kUstalenie = 2000;
    std::unique_ptr<Desktop> pulpit;
    Pty glowica;
    QTemporaryDir folder;
    QString com1;
    QProcess wine;
    QString glowne;
};

TEST_F(Wine, AWholeCheckWithAHeadFrameIsStoredByTheWindowsProgram) {
    // The operator finds the gauge and checks it: the second point from the
    // head, the others typed; then saves the check.
    WholeCheck sprawdzenie;
    sprawdzenie.deviations = {QStringLiteral("0"), QString(),           QStringLiteral("1"),
                              QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    sprawdzenie.fromHead = [this] {
        if (!glowica.send(" 0.50300\r\n")) return false;
        QThread::msleep(2500);  // the dialog reads its port on a timer
        return true;
    };
    sprawdzenie.settleMs = kUstalenie;
    sprawdzenie.windowTimeoutMs = 20000;
    sprawdzenie.measuring = [this] { zrzut("sprawdzenie"); };
    const QString blad = runWholeCheck(*pulpit, glowne, sprawdzenie);
    ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
    zrzut("zapisane");

    // Then a new gauge. Typed in plain letters: xdotool's stand-in keys for
    // letters the keyboard lacks do not reach Wine's windows. The register is
    // rewritten whole, the first gauge's Polish letters with it.
    ustal();
    ASSERT_TRUE(pulpit->click(glowne, 723, 39));  // "Nowy czujnik"
    const QString czujnik = okno(QStringLiteral("Dane i wymagania czujnika"));
    ustal();
    ASSERT_TRUE(pulpit->type(czujnik, QStringLiteral("B-2")));
    ASSERT_TRUE(pulpit->key(czujnik, QStringLiteral("Tab")));
    ASSERT_TRUE(pulpit->type(czujnik, QStringLiteral("Fabryka B")));
    zrzut("czujnik");
    ASSERT_TRUE(pulpit->click(czujnik, 413, 348));  // "Zapisz"
    ASSERT_TRUE(pulpit->waitForNoWindow(QStringLiteral("^Dane i wymagania czujnika$"), 20000));
    ustal();
    zrzut("nowy-czujnik");
    zakonczProgram();

    // The record as the Linux program writes it: CR LF before it, the
    // deviations in their order, the head's -3 (0,5 awaited, 0,503 read) among them.
    const QByteArray sprawdzenia = fileBytes(folder.filePath(QStringLiteral("sprawdze.tvr")));
    EXPECT_TRUE(sprawdzenia.startsWith(kSprawdzenia)) << sprawdzenia.toStdString();
    EXPECT_TRUE(sprawdzenia.contains("\r\n0;K/9;")) << sprawdzenia.toStdString();
    EXPECT_TRUE(sprawdzenia.contains(";Ola;6;0;-3;1;0;1;2;")) << sprawdzenia.toStdString();
    EXPECT_FALSE(sprawdzenia.contains("\r\r")) << "text mode doubled a CR";
    EXPECT_EQ(sprawdzenia.count('\n'), sprawdzenia.count("\r\n"));
    // The register as it was, Polish letters and all, and the new gauge
    // after it in Windows-1250, CR LF.
    const QByteArray czujniki = fileBytes(folder.filePath(QStringLiteral("czujniki.tvr")));
    EXPECT_TRUE(czujniki.startsWith(kRejestr)) << czujniki.toStdString();
    EXPECT_TRUE(czujniki.contains("\r\n1;B-2;Fabryka B;mm;10;0,01;1;")) << czujniki.toStdString();
    EXPECT_EQ(czujniki.count('\n'), czujniki.count("\r\n"));
}

TEST_F(Wine, TheReportOfTheCheckOnShowIsSavedAsPdfAndReadsBack) {
    // The operator finds the gauge, puts its stored check on show and opens
    // its report.
    ASSERT_TRUE(pulpit->click(glowne, 160, 14));
    ASSERT_TRUE(pulpit->type(glowne, QStringLiteral("A-1")));
    ASSERT_TRUE(pulpit->key(glowne, QStringLiteral("Return")));
    ustal();
    ASSERT_TRUE(pulpit->click(glowne, 60, 197));  // the check, first in the check list
    ustal();
    zrzut("glowne");
    ASSERT_TRUE(pulpit->click(glowne, 575, 244));  // "Drukuj raport"
    const QString podglad = okno(QStringLiteral("Raport kontroli czujnika zegarowego"));
    ASSERT_FALSE(podglad.isEmpty()) << "a message instead? "
                                    << pulpit->windows(QStringLiteral(".")).join(' ').toStdString();
    ustal();
    zrzut("podglad");

    // "Zapisz PDF" by its key, and the file named in the system's save dialog.
    ASSERT_TRUE(pulpit->key(podglad, QStringLiteral("ctrl+s")));
    const QString zapis = okno(QStringLiteral("Zapisz raport jako PDF"));
    ASSERT_FALSE(zapis.isEmpty()) << pulpit->windows(QStringLiteral(".")).join(' ').toStdString();
    ustal();
    zrzut("zapisz-pdf");
    const QString pdf = folder.filePath(QStringLiteral("raport.pdf"));
    // The proposed name is cleared first: Wine's file name box takes no Ctrl+A.
    ASSERT_TRUE(pulpit->key(zapis, QStringLiteral("End shift+Home Delete")));
    ASSERT_TRUE(pulpit->type(zapis, sciezkaWine(pdf)));
    ASSERT_TRUE(pulpit->key(zapis, QStringLiteral("Return")));
    ASSERT_TRUE(pulpit->waitForNoWindow(QStringLiteral("^Zapisz raport jako PDF$"), 20000));
    // The page is written whole before the command returns to the preview.
    QElapsedTimer czas;
    czas.start();
    while (!QFileInfo(pdf).exists() && czas.elapsed() < 20000) QThread::msleep(100);
    ASSERT_TRUE(QFileInfo(pdf).exists()) << "no PDF; on the desktop: "
                                         << pulpit->windows(QStringLiteral(".")).join(' ').toStdString();
    ustal();
    EXPECT_TRUE(pulpit->windows(QStringLiteral("^Tarvena$")).isEmpty()) << "a message box is up";
    ASSERT_TRUE(pulpit->key(podglad, QStringLiteral("Escape")));
    ASSERT_TRUE(pulpit->waitForNoWindow(QStringLiteral("^Raport kontroli czujnika zegarowego$"), 20000));
    ustal();
    zakonczProgram();

    // The page as the program laid it out, read back on this side: the
    // gauge, its manufacturer's Polish letters, and each figure of the check
    // in its own row; the force is not among the gauge's requirements in
    // force, so its three parameters print as "-".
    const QString tekst = tekstPdf(pdf);
    ASSERT_FALSE(tekst.isEmpty()) << "pdftotext read nothing from " << pdf.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("RAPORT KONTROLI CZUJNIKA ZEGAROWEGO"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("A-1"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("Zakład Łódź"))) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QStringLiteral("R/7/2026"))) << tekst.toStdString();
    const struct {
        const char* wiersz;
        const char* wartosc;
    } wiersze[] = {
        {"Nacisk pomiarowy - wartość maksymalna [N]", "-"},
        {"Zakres rozrzutu wartości nacisku [N]", "-"},
        {"Histereza nacisku pomiarowego [N]", "-"},
        {"Zmiana wskazań pod działaniem siły bocznej", "0,84"},
        {"Zakres rozrzutu wskazań", "0,85"},
        {"Histereza pomiarowa", "9"},
        {"Błąd w pełnym zakresie pomiarowym", "4"},
        {"Błąd dla 2 obrotów", "17"},
        {"Błąd dla 1 obrotu", "13"},
        {"Błąd dla 0,5 obrotu", "11"},
        {"Błąd dla 0,1 obrotu", "8"},
    };
    for (const auto& w : wiersze) {
        const QRegularExpression wiersz(QRegularExpression::escape(QString::fromUtf8(w.wiersz)) +
                                        QStringLiteral("\\s+") + QRegularExpression::escape(QLatin1String(w.wartosc)) +
                                        QStringLiteral("\\s"));
        EXPECT_TRUE(tekst.contains(wiersz)) << w.wiersz << " " << w.wartosc << " in\n" << tekst.toStdString();
    }
}

}  // namespace

namespace {

// Every file of the folder but the program's own, with its bytes.
QMap<QString, QByteArray> plikiDanych(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.tvr")}, QDir::Files))
        out[f.fileName()] = fileBytes(f.filePath());
    return out;
}

}  // namespace

// The one-copy lock holds on Windows too: a second start on the same data
// says so and ends without writing anything.
TEST_F(Wine, ASecondCopyOnTheSameDataSaysSoAndWritesNothing) {
    const QMap<QString, QByteArray> przed = plikiDanych(folder.path());
    QProcess drugi;
    drugi.setProcessEnvironment(wine.processEnvironment());
    drugi.setWorkingDirectory(folder.path());
    drugi.setProcessChannelMode(QProcess::MergedChannels);
    drugi.start(QStringLiteral("wine"), {QStringLiteral("tarvena.exe")});
    ASSERT_TRUE(drugi.waitForStarted(10000));
    const QString komunikat = pulpit->waitForWindow(QStringLiteral("^Tarvena$"), 60000);
    ASSERT_FALSE(komunikat.isEmpty()) << "the second copy said nothing";
    zrzut("druga-kopia");
    EXPECT_EQ(pulpit->windows(QStringLiteral("^Tarvena ")).size(), 1);  // no second main window
    ustal();
    ASSERT_TRUE(pulpit->key(komunikat, QStringLiteral("Return")));
    ASSERT_TRUE(drugi.waitForFinished(20000));
    EXPECT_EQ(drugi.exitCode(), 1);
    EXPECT_EQ(plikiDanych(folder.path()), przed);
    EXPECT_EQ(wine.state(), QProcess::Running);
    zakonczProgram();
}

// A crash in the middle of a long write, on Windows: the writer, a Windows
// process under Wine, is killed at random instants; the next start's
// recovery, Windows code too, leaves each file as it was before or as the
// write made it, whole, with nothing beside it. Runs when
// TARVENA_WINDOWS_PRZERWANY names the Windows writer and WINEPREFIX its prefix.
TEST(WineCrash, AKilledAppendOrExportIsTakenBackWholeByTheNextStart) {
    const QString pisarz = qEnvironmentVariable("TARVENA_WINDOWS_PRZERWANY");
    if (pisarz.isEmpty() || qEnvironmentVariable("WINEPREFIX").isEmpty())
        GTEST_SKIP() << "no Windows writer to try (TARVENA_WINDOWS_PRZERWANY, WINEPREFIX)";
    QProcessEnvironment srodowisko = QProcessEnvironment::systemEnvironment();
    srodowisko.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    srodowisko.remove(QStringLiteral("DISPLAY"));
    const auto uruchom = [&](QProcess& p, const QStringList& argumenty) {
        p.setProcessEnvironment(srodowisko);
        p.setWorkingDirectory(QFileInfo(pisarz).path());
        p.start(QStringLiteral("wine"), QStringList{QFileInfo(pisarz).fileName()} + argumenty);
    };
    const struct {
        const char* co;
        const char* plik;
        QByteArray przed;  // "-": no file
    } zapisy[] = {
        {"dopisz", "sprawdze.tvr",
         "[Baza sprawdzen]\r\nId_czujnika;Nr_dokumentu;Data;Sprawdzajacy;Liczba_punktow;Odchylki...;Parametry...;"
         "Wyniki...;"},
        {"eksport", "tabela.csv", "Nr dokumentu sprawdzenia: D-0\r\n"},
        {"eksport", "nowa.csv", "-"},
    };
    for (const auto& z : zapisy) {
        SCOPED_TRACE(z.plik);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString plik = dir.filePath(QLatin1String(z.plik));
        const QStringList argumenty =
            QByteArray(z.co) == "dopisz"
                ? QStringList{QStringLiteral("dopisz"), sciezkaWine(dir.path()), QStringLiteral("1000000")}
                : QStringList{QStringLiteral("eksport"), sciezkaWine(dir.path()), sciezkaWine(plik),
                              QStringLiteral("1000000")};
        const auto przygotuj = [&] {
            for (const QString& f : QDir(dir.path()).entryList(QDir::Files)) QFile::remove(dir.filePath(f));
            if (z.przed != "-") ASSERT_TRUE(writeFileBytes(plik, z.przed));
        };
        const auto stan = [&] { return QFileInfo::exists(plik) ? fileBytes(plik) : QByteArray("-"); };
        // The note of the append is there while its bytes go in: the write
        // itself is a short part of a run that starts Wine.
        const QString notatka = dir.filePath(QStringLiteral("dopisanie.tvr"));
        const auto czekajNaZapis = [&](QProcess& p) {
            while (p.state() == QProcess::Running && !QFileInfo::exists(notatka)) QThread::usleep(500);
        };
        // One write to its end: the version a completed write leaves, and how long its bytes take.
        przygotuj();
        QProcess proces;
        uruchom(proces, argumenty);
        ASSERT_TRUE(proces.waitForStarted());
        czekajNaZapis(proces);
        QElapsedTimer zegar;
        zegar.start();
        ASSERT_TRUE(proces.waitForFinished(120000));
        ASSERT_EQ(proces.exitCode(), 0) << proces.readAll().toStdString();
        const qint64 trwa = zegar.elapsed();
        const QByteArray po = stan();
        ASSERT_GT(po.size(), 2000000);

        // Under Wine on a loaded machine the write is a small part of a run,
        // so a kill may need many tries to land in it: up to 60, ending at 5 that did.
        int przerwane = 0;
        for (int proba = 0; proba < 60 && przerwane < 5; ++proba) {
            przygotuj();
            uruchom(proces, argumenty);
            ASSERT_TRUE(proces.waitForStarted());
            czekajNaZapis(proces);
            QThread::msleep(static_cast<unsigned long>(QRandomGenerator::global()->bounded(trwa + 1)));
            const bool wToku = proces.state() == QProcess::Running;
            proces.kill();
            proces.waitForFinished();
            // Only a kill that found the write under way counts; the file says whether it did.
            if (wToku && stan() != z.przed && stan() != po) ++przerwane;
            // The next start, on Windows.
            QProcess naprawa;
            uruchom(naprawa, {QStringLiteral("napraw"), sciezkaWine(dir.path())});
            ASSERT_TRUE(naprawa.waitForFinished(120000));
            ASSERT_EQ(naprawa.exitCode(), 0) << naprawa.readAll().toStdString();
            const QByteArray teraz = stan();
            EXPECT_TRUE(teraz == z.przed || teraz == po)
                << "after a kill at try " << proba << ": " << teraz.size() << " bytes";
            QStringList zostalo = QDir(dir.path()).entryList(QDir::Files);
            zostalo.removeAll(QLatin1String(z.plik));
            EXPECT_TRUE(zostalo.isEmpty()) << zostalo.join(' ').toStdString();
        }
        EXPECT_GT(przerwane, 0) << "no kill landed in the middle of a write";
    }
}
