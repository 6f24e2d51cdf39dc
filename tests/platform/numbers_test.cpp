#include "platform/numbers.h"
#include "platform/units.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {
using platform::leadingNumber;
using platform::NumberReading;

// The print window's boxes and paper table read with the default rules; the
// number boxes drop blanks anywhere and take "D" as an exponent.
constexpr NumberReading Plain{};
constexpr NumberReading NumberBox{.dropAllBlanks = true, .dExponent = true};

TEST(LeadingNumber, PlainAndNumberBoxRules)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* text;
        double plain;
        bool plainFound;
        double box; // what the number boxes read
    };
    const Case cases[] = {
        {"", 0, false, 0},
        {"abc", 0, false, 0},
        {"12abc", 12, true, 12},
        {"3.5mm", 3.5, true, 3.5},
        {".5", 0.5, true, 0.5},
        {"5.", 5, true, 5},
        {".", 0, false, 0},
        {"+7", 7, true, 7},
        {"-7.25", -7.25, true, -7.25},
        {"- 7", 0, false, -7},         // a blank after the sign
        {"  \t42", 42, true, 42},      // leading spaces and tabs
        {"\r\n42", 0, false, 42},      // line breaks are blanks to the boxes only
        {" 3 0", 3, true, 30},         // a blank inside the number
        {"1 e3", 1, true, 1000},
        {"1e3", 1000, true, 1000},
        {"1E+2x", 100, true, 100},
        {"2.5e-1", 0.25, true, 0.25},
        {"1e", 1, true, 1},            // an exponent needs a digit
        {"1e+", 1, true, 1},
        {"1D3", 1, true, 1000},        // D exponent: number boxes only
        {"1d-1", 1, true, 0.1},
        {"1e999", inf, true, inf},     // too large: infinity
        {"-1e999", -inf, true, -inf},
        {"1e-999", 0, true, 0},        // too small: 0
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        bool found = !c.plainFound;
        EXPECT_EQ(leadingNumber(text, &found, Plain), c.plain) << '"' << c.text << '"';
        EXPECT_EQ(found, c.plainFound) << '"' << c.text << '"';
        EXPECT_EQ(leadingNumber(text, nullptr, NumberBox), c.box) << '"' << c.text << '"';
    }
    // The default rules are the plain ones.
    EXPECT_EQ(leadingNumber(QStringLiteral(" 3 0")), 3);
}

// The whole-number readings: the print window's boxes and the settings
// (ValInt), the card size boxes (digits only, no sign, at most 8), and the
// calibration boxes (any white space before the number).
TEST(LeadingNumber, WholeNumberAndDigitReadings)
{
    constexpr NumberReading Digits{.skipAnySpace = true, .wholeOnly = true, .sign = false, .maxDigits = 8};
    constexpr NumberReading AnySpace{.skipAnySpace = true};
    struct Case {
        const char16_t* text;
        int valInt;
        bool isNumber;
        int digits;      // the card size boxes
        double anySpace; // the calibration boxes
    };
    const Case cases[] = {
        {u"", 0, false, 0, 0},
        {u"a12", 0, false, 0, 0},
        {u"-150", -150, true, 0, -150},
        {u"+7", 7, true, 0, 7},
        {u"- 7", 0, false, 0, 0},
        {u"1e3", 1, true, 1, 1000},
        {u"12.5.6", 12, true, 12, 12.5},
        {u"-3.7", -3, true, 0, -3.7},
        {u".5", 0, false, 0, 0.5},
        {u"045", 45, true, 45, 45},
        {u" \t\r\n 42x", 42, true, 42, 42},
        {u"\u3000" u"42", 42, true, 42, 42},       // the full-width space is white space
        {u"\uFF11\uFF12", 0, false, 0, 0},        // full-width digits are not digits
        {u"4\uFF12", 4, true, 4, 4},
        {u"1234567890", 123456789, true, 12345678, 1234567890}, // at most 9 and 8 digits
        {u"-99999999999", -999999999, true, 0, -99999999999},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        bool isNumber = !c.isNumber;
        EXPECT_EQ(platform::ValInt(text, &isNumber), c.valInt) << text.toStdString();
        EXPECT_EQ(isNumber, c.isNumber) << text.toStdString();
        EXPECT_EQ(leadingNumber(text, nullptr, Digits), c.digits) << text.toStdString();
        EXPECT_EQ(leadingNumber(text, nullptr, AnySpace), c.anySpace) << text.toStdString();
    }
}

// The whole-number conversions side by side: halves, negatives, values
// beyond the int range and NaN.
TEST(Rounding, HalvesNegativesAndOverflow)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr int Max = std::numeric_limits<int>::max();
    constexpr int Min = std::numeric_limits<int>::min();
    struct Case {
        double v;
        int halfEven, halfAway, halfUp, trunc;
    };
    const Case cases[] = {
        {0.0, 0, 0, 0, 0},
        {0.5, 0, 1, 1, 0},
        {1.5, 2, 2, 2, 1},
        {2.5, 2, 3, 3, 2},
        {2.4999, 2, 2, 2, 2},
        {2.7, 3, 3, 3, 2},
        {-0.5, 0, -1, 0, 0},
        {-1.5, -2, -2, -1, -1},
        {-2.5, -2, -3, -2, -2},
        {-2.7, -3, -3, -3, -2},
        {0.49999999999999994, 0, 0, 1, 0}, // + 0.5 rounds up in double
        {2147483646.5, 2147483646, Max, Max, 2147483646},
        {-2147483648.5, Min, Min, Min, Min},
        {1e300, Max, Max, Max, Max},
        {-1e300, Min, Min, Min, Min},
        {nan, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::roundToIntHalfEven(c.v), c.halfEven) << c.v;
        EXPECT_EQ(platform::roundHalfAwayToInt(c.v), c.halfAway) << c.v;
        EXPECT_EQ(platform::roundHalfUpToInt(c.v), c.halfUp) << c.v;
        EXPECT_EQ(platform::truncToInt(c.v), c.trunc) << c.v;
    }
    EXPECT_EQ(platform::roundHalfEven(-3.5), -4.0);
    EXPECT_EQ(platform::roundHalfEven(4.5e15 + 0.5), 4.5e15);
    EXPECT_TRUE(std::isinf(platform::roundHalfEven(std::numeric_limits<double>::infinity())));
    // The float form adds in single precision: just below a half rounds up
    // where the double form does not.
    EXPECT_EQ(platform::roundHalfUpToInt(0.49999997f), 1);
    EXPECT_EQ(platform::roundHalfUpToInt(double(0.49999997f)), 0);
    EXPECT_EQ(platform::roundHalfUpToInt(12.5f), 13);
    // Screen pixels from twips: halves away from zero.
    EXPECT_EQ(platform::twipsToPx(22.5), 2);
    EXPECT_EQ(platform::twipsToPx(-22.5), -2);
    EXPECT_EQ(platform::twipsToPx(7.5), 1);
    EXPECT_EQ(platform::twipsToPx(-7.5), -1);
}
} // namespace
