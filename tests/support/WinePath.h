#pragma once
// The path under which a Windows program run by Wine finds a file of this
// machine: Wine's drive Z: is the root.

#include <QFileInfo>
#include <QString>

inline QString sciezkaWine(const QString& sciezka) {
    return QStringLiteral("Z:") + QFileInfo(sciezka).absoluteFilePath().replace(QLatin1Char('/'), QLatin1Char('\\'));
}
