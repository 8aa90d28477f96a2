#pragma once
// The one rule for a text the user typed that is to be stored in a data file:
// a ";" would end its field, a line end its record, and a character that
// Windows-1250 lacks would come back as another one.

#include <QString>

namespace platform {

// What in the text cannot be stored, as the warning names it ("znak \";\"",
// "koniec wiersza", "znak \"Ø\""); empty when the whole text can be stored.
QString unstorablePart(const QString& text);

// True when the text can be stored. Otherwise shows the one warning
// ("Ostrzeżenie") naming the field and what it holds, followed by
// `consequence` on a line of its own when given, and returns false.
bool checkStorable(const QString& fieldName, const QString& text, const QString& consequence = QString());

}  // namespace platform
