/*
 * Keeps the selection marks in the editor's editing state for the canvas to paint: the grip boxes
 * of one object, the SelectBox frame, the group handle rectangles in SelMarks, and the Ref bounds.
 * Each function that changes a mark ends by calling moved(). RefreshFeedback chooses among the
 * others after an edit, while shiftAppend and loadedOnce work on the selection lists themselves.
 */
#include "canvas/selection.h"

#include "platform/colors.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace canvas {
void HideGrips(CardEditor& e)
{
    for (GripBox& g : e.edit.Grip)
        g.Visible = false;
    e.moved();
}

void ClearSelection(CardEditor& e)
{
    for (GripBox& g : e.edit.Grip)
        g.Visible = false;
    e.edit.SelMarks.clear();
    e.edit.SelectBox.Visible = false;
    e.moved();
}

void DeselectAll(CardEditor& e)
{
    ClearSelection(e);
    e.edit.clearSelectionState();
    e.commandStates();
}

QPointF gripPoint(const doc::CardObject& o, int k)
{
    // For a line only k == 0 gives the first end; every other k gives the second end.
    if (o.Type == doc::ControlType::Line)
        return k == 0 ? QPointF(o.X1, o.Y1) : QPointF(o.X2, o.Y2);
    // Single precision, as the positions are stored.
    const float r = o.Left + o.Width, b = o.Top + o.Height;
    const float mx = o.Left + o.Width / 2, my = o.Top + o.Height / 2;
    switch (k) {
    case 0: return {o.Left, o.Top};
    case 1: return {r, o.Top};
    case 2: return {r, b};
    case 3: return {o.Left, b};
    case 4: return {mx, o.Top};
    case 5: return {r, my};
    case 6: return {mx, b};
    // Covers grip 7 and any k outside 0..6, so an out-of-range index still yields the left middle
    // point.
    default: return {o.Left, my};
    }
}

void ShowGrips(CardEditor& e)
{
    e.edit.GripColor = platform::ysqf(e.card.CardBackColor);
    e.commandStates();
    const doc::CardObject* o = e.current();
    if (!o) {
        e.moved();
        return;
    }
    // A line sets only grips 0 and 1, so grips 2..7 keep whatever visibility they had before.
    const int shown = o->Type == doc::ControlType::Line ? 2 : 8;
    for (int k = 0; k < shown; ++k) {
        const QPointF c = gripPoint(*o, k);
        GripBox& g = e.edit.Grip[size_t(k)];
        // Offsetting by half of GripSize centres the grip box on the point.
        g.Left = float(c.x()) - GripSize / 2;
        g.Top = float(c.y()) - GripSize / 2;
        g.Visible = true;
    }
    e.moved();
}

void ShowSelectBox(CardEditor& e)
{
    const doc::CardObject* o = e.current();
    if (o && o->isBox()) {
        e.edit.SelectBox.Left = o->Left;
        e.edit.SelectBox.Top = o->Top;
        e.edit.SelectBox.Width = o->Width;
        e.edit.SelectBox.Height = o->Height;
    }
    e.edit.SelectBox.Visible = true;
    e.moved();
}

Bounds boundsOf(const doc::CardObject& o)
{
    if (o.Type == doc::ControlType::Line) {
        const float left = std::min(o.X1, o.X2), top = std::min(o.Y1, o.Y2);
        // Example: X1 = 300, X2 = 100 gives left 100 and right 100 + 200 = 300, the same for
        // either order of the ends.
        return {left, left + std::fabs(o.X2 - o.X1), top, top + std::fabs(o.Y2 - o.Y1)};
    }
    return {o.Left, o.Left + o.Width, o.Top, o.Top + o.Height};
}

void SetRefBox(CardEditor& e)
{
    const doc::CardObject* o = e.current();
    // With no current object the Ref values from before stay.
    if (!o)
        return;
    const Bounds b = boundsOf(*o);
    e.edit.RefLeft = b.left;
    e.edit.RefRight = b.right;
    e.edit.RefTop = b.top;
    e.edit.RefBottom = b.bottom;
}

SelectionHandles selectionHandles(const doc::CardObject& o)
{
    auto box = [](double x1, double y1, double x2, double y2) { return QRectF(QPointF(x1, y1), QPointF(x2, y2)); };
    if (o.Type == doc::ControlType::Line)
        return {{box(o.X1 - 15, o.Y1 - 15, o.X1 + 15, o.Y1 + 15), box(o.X2 - 15, o.Y2 - 15, o.X2 + 15, o.Y2 + 15)}, 2};
    const double l = o.Left, t = o.Top;
    const double r = double(o.Left + o.Width), b = double(o.Top + o.Height);
    const double mx = double(o.Left + o.Width / 2), my = double(o.Top + o.Height / 2);
    // Example: Left 100, Width 400 gives a top-left box over x 70..100 and a top-right box over x
    // 495..525.
    return {{
                box(l - 30, t - 30, l, t),            // top-left
                box(r - 5, t - 30, r + 25, t),        // top-right
                box(r - 5, b - 5, r + 25, b + 25),    // bottom-right
                box(l - 30, b - 5, l, b + 25),        // bottom-left
                box(mx - 15, t - 30, mx + 15, t),     // top middle
                box(r - 5, my - 15, r + 25, my + 15), // right middle
                box(mx - 15, b - 5, mx + 15, b + 25), // bottom middle
                box(l - 30, my - 15, l, my + 15),     // left middle
            },
            8};
}

void shiftAppend(EditingState& s, const doc::ObjRef& pressed, bool singleShown, bool groupShown)
{
    if (!groupShown) {
        // A new group: the object shown selected, if any, and the pressed one.
        s.SelList.clear();
        // The shown object joins only if it differs from the pressed one, so Shift on the selected
        // object starts a group holding it once.
        if (singleShown && !s.CurrentCtl.isNull() && s.CurrentCtl != pressed)
            s.SelList.append(s.CurrentCtl);
    }
    s.SelList.append(pressed);
    s.addMulti();
}

std::vector<doc::ObjRef> loadedOnce(const doc::CardDocument& card, const std::vector<doc::ObjRef>& refs)
{
    std::vector<doc::ObjRef> out;
    out.reserve(refs.size());
    // A selection may hold every object of the card: a set keeps this linear.
    std::unordered_set<quint64> seen;
    seen.reserve(refs.size());
    // References whose objects are gone are dropped, and a repeated reference keeps its first
    // place.
    for (const doc::ObjRef& ref : refs)
        if (card.object(ref) && seen.insert(refKey(ref)).second)
            out.push_back(ref);
    return out;
}

bool shiftOnly(Qt::KeyboardModifiers shift)
{
    // The mask ignores other modifiers, so Shift with Ctrl or Alt fails while Shift alone passes.
    return (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == Qt::ShiftModifier;
}

void UpdateCursor(CardEditor& e)
{
    EditingState& s = e.edit;
    // Starting from the current pointer means unlisted states, placing a kind that is no object,
    // and sizing with an unknown grip all keep the pointer as it was.
    int pointer = s.MousePointer;
    switch (s.EditState) {
    case StateIdle: pointer = PointerDefault; break;
    case StatePlacing:
        if (doc::isObjectKind(s.ObjKind))
            pointer = PointerTool;
        break;
    case StateOnObject: pointer = PointerSizeAll; break;
    case StateSizing:
        switch (s.CurGrip) {
        // Grips 0 and 2 are the top-left and bottom-right corners, hence the NW-SE diagonal; 1 and
        // 3 are the other two corners.
        case 0: case 2: pointer = PointerSizeNWSE; break;
        case 1: case 3: pointer = PointerSizeNESW; break;
        case 4: case 6: pointer = PointerSizeNS; break;
        case 5: case 7: pointer = PointerSizeWE; break;
        default: break;
        }
        break;
    case StateAtBottomEdge: pointer = PointerSizeNS; break;
    case StateAtRightEdge: pointer = PointerSizeWE; break;
    default: break;
    }
    s.MousePointer = pointer;
    e.pointerChanged();
}

void ReHiliteObjects(CardEditor& e)
{
    // Outside a multi-selection nothing changes and moved() is not called.
    if (!e.edit.MultiSel())
        return;
    // A group shows handles, never grips.
    for (GripBox& g : e.edit.Grip)
        g.Visible = false;
    e.edit.SelMarks.clear();
    for (const doc::ObjRef& ref : e.edit.SelList.refs())
        if (const doc::CardObject* o = e.card.object(ref)) {
            const SelectionHandles handles = selectionHandles(*o);
            e.edit.SelMarks.insert(e.edit.SelMarks.end(), handles.begin(), handles.end());
        }
    // The reference box follows CurrentCtl, not the whole group.
    SetRefBox(e);
    e.moved();
}

void RefreshFeedback(CardEditor& e)
{
    EditingState& s = e.edit;
    const doc::CardObject* o = e.current();
    if (s.MultiSel()) {
        // Empty SelMarks means the group's handles were hidden, so they stay hidden and only the
        // grips are turned off.
        if (!s.SelMarks.empty())
            ReHiliteObjects(e);
        else
            HideGrips(e);
        return;
    }
    if (s.SingleSel() && o) {
        // Grips are redrawn only if one was visible, so grips a gesture hid stay hidden.
        if (std::any_of(s.Grip.begin(), s.Grip.end(), [](const GripBox& g) { return g.Visible; }))
            ShowGrips(e);
        if (s.SelectBox.Visible && o->isBox())
            ShowSelectBox(e);
        return;
    }
    // Reached when neither mode holds an existing object.
    ClearSelection(e);
}

} // namespace canvas
