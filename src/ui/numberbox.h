#pragma once
// Number boxes: the size boxes of the card size dialog, the spacing and
// copies boxes of the print window and the calibration boxes. They take
// digits and Backspace only, step with Up/Down, and turn light orange while
// in use.
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace ui {

inline constexpr quint32 HighlightColor = 0xC0E0FF; // light orange: red 255, green 224, blue 192
inline constexpr quint32 NormalBoxColor = 0xFFFFFF; // white
inline constexpr int KeyAsciiBackspace = 8;
inline constexpr int vbKeyUp = 38;
inline constexpr int vbKeyDown = 40;

// The key's character code when it is in `Allowed` (either case) or is
// Backspace with AllowBackspace set; 0 otherwise, which swallows the key.
int FilterKeyAscii(int KeyAscii, const QString& Allowed, bool AllowBackspace);

// Whether a number box swallows the key press: a printable character other
// than a digit (ASCII or full-width). Backspace passes, and so do keys with no printable
// character (arrows, Delete, Escape) and the editing shortcuts held with
// Ctrl (select all, copy, cut, paste, undo, redo).
bool DigitKeyRefused(const QKeyEvent& k);

// Makes the box hold digits only, and at most `MaxDigits` of them (0: any
// number) as the user edits it. Whatever arrives (typed, committed by an
// input method, pasted by its menu or by Ctrl+V or Shift+Insert, dropped,
// set) keeps its digits first, full-width ones as ASCII digits; a
// paste is then cut to what still fits, so pasting "a12" gives 12 and
// "-150" gives 150, and an edit beyond the length is refused. A paste is
// one step that undo takes back. A longer number the program sets stays.
void KeepDigitsOnly(QLineEdit* Box, int MaxDigits = 0);

// Up adds 1 while the value is below Max, Down takes 1 while it is above
// Min; any other key does nothing. A value already outside the range is
// left as it is (it can only move back towards the range). KeyCode is the
// key's code 38/40 or Qt::Key_Up/Qt::Key_Down. The box's value is its
// leading number, blanks anywhere in the text ignored ("1 2" is 12) and
// "D" taken as an exponent as "E" is.
void StepTextValue(int KeyCode, QLineEdit* Box, float Max, float Min);

// Light orange while the box is in use.
void HiliteTextBox(QLineEdit* Box);
// White again.
void UnhiliteTextBox(QLineEdit* Box);

} // namespace ui
