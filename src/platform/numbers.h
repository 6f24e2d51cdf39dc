#pragma once
// The program's number rules, shared by every subsystem: whole-number
// rounding and conversion, and reading the number a text starts with.
#include <QString>

#include <climits>
#include <cmath>

namespace platform {

// ---------------------------------------------------------------- rounding

// Nearest whole value, halves to the even neighbour (2.5 -> 2, 3.5 -> 4),
// whatever the floating-point rounding mode.
inline double roundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff < 0.5)
        return lower;
    if (diff > 0.5)
        return lower + 1.0;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

// Whole-number conversions that never overflow: the result is clamped to the
// int range and NaN gives 0.
inline int saturateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(INT_MAX))
        return INT_MAX;
    if (v <= double(INT_MIN))
        return INT_MIN;
    return int(v);
}
// Nearest, halves to even (2.5 -> 2, -3.5 -> -4).
inline int roundToIntHalfEven(double v) { return saturateToInt(roundHalfEven(v)); }
// Toward zero (-2.7 -> -2).
inline int truncToInt(double v) { return saturateToInt(std::trunc(v)); }
// Nearest, halves away from zero (2.5 -> 3, -2.5 -> -3), as a number is
// shown with no decimals.
inline int roundHalfAwayToInt(double v) { return saturateToInt(std::round(v)); }
// The whole part of v + 0.5 (halves up: 2.5 -> 3, -2.5 -> -2). The float
// form adds in single precision, as the percentages of a run are counted.
inline int roundHalfUpToInt(float v) { return saturateToInt(double(std::floor(v + 0.5f))); }
inline int roundHalfUpToInt(double v) { return saturateToInt(std::floor(v + 0.5)); }

// ---------------------------------------------------------------- reading

// The digits 0-9, the only ones a number is read from.
inline bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// What counts as part of the number besides the plain form.
struct NumberReading {
    // Blanks (space, tab, CR, LF) are dropped anywhere in the text before it
    // is read, so "1 2" reads 12. Otherwise only the blanks before the
    // number are skipped and a blank ends it.
    bool dropAllBlanks = false;
    // The blanks skipped before the number are white space of every kind
    // (line breaks, the full-width space), not only spaces and tabs.
    bool skipAnySpace = false;
    // "1D3" is an exponent as "1E3" is.
    bool dExponent = false;
    // Digits only: no fraction and no exponent ("12.5" reads 12).
    bool wholeOnly = false;
    // A "+" or "-" before the digits counts.
    bool sign = true;
    // The number ends after this many digits (0: no limit).
    int maxDigits = 0;
};

// The decimal number at the start of a text ("12abc" -> 12, "3.5mm" -> 3.5):
// an optional sign, digits with an optional "." fraction and an optional
// exponent ("1e3", which counts only with a digit after it). Only the digits
// 0-9 count. A text that does not start with a number gives 0 and
// *found = false. Read in the C format whatever the user's locale; a number
// too large for a double gives +/- infinity, one too small 0.
double leadingNumber(const QString& text, bool* found = nullptr, NumberReading how = {});

// The leading whole number of a text as the print window's boxes and the
// settings read it ("12abc" -> 12, " -3.7" -> -3, "1e3" -> 1): white space
// before it skipped, at most 9 digits. 0 when there is none; *isNumber
// tells which.
inline constexpr NumberReading WholeNumberReading{.skipAnySpace = true, .wholeOnly = true, .maxDigits = 9};
int ValInt(const QString& text, bool* isNumber = nullptr);

} // namespace platform
