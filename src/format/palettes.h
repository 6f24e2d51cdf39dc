#pragma once
// The five palette bitmaps Image11(1..5) of the colour panels: 123 x 93
// pixels, 24-bit colour, read from the program folder's "palettes" folder
// (drawn by scripts/gen_palettes.py). A press on a palette box takes the
// colour of the pixel under the pointer.
#include "platform/settings.h"

#include <QImage>

namespace format {
inline constexpr int PaletteCount = 5;
// Palette 1..5; a null image for any other number or a missing file.
QImage PaletteBitmap(int number);
// "Options"/"colorNO": the palette shown, 1..PaletteCount. Read as its
// leading number (text without one is 0); the palette cycling writes it.
platform::Preference<int> paletteSetting();
// The palette number "colorNO" asks for, as the designer's load reads it:
// 1 when the key is missing, 0 for a text without a leading number.
int storedPaletteNo();
} // namespace format
