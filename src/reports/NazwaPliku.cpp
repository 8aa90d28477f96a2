#include "reports/NazwaPliku.h"

namespace reports {

QString nazwaPliku(const QString& tekst, QChar zamiast) {
    static const QString kZakazane = QStringLiteral("/\\:*?\"<>|");
    QString nazwa = tekst;
    for (QChar& c : nazwa)
        if (kZakazane.contains(c) || c.category() == QChar::Other_Control) c = zamiast;
    return nazwa;
}

}  // namespace reports
