#pragma once
// The text panel's commands that work on the card's label objects (texts,
// symbols, colour blocks) without the panel's boxes: the script conversion
// of their captions, font styles and underline, and the texts that the size
// steps and the vertical and horizontal text commands write into the boxes.
#include "canvas/cardeditor.h"

#include <QString>
#include <array>
#include <functional>

namespace format {

// A character of horizontal text and its form in vertical text, in the
// order the commands replace them.
struct VerticalForm {
    QChar horizontal;
    QChar vertical;
};
const std::array<VerticalForm, 8>& VerticalForms();

// The size box's text after a step up (+1, up to 72) or down (-1, down to 6)
// from the number it starts with ("10.5" up gives "11.5"; no number reads 0).
QString SteppedFontSize(const QString& text, int direction);

// The conversion of the captions of 34/35, one undo step. True when a
// caption was converted (the panel's box then shows its text converted).
bool ConvertCaptions(canvas::CardEditor& e, const std::function<QString(const QString&)>& convert);

// The symbol picker's choice: the caption of the current symbol, fitted, in
// an undo step of its own; or, `joinsPlacing`, as the end of the placing
// that opened the picker, in the placing's step (one Undo takes the symbol
// away).
void InsertSymbol(canvas::CardEditor& e, const QString& symbol, bool joinsPlacing = false);
// 56..59: bold and italic of the selected labels; 60: each label's underline
// flips from its own state.
void SetFontStyle(canvas::CardEditor& e, int command);

} // namespace format
