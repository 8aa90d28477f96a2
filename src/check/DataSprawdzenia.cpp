#include "check/DataSprawdzenia.h"

#include <QDate>

QString krotkaData(const QDate& data) {
    // QDate::toString with a format string writes digits only, locale-free.
    return data.toString(QString::fromLatin1(kFormatDatySprawdzenia));
}
