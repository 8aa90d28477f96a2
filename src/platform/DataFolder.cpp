#include "platform/DataFolder.h"

#include "platform/TextFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef TARVENA_SHIPPED_DATA
#define TARVENA_SHIPPED_DATA "../share/tarvena"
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
    // Installed for everybody (bin/ and share/tarvena/): even an administrator
    // who may write in the program's folder keeps the data in a folder of his own.
    if (!shippedRelative.isEmpty() && installed.isDir())
        return {withSeparator(userFolder), withSeparator(installed.absoluteFilePath())};
    if (QFileInfo(programFolder).isWritable()) return {program, program};
    return {withSeparator(userFolder), program};
}

bool prepareDataFolder(QString* folder) {
    const DataFolderChoice choice = chooseDataFolder(QCoreApplication::applicationDirPath(),
                                                     QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                                                     QStringLiteral(TARVENA_SHIPPED_DATA));
    preparedChoice() = choice;
    if (folder) *folder = QDir::toNativeSeparators(choice.folder);
    return QDir().mkpath(choice.folder);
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
