#pragma once
// The date of a check as the check record, the check list and the report hold it.

#include <QString>

class QDate;

// The date picker's display format, the same as the stored text.
inline constexpr char kFormatDatySprawdzenia[] = "dd.MM.yyyy";

// The Polish short date, "dd.MM.yyyy" with a two-digit day and month
// ("05.03.2026"), whatever the machine's locale: a stored check is found again
// by this text, so it must not change with the machine. Empty for a null date.
QString krotkaData(const QDate& data);
