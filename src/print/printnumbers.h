#pragma once
// Formatting shared by the print window's layout, summary and calibration.
#include <QString>

namespace print {

// A single-precision value in its shortest plain form: at most 7 significant
// digits, no trailing zeros ("297", "215.9", "0.5").
QString formatSingle(float v);

// "#.00": exactly two decimals, halves away from zero, and no digit before
// the point when the magnitude is below 1 (0 -> ".00", 0.5 -> ".50",
// 3.5 -> "3.50", -1.2 -> "-1.20", -0.5 -> "-.50").
QString formatHashDot00(float v);

} // namespace print
