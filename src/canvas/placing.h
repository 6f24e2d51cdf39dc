#pragma once
// Placing a new object: the creator of the chosen kind puts it at the
// creation point (DownLeft, DownTop), and it becomes the current,
// single-selected object with its grips, the pointer sizing it.
#include "canvas/cardeditor.h"

#include <vector>

namespace canvas {
// The new object, or nullptr when its kind's array is full or `kind` has
// no creator (the card and the selection are then left as they were).
// (x, y) is where a line's second end goes.
doc::CardObject* PlaceNewObject(CardEditor& e, const CardWrite& w, int kind, float x, float y);
// Whether the card takes one more object of each kind in `kinds` (a kind
// may repeat): room on the card and a number left in each kind's count.
// When it does not, the user is told why and the caller changes nothing.
bool RoomForObjects(const CardEditor& e, const std::vector<int>& kinds);
} // namespace canvas
