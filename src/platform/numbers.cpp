#include "platform/numbers.h"

namespace platform {
namespace {
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}
bool isExponentLetter(QChar c, bool dExponent)
{
    const QChar u = c.toUpper();
    return u == QLatin1Char('E') || (dExponent && u == QLatin1Char('D'));
}
} // namespace

double leadingNumber(const QString& input, bool* found, NumberReading how)
{
    QString compact;
    if (how.dropAllBlanks) {
        compact.reserve(input.size());
        for (QChar c : input)
            if (!isBlank(c))
                compact += c;
    }
    // With dropAllBlanks the scan runs over a copy without blanks, so " 1 2" is read as "12".
    const QString& text = how.dropAllBlanks ? compact : input;

    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipped = [&how](QChar c) {
        return how.skipAnySpace ? c.isSpace() : c == QLatin1Char(' ') || c == QLatin1Char('\t');
    };
    while (i < n && skipped(text[i]))
        ++i;
    const qsizetype start = i;
    if (how.sign && i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    // maxDigits counts digits on both sides of the point: with 3, "12.345" reads 12.3.
    const auto moreDigits = [&] { return how.maxDigits <= 0 || digits < how.maxDigits; };
    while (i < n && isAsciiDigit(text[i]) && moreDigits()) {
        ++i;
        ++digits;
    }
    if (!how.wholeOnly && i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(text[i]) && moreDigits()) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or point is no number: "-.x" gives 0 with found false.
    if (digits == 0) {
        if (found)
            *found = false;
        return 0.0;
    }
    qsizetype exponent = -1; // where the exponent letter is, if there is one
    // The letter counts only when digits follow it, after an optional sign: "2e+" stops before the
    // "e" and reads 2. The exponent's digits are not limited by maxDigits.
    if (!how.wholeOnly && i < n && isExponentLetter(text[i], how.dExponent)) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        if (j < n && isAsciiDigit(text[j])) {
            while (j < n && isAsciiDigit(text[j]))
                ++j;
            exponent = i;
            i = j;
        }
    }
    if (found)
        *found = true;
    QString number = text.mid(start, i - start);
    if (exponent >= 0)
        number[exponent - start] = QLatin1Char('E');
    // QString::toDouble reads the C format whatever the user's locale; it
    // reports an overflowing exponent as not ok but still returns +/- inf.
    return number.toDouble();
}

int ValInt(const QString& text, bool* isNumber)
{
    // At most 9 digits: the number always fits.
    return int(leadingNumber(text, isNumber, WholeNumberReading));
}

} // namespace platform
