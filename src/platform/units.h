#pragma once
// Twips (1/1440 inch) are the unit of the card; the screen shows 15 twips
// per pixel (96 dpi) whatever the real screen's resolution.
#include "platform/numbers.h"

#include <QColor>
#include <cmath>
#include <cstdint>

namespace platform {
inline constexpr double TwipsPerInch = 1440.0;
inline constexpr float TwipsPerPixel = 15.0f;
inline constexpr double TwipsPerMm = 56.7;
inline constexpr double TwipsPerTenthMm = 5.67;

inline int twipsToPx(double twips) { return roundHalfAwayToInt(twips / TwipsPerPixel); }
inline float pxToTwips(int px) { return float(px) * TwipsPerPixel; }

// Colours are &H00BBGGRR; values with the top bit set name a system colour.
inline QColor toQColor(quint32 bgr)
{
    if (bgr & 0x80000000u) {
        switch (bgr & 0xFFu) {
        case 5: return Qt::white;   // window background
        case 15: return QColor(0xF0, 0xF0, 0xF0); // button face
        default: return Qt::black;  // window text and the rest
        }
    }
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline quint32 fromQColor(const QColor& c)
{
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}
} // namespace platform
