#pragma once
// Number boxes: the size boxes of the card size dialog, the spacing and
// copies boxes of the print window and the calibration boxes. They take
// digits and Backspace only, step with Up/Down, and turn light orange while
// in use.
//
// Kept in this header (inline) so that the print window and the other
// windows below the designer can use them without linking the designer.
#include "platform/units.h"

#include <QByteArray>
#include <QChar>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <charconv>
#include <cmath>
#include <limits>

namespace numberbox {

inline constexpr quint32 HighlightColor = 0xC0E0FF; // light orange: red 255, green 224, blue 192
inline constexpr quint32 NormalBoxColor = 0xFFFFFF; // white
inline constexpr int KeyAsciiBackspace = 8;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyDown = 40;

// The key's character code when it is in `Allowed` (either case) or is
// Backspace with AllowBackspace set; 0 otherwise, which swallows the key.
inline int FilterKeyAscii(int KeyAscii, const QString& Allowed, bool AllowBackspace)
{
    QString set = Allowed.toUpper();
    if (AllowBackspace)
        set += QChar(char16_t(KeyAsciiBackspace));
    const QString key = QString(QChar(char16_t(KeyAscii & 0xFFFF))).toUpper();
    return set.contains(key, Qt::CaseInsensitive) ? KeyAscii : 0;
}

namespace detail {
// The leading number of a text, as the number boxes read it: blanks are
// skipped, then an optional sign, digits with an optional decimal point and
// an optional exponent. 0 when there is none.
inline double leadingNumber(const QString& text)
{
    QString s;
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        s += c;
    }
    qsizetype i = 0;
    const qsizetype n = s.size();
    auto digit = [&](qsizetype k) { return k < n && s[k] >= QLatin1Char('0') && s[k] <= QLatin1Char('9'); };
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (digit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (digit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0.0;
    qsizetype end = i;
    if (i < n && (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e') || s[i] == QLatin1Char('D') ||
                  s[i] == QLatin1Char('d'))) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        if (digit(j)) {
            while (digit(j))
                ++j;
            end = j;
        }
    }
    QString number = s.left(end);
    number.replace(QLatin1Char('D'), QLatin1Char('E'))
        .replace(QLatin1Char('d'), QLatin1Char('E'))
        .replace(QLatin1Char('e'), QLatin1Char('E'));
    // Read without regard to the locale; too large a number comes back as
    // an infinity.
    if (number.startsWith(QLatin1Char('+')))
        number.remove(0, 1);
    const QByteArray ascii = number.toLatin1();
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    (void)ptr;
    if (ec == std::errc::result_out_of_range)
        return number.contains(QLatin1String("E-")) ? 0.0 : std::numeric_limits<double>::infinity();
    return ec == std::errc() ? v : 0.0;
}

// The shortest text of a single-precision number: "99", "12.5".
inline QString singleText(float v)
{
    return QString::number(double(v), 'g', 7);
}
} // namespace detail

// Up adds 1 while the value is below Max, Down takes 1 while it is above
// Min; any other key does nothing. A value already outside the range is
// left as it is (it can only move back towards the range). KeyCode is the
// key's code 38/40 or Qt::Key_Up/Qt::Key_Down.
inline void StepTextValue(int KeyCode, QLineEdit* Box, float Max, float Min)
{
    if (!Box)
        return;
    const bool up = KeyCode == vbKeyUp || KeyCode == Qt::Key_Up;
    const bool down = KeyCode == vbKeyDown || KeyCode == Qt::Key_Down;
    if (!up && !down)
        return;
    const double number = detail::leadingNumber(Box->text());
    if (!(std::fabs(number) <= double(std::numeric_limits<float>::max())))
        return; // beyond single precision: the box stays as it is
    const float value = float(number);
    if (up && value < Max)
        Box->setText(detail::singleText(value + 1.0f));
    else if (down && value > Min)
        Box->setText(detail::singleText(value - 1.0f));
}

inline void setBoxBackColor(QLineEdit* Box, quint32 bgr)
{
    if (!Box)
        return;
    QPalette pal = Box->palette();
    pal.setColor(QPalette::Base, platform::toQColor(bgr));
    Box->setPalette(pal);
}

// Light orange while the box is in use.
inline void HiliteTextBox(QLineEdit* Box) { setBoxBackColor(Box, HighlightColor); }
// White again.
inline void UnhiliteTextBox(QLineEdit* Box) { setBoxBackColor(Box, NormalBoxColor); }

} // namespace numberbox
