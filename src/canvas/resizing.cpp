/*
 * Resizes objects under the pointer. ResizeByGrip and ResizeSelection hand moveEdges one callable
 * per edge. Each callable moves its edge only if the box keeps a positive size. moveEdges turns
 * the grip into its mirror on an axis whose edge could not move, so a drag past the opposite edge
 * carries on with the grip on the other side. DragLineEnd moves one end of a line, and
 * StraightenLine turns lines about their midpoints; StraightenCommand wraps that in one undo step.
 */
#include "canvas/resizing.h"

#include "canvas/selection.h"
#include "canvas/undocommands.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace canvas {
namespace {

// For each grip: the mirrored grip when its horizontal edge, or its vertical
// edge, cannot move (-1: the grip has no edge on that axis).
struct Flip {
    // Indexed by grip number. A -1 entry is never read, because moveEdges consults only an axis
    // the grip moves.
    int horizontal, vertical;
};
// By the move tests below, grips 0 to 3 are corners (top-left, top-right, bottom-right,
// bottom-left) and 4 to 7 are edge middles (top, right, bottom, left). Example: grip 0 pushed past
// the right edge becomes 1; pushed past the bottom it becomes 3.
constexpr Flip Flips[8] = {{1, 3}, {0, 2}, {3, 1}, {2, 0}, {-1, 6}, {7, -1}, {-1, 4}, {5, -1}};

bool movesLeft(int g) { return g == 0 || g == 3 || g == 7; }
bool movesRight(int g) { return g == 1 || g == 2 || g == 5; }
bool movesTop(int g) { return g == 0 || g == 1 || g == 4; }
bool movesBottom(int g) { return g == 2 || g == 3 || g == 6; }

// Moves the edges grip `g` controls, the horizontal one first: each callable
// moves its edge and says whether it could. Returns the grip after the move:
// the mirrored one of an axis whose edge could not move (the vertical axis
// decides when both could not).
template <class Left, class Right, class Top, class Bottom>
int moveEdges(int g, Left left, Right right, Top top, Bottom bottom)
{
    int grip = g;
    // Each callable runs at most once, and only for an edge the grip controls.
    if ((movesLeft(g) && !left()) || (movesRight(g) && !right()))
        grip = Flips[g].horizontal;
    // When both axes fail, this assignment overwrites the horizontal mirror, so a corner crossing
    // both edges takes only the vertical mirror.
    if ((movesTop(g) && !top()) || (movesBottom(g) && !bottom()))
        grip = Flips[g].vertical;
    return grip;
}

} // namespace

void DragLineEnd(CardEditor& e, const CardWrite& w, float x, float y)
{
    EditingState& s = e.edit;
    doc::CardObject* o = w.object(e.edit.CurrentCtl);
    if (!o)
        return;
    const float cy = doc::ClampY(y, e.card.CardHeight);
    if (s.CurGrip == 0) {
        o->X1 = x;
        o->Y1 = cy;
    } else {
        o->X2 = x;
        o->Y2 = cy;
    }
    if (s.CurGrip >= 0 && s.CurGrip < 8) {
        s.Grip[size_t(s.CurGrip)].Left = x - 0.04f;
        s.Grip[size_t(s.CurGrip)].Top = cy - 0.04f;
    }
    e.moved();
}

void ResizeByGrip(CardEditor& e, const CardWrite& w, float x, float y)
{
    EditingState& s = e.edit;
    doc::CardObject* o = w.object(e.edit.CurrentCtl);
    if (o && s.CurGrip >= 0 && s.CurGrip < 8) {
        const float cx = doc::ClampX(x, e.card.CardWidth), cy = doc::ClampY(y, e.card.CardHeight);
        const float L = o->Left, T = o->Top, R = L + o->Width, B = T + o->Height;
        s.CurGrip = qint16(moveEdges(
            s.CurGrip,
            [&] {
                // Tested against the right edge from before the move. Example: Left 100, Width
                // 200, so R = 300; a pointer at 350 fails, and grip 0 becomes 1.
                if (!(cx < R))
                    return false;
                o->Left = cx;
                o->Width = R - cx;
                return true;
            },
            [&] {
                if (!(cx > L))
                    return false;
                o->Width = cx - L;
                return true;
            },
            [&] {
                if (!(cy < B))
                    return false;
                o->Top = cy;
                o->Height = B - cy;
                return true;
            },
            [&] {
                if (!(cy > T))
                    return false;
                o->Height = cy - T;
                return true;
            }));
    }
    // The frame, the selection entry and the grips are refreshed even when no edge moved.
    ShowSelectBox(e);
    s.addSingle();
    ShowGrips(e);
}

void ResizeSelection(CardEditor& e, const CardWrite& w, float x, float y)
{
    EditingState& s = e.edit;
    // The change is measured since the previous call, not since the press; DownX and DownY are
    // reset below, so each step applies only its increment.
    const float dx = x - s.DownX, dy = y - s.DownY;
    for (SelEntry* entry : s.SelList.members()) {
        doc::CardObject* o = w.object(entry->Ctl);
        if (!o)
            continue;
        const int g = entry->Grip;
        // Lines have no box; the grip picks an end or a single coordinate, with no size check.
        if (!o->isBox()) {
            switch (g) {
            case 0: o->X1 += dx; o->Y1 += dy; break;
            case 1: case 2: case 3: o->X2 += dx; o->Y2 += dy; break;
            case 4: o->Y1 += dy; break;
            case 5: o->X1 += dx; break;
            case 6: o->Y2 += dy; break;
            case 7: o->X2 += dx; break;
            default: break;
            }
            continue;
        }
        if (g < 0 || g >= 8)
            continue;
        const float W = o->Width, H = o->Height;
        entry->Grip = qint16(moveEdges(
            g,
            [&] {
                // Example: width 100 and dx 120 on a left grip: 100 - 120 is not positive, so this
                // edge stays and the entry's grip mirrors for later steps.
                if (!(W - dx > 0))
                    return false;
                o->Left += dx;
                o->Width -= dx;
                return true;
            },
            [&] {
                if (!(W + dx > 0))
                    return false;
                o->Width += dx;
                return true;
            },
            [&] {
                if (!(H - dy > 0))
                    return false;
                o->Top += dy;
                o->Height -= dy;
                return true;
            },
            [&] {
                if (!(H + dy > 0))
                    return false;
                o->Height += dy;
                return true;
            }));
    }
    s.DownX = x;
    s.DownY = y;
    ReHiliteObjects(e);
    e.moved();
}

void StraightenLine(CardEditor& e, const CardWrite& w, int direction)
{
    EditingState& s = e.edit;
    std::vector<doc::ObjRef> lines;
    if (s.SingleSel())
        lines.push_back(s.CurrentCtl);
    if (s.MultiSel())
        for (const doc::ObjRef& ref : s.SelList.refs())
            lines.push_back(ref);
    if (direction == 0 || direction == 1) {
        for (const doc::ObjRef& ref : loadedOnce(e.card, lines)) {
            doc::CardObject* o = w.object(ref);
            if (o->isBox())
                continue;
            const double X1 = o->X1, Y1 = o->Y1, X2 = o->X2, Y2 = o->Y2;
            // Half the length; each end is placed that far from the midpoint. Example:
            // (0,0)-(300,400) has length 500 and midpoint (150,200); laid flat it becomes
            // (400,200)-(-100,200).
            const double half = std::sqrt((X2 - X1) * (X2 - X1) + (Y2 - Y1) * (Y2 - Y1)) / 2;
            const double cx = (X1 + X2) / 2, cy = (Y1 + Y2) / 2;
            if (direction == 0) {
                o->X1 = float(cx + half);
                o->Y1 = float(cy);
                o->X2 = float(cx - half);
                o->Y2 = float(cy);
            } else {
                o->X1 = float(cx);
                o->Y1 = float(cy + half);
                o->X2 = float(cx);
                o->Y2 = float(cy - half);
            }
        }
    }
    // Runs for every direction, even when no line changed.
    ClearSelection(e);
}

void StraightenCommand(CardEditor& e, int direction)
{
    e.applyEdit(EditStep::Own, doc::UndoProperties, Shows::Card, [&](const CardWrite& w) {
        StraightenLine(e, w, direction);
        if (e.edit.MultiSel()) {
            ReHiliteObjects(e);
        } else if (e.edit.SingleSel()) {
            ShowSelectBox(e);
            ShowGrips(e);
        }
        // The select box is hidden after the marks are redrawn, whichever selection there was.
        e.edit.SelectBox.Visible = false;
        SetRefBox(e);
    });
}

} // namespace canvas
