#pragma once
// The cut marks of a sheet, in sheet twips (printer twips from the corner of
// the printable area): corner marks around each card, bisector lines through
// the gaps and base-line ticks outside the block. The preview and the
// printer draw the same lines; only the pens differ.
#include "print/preview.h"

#include <QLineF>
#include <vector>

namespace print {

inline constexpr float CornerMarkOffset = 28.35f;  // 0.5 mm outside the card's corner
inline constexpr float CornerMarkArm = 170.1f;     // 3 mm
inline constexpr float BisectorShift = 2.0f;       // up or left of the gap's middle
inline constexpr float TickNear = 113.4f;          // 2 mm from the block
inline constexpr float TickFar = 226.8f;           // 4 mm
inline constexpr float LastTickFar = 284.0f;       // the tick below the last column's right edge

// The eight segments around one slot, corner point first.
std::vector<QLineF> CornerMarks(const CardSlot& slot);

// The slots that carry corner marks: the visible ones, or slot 0 alone in
// single-card printing.
std::vector<QLineF> CornerMarks(const std::vector<CardSlot>& Image1, bool singleCard);

// One line through every gap between rows (first) and between columns.
// None unless the sheet has more than one card.
std::vector<QLineF> BisectorLines(const std::vector<CardSlot>& Image1, int Rows, int Cols);

// The ticks continuing every card edge line of the block: row ticks, column
// ticks, then the eight outer ticks; each from its near end outwards. None
// for a sheet of one card or of none.
std::vector<QLineF> BaseLineTicks(const std::vector<CardSlot>& Image1, int Rows, int Cols);

} // namespace print
