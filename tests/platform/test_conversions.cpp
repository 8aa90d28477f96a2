/*
 * Checks the platform's text and number conversions. StrToFloat reads a decimal comma whatever the
 * locale and refuses anything else with a Polish message quoting the text. StrToInt is limited to
 * 32-bit signed decimal, through both its QString and pointer-range forms. CharAt is one-based and
 * range-checked, FormatC writes a point under a Polish locale, and Cp1250 round-trips single
 * bytes. The tests change the process-wide QLocale default and the C numeric locale, so each sets
 * what it relies on.
 */
#include "platform/Conversions.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>

using namespace platform;

TEST(StrToFloat, ReadsDecimalCommaWhateverTheLocale) {
    // The user's locale must not matter: the program always reads a comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Both locales here use a point, so accepting the comma cases shows the comma is not taken
    // from the locale.
    std::setlocale(LC_NUMERIC, "C");
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0,01", 0.01}, {"10", 10},      {"-2,5", -2.5},  {" 1,5 ", 1.5}, {"+3", 3},
        {",5", 0.5},    {"1,5E3", 1500}, {"2e-3", 0.002}, {"0", 0},
    };
    // Streaming the text names the failing case in the report.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToFloat(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(StrToFloat, RefusesAnythingElseQuotingTheText) {
    // "0.01" shows a point is refused, and "1e999" shows a value overflowing a double is refused
    // like malformed text.
    for (const char* text : {"", " ", "0.01", "1,2,3", "abc", "1e", "--1", "1 2", "1,5x", "1e999"}) {
        try {
            StrToFloat(QString::fromUtf8(text));
            ADD_FAILURE() << "accepted " << text;
        } catch (const EConvertError& e) {
            EXPECT_EQ(
                e.message(),
                QStringLiteral("'%1' nie jest prawidłową wartością zmiennoprzecinkową").arg(QString::fromUtf8(text)));
        }
    }
}

TEST(StrToInt, ReadsSignedDecimalIn32Bits) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0}, {"-12", -12}, {"+7", 7}, {" 3", 3}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(QString::fromUtf8(c.text)), c.value) << c.text;
        // The byte copy gives the begin/end pointer pair for the range overload, which must agree
        // with the QString form.
        const QByteArray b(c.text);
        EXPECT_EQ(StrToInt(b.constData(), b.constData() + b.size()), c.value) << c.text;
    }
    // "2147483648" is one past the 32-bit maximum, and the last entry is a non-ASCII digit.
    for (const char* text : {"", "-", "1,5", "12a", "2147483648", "99999999999999999999", "٣"}) {
        EXPECT_THROW(StrToInt(QString::fromUtf8(text)), EConvertError) << text;
    }
    try {
        StrToInt(QStringLiteral("x1"));
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x1' nie jest prawidłową wartością całkowitą"));
    }
}

TEST(CharAt, IsOneBasedAndRangeChecked) {
    const QString s = QStringLiteral("10111111111");
    EXPECT_EQ(CharAt(s, 1), QLatin1Char('1'));
    EXPECT_EQ(CharAt(s, 2), QLatin1Char('0'));
    EXPECT_EQ(CharAt(s, 11), QLatin1Char('1'));
    // 12 is one past the length of 11, and 0 lies below the one-based start.
    EXPECT_THROW(CharAt(s, 12), ERangeError);
    EXPECT_THROW(CharAt(s, 0), ERangeError);
}

TEST(FormatC, UsesAPointEvenUnderACommaLocale) {
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    std::setlocale(LC_NUMERIC, "pl_PL.UTF-8");  // may be missing; the point must hold either way
    // 0.1 * 3 is slightly above 0.3 in binary, and rounding to one place still prints 0.3.
    EXPECT_EQ(FormatC("%.1f", 0.1 * 3), QStringLiteral("0.3"));
    EXPECT_EQ(FormatC("%.3f G", 2.0), QStringLiteral("2.000 G"));
    EXPECT_EQ(FormatC("%d;", -4), QStringLiteral("-4;"));
    EXPECT_EQ(FormatGeneral(-12.0), QStringLiteral("-12"));
    EXPECT_EQ(FormatGeneral(999999.0), QStringLiteral("999999"));
    // Only the C numeric locale is reset here; the QLocale default stays Polish.
    std::setlocale(LC_NUMERIC, "C");
}

TEST(Cp1250, PolishLettersRoundTripAsSingleBytes) {
    const QString polish = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ Działka_elementarna");
    const QByteArray bytes = toCp1250(polish);
    // Equal sizes show each character, the Polish letters included, became exactly one byte.
    EXPECT_EQ(bytes.size(), polish.size());
    EXPECT_EQ(bytes.left(9), QByteArray("\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF"));
    EXPECT_EQ(fromCp1250(bytes), polish);
    QByteArray all;
    for (int b = 0; b < 256; ++b) all.append(char(b));
    // All 256 byte values survive a trip through a string and back.
    EXPECT_EQ(toCp1250(fromCp1250(all)), all);
    // A character outside the code page becomes a question mark.
    EXPECT_EQ(toCp1250(QStringLiteral("漢")), QByteArray("?"));
}
