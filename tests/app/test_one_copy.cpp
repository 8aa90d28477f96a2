// One copy of the program per data folder, tried for real: two processes of
// the program as built on one folder, on a desktop with a window manager.

#include "app/Start.h"
#include "support/Desktop.h"
#include "support/ScriptedDialogs.h"
#include "support/SmallTmpfs.h"
#include "support/TempDataFolder.h"

#include <QDir>
#include <QLockFile>
#include <gtest/gtest.h>

#include <sys/mount.h>

namespace {

const QByteArray kRejestr =
    "[Baza czujnikow]\r\nId;Nr_ewidencyjny;Producent;Jednostka;Zakres_pomiarowy;Dzia\xB3ka_elementarna;"
    "Zakres_na_obrot_wskazowki;Krok_pomiarowy;Krok_pomiarowy_w_obrotach_wskazowki;Wymagania...;Czekboksy;\r\n"
    "0;CZ-1;Fabryka;mm;10;0,01;1;0,1;0,1;3;20;15;12;10;5;3;5;0,4;1,5;0,6;0,7;11111111000;";

// Every file of the folder with its bytes, the lock file aside.
QMap<QString, QByteArray> pliki(const QString& folder) {
    QMap<QString, QByteArray> out;
    for (const QString& f : QDir(folder).entryList(QDir::Files)) {
        if (f == QLatin1String(kPlikBlokady)) continue;
        QFile plik(QDir(folder).filePath(f));
        out[f] = plik.open(QIODevice::ReadOnly) ? plik.readAll() : QByteArray("?");
    }
    return out;
}

TEST(OneCopyPerFolder, ASecondStartOnTheSameDataSaysSoAndEndsWithoutWritingAnything) {
    Desktop pulpit;
    if (!pulpit.available()) GTEST_SKIP() << pulpit.why().toStdString();
    ProgramCopy pierwszy(TARVENA_PROGRAM);
    ASSERT_TRUE(pierwszy.valid());
    pierwszy.write("czujniki.tvr", kRejestr);
    pierwszy.write("sprawdze.tvr", "[Baza sprawdzen]\r\nkolumny;");
    ASSERT_TRUE(pierwszy.start(pulpit));
    ASSERT_FALSE(pulpit.waitForWindow("^Tarvena 2").isEmpty());
    const QMap<QString, QByteArray> przed = pliki(pierwszy.folder());

    // The same program started again from the same folder.
    QProcess drugi;
    drugi.setProcessEnvironment(pulpit.environment());
    drugi.setWorkingDirectory(pierwszy.folder());
    drugi.start(pierwszy.path(QFileInfo(TARVENA_PROGRAM).fileName()));
    ASSERT_TRUE(drugi.waitForStarted());
    const QString komunikat = pulpit.waitForWindow("^Tarvena$");
    ASSERT_FALSE(komunikat.isEmpty()) << "the second copy said nothing";
    EXPECT_EQ(pulpit.windows("^Tarvena 2").size(), 1);  // no second main window
    ASSERT_TRUE(pulpit.key(komunikat, "Return"));
    ASSERT_TRUE(drugi.waitForFinished(10000));
    EXPECT_EQ(drugi.exitCode(), 1);
    EXPECT_EQ(pliki(pierwszy.folder()), przed);
    EXPECT_TRUE(pierwszy.running());

    // A copy that ended without letting go (a crash, a power cut) leaves its
    // lock behind: the next start takes it over.
    pierwszy.end();
    ASSERT_TRUE(QFileInfo::exists(pierwszy.path(kPlikBlokady)));
    ASSERT_TRUE(pierwszy.start(pulpit));
    EXPECT_FALSE(pulpit.waitForWindow("^Tarvena 2").isEmpty());
    EXPECT_TRUE(pulpit.windows("^Tarvena$").isEmpty());
}

TEST(OneCopyPerFolder, TheOperatorIsToldWhichComputerAndFolderHoldTheData) {
    TempDataFolder dane;
    ScriptedDialogs okna;
    // Another copy holds the folder: a lock of a process that runs.
    QLockFile inny(dane.path(kPlikBlokady));
    ASSERT_TRUE(inny.tryLock(0));
    EXPECT_FALSE(ZablokujFolderDanych());
    ASSERT_EQ(okna.messages.size(), 1u);
    const QString tekst = okna.messages[0].text;
    EXPECT_TRUE(tekst.startsWith("Program Tarvena jest już uruchomiony na tych danych (komputer "))
        << tekst.toStdString();
    EXPECT_TRUE(tekst.contains(QSysInfo::machineHostName())) << tekst.toStdString();
    // The folder on a line of its own, which the box never breaks.
    const QString folder = QDir::toNativeSeparators(QDir(dane.path("")).absolutePath());
    EXPECT_TRUE(tekst.contains("\n" + folder + "\n")) << tekst.toStdString();
    EXPECT_EQ(okna.messages[0].unbrokenLines, QStringList{folder});
    EXPECT_TRUE(tekst.endsWith("Ten program zostanie zamknięty bez zmian w danych.")) << tekst.toStdString();
    // Let go, the folder is this copy's.
    inny.unlock();
    EXPECT_TRUE(ZablokujFolderDanych());
    ZwolnijFolderDanych();
}

// A lock that cannot be written to a folder that could be (a full disk) is no
// reason to run unlocked: a second copy would start beside this one once room
// is freed. Only a folder read-only by design runs without one.
TEST(OneCopyPerFolder, ALockThatCannotBeWrittenStopsTheStartUnlessTheFolderIsReadOnlyByDesign) {
    TempDataFolder dane;
    SmallTmpfs dysk(dane.path(""), "64k");
    if (!dysk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << dysk.error();
    ScriptedDialogs okna;
    ASSERT_TRUE(dysk.fill("zapelnienie"));
    EXPECT_FALSE(ZablokujFolderDanych());
    ASSERT_EQ(okna.messages.size(), 1u);
    const QString tekst = okna.messages[0].text;
    const QString folder = QDir::toNativeSeparators(QDir(dane.path("")).absolutePath());
    EXPECT_TRUE(tekst.startsWith("Nie można założyć blokady (pliku blokada.lck) w folderze danych:\n" + folder + "\n"))
        << tekst.toStdString();
    EXPECT_EQ(okna.messages[0].unbrokenLines, QStringList{folder});
    EXPECT_TRUE(tekst.contains("Dysk jest pełny")) << tekst.toStdString();
    EXPECT_TRUE(tekst.contains("zostanie zamknięty bez zmian w danych")) << tekst.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dane.path(kPlikBlokady)));

    // The same folder made read-only: nobody can write it, so this copy may show it.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(dane.path("")).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr),
              0);
    EXPECT_TRUE(ZablokujFolderDanych());
    EXPECT_EQ(okna.messages.size(), 1u);
    ZwolnijFolderDanych();

    // With room again, the folder is locked as ever.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(dane.path("")).constData(), nullptr, MS_REMOUNT, nullptr), 0);
    ASSERT_TRUE(QFile::remove(dane.path("zapelnienie")));
    EXPECT_TRUE(ZablokujFolderDanych());
    EXPECT_TRUE(QFileInfo::exists(dane.path(kPlikBlokady)));
    EXPECT_EQ(okna.messages.size(), 1u);
    ZwolnijFolderDanych();
}

}  // namespace
