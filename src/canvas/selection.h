#pragma once
// Selection feedback on the card: the eight grips of the single selected
// object, the dotted SelectBox frame, the handles of a multi-selection and
// the reference box. The canvas paints what these leave in the model.
#include "document/cardmodel.h"

#include <QPointF>
#include <QRectF>
#include <vector>

namespace canvas {

inline constexpr float GripSize = 75.0f; // twips

// Hides the grips and SelectBox and clears the drawings on the canvas (the
// multi-selection handles). The selection state itself stays.
void ClearSelection(doc::CardModel& m);
// ClearSelection, then SingleSel = MultiSel = False and UpdateCommandStates.
// CurrentCtl, SelList and SelUpper stay.
void DeselectAll(doc::CardModel& m);
// Hides the eight grips only.
void HideGrips(doc::CardModel& m);
// Colours the grips with the inverse of the card colour, updates the command
// states and centres the grips on CurrentCtl's handles: both ends of a line
// (grips 0 and 1; the others keep their visibility), or the corners and edge
// midpoints of any other object (all eight shown).
void ShowGrips(doc::CardModel& m, int section);
// Puts the SelectBox frame on CurrentCtl's box and shows it; a line has no
// box, so the frame keeps its bounds then.
void ShowSelectBox(doc::CardModel& m);
// Records CurrentCtl's bounds in RefLeft, RefRight, RefTop, RefBottom.
void SetRefBox(doc::CardModel& m);
// While MultiSel: clears the canvas drawings, draws the handles of every
// SelList entry whose object still exists, then SetRefBox. Otherwise nothing.
void ReHiliteObjects(doc::CardModel& m, int section);

// Centre of grip `k` (grip numbering 0..7) of an object; for a line grips 0
// and 1 are its ends.
QPointF gripPoint(const doc::CardObject& o, int k);
// The multi-selection handles of one object, in twips: two on a line, eight
// around any other object (left and top ones wholly outside, right and bottom
// ones overlapping the edge by 5 twips).
std::vector<QRectF> selectionHandles(const doc::CardObject& o);

} // namespace canvas
