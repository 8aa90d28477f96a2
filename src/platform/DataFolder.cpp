#include "platform/DataFolder.h"

#include "platform/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#ifndef TARVENA_SHIPPED_DATA
#define TARVENA_SHIPPED_DATA "../share/tarvena/poczatkowe"
#endif

namespace platform {
namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}

DataFolderChoice& preparedChoice() {
    static DataFolderChoice choice;
    return choice;
}

QString withSeparator(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    return f;
}
}  // namespace

QString dataFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    if (!preparedChoice().folder.isEmpty()) return preparedChoice().folder;
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString dataPath(const QString& fileName) { return dataFolder() + fileName; }

void setDataFolder(const QString& folder) { overrideFolder() = withSeparator(folder); }

QStringList shippedDataFiles() {
    return {QStringLiteral("czujniki.tvr"), QStringLiteral("sprawdze.tvr"), QStringLiteral("ustawien.tvr"),
            QStringLiteral("offsety.tvr"),  QStringLiteral("zmienne.tvr"),  QStringLiteral("swiadect.tvr"),
            QStringLiteral("csv.tvr"),      QStringLiteral("niepewn.tvr")};
}

DataFolderChoice chooseDataFolder(const QString& programFolder, const QString& userFolder,
                                  const QString& shippedRelative) {
    const QString program = withSeparator(programFolder);
    const QFileInfo installed(program + shippedRelative);
    // Installed (bin/ and share/tarvena/poczatkowe/): even an administrator
    // who may write in the program's folder keeps the data in a folder of his own.
    if (!shippedRelative.isEmpty() && installed.isDir())
        return {withSeparator(userFolder), withSeparator(installed.absoluteFilePath())};
    if (QFileInfo(programFolder).isWritable()) return {program, program};
    return {withSeparator(userFolder), program};
}

QString userDataFolder() {
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
#else
    const QString generic = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (generic.isEmpty()) return earlierUserDataFolder();
    return generic + QStringLiteral("/tarvena/dane");
#endif
}

QString earlierUserDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation); }

UserFolder takeOverEarlierFolder(const QString& earlier, const QString& folder) {
    const QString from = QDir::cleanPath(QDir::fromNativeSeparators(earlier));
    const QString to = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    const QFileInfo old(from);
    // A file of that name is none of the program's; a link is followed to its
    // folder, even one out of reach (a share offline): it may hold the data.
    if (from.isEmpty() || from == to || isMissing(from) || !(old.isDir() || old.isSymLink()))
        return {to, EarlierFolder::None};
    if (!old.canonicalFilePath().isEmpty() && old.canonicalFilePath() == QFileInfo(to).canonicalFilePath())
        return {to, EarlierFolder::None};
    // Something else in the folder's place cannot take the data.
    if (!isMissing(to))
        return QFileInfo(to).isDir() ? UserFolder{to, EarlierFolder::BothThere} : UserFolder{from, EarlierFolder::Kept};

    // A copy of the program running on the folder keeps it there. The lock is
    // let go again at once rather than moved with the folder, where this run
    // would find it held.
    {
        QLockFile lock(from + QLatin1Char('/') + QLatin1String(kLockFile));
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            return {from, lock.error() == QLockFile::LockFailedError ? EarlierFolder::InUse : EarlierFolder::Kept};
    }
    const QString parent = QFileInfo(to).absolutePath();
    const bool parentMade = isMissing(parent);
    if (parentMade && !QDir().mkpath(parent)) return {from, EarlierFolder::Kept};
    if (!moveFolderIfFree(from, to)) {
        // No empty folder of the new name is left beside the data.
        if (parentMade) QDir().rmdir(parent);
        return {from, EarlierFolder::Kept};
    }
    return {to, EarlierFolder::Moved};
}

PreparedFolder prepareDataFolder() {
    const QString user = userDataFolder();
    DataFolderChoice choice =
        chooseDataFolder(QCoreApplication::applicationDirPath(), user, QStringLiteral(TARVENA_SHIPPED_DATA));
    PreparedFolder prepared;
    if (choice.folder == withSeparator(user)) {
        const QString earlier = earlierUserDataFolder();
        const UserFolder taken = takeOverEarlierFolder(earlier, user);
        choice.folder = withSeparator(taken.folder);
        prepared.earlier = taken.earlier;
        prepared.earlierFolder = QDir::toNativeSeparators(QDir::cleanPath(earlier));
    }
    preparedChoice() = choice;
    prepared.folder = QDir::toNativeSeparators(choice.folder);
    prepared.made = QDir().mkpath(choice.folder);
    return prepared;
}

bool seedDataFolder(const DataFolderChoice& choice, QString* failedFile) {
    if (QFileInfo(choice.folder) == QFileInfo(choice.shipped)) return true;
    for (const QString& name : shippedDataFiles()) {
        const QString source = choice.shipped + name;
        const QString target = choice.folder + name;
        // A file that is there, even one that cannot be read, is the user's.
        if (!QFileInfo::exists(source) || !isMissing(target)) continue;
        QFile in(source);
        const bool read = in.open(QIODevice::ReadOnly);
        const QByteArray bytes = read ? in.readAll() : QByteArray();
        // Written anew, not copied: a copy would keep the installed file's
        // read-only mode. One that a power cut takes away is seeded again by
        // the next start, so a sync not confirmed is not worth a word.
        if (!read || in.error() != QFileDevice::NoError || writeFileAtomically(target, bytes) == Written::Failed) {
            if (failedFile) *failedFile = read ? target : source;
            return false;
        }
    }
    return true;
}

bool seedDataFolder(QString* failedFile) {
    if (preparedChoice().folder.isEmpty()) return true;
    return seedDataFolder(preparedChoice(), failedFile);
}

}  // namespace platform
