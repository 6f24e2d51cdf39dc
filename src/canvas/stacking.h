#pragma once
// Deleting card objects and changing their place in the stacking order.
// ZList is the stacking order itself (the canvas paints in it), so moving an
// object to the front or back is moving its entry.
#include "canvas/cardeditor.h"

namespace canvas {

// Bring to front: CurrentCtl's entry to the top of ZList, as one undo step
// that Undo reverses (the object goes back under the object it lay under).
// An object without an entry, or no longer loaded, changes nothing and
// records nothing. Marks the card changed when it records.
void BringFront(CardEditor& e);
// Send to back: the same with the entry moved to the bottom.
void SendBack(CardEditor& e);
// Whether the two can act: CurrentCtl is selected (alone or in the group).
// The current object of an earlier selection stays where it is.
bool CanRestack(const CardEditor& e);

} // namespace canvas
