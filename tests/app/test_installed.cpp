// The program installed where its user may not write (a folder of the
// administrator's, read-only to everybody else), started by another user on a
// desktop with a window manager: its data go to the user's own folder, given
// the shipped files at the first start, and a whole check is stored there.
// Needs root (to act as the user "nobody" through setpriv), xvfb, openbox and
// xdotool; skipped without them.

#include "support/Desktop.h"
#include "support/FileBytes.h"
#include "support/WholeCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 0 to 1 mm, 1 mm a revolution, step 0,5 mm: six points, the turn after the third.
const QByteArray kRejestr =
    "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
    "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
    "0;A-1;Fabryka;mm;1;0,01;1;0,5;0,5;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";
// No head: the measurement dialog says so and the deviations are typed.
const QByteArray kUstawienia = "[Baza ustawien]\r\nk;\r\n0;0;0;0;0;0;0;0;0;0;0;0;;;;;;;\r\n";

// Every file of a folder with its bytes.
QMap<QString, QByteArray> pliki(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(folder).entryList(QDir::Files)) out[f] = fileBytes(QDir(folder).filePath(f));
    return out;
}

TEST(InstalledReadOnly, AnotherUsersDataGoToHisOwnFolderAndAWholeCheckIsStoredThere) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) GTEST_SKIP() << "no setpriv";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    Desktop pulpit;
    if (!pulpit.available()) GTEST_SKIP() << pulpit.why().toStdString();

    // The administrator's folder: the program and its data files, nobody's to read only.
    QTemporaryDir baza;
    ASSERT_TRUE(baza.isValid());
    const QString program = baza.filePath(QStringLiteral("opt/tarvena"));
    ASSERT_TRUE(QDir().mkpath(program));
    const QString wykonywalny = program + QStringLiteral("/tarvena");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVENA_PROGRAM), wykonywalny));
    const QDir dane(QStringLiteral(TARVENA_DATA));
    for (const QString& plik : dane.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(dane.filePath(plik), program + QLatin1Char('/') + plik));
    ASSERT_TRUE(writeFileBytes(program + QStringLiteral("/czujniki.tvr"), kRejestr));
    ASSERT_TRUE(writeFileBytes(program + QStringLiteral("/ustawien.tvr"), kUstawienia));
    for (const QString& plik : QDir(program).entryList(QDir::Files))
        ::chmod(QFile::encodeName(program + QLatin1Char('/') + plik).constData(), plik == "tarvena" ? 0755 : 0644);
    for (const QString& folder : {baza.path(), baza.filePath(QStringLiteral("opt")), program})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    const QMap<QString, QByteArray> przed = pliki(program);

    // The user's home, his alone.
    const QString dom = baza.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(dom));
    ASSERT_EQ(::chown(QFile::encodeName(dom).constData(), nobody->pw_uid, nobody->pw_gid), 0);

    QProcess proces;
    QProcessEnvironment srodowisko = pulpit.environment();
    for (const char* zmienna : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        srodowisko.remove(QString::fromLatin1(zmienna));
    srodowisko.insert(QStringLiteral("HOME"), dom);
    proces.setProcessEnvironment(srodowisko);
    proces.setWorkingDirectory(dom);
    proces.setProcessChannelMode(QProcess::MergedChannels);
    proces.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                             QStringLiteral("--clear-groups"), wykonywalny});
    ASSERT_TRUE(proces.waitForStarted(10000));
    struct Koniec {
        QProcess& p;
        ~Koniec() {
            if (p.state() == QProcess::NotRunning) return;
            p.kill();
            p.waitForFinished(5000);
        }
    } koniec{proces};

    const QString glowne = pulpit.waitForWindow(QStringLiteral("^Tarvena "), 20000);
    ASSERT_FALSE(glowne.isEmpty()) << proces.readAll().toStdString();

    // The operator finds the gauge, checks it with typed deviations and saves the check.
    WholeCheck sprawdzenie;
    sprawdzenie.noHead = true;
    sprawdzenie.deviations = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"),
                              QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    const QString blad = runWholeCheck(pulpit, glowne, sprawdzenie);
    ASSERT_TRUE(blad.isEmpty()) << blad.toStdString();
    EXPECT_TRUE(pulpit.windows(QStringLiteral("^Tarvena$")).isEmpty()) << "a message box is up";

    ASSERT_TRUE(pulpit.closeByWindowManager(glowne));
    EXPECT_TRUE(proces.waitForFinished(10000)) << "the program did not end with its main window";
    if (HasFailure()) pulpit.screenshot(QDir::temp().filePath(QStringLiteral("tarvena-installed-failure.png")));

    const QString wlasny = dom + QStringLiteral("/.local/share/Tarvena");
    const QByteArray sprawdzenia = fileBytes(wlasny + QStringLiteral("/sprawdze.tvr"));
    EXPECT_TRUE(sprawdzenia.startsWith(fileBytes(dane.filePath(QStringLiteral("sprawdze.tvr"))).trimmed()))
        << sprawdzenia.toStdString();
    EXPECT_TRUE(sprawdzenia.contains(";K/9;")) << sprawdzenia.toStdString();
    EXPECT_TRUE(sprawdzenia.contains(";Ola;6;0;1;2;0;1;2;")) << sprawdzenia.toStdString();
    // The user's folder got every shipped file, the register as the administrator left it.
    EXPECT_EQ(fileBytes(wlasny + QStringLiteral("/czujniki.tvr")), kRejestr);
    for (const QString& plik : dane.entryList(QDir::Files))
        EXPECT_TRUE(QFileInfo::exists(wlasny + QLatin1Char('/') + plik)) << plik.toStdString();
    // The lock was taken there, and the program's folder is as it was.
    EXPECT_EQ(pliki(program), przed);
}

}  // namespace
