/*
 * Drags objects with the pointer. BeginDrag stores, at the press, each object's offset from the
 * pointer (both ends of a line). Each later move sets the position to the pointer minus that
 * offset, so the object keeps its place relative to the pointer. MoveCurrent moves the current
 * object alone, and MoveSelection moves each SelList entry by its own offsets.
 */
#include "canvas/moving.h"

#include "canvas/selection.h"
#include "canvas/undocommands.h"

namespace canvas {

namespace {
// Pointer minus the object's Left and Top (a line: minus each end).
void anchors(const doc::CardObject& o, float x, float y, float& dx1, float& dy1, float& dx2, float& dy2)
{
    // Only the ends of a line matter; for any other object DX2 and DY2 are left as they were.
    if (o.Type == doc::ControlType::Line) {
        dx1 = x - o.X1;
        dy1 = y - o.Y1;
        dx2 = x - o.X2;
        dy2 = y - o.Y2;
    } else {
        dx1 = x - o.Left;
        dy1 = y - o.Top;
    }
}
} // namespace

void BeginDrag(CardEditor& e, float x, float y)
{
    EditingState& s = e.edit;
    if (const doc::CardObject* o = e.current())
        anchors(*o, x, y, s.DownX, s.DownY, s.DownX2, s.DownY2);
    // Without a multi-selection the SelList entries keep their old anchors; each entry also takes
    // the pressed grip, which ResizeSelection later reads as its own.
    if (!s.MultiSel())
        return;
    for (SelEntry* entry : s.SelList.members()) {
        if (const doc::CardObject* o = e.card.object(entry->Ctl))
            anchors(*o, x, y, entry->DX1, entry->DY1, entry->DX2, entry->DY2);
        entry->Grip = s.CurGrip;
    }
}

void MoveCurrent(CardEditor& e, const CardWrite& w, float x, float y)
{
    EditingState& s = e.edit;
    // A zero DragStarted marks the first move: the marks are cleared once, and the flag is set so
    // later moves skip this.
    if (!s.DragStarted) {
        ClearSelection(e);
        s.DragStarted = -1;
    }
    doc::CardObject* o = w.object(s.CurrentCtl);
    if (!o)
        return;
    const float H = e.card.CardHeight;
    if (o->Type == doc::ControlType::Line) {
        o->X1 = x - s.DownX;
        o->X2 = x - s.DownX2;
        const float y1 = y - s.DownY, y2 = y - s.DownY2;
        // Both ends must stay on the card, or neither Y moves. Example: height 3000, y1 = 2990, y2
        // = 3010: the second end would leave, so only X changes.
        if (0 <= y1 && y1 <= H && 0 <= y2 && y2 <= H) {
            o->Y1 = y1;
            o->Y2 = y2;
        }
    } else if (o->Type == doc::ControlType::Shape) {
        o->Left = x - s.DownX;
        const float t = y - s.DownY;
        if (t >= 0 && t + o->Height <= H)
            o->Top = t;
    }
    e.moved();
}

void MoveSelection(CardEditor& e, const CardWrite& w, float x, float y)
{
    EditingState& s = e.edit;
    s.DragStarted = -1;
    const doc::CardObject* current = e.current();
    const bool currentIsShape = current && current->Type == doc::ControlType::Shape;
    for (const SelEntry* entry : s.SelList.members()) {
        doc::CardObject* o = w.object(entry->Ctl);
        if (!o)
            continue;
        if (o->Type == doc::ControlType::Line) {
            o->X1 = x - entry->DX1;
            o->X2 = x - entry->DX2;
            o->Y1 = y - entry->DY1;
            o->Y2 = y - entry->DY2;
        } else if (currentIsShape || (o->Visible && !(entry->Ctl == s.CurrentCtl))) {
            o->Left = x - entry->DX1;
            o->Top = y - entry->DY1;
        }
    }
    SetRefBox(e);
    e.moved();
}

} // namespace canvas
