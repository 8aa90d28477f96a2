/*
 * Finds the first part of a typed text that a data file cannot hold, and checkStorable turns that
 * finding into one warning naming the field.
 */
#include "platform/StoredText.h"

#include "platform/Cp1250.h"
#include "platform/Dialogs.h"

namespace platform {

QString unstorablePart(const QString& text) {
    // Separators and line ends win in text order ("a\nb;" names the line end), and only a text
    // free of both is checked for a character outside Windows-1250.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(';')) return QStringLiteral("znak \";\"");
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) return QStringLiteral("koniec wiersza");
    }
    const QString znak = firstCharacterOutsideCp1250(text);
    if (!znak.isEmpty()) return QStringLiteral("znak \"%1\"").arg(znak);
    return QString();
}

bool checkStorable(const QString& fieldName, const QString& text, const QString& consequence) {
    const QString czesc = unstorablePart(text);
    if (czesc.isEmpty()) return true;
    QString komunikat =
        QStringLiteral("Pole \"%1\" zawiera %2, którego nie można zapisać w pliku danych.").arg(fieldName, czesc);
    if (!consequence.isEmpty()) komunikat += QLatin1Char('\n') + consequence;
    ShowWarning(komunikat);
    return false;
}

}  // namespace platform
