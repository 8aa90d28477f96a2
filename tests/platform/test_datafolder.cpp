// Where the data live: the program's own folder, or the user's own folder for
// a program installed for everybody, given the shipped files it lacks.

#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

bool zapisz(const QString& sciezka, const QByteArray& bajty) {
    QFile f(sciezka);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bajty) == bajty.size();
}

QByteArray czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DataFolder, TheShippedFilesAreTheFilesTheProgramComesWith) {
    QStringList dostarczone = QDir(QStringLiteral(TARVENA_DATA)).entryList(QDir::Files);
    QStringList lista = shippedDataFiles();
    dostarczone.sort();
    lista.sort();
    EXPECT_EQ(lista, dostarczone);
}

TEST(DataFolder, ABuiltOrCopiedProgramKeepsItsDataBesideItAnInstalledOneInTheUsersFolder) {
    QTemporaryDir d;
    const QString program = d.filePath(QStringLiteral("usr/bin"));
    const QString uzytkownik = d.filePath(QStringLiteral("home/.local/share/Tarvena"));
    ASSERT_TRUE(QDir().mkpath(program));

    // As built, or copied with its data files into a folder of the laboratory's.
    DataFolderChoice w = chooseDataFolder(program, uzytkownik, QStringLiteral("../share/tarvena"));
    EXPECT_EQ(w.folder, program + QLatin1Char('/'));
    EXPECT_EQ(w.shipped, program + QLatin1Char('/'));

    // Installed: bin/tarvena with share/tarvena beside bin/. Even an
    // administrator, who may write in bin/, keeps his data in his own folder.
    ASSERT_TRUE(QDir().mkpath(d.filePath(QStringLiteral("usr/share/tarvena"))));
    w = chooseDataFolder(program, uzytkownik, QStringLiteral("../share/tarvena"));
    EXPECT_EQ(w.folder, uzytkownik + QLatin1Char('/'));
    EXPECT_EQ(w.shipped, d.filePath(QStringLiteral("usr/share/tarvena/")));
}

TEST(DataFolder, AProgramFolderTheUserMayNotWriteSendsTheDataToHisOwnFolder) {
    // With the data files beside the program, as a copy in /opt/tarvena.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in every folder";
    QTemporaryDir d;
    const QString uzytkownik = d.filePath(QStringLiteral("home/.local/share/Tarvena"));
    DataFolderChoice w;
    const QString tylkoDoOdczytu = d.filePath(QStringLiteral("opt/tarvena"));
    ASSERT_TRUE(QDir().mkpath(tylkoDoOdczytu));
    ASSERT_EQ(::chmod(QFile::encodeName(tylkoDoOdczytu).constData(), 0555), 0);
    w = chooseDataFolder(tylkoDoOdczytu, uzytkownik, QStringLiteral("../share/tarvena"));
    EXPECT_EQ(w.folder, uzytkownik + QLatin1Char('/'));
    EXPECT_EQ(w.shipped, tylkoDoOdczytu + QLatin1Char('/'));
    ::chmod(QFile::encodeName(tylkoDoOdczytu).constData(), 0755);
}

TEST(DataFolder, TheUsersFolderGetsEveryShippedFileItLacksAndKeepsWhatIsThere) {
    QTemporaryDir d;
    const QString dostarczone = d.filePath(QStringLiteral("share/"));
    const QString wlasny = d.filePath(QStringLiteral("wlasny/"));
    ASSERT_TRUE(QDir().mkpath(dostarczone));
    ASSERT_TRUE(QDir().mkpath(wlasny));
    for (const QString& plik : shippedDataFiles()) {
        ASSERT_TRUE(zapisz(dostarczone + plik, "dostarczony " + plik.toLatin1()));
        // Installed files are read-only; the user's copies must not be.
        ASSERT_TRUE(QFile::setPermissions(dostarczone + plik, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // The user's own register, and a file there that cannot be read (a folder in its place).
    ASSERT_TRUE(zapisz(wlasny + QStringLiteral("czujniki.tvr"), "moj rejestr"));
    ASSERT_TRUE(QDir().mkpath(wlasny + QStringLiteral("sprawdze.tvr")));

    QString zly;
    ASSERT_TRUE(seedDataFolder({wlasny, dostarczone}, &zly)) << zly.toStdString();
    EXPECT_EQ(czytaj(wlasny + QStringLiteral("czujniki.tvr")), QByteArray("moj rejestr"));
    EXPECT_TRUE(QFileInfo(wlasny + QStringLiteral("sprawdze.tvr")).isDir());
    for (const QString& plik : shippedDataFiles()) {
        if (plik == QLatin1String("czujniki.tvr") || plik == QLatin1String("sprawdze.tvr")) continue;
        EXPECT_EQ(czytaj(wlasny + plik), "dostarczony " + plik.toLatin1()) << plik.toStdString();
        EXPECT_TRUE(QFileInfo(wlasny + plik).permissions() & QFile::WriteOwner) << plik.toStdString();
    }
    // Nothing but the data files: no scratch file is left.
    QStringList oczekiwane = shippedDataFiles();
    oczekiwane.sort();
    QStringList sa = QDir(wlasny).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    sa.sort();
    EXPECT_EQ(sa, oczekiwane);

    // A second start changes nothing the user has since changed.
    ASSERT_TRUE(zapisz(wlasny + QStringLiteral("csv.tvr"), ","));
    ASSERT_TRUE(seedDataFolder({wlasny, dostarczone}, &zly));
    EXPECT_EQ(czytaj(wlasny + QStringLiteral("csv.tvr")), QByteArray(","));

    // A program folder that is its own data folder is left alone.
    ASSERT_TRUE(QFile::remove(dostarczone + QStringLiteral("csv.tvr")));
    ASSERT_TRUE(seedDataFolder({dostarczone, dostarczone}, &zly));
    EXPECT_FALSE(QFileInfo::exists(dostarczone + QStringLiteral("csv.tvr")));
}

}  // namespace
