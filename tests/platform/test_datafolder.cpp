// Where the data live: the program's own folder, or the user's own folder for
// a program installed for everybody, given the shipped files it lacks.

#include "platform/DataFolder.h"
#include "platform/TextFiles.h"
#include "support/FaultyDisk.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

// Writes the bytes over any earlier content and reports success only when the file opened and
// every byte went out, so a short write counts as a failure.
bool zapisz(const QString& sciezka, const QByteArray& bajty) {
    QFile f(sciezka);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bajty) == bajty.size();
}

// Gives an empty array when the file cannot be opened, so a file that cannot be read and an empty
// file read alike here.
QByteArray czytaj(const QString& sciezka) {
    QFile f(sciezka);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DataFolder, TheShippedFilesAreTheFilesTheProgramComesWith) {
    // Only regular files count, not subfolders, and both lists are sorted before comparing, so the
    // order shippedDataFiles returns does not matter.
    QStringList dostarczone = QDir(QStringLiteral(TARVENA_DATA)).entryList(QDir::Files);
    QStringList lista = shippedDataFiles();
    dostarczone.sort();
    lista.sort();
    EXPECT_EQ(lista, dostarczone);
}

TEST(DataFolder, ABuiltOrCopiedProgramKeepsItsDataBesideItAnInstalledOneInTheUsersFolder) {
    QTemporaryDir d;
    const QString program = d.filePath(QStringLiteral("usr/bin"));
    const QString uzytkownik = d.filePath(QStringLiteral("home/.local/share/tarvena/dane"));
    ASSERT_TRUE(QDir().mkpath(program));

    // As built, or copied with its data files into a folder of the laboratory's.
    DataFolderChoice w = chooseDataFolder(program, uzytkownik, QStringLiteral("../share/tarvena/poczatkowe"));
    // Both paths end in '/', so a file name can be appended directly; with no
    // ../share/tarvena/poczatkowe yet, the shipped files are taken from the program folder itself.
    EXPECT_EQ(w.folder, program + QLatin1Char('/'));
    EXPECT_EQ(w.shipped, program + QLatin1Char('/'));

    // Installed: bin/tarvena with share/tarvena/poczatkowe beside bin/. Even an
    // administrator, who may write in bin/, keeps his data in his own folder.
    ASSERT_TRUE(QDir().mkpath(d.filePath(QStringLiteral("usr/share/tarvena/poczatkowe"))));
    // The relative path resolves against the program folder: usr/bin + ../share/tarvena/poczatkowe
    // gives usr/share/tarvena/poczatkowe, which now exists, so the data go to the user's folder.
    w = chooseDataFolder(program, uzytkownik, QStringLiteral("../share/tarvena/poczatkowe"));
    EXPECT_EQ(w.folder, uzytkownik + QLatin1Char('/'));
    EXPECT_EQ(w.shipped, d.filePath(QStringLiteral("usr/share/tarvena/poczatkowe/")));
}

TEST(DataFolder, AProgramFolderTheUserMayNotWriteSendsTheDataToHisOwnFolder) {
    // With the data files beside the program, as a copy in /opt/tarvena.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write in every folder";
    QTemporaryDir d;
    const QString uzytkownik = d.filePath(QStringLiteral("home/.local/share/tarvena/dane"));
    DataFolderChoice w;
    const QString tylkoDoOdczytu = d.filePath(QStringLiteral("opt/tarvena"));
    ASSERT_TRUE(QDir().mkpath(tylkoDoOdczytu));
    // Mode 0555 takes write permission from everyone; the checks below are EXPECTs and do not
    // return early, so the 0755 at the end always runs and the temporary folder can be deleted.
    ASSERT_EQ(::chmod(QFile::encodeName(tylkoDoOdczytu).constData(), 0555), 0);
    // No ../share folder exists here, so the shipped files stay beside the program, but the data
    // must move because that folder cannot be written.
    w = chooseDataFolder(tylkoDoOdczytu, uzytkownik, QStringLiteral("../share/tarvena/poczatkowe"));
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
        // Each file gets its own content, so a file copied under the wrong name would show up.
        ASSERT_TRUE(zapisz(dostarczone + plik, "dostarczony " + plik.toLatin1()));
        // Installed files are read-only; the user's copies must not be.
        ASSERT_TRUE(QFile::setPermissions(dostarczone + plik, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    // The user's own register, and a file there that cannot be read (a folder in its place).
    ASSERT_TRUE(zapisz(wlasny + QStringLiteral("czujniki.tvr"), "moj rejestr"));
    // A folder holding a shipped file's name cannot be overwritten by a copy; seeding must still
    // succeed and leave it in place.
    ASSERT_TRUE(QDir().mkpath(wlasny + QStringLiteral("sprawdze.tvr")));

    QString zly;
    // The data folder comes first and the shipped folder second; zly receives the failure text,
    // which is printed if the assertion fails.
    ASSERT_TRUE(seedDataFolder({wlasny, dostarczone}, &zly)) << zly.toStdString();
    EXPECT_EQ(czytaj(wlasny + QStringLiteral("czujniki.tvr")), QByteArray("moj rejestr"));
    EXPECT_TRUE(QFileInfo(wlasny + QStringLiteral("sprawdze.tvr")).isDir());
    for (const QString& plik : shippedDataFiles()) {
        // These two names were already in the user's folder, so their content there is the user's,
        // not the shipped one.
        if (plik == QLatin1String("czujniki.tvr") || plik == QLatin1String("sprawdze.tvr")) continue;
        EXPECT_EQ(czytaj(wlasny + plik), "dostarczony " + plik.toLatin1()) << plik.toStdString();
        // The shipped sources are read-only, yet each copy must be writable by its owner.
        EXPECT_TRUE(QFileInfo(wlasny + plik).permissions() & QFile::WriteOwner) << plik.toStdString();
    }
    // Nothing but the data files: no scratch file is left.
    QStringList oczekiwane = shippedDataFiles();
    oczekiwane.sort();
    // Folders are listed too, so the sprawdze.tvr folder counts as present, and the list must
    // equal the shipped list exactly; czujniki.tvr, sprawdze.tvr and csv.tvr are among the shipped
    // files.
    QStringList sa = QDir(wlasny).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    sa.sort();
    EXPECT_EQ(sa, oczekiwane);

    // A second start changes nothing the user has since changed.
    ASSERT_TRUE(zapisz(wlasny + QStringLiteral("csv.tvr"), ","));
    // csv.tvr now exists with the user's own content, so a second seeding must not copy the
    // shipped file over it.
    ASSERT_TRUE(seedDataFolder({wlasny, dostarczone}, &zly));
    EXPECT_EQ(czytaj(wlasny + QStringLiteral("csv.tvr")), QByteArray(","));

    // A program folder that is its own data folder is left alone.
    ASSERT_TRUE(QFile::remove(dostarczone + QStringLiteral("csv.tvr")));
    // With csv.tvr removed from a folder that is both source and target, seeding must still
    // succeed and must create nothing in its place.
    ASSERT_TRUE(seedDataFolder({dostarczone, dostarczone}, &zly));
    EXPECT_FALSE(QFileInfo::exists(dostarczone + QStringLiteral("csv.tvr")));
}

// A user's data as an earlier version kept them, in ~/.local/share/Tarvena.
void daneUzytkownika(const QString& folder) {
    // The tree has a subfolder, CRLF register files and a symbolic link, so a move has to carry
    // all of them, not just the top-level files.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/kopia")));
    ASSERT_TRUE(zapisz(folder + QStringLiteral("/czujniki.tvr"), "[Baza czujnikow]\r\nmoje;\r\n"));
    ASSERT_TRUE(zapisz(folder + QStringLiteral("/sprawdze.tvr"), "[Baza sprawdzen]\r\nmoje sprawdzenie;\r\n"));
    ASSERT_TRUE(zapisz(folder + QStringLiteral("/kopia/czujniki.tvr"), "kopia"));
    // On Unix, QFile::link makes a symbolic link; it points at /dev/null, so the link itself has
    // to be moved rather than read as a file.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), folder + QStringLiteral("/COM1")));
}

TEST(DataFolder, TheUsersFolderIsNoNameThatDiffersFromAnotherOnlyInCase) {
    QTemporaryDir d;
    // XDG_DATA_HOME is set to the temporary folder so QStandardPaths resolves inside it;
    // afterwards the old value is restored, or the variable is unset if it was empty.
    const QByteArray bylo = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(d.path()));
    // cleanPath drops a trailing '/', so the prefix checks below can add exactly one.
    const QString uzytkownik = QDir::cleanPath(userDataFolder());
    const QString wczesniej = QDir::cleanPath(earlierUserDataFolder());
    qputenv("XDG_DATA_HOME", bylo);
    if (bylo.isEmpty()) qunsetenv("XDG_DATA_HOME");
#ifdef Q_OS_WIN
    EXPECT_EQ(uzytkownik, wczesniej);
#else
    // An installation in ~/.local keeps its shipped files in share/tarvena/poczatkowe.
    const QString instalacja = d.path() + QStringLiteral("/tarvena");
    // The user's data lie below <XDG_DATA_HOME>/tarvena/ but not in poczatkowe, where the shipped
    // files of an installation in ~/.local go.
    EXPECT_TRUE(uzytkownik.startsWith(instalacja + QLatin1Char('/'))) << uzytkownik.toStdString();
    EXPECT_NE(uzytkownik, instalacja + QStringLiteral("/poczatkowe"));
    // Neither within the other, whatever the case.
    EXPECT_FALSE((uzytkownik + QLatin1Char('/')).startsWith(wczesniej + QLatin1Char('/'), Qt::CaseInsensitive));
    EXPECT_FALSE((wczesniej + QLatin1Char('/')).startsWith(uzytkownik + QLatin1Char('/'), Qt::CaseInsensitive));
#endif
}

TEST(DataFolder, TheEarlierFolderOfAUsersDataIsMovedWholeToTheNewName) {
    // Beside an installation in ~/.local (share/tarvena/poczatkowe) and without one.
    for (const bool zInstalacja : {false, true}) {
        SCOPED_TRACE(zInstalacja ? "installed in ~/.local" : "no installation");
        QTemporaryDir d;
        const QString share = d.filePath(QStringLiteral(".local/share"));
        const QString wczesniej = share + QStringLiteral("/Tarvena");
        const QString nowy = share + QStringLiteral("/tarvena/dane");
        daneUzytkownika(wczesniej);
        if (zInstalacja) {
            ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/tarvena/poczatkowe")));
            ASSERT_TRUE(zapisz(share + QStringLiteral("/tarvena/poczatkowe/czujniki.tvr"), "dostarczony"));
        }
        // Both trees are taken before the move, so the moved data and the untouched installation
        // can be compared against them.
        const QMap<QString, QByteArray> dane = folderTree(wczesniej);
        const QMap<QString, QByteArray> instalacja = folderTree(share + QStringLiteral("/tarvena"));

        const UserFolder w = takeOverEarlierFolder(wczesniej, nowy);
        EXPECT_EQ(w.earlier, EarlierFolder::Moved);
        EXPECT_EQ(w.folder, nowy);
        EXPECT_EQ(describeTree(folderTree(nowy)), describeTree(dane));
        EXPECT_TRUE(isMissing(wczesniej));
        // No lock is left behind to hold the folder.
        EXPECT_FALSE(QFileInfo::exists(nowy + QStringLiteral("/blokada.lck")));
        QMap<QString, QByteArray> poInstalacja = folderTree(share + QStringLiteral("/tarvena"));
        for (auto it = poInstalacja.begin(); it != poInstalacja.end();)
            it = it.key().startsWith(QStringLiteral("dane")) ? poInstalacja.erase(it) : std::next(it);
        EXPECT_EQ(describeTree(poInstalacja), describeTree(instalacja));

        // The next start finds the data where they went.
        const UserFolder potem = takeOverEarlierFolder(wczesniej, nowy);
        EXPECT_EQ(potem.earlier, EarlierFolder::None);
        EXPECT_EQ(potem.folder, nowy);
    }
}

TEST(DataFolder, TheEarlierFolderIsLeftWhereItIsWhileItCannotBeMovedWhole) {
    enum class Przypadek { NowyJest, WUzyciu, ZmianaNazwyZawodzi, NowyToPlik };
    struct {
        Przypadek przypadek;
        const char* nazwa;
        EarlierFolder wynik;
        // Whether the returned folder is the earlier one, not the new one; only in the first case
        // is the new folder used.
        bool uzywaWczesniejszego;
    } przypadki[] = {
        {Przypadek::NowyJest, "the new folder is there, empty", EarlierFolder::BothThere, false},
        {Przypadek::WUzyciu, "a copy of the program runs on it", EarlierFolder::InUse, true},
        {Przypadek::ZmianaNazwyZawodzi, "the rename fails", EarlierFolder::Kept, true},
        {Przypadek::NowyToPlik, "a file holds the new folder's place", EarlierFolder::Kept, true},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        QTemporaryDir d;
        const QString share = d.filePath(QStringLiteral(".local/share"));
        const QString wczesniej = share + QStringLiteral("/Tarvena");
        const QString nowy = share + QStringLiteral("/tarvena/dane");
        daneUzytkownika(wczesniej);
        // These are created only in their own case and must live across the call under test.
        std::unique_ptr<QLockFile> blokada;
        std::unique_ptr<FaultyDisk> dysk;
        switch (p.przypadek) {
            case Przypadek::NowyJest:
                ASSERT_TRUE(QDir().mkpath(nowy));
                break;
            case Przypadek::WUzyciu:
                blokada = std::make_unique<QLockFile>(wczesniej + QStringLiteral("/blokada.lck"));
                // A zero timeout does not wait; holding this lock marks the earlier folder as in
                // use by a running copy.
                ASSERT_TRUE(blokada->tryLock(0));
                break;
            case Przypadek::ZmianaNazwyZawodzi:
                dysk = std::make_unique<FaultyDisk>();
                // This predicate makes every Rename operation the FaultyDisk sees fail.
                dysk->failing = [](FaultyDisk::Op op, const QString&) { return op == FaultyDisk::Op::Rename; };
                break;
            case Przypadek::NowyToPlik:
                ASSERT_TRUE(QDir().mkpath(share + QStringLiteral("/tarvena")));
                // A plain file at the new folder's path, with its parent folder made first.
                ASSERT_TRUE(zapisz(nowy, "plik"));
                break;
        }
        const QMap<QString, QByteArray> dane = folderTree(wczesniej);
        const QMap<QString, QByteArray> wNowym = folderTree(share + QStringLiteral("/tarvena"));
        // Records whether tarvena existed beforehand, so the last check can tell whether the call
        // created it.
        const bool bylNowy = QFileInfo::exists(share + QStringLiteral("/tarvena"));

        const UserFolder w = takeOverEarlierFolder(wczesniej, nowy);
        // Dropped right after the call, so the faulty rename applies only to the call under test
        // and not to the checks.
        dysk.reset();
        EXPECT_EQ(w.earlier, p.wynik);
        EXPECT_EQ(w.folder, p.uzywaWczesniejszego ? wczesniej : nowy);
        EXPECT_EQ(describeTree(folderTree(wczesniej)), describeTree(dane));
        // The snapshot dane was taken while the lock was held and includes its file, so the
        // comparison above must run before unlocking.
        if (blokada) blokada->unlock();
        // Nothing made or moved beside them: no empty folder of the new name either.
        EXPECT_EQ(describeTree(folderTree(share + QStringLiteral("/tarvena"))), describeTree(wNowym));
        EXPECT_EQ(QFileInfo::exists(share + QStringLiteral("/tarvena")), bylNowy);
    }
}

TEST(DataFolder, AFolderIsMovedOnlyToANameWhereNothingIs) {
    QTemporaryDir d;
    const QString z = d.filePath(QStringLiteral("z"));
    daneUzytkownika(z);
    const QMap<QString, QByteArray> dane = folderTree(z);
    // An empty folder, which a plain rename would replace, and a file.
    const QString pusty = d.filePath(QStringLiteral("pusty"));
    ASSERT_TRUE(QDir().mkpath(pusty));
    const QString plik = d.filePath(QStringLiteral("plik"));
    ASSERT_TRUE(zapisz(plik, "plik"));
    // Both attempts must fail and change nothing, even though on POSIX a plain rename would
    // replace the empty folder.
    EXPECT_FALSE(moveFolderIfFree(z, pusty));
    EXPECT_FALSE(moveFolderIfFree(z, plik));
    EXPECT_EQ(describeTree(folderTree(z)), describeTree(dane));
    EXPECT_TRUE(folderTree(pusty).isEmpty());
    EXPECT_TRUE(QFileInfo(pusty).isDir());
    EXPECT_EQ(czytaj(plik), QByteArray("plik"));

    const QString wolny = d.filePath(QStringLiteral("wolny"));
    // Nothing exists at this name, so the move succeeds and the source folder is gone afterwards.
    EXPECT_TRUE(moveFolderIfFree(z, wolny));
    EXPECT_EQ(describeTree(folderTree(wolny)), describeTree(dane));
    EXPECT_TRUE(isMissing(z));
}

}  // namespace
