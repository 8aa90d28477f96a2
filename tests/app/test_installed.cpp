// The program installed where its user may not write (a folder of the
// administrator's, read-only to everybody else), started by another user on a
// desktop with a window manager: its data go to the user's own folder, given
// the shipped files at the first start, and a whole check is stored there.
// And installed by an ordinary user from a build of root's with
// tools/install.sh, run, reinstalled and uninstalled, his data kept whole.
// Needs root (to act as the user "nobody" through setpriv), xvfb, openbox and
// xdotool; skipped without them.

#include "support/Desktop.h"
#include "support/FileBytes.h"
#include "support/WholeCheck.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <pwd.h>
#include <string>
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

    const QString wlasny = dom + QStringLiteral("/.local/share/tarvena/dane");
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

// A copy of a file or of a folder with all in it, keeping the program's mode.
bool kopiuj(const QString& z, const QString& dokad) {
    if (QFileInfo(z).isDir()) {
        if (!QDir().mkpath(dokad)) return false;
        for (const QString& f : QDir(z).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (!kopiuj(z + QLatin1Char('/') + f, dokad + QLatin1Char('/') + f)) return false;
        return true;
    }
    return QDir().mkpath(QFileInfo(dokad).absolutePath()) && QFile::copy(z, dokad) &&
           QFile::setPermissions(dokad, QFile(z).permissions());
}

// Gives a folder and all in it to a user.
void oddaj(const QString& folder, const passwd* kto) {
    ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), kto->pw_uid, kto->pw_gid), 0);
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();)
        ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), kto->pw_uid, kto->pw_gid), 0);
}

// A command run as the user nobody with his own home; its exit code (-1 when
// it did not run), and what it said.
int jakoNobody(const QString& dom, const QStringList& polecenie, QString* wyjscie) {
    QProcess p;
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const char* zmienna : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        e.remove(QString::fromLatin1(zmienna));
    e.insert(QStringLiteral("HOME"), dom);
    p.setProcessEnvironment(e);
    p.setWorkingDirectory(dom);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                   QStringLiteral("--clear-groups")} +
                                           polecenie);
    if (!p.waitForStarted(10000) || !p.waitForFinished(120000)) return -1;
    *wyjscie = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST(UserInstall, InstalledRunReinstalledAndUninstalledByAUserTheDataStayWholeAndNothingElseIsLeft) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) GTEST_SKIP() << "no setpriv";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    Desktop pulpit;
    if (!pulpit.available()) GTEST_SKIP() << pulpit.why().toStdString();

    // The source and a build of root's, which the user may read but not write.
    QTemporaryDir baza;
    ASSERT_TRUE(baza.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(baza.path()).constData(), 0755), 0);
    const QString zrodlo = baza.filePath(QStringLiteral("tarvena-src"));
    const QString budowa = zrodlo + QStringLiteral("/build");
    for (const char* f : {"tools/install.sh", "data", "dist/tarvena.desktop", "dist/copyright"})
        ASSERT_TRUE(
            kopiuj(QStringLiteral(TARVENA_SOURCE "/") + QLatin1String(f), zrodlo + QLatin1Char('/') + QLatin1String(f)))
            << f;
    for (const char* f :
         {"tarvena/tarvena", "tools/tarvena-naglowek", "tools/tarvena-serwer", "tools/hicolor", "dist/changelog.gz"})
        ASSERT_TRUE(
            kopiuj(QStringLiteral(TARVENA_BUILD "/") + QLatin1String(f), budowa + QLatin1Char('/') + QLatin1String(f)))
            << f;
    // Root's own register beside the program he built: never the one installed.
    ASSERT_TRUE(writeFileBytes(budowa + QStringLiteral("/tarvena/czujniki.tvr"), kRejestr));
    const QMap<QString, QByteArray> zrodloPrzed = folderTree(zrodlo);

    // The user's home: his data where an earlier version kept them, a copy of a
    // shipped file that an earlier install left, and files of other programs.
    const QString dom = baza.filePath(QStringLiteral("home"));
    const QString share = dom + QStringLiteral("/.local/share");
    const QString wczesniej = share + QStringLiteral("/Tarvena");
    const QString dane = share + QStringLiteral("/tarvena/dane");
    ASSERT_TRUE(QDir().mkpath(wczesniej));
    ASSERT_TRUE(writeFileBytes(wczesniej + QStringLiteral("/czujniki.tvr"), kRejestr));
    ASSERT_TRUE(writeFileBytes(wczesniej + QStringLiteral("/sprawdze.tvr"),
                               "[Baza sprawdzen]\r\nk;\r\n0;D-1;2026-01-05;Ola;6;0;1;2;0;1;2;\r\n"));
    ASSERT_TRUE(writeFileBytes(wczesniej + QStringLiteral("/zmienne.tvr"), "naglowek laboratorium\r\n"));
    const QString dostarczony = QStringLiteral(TARVENA_SOURCE "/data/csv.tvr");
    ASSERT_TRUE(kopiuj(dostarczony, share + QStringLiteral("/tarvena/csv.tvr")));
    ASSERT_TRUE(QDir().mkpath(dom + QStringLiteral("/.local/bin")));
    ASSERT_TRUE(writeFileBytes(dom + QStringLiteral("/.local/bin/inny"), "#!/bin/sh\n"));
    ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/applications")));
    ASSERT_TRUE(writeFileBytes(share + QStringLiteral("/applications/inny.desktop"), "[Desktop Entry]\n"));
    oddaj(dom, nobody);
    const QMap<QString, QByteArray> danePrzed = folderTree(wczesniej);
    // What the program itself leaves elsewhere in the home (a font cache) is none of the install's.
    const QString local = dom + QStringLiteral("/.local");
    QMap<QString, QByteArray> domPrzed = folderTree(local);

    const QString instaluj = zrodlo + QStringLiteral("/tools/install.sh");
    QString wyjscie;
    ASSERT_EQ(jakoNobody(dom, {QStringLiteral("bash"), instaluj}, &wyjscie), 0) << wyjscie.toStdString();
    // The build was only read; the user's data were not touched; the earlier
    // install's copy of a shipped file is gone.
    EXPECT_EQ(describeTree(folderTree(zrodlo)), describeTree(zrodloPrzed));
    EXPECT_EQ(describeTree(folderTree(wczesniej)), describeTree(danePrzed));
    EXPECT_FALSE(QFileInfo::exists(share + QStringLiteral("/tarvena/csv.tvr")));
    const QString program = dom + QStringLiteral("/.local/bin/tarvena");
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_EQ(fileBytes(share + QStringLiteral("/tarvena/poczatkowe/czujniki.tvr")),
              fileBytes(QStringLiteral(TARVENA_SOURCE "/data/czujniki.tvr")));
    EXPECT_TRUE(fileBytes(share + QStringLiteral("/applications/tarvena.desktop"))
                    .contains("\nExec=" + QFile::encodeName(program) + "\n"));
    const QMap<QString, QByteArray> zainstalowane = folderTree(local);

    // The user starts it: his data are moved whole to the new folder, which
    // he is told, and the program runs on them there.
    QProcess proces;
    QProcessEnvironment srodowisko = pulpit.environment();
    for (const char* zmienna : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
        srodowisko.remove(QString::fromLatin1(zmienna));
    srodowisko.insert(QStringLiteral("HOME"), dom);
    proces.setProcessEnvironment(srodowisko);
    proces.setWorkingDirectory(dom);
    proces.setProcessChannelMode(QProcess::MergedChannels);
    proces.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                             QStringLiteral("--clear-groups"), program});
    ASSERT_TRUE(proces.waitForStarted(10000));
    struct Koniec {
        QProcess& p;
        ~Koniec() {
            if (p.state() == QProcess::NotRunning) return;
            p.kill();
            p.waitForFinished(5000);
        }
    } koniec{proces};
    const QString komunikat = pulpit.waitForWindow(QStringLiteral("^Tarvena$"), 20000);
    ASSERT_FALSE(komunikat.isEmpty()) << "no word of the move: " << proces.readAll().toStdString();
    ASSERT_TRUE(pulpit.key(komunikat, QStringLiteral("Return")));
    const QString glowne = pulpit.waitForWindow(QStringLiteral("^Tarvena "), 20000);
    ASSERT_FALSE(glowne.isEmpty()) << proces.readAll().toStdString();
    EXPECT_TRUE(QFileInfo::exists(dane + QStringLiteral("/blokada.lck"))) << "the program runs on another folder";
    EXPECT_FALSE(QFileInfo::exists(wczesniej));
    ASSERT_TRUE(pulpit.closeByWindowManager(glowne));
    EXPECT_TRUE(proces.waitForFinished(10000)) << "the program did not end with its main window";
    if (HasFailure()) pulpit.screenshot(QDir::temp().filePath(QStringLiteral("tarvena-user-install-failure.png")));
    // His files as they were, the shipped ones he lacked beside them.
    QMap<QString, QByteArray> jegoDane = folderTree(dane);
    for (auto it = danePrzed.begin(); it != danePrzed.end(); ++it)
        EXPECT_EQ(jegoDane.value(it.key()), it.value()) << it.key().toStdString();
    for (const QString& f : QDir(QStringLiteral(TARVENA_DATA)).entryList(QDir::Files))
        EXPECT_TRUE(jegoDane.contains(f)) << f.toStdString();
    EXPECT_FALSE(jegoDane.contains(QStringLiteral("blokada.lck")));

    // A reinstall replaces the program's files and nothing of his.
    ASSERT_EQ(jakoNobody(dom, {QStringLiteral("bash"), instaluj}, &wyjscie), 0) << wyjscie.toStdString();
    EXPECT_EQ(describeTree(folderTree(dane)), describeTree(jegoDane));
    QMap<QString, QByteArray> poPonownej = folderTree(local);
    for (auto it = poPonownej.begin(); it != poPonownej.end();)
        it = it.key().startsWith(QStringLiteral("share/tarvena/dane")) ? poPonownej.erase(it) : std::next(it);
    QMap<QString, QByteArray> oczekiwane = zainstalowane;
    for (auto it = oczekiwane.begin(); it != oczekiwane.end();)
        it = it.key().startsWith(QStringLiteral("share/Tarvena")) ? oczekiwane.erase(it) : std::next(it);
    EXPECT_EQ(poPonownej.keys().join(QLatin1Char('\n')).toStdString(),
              oczekiwane.keys().join(QLatin1Char('\n')).toStdString());

    // The uninstall leaves his data and the other programs' files, and nothing else.
    ASSERT_EQ(jakoNobody(dom, {QStringLiteral("bash"), instaluj, QStringLiteral("--uninstall")}, &wyjscie), 0)
        << wyjscie.toStdString();
    EXPECT_EQ(describeTree(folderTree(dane)), describeTree(jegoDane));
    QMap<QString, QByteArray> zostalo = folderTree(local);
    for (auto it = zostalo.begin(); it != zostalo.end();)
        it = it.key().startsWith(QStringLiteral("share/tarvena/dane/")) ? zostalo.erase(it) : std::next(it);
    for (auto it = domPrzed.begin(); it != domPrzed.end();)
        it = it.key().startsWith(QStringLiteral("share/Tarvena")) || it.key() == QLatin1String("share/tarvena/csv.tvr")
                 ? domPrzed.erase(it)
                 : std::next(it);
    domPrzed[QStringLiteral("share/tarvena/dane")] = "<folder>";
    EXPECT_EQ(describeTree(zostalo), describeTree(domPrzed));
}

}  // namespace
