// The Windows program under Wine, on a desktop with a window manager: it
// starts from its own folder, a whole check, one point read from the head
// through the Wine prefix's COM port, the others typed, is stored as on Linux,
// and so is a new gauge (CR LF, Windows-1250). Runs when TARVENA_WINDOWS_DIST names the Windows
// program's folder and WINEPREFIX its Wine prefix, as tools/build-windows.sh
// --test sets them; skipped otherwise.

#include "support/Desktop.h"
#include "support/Pty.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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

QByteArray czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool zapisz(const QString& sciezka, const QByteArray& bajty) {
    QFile f(sciezka);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bajty) == bajty.size();
}

bool skopiujFolder(const QString& skad, const QString& dokad) {
    QDirIterator it(skad, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString plik = it.next();
        const QString cel = dokad + QLatin1Char('/') + QDir(skad).relativeFilePath(plik);
        if (!QDir().mkpath(QFileInfo(cel).path()) || !QFile::copy(plik, cel)) return false;
    }
    return true;
}

TEST(Wine, AWholeCheckWithAHeadFrameIsStoredByTheWindowsProgram) {
    const QString dist = qEnvironmentVariable("TARVENA_WINDOWS_DIST");
    const QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (dist.isEmpty() || prefix.isEmpty())
        GTEST_SKIP() << "no Windows build to try (TARVENA_WINDOWS_DIST, WINEPREFIX)";
    Desktop pulpit;
    if (!pulpit.available()) GTEST_SKIP() << pulpit.why().toStdString();
    Pty glowica;
    ASSERT_TRUE(glowica.valid());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(skopiujFolder(dist, folder.path()));
    ASSERT_TRUE(zapisz(folder.filePath(QStringLiteral("czujniki.tvr")), kRejestr));
    ASSERT_TRUE(zapisz(folder.filePath(QStringLiteral("ustawien.tvr")), kUstawienia));
    ASSERT_TRUE(zapisz(folder.filePath(QStringLiteral("offsety.tvr")), kOffsety));
    QProcessEnvironment srodowisko = pulpit.environment();
    srodowisko.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    // Wine puts its own links in dosdevices as it starts: the prefix's
    // registry names the device of COM1 for good.
    QProcess rejestr;
    rejestr.setProcessEnvironment(srodowisko);
    rejestr.start(QStringLiteral("wine"),
                  {QStringLiteral("reg"), QStringLiteral("add"), QStringLiteral("HKLM\\Software\\Wine\\Ports"),
                   QStringLiteral("/v"), QStringLiteral("COM1"), QStringLiteral("/t"), QStringLiteral("REG_SZ"),
                   QStringLiteral("/d"), glowica.slave(), QStringLiteral("/f")});
    ASSERT_TRUE(rejestr.waitForFinished(60000) && rejestr.exitCode() == 0) << rejestr.readAll().toStdString();
    // The session ends, so that the program's starts anew and reads the entry.
    QProcess koniecSesji;
    koniecSesji.setProcessEnvironment(srodowisko);
    koniecSesji.start(QStringLiteral("wineserver"), {QStringLiteral("-w")});
    ASSERT_TRUE(koniecSesji.waitForFinished(60000));
    // COM1 of the Wine prefix is the pseudo-terminal that plays the head.
    const QString com1 = prefix + QStringLiteral("/dosdevices/com1");
    QFile::remove(com1);
    ASSERT_TRUE(QFile::link(glowica.slave(), com1));
    struct Sprzatanie {
        QString link;
        ~Sprzatanie() { QFile::remove(link); }
    } sprzatanie{com1};

    QProcess wine;
    wine.setProcessEnvironment(srodowisko);
    wine.setWorkingDirectory(folder.path());
    wine.setProcessChannelMode(QProcess::MergedChannels);
    wine.start(QStringLiteral("wine"), {QStringLiteral("tarvena.exe")});
    ASSERT_TRUE(wine.waitForStarted(10000));
    struct Koniec {
        QProcess& p;
        ~Koniec() {
            if (p.state() == QProcess::NotRunning) return;
            p.kill();
            p.waitForFinished(5000);
        }
    } koniec{wine};

    const QString glowne = pulpit.waitForWindow(QStringLiteral("^Tarvena "), 120000);
    ASSERT_FALSE(glowne.isEmpty()) << wine.readAll().toStdString();
    const auto okno = [&](const QString& tytul) {
        const QString w = pulpit.waitForWindow(QLatin1Char('^') + tytul + QLatin1Char('$'), 20000);
        EXPECT_FALSE(w.isEmpty()) << "no window " << tytul.toStdString();
        return w;
    };
    // Wine maps a window and gives it the focus a while after it appears:
    // keys sent sooner are lost.
    const auto ustal = [] { QThread::msleep(2000); };
    ustal();
    const QString zrzuty = qEnvironmentVariable("TARVENA_WINE_ZRZUTY");
    if (!zrzuty.isEmpty()) pulpit.screenshot(zrzuty + QStringLiteral("/wine-glowne.png"));

    // The operator finds the gauge and checks it: the second point from the
    // head, the others typed; then saves the check.
    ASSERT_TRUE(pulpit.click(glowne, 160, 14));
    ASSERT_TRUE(pulpit.type(glowne, QStringLiteral("A-1")));
    ASSERT_TRUE(pulpit.key(glowne, QStringLiteral("Return")));
    ASSERT_TRUE(pulpit.click(glowne, 575, 180));  // "Sprawdź czujnik"
    const QString sprawdzenie = okno(QStringLiteral("Sprawdzenie"));
    ASSERT_FALSE(sprawdzenie.isEmpty()) << "a message instead? "
                                        << pulpit.windows(QStringLiteral(".")).join(' ').toStdString();
    ustal();
    if (!zrzuty.isEmpty()) pulpit.screenshot(zrzuty + QStringLiteral("/wine-sprawdzenie.png"));
    ASSERT_TRUE(pulpit.type(sprawdzenie, QStringLiteral("0")));
    ASSERT_TRUE(pulpit.key(sprawdzenie, QStringLiteral("Return")));
    ASSERT_TRUE(glowica.send(" 0.50300\r\n"));
    QThread::msleep(2500);  // the dialog reads its port on a timer
    ASSERT_TRUE(pulpit.type(sprawdzenie, QStringLiteral("1")));
    ASSERT_TRUE(pulpit.key(sprawdzenie, QStringLiteral("Return")));
    const QString porada = okno(QStringLiteral("Porada"));
    ustal();
    ASSERT_TRUE(pulpit.key(porada, QStringLiteral("Return")));
    ustal();
    for (const char* odchylka : {"0", "1", "2"}) {
        ASSERT_TRUE(pulpit.type(sprawdzenie, QString::fromLatin1(odchylka)));
        ASSERT_TRUE(pulpit.key(sprawdzenie, QStringLiteral("Return")));
    }
    const QString parametry = okno(QStringLiteral("Podaj wartości parametrów"));
    ustal();
    for (const char* tekst : {"1", "1", "1", "1", "1", "K/9"}) {
        ASSERT_TRUE(pulpit.type(parametry, QString::fromLatin1(tekst)));
        ASSERT_TRUE(pulpit.key(parametry, QStringLiteral("Tab")));
    }
    ASSERT_TRUE(pulpit.type(parametry, QStringLiteral("Ola")));
    ASSERT_TRUE(pulpit.click(parametry, 152, 260));  // "Zapisz sprawdzenie"
    ASSERT_TRUE(pulpit.waitForNoWindow(QStringLiteral("^Podaj wartości parametrów$"), 20000));
    if (!zrzuty.isEmpty()) pulpit.screenshot(zrzuty + QStringLiteral("/wine-zapisane.png"));

    // Then a new gauge. Typed in plain letters: xdotool's stand-in keys for
    // letters the keyboard lacks do not reach Wine's windows. The register is
    // rewritten whole, the first gauge's Polish letters with it.
    ustal();
    ASSERT_TRUE(pulpit.click(glowne, 723, 39));  // "Nowy czujnik"
    const QString czujnik = okno(QStringLiteral("Dane i wymagania czujnika"));
    ustal();
    ASSERT_TRUE(pulpit.type(czujnik, QStringLiteral("B-2")));
    ASSERT_TRUE(pulpit.key(czujnik, QStringLiteral("Tab")));
    ASSERT_TRUE(pulpit.type(czujnik, QStringLiteral("Fabryka B")));
    ASSERT_TRUE(pulpit.click(czujnik, 413, 348));  // "Zapisz"
    ASSERT_TRUE(pulpit.waitForNoWindow(QStringLiteral("^Dane i wymagania czujnika$"), 20000));
    ustal();
    if (!zrzuty.isEmpty()) pulpit.screenshot(zrzuty + QStringLiteral("/wine-nowy-czujnik.png"));

    ASSERT_TRUE(pulpit.closeByWindowManager(glowne));
    EXPECT_TRUE(wine.waitForFinished(20000)) << "the program did not end with its main window";
    if (HasFailure()) pulpit.screenshot(QDir::temp().filePath(QStringLiteral("tarvena-wine-failure.png")));

    // The record as the Linux program writes it: CR LF before it, the
    // deviations in their order, the head's -3 (0,5 awaited, 0,503 read) among them.
    const QByteArray sprawdzenia = czytaj(folder.filePath(QStringLiteral("sprawdze.tvr")));
    EXPECT_TRUE(sprawdzenia.contains("\r\n0;K/9;")) << sprawdzenia.toStdString();
    EXPECT_TRUE(sprawdzenia.contains(";Ola;6;0;-3;1;0;1;2;")) << sprawdzenia.toStdString();
    EXPECT_FALSE(sprawdzenia.contains("\r\r")) << "text mode doubled a CR";
    EXPECT_EQ(sprawdzenia.count('\n'), sprawdzenia.count("\r\n"));
    // The register as it was, Polish letters and all, and the new gauge
    // after it in Windows-1250, CR LF.
    const QByteArray czujniki = czytaj(folder.filePath(QStringLiteral("czujniki.tvr")));
    EXPECT_TRUE(czujniki.startsWith(kRejestr)) << czujniki.toStdString();
    EXPECT_TRUE(czujniki.contains("\r\n1;B-2;Fabryka B;mm;10;0,01;1;")) << czujniki.toStdString();
    EXPECT_EQ(czujniki.count('\n'), czujniki.count("\r\n"));
}

}  // namespace
