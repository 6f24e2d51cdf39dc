#pragma once
// Reading the number a text starts with, as the number boxes and the print
// window's boxes and paper table read it.
#include <QString>

namespace platform {

// What counts as part of the number besides the plain form.
struct NumberReading {
    // Blanks (space, tab, CR, LF) are dropped anywhere in the text before it
    // is read, so "1 2" reads 12. Otherwise only spaces and tabs before the
    // number are skipped and a blank ends it.
    bool dropAllBlanks = false;
    // "1D3" is an exponent as "1E3" is.
    bool dExponent = false;
};

// The decimal number at the start of a text ("12abc" -> 12, "3.5mm" -> 3.5):
// an optional sign, digits with an optional "." fraction and an optional
// exponent ("1e3", which counts only with a digit after it). A text that
// does not start with a number gives 0 and *found = false. Read in the C
// format whatever the user's locale; a number too large for a double gives
// +/- infinity, one too small 0.
double leadingNumber(const QString& text, bool* found = nullptr, NumberReading how = {});

} // namespace platform
