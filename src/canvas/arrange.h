#pragma once
// The arrangement commands of the second toolbar row, the Format menu and
// the card's arrow keys: size steps and nudges, alignment to the current
// object, centring on the card, same size, and moves to the card's edges.
//
// Each works on the single selection (CurrentCtl while SingleSel) and,
// independently, on the multi-selection (the SelList members while
// MultiSel, each object once). Box objects (texts, symbols, colour blocks,
// logos, shapes) are placed through Left, Top, Width and Height, lines
// through their ends; a line keeps its length and direction. Values are
// computed in double from the stored floats and stored as float. Nothing
// holds an object on the card. Each command that changes the card is one
// undo step.
#include "canvas/cardeditor.h"
#include "platform/units.h"

namespace canvas {

// The size and nudge step: half a millimetre, 28.35 twips.
inline constexpr double ArrangeStep = platform::TwipsPerMm / 2;
// A line moved to the right edge (or, alone, to the bottom edge) stops this
// far inside the card: 1 mm.
inline constexpr double EdgeLineInset = platform::TwipsPerMm;

// 20..23 widen, narrow, heighten, lower a box object by one step (a side of
// at most one step does not shrink; lines stay); 24..27 move boxes and lines
// one step up, down, left, right. A size step ends with the reference box
// taken from CurrentCtl.
void SizeStepCommand(CardEditor& e, int command);
// 28, 38, 39, 40: the members of a multi-selection to the reference box's
// left, right, top or bottom edge (a line by its end nearest that edge).
// Nothing without a multi-selection.
void AlignCommand(CardEditor& e, int command);
// 43, 44: every selected object centred across the card's width or height by
// its own extent.
void CenterCommand(CardEditor& e, int command);
// 45, 46: every box object of a multi-selection takes the reference box's
// width or height, at its own Left and Top; lines stay.
void SameSizeCommand(CardEditor& e, int command);
// Same width, then same height (from the reference box the width renewed),
// in one undo step.
void SameBothSizesCommand(CardEditor& e);
// 47..50: the selected objects against the card's left, right, top or bottom
// edge. Boxes touch the edge; a line stops 1 mm inside the right edge, and
// alone 1 mm inside the bottom edge.
void MoveToEdgeCommand(CardEditor& e, int command);

} // namespace canvas
