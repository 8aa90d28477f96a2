#include "platform/DataFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace platform {
namespace {
QString& overrideFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString dataFolder() {
    if (!overrideFolder().isEmpty()) return overrideFolder();
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

QString dataPath(const QString& fileName) { return dataFolder() + fileName; }

void setDataFolder(const QString& folder) {
    QString f = QDir::fromNativeSeparators(folder);
    if (!f.isEmpty() && !f.endsWith(QLatin1Char('/'))) f += QLatin1Char('/');
    overrideFolder() = f;
}

}  // namespace platform
