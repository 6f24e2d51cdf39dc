#pragma once
// The five palette bitmaps Image11(1..5) of the property panels, drawn by
// the program: 123 x 93 pixels, 24-bit colour. A click on a palette box takes
// the colour of the pixel under the pointer.
#include <QImage>

namespace format {
inline constexpr int PaletteCount = 5;
// Palette 1..5; a null image for any other number.
QImage PaletteBitmap(int number);
} // namespace format
