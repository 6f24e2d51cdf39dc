#pragma once
// Selection feedback on the card: the eight grips of the single selected
// object, the dotted SelectBox frame, the handles of a multi-selection and
// the reference box. The canvas paints what these leave in the editing state.
#include "canvas/cardeditor.h"

#include <QPointF>
#include <QRectF>
#include <array>
#include <vector>

namespace canvas {

// Hides the grips and SelectBox and clears the drawings on the canvas (the
// multi-selection handles). The selection state itself stays.
void ClearSelection(CardEditor& e);
// ClearSelection, then clearSelectionState and UpdateCommandStates.
// CurrentCtl and SelList stay.
void DeselectAll(CardEditor& e);
// Hides the eight grips only.
void HideGrips(CardEditor& e);
// Colours the grips with the inverse of the card colour, updates the command
// states and centres the grips on CurrentCtl's handles: both ends of a line
// (grips 0 and 1; the others keep their visibility), or the corners and edge
// midpoints of any other object (all eight shown).
void ShowGrips(CardEditor& e);
// Puts the SelectBox frame on CurrentCtl's box and shows it; a line has no
// box, so the frame keeps its bounds then.
void ShowSelectBox(CardEditor& e);
// An object's bounds: its box, or the box a line's ends span (each right or
// bottom edge the low end plus the ends' distance on that axis).
struct Bounds {
    float left, right, top, bottom;
};
Bounds boundsOf(const doc::CardObject& o);
// Records CurrentCtl's bounds in RefLeft, RefRight, RefTop, RefBottom.
void SetRefBox(CardEditor& e);
// While MultiSel: hides the grips, clears the canvas drawings, draws the
// handles of every member (each object once) that still exists, then SetRefBox.
// Otherwise nothing.
void ReHiliteObjects(CardEditor& e);

// After an edit or a command: the marks follow the selection and the
// objects' boxes as they are now. A group's handles and the grips and frame
// of one object are put where their objects are (those the gesture or the
// command hid stay hidden, no grip stays on a group); with nothing selected
// every mark goes.
void RefreshFeedback(CardEditor& e);

// A press with Shift alone on `pressed`, the selection shown before it being
// one object (CurrentCtl) or a group: a group gets `pressed` appended
// (members may repeat); otherwise a new group starts with the object shown
// selected, if any, then `pressed`. MultiSel is set.
void shiftAppend(EditingState& s, const doc::ObjRef& pressed, bool singleShown, bool groupShown);
inline void shiftAppend(EditingState& s, const doc::ObjRef& pressed)
{
    shiftAppend(s, pressed, s.SingleSel(), s.MultiSel());
}
// The references of `refs` whose objects are loaded, each once, in order.
std::vector<doc::ObjRef> loadedOnce(const doc::CardDocument& card, const std::vector<doc::ObjRef>& refs);
// Whether a press's modifiers are exactly Shift.
bool shiftOnly(Qt::KeyboardModifiers shift);

// Sets the window's mouse pointer from EditState (and CurGrip while sizing).
void UpdateCursor(CardEditor& e);

// Centre of grip `k` (grip numbering 0..7) of an object; for a line grips 0
// and 1 are its ends.
QPointF gripPoint(const doc::CardObject& o, int k);
// The multi-selection handles of one object, in twips: two on a line, eight
// around any other object (left and top ones wholly outside, right and bottom
// ones overlapping the edge by 5 twips). Held in place: the marks of a
// large selection are worked out again at each arrow key.
struct SelectionHandles {
    std::array<QRectF, 8> rects{};
    size_t count = 0;
    const QRectF* begin() const { return rects.data(); }
    const QRectF* end() const { return rects.data() + count; }
    size_t size() const { return count; }
};
SelectionHandles selectionHandles(const doc::CardObject& o);

} // namespace canvas
