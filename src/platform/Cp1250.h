#pragma once
// Windows-1250, the single-byte code page of every data file.

#include <QByteArray>
#include <QString>

namespace platform {

QString fromCp1250(const QByteArray& bytes);
QString fromCp1250(const char* data, qsizetype size);
// Characters outside the code page become '?'.
QByteArray toCp1250(const QString& text);

}  // namespace platform
