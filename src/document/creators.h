#pragma once
// The six creators: each loads the next element of its kind's array, places
// it at the creation point with the formats for new objects and appends it
// to the stacking list. Making the new object the current, selected one is
// canvas editing's (canvas/placing.h).
#include "document/carddocument.h"

namespace doc {
// Each returns the new object, or nullptr when the kind's array is full
// (the card is then left as it was). (left, top) is the creation point.
CardObject* CreateField(CardDocument& card, int section, float left, float top);
CardObject* CreateLabel(CardDocument& card, int section, float left, float top);
// A line from the creation point to (x, y); y is kept on the card.
CardObject* CreateLine(CardDocument& card, int section, float left, float top, float x, float y);
CardObject* CreateShape(CardDocument& card, int section, float left, float top);
CardObject* CreateImage(CardDocument& card, int section, float left, float top);
CardObject* CreateColorBlock(CardDocument& card, int section, float left, float top);
// The creator of a kind code; kinds 0 and 3 create nothing.
CardObject* CreateOfKind(CardDocument& card, int kind, int section, float left, float top, float x, float y);

// Loads the next element of the kind's array (counter + 1) as a copy of its
// template and makes it a card object on `section` (Tag). nullptr when the
// array or the card (MaxCardObjects) is full, or for a code without an array.
CardObject* loadNextElement(CardDocument& card, int kind, int section);
} // namespace doc
