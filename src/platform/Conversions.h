#pragma once
// Number conversions of the program. Numbers typed by the user and stored in
// gauge fields use the decimal comma whatever the machine's locale; texts the
// program formats itself use a point.

#include <QString>

namespace platform {

// Decimal number with a decimal comma ("0,01", "-2", "1,5E3"); blanks around
// it are allowed. Throws EConvertError quoting the text otherwise.
double StrToFloat(const QString& text);

// Decimal integer with an optional sign, in the 32-bit range. Throws
// EConvertError quoting the text otherwise.
int StrToInt(const QString& text);

// The same rule for raw bytes of a data file (ASCII digits only), without
// building a QString; used on the hot path of the check database readers.
int StrToInt(const char* begin, const char* end);

// Character at 1-based position k; throws ERangeError beyond the text.
QChar CharAt(const QString& text, int k);

// C-style formatting that always uses a point ("%.1f", "%.3f", "%d").
QString FormatC(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// A double in the general format with at most 6 significant digits and a
// point, as doubles are written to data files.
QString FormatGeneral(double value);

}  // namespace platform
