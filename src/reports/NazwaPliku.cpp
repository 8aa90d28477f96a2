/*
 * Builds the file name a save dialog offers: the number, trimmed, with each forbidden or control
 * character made '-', then the extension.
 */
#include "reports/NazwaPliku.h"

namespace reports {

QString nazwaPliku(const QString& numer, const QString& rozszerzenie) {
    static const QString kZakazane = QStringLiteral("/\\:*?\"<>|");
    QString nazwa = numer.trimmed();
    for (QChar& c : nazwa)
        if (kZakazane.contains(c) || c.category() == QChar::Other_Control) c = u'-';
    return nazwa + rozszerzenie;
}

}  // namespace reports
