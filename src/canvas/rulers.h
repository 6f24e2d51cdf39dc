#pragma once
// The millimetre rulers along the card's top and left side. Their scales
// count the card's millimetres from its top-left corner: short ticks every
// millimetre, longer ones every 5 mm, long red ones with the centimetre
// number every 10 mm, continuing along the whole ruler.
#include <QFont>
#include <QImage>
#include <vector>

namespace canvas {

// Where the card starts on each ruler, in ruler millimetres.
inline constexpr double HorizontalRulerOffsetMm = 9;
inline constexpr double VerticalRulerOffsetMm = 5;

struct RulerTick {
    double at = 0;     // mm along the ruler
    double length = 0; // mm from the edge next to the card
    int number = -1;   // the centimetre printed beside it, or none
};

// The ticks of a ruler `lengthMm` long whose card starts at `offsetMm`:
// one for each whole millimetre i from 0 to lengthMm.
std::vector<RulerTick> rulerTicks(double lengthMm, double offsetMm);

// The picture of a ruler of `widthPx` x `heightPx` pixels, white, scaled in
// millimetres (15 twips a pixel). A horizontal ruler prints "  mm" in its
// top-left corner and has its ticks up from its bottom edge; a vertical one
// has its ticks left from the right edge of a band `thicknessMm` wide (the
// horizontal ruler's height). Numbers in blue in `font`.
QImage DrawRuler(bool horizontal, int widthPx, int heightPx, double thicknessMm, const QFont& font);

} // namespace canvas
