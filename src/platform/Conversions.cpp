/*
 * Parses and formats the program's numbers. StrToFloat passes the text through
 * normaliseDecimalComma, which checks the decimal-comma grammar and rewrites the number with a
 * point for std::from_chars. Both StrToInt overloads share parseInt; the QString overload first
 * converts the text to Latin-1 bytes. Every failed conversion throws EConvertError quoting the
 * input text, and CharAt throws ERangeError. The formatting functions use QString's printf family,
 * which always writes a point.
 */
#include "platform/Conversions.h"

#include "platform/Errors.h"

#include <charconv>
#include <cstdarg>
#include <limits>
#include <string>

namespace platform {
namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

[[noreturn]] void throwNotFloat(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' nie jest prawidłową wartością zmiennoprzecinkową").arg(text));
}

[[noreturn]] void throwNotInteger(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' nie jest prawidłową wartością całkowitą").arg(text));
}

// Checks the decimal-comma grammar and rewrites the number with a point for
// from_chars; empty on anything else.
std::string normaliseDecimalComma(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text.at(b))) ++b;
    while (e > b && isBlank(text.at(e - 1))) --e;
    std::string out;
    qsizetype i = b;
    if (i < e && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-') out += '-';
        ++i;
    }
    int digits = 0;
    // The integer part takes ASCII digits only, since QChar::isDigit alone would also accept
    // digits of other scripts.
    while (i < e && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        out += static_cast<char>(text.at(i++).unicode());
        ++digits;
    }
    if (i < e && text.at(i) == u',') {
        out += '.';
        ++i;
        while (i < e && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
            out += static_cast<char>(text.at(i++).unicode());
            ++digits;
        }
    }
    // Integer and fraction digits are counted together, so ",5" and "5," pass the grammar, but ","
    // or "-" alone yields empty.
    if (digits == 0) return {};
    if (i < e && (text.at(i) == u'e' || text.at(i) == u'E')) {
        out += 'e';
        ++i;
        if (i < e && (text.at(i) == u'+' || text.at(i) == u'-')) out += static_cast<char>(text.at(i++).unicode());
        int expDigits = 0;
        while (i < e && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9') {
            out += static_cast<char>(text.at(i++).unicode());
            ++expDigits;
        }
        // An exponent mark needs at least one digit after its optional sign, so "1,5E" and "1,5E+"
        // are rejected.
        if (expDigits == 0) return {};
    }
    // Anything left over fails the whole text: "1.5" stops at the point and "1,5x" at the x.
    if (i != e) return {};
    return out;
}

// Parses [blanks][sign]digits[blanks] into a 32-bit int.
bool parseInt(const char* p, const char* end, int& value) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    // A text that is only a sign, or only blanks, has no digits and fails.
    if (p == end) return false;
    long long v = 0;
    for (; p < end; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
        // The cap stops the accumulator early and still admits 2147483648, the magnitude of the
        // int minimum; the range check below rejects it unless the text was negative.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return false;
    value = static_cast<int>(v);
    return true;
}

}  // namespace

double StrToFloat(const QString& text) {
    const std::string s = normaliseDecimalComma(text);
    if (s.empty()) throwNotFloat(text);
    double value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Besides a malformed text, a value out of the double's range makes from_chars report an
    // error, which is thrown in the same way.
    if (ec != std::errc() || ptr != s.data() + s.size()) throwNotFloat(text);
    return value;
}

int StrToInt(const QString& text) {
    // Only ASCII can be a digit; anything else fails in parseInt.
    const QByteArray bytes = text.toLatin1();
    int value = 0;
    if (bytes.size() != text.size() || !parseInt(bytes.constData(), bytes.constData() + bytes.size(), value))
        throwNotInteger(text);
    return value;
}

int StrToInt(const char* begin, const char* end) {
    int value = 0;
    // The bytes are quoted in the message as Latin-1 text.
    if (!parseInt(begin, end, value)) throwNotInteger(QString::fromLatin1(begin, end - begin));
    return value;
}

QChar CharAt(const QString& text, int k) {
    // Positions are 1-based: k = 1 gives text.at(0), and both 0 and size()+1 throw.
    if (k < 1 || k > text.size())
        throw ERangeError(QStringLiteral("Błąd zakresu: znak %1 poza tekstem '%2'").arg(k).arg(text));
    return text.at(k - 1);
}

QString FormatC(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // QString::vasprintf formats numbers with a point whatever the locale.
    QString s = QString::vasprintf(format, args);
    va_end(args);
    return s;
}

// With %g, 0.0001234567 becomes "0.000123457" and 1e7 becomes "1e+07".
QString FormatGeneral(double value) { return QString::asprintf("%g", value); }

}  // namespace platform
