#include "platform/numbers.h"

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
} // namespace
