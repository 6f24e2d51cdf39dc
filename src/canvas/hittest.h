#pragma once
// What lies under the pointer on the card, and the rubber band. Lines and
// shapes receive no pointer events of their own: the hover test finds their
// bodies and the handles of a multi-selection; texts, symbols, logos and
// colour blocks take their own events (eventTargetAt).
#include "canvas/cardeditor.h"

namespace canvas {

// How near (twips) the pointer must come to a line, or to the edge of a
// transparent shape, to hit it: three screen pixels.
inline constexpr float HitTolerance = 45.0f;

// Whether (x, y) hits the body of a line: within HitTolerance of it, between
// its ends (a line of no length: within HitTolerance of its point).
bool lineBodyHit(const doc::CardObject& line, float x, float y);
// Whether (x, y) hits the body of a shape: strictly inside an opaque one, or
// within HitTolerance of an edge of a transparent one, along that edge.
bool shapeBodyHit(const doc::CardObject& shape, float x, float y);
// The multi-selection handle of an object under (x, y) (grip numbering), or -1.
int handleAt(const doc::CardObject& o, float x, float y);

// The hover test: sets HoverHit, HoverGrip, CurGrip, EnumCtl and, on a hit,
// PrevEditState and EditState (2 on a body, else 5 on a handle). Visible
// objects only, bottom to top, so the topmost hit wins.
void HoverHitTest(CardEditor& e, float x, float y);

// Spans SelectBox between the press point (DownLeft, DownTop) and the
// pointer and drops the multi-selection.
void DrawMarquee(CardEditor& e, float x, float y);
// Whether the box of `o` overlaps the band on both axes: on each, one span
// begins inside the other or both begin at the same place; spans that only
// touch, one ending where the other begins, do not overlap.
bool HitTestMarquee(const SelectBoxState& band, const doc::CardObject& o);
// Rebuilds SelList from the visible objects the band touches, in stacking
// order; MultiSel when any was touched, and the topmost of them the current
// object, as if it had been shift-clicked last. Then SetRefBox.
void SelectInMarquee(CardEditor& e);

// V rounded to the snap step (one twip): the nearest whole twip, halves down.
float SnapValue(float V);

// The first visible grip whose box holds (x, y) strictly inside, or -1.
int gripAt(const EditingState& s, float x, float y);

// Who receives a pointer event at (x, y): the topmost visible text, symbol,
// logo or colour block whose box holds the point, unless the point lies in a
// visible grip (pressing a grip resizes, whatever lies under it); otherwise
// the canvas (a null reference).
doc::ObjRef eventTargetAt(const CardEditor& e, float x, float y);

} // namespace canvas
