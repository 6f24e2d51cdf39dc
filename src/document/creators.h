#pragma once
// The six creators: each places a new object of its kind at the creation
// point (DownLeft, DownTop) with the formats for new objects, makes it the
// current, single-selected object and appends it to the stacking list.
#include "document/cardmodel.h"

namespace doc {
// Each returns the new object, or nullptr when the kind's array is full
// (the card is then left as it was).
CardObject* CreateField(CardModel& m, int section);
CardObject* CreateLabel(CardModel& m, int section);
CardObject* CreateLine(CardModel& m, int section, float x, float y);
CardObject* CreateShape(CardModel& m, int section);
CardObject* CreateImage(CardModel& m, int section);
CardObject* CreateColorBlock(CardModel& m, int section);
// The creator of a kind code; kinds 0 and 3 create nothing.
CardObject* CreateOfKind(CardModel& m, int kind, int section, float x, float y);

// Loads the next element of an array (counter + 1) as a copy of its template
// and makes it a card object on `section` (Tag). nullptr when full.
CardObject* loadNextElement(CardModel& m, ControlArray& arr, int section);
} // namespace doc
