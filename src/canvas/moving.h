#pragma once
// Moving objects with the pointer: the anchors taken at the press, the live
// move of the single line or shape, and the live move of a multi-selection.
// Every position is the pointer minus its anchor.
#include "canvas/cardeditor.h"

namespace canvas {

// The anchors of CurrentCtl (DownX, DownY, and DownX2, DownY2 of a line) and,
// while MultiSel with entries, of every SelList entry (DX1..DY2, Grip = CurGrip).
void BeginDrag(CardEditor& e, float x, float y);
// Moves the single line or shape with the pointer, inside the drag's edit
// (its first move opens the drag's step); the first move clears the marks.
// Sideways without limit; up and
// down only while the whole object stays between the card's top and bottom.
void MoveCurrent(CardEditor& e, const CardWrite& w, float x, float y);
// Moves the members of the multi-selection with the pointer, without limits,
// inside the drag's edit. An object pressed for its own
// drag (CurrentCtl, visible, not a shape) stays for its release to place.
void MoveSelection(CardEditor& e, const CardWrite& w, float x, float y);

} // namespace canvas
