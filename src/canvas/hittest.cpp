/*
 * Provides the pointer geometry of the card canvas in twips: body hits on lines and shapes,
 * selection handles, the hover test that moves the pointer state, the rubber band and what it
 * selects, snapping, and the object that takes pointer events itself. HoverHitTest walks ZList, so
 * a later match overrides an earlier one. SelectInMarquee walks stacking order bottom up, so its
 * last hit becomes CurrentCtl. eventTargetAt walks top down and returns its first match.
 */
#include "canvas/hittest.h"

#include "canvas/selection.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace canvas {
namespace {

bool isMember(const EditingState& s, const doc::ObjRef& ref)
{
    // Every entry is checked, duplicates included; any single match counts.
    return std::any_of(s.SelList.begin(), s.SelList.end(), [&](const SelEntry& entry) { return entry.Ctl == ref; });
}

bool takesOwnEvents(doc::ObjectKind kind)
{
    return kind == doc::KindLabel || kind == doc::KindField || kind == doc::KindImg || kind == doc::KindBoundImg;
}

} // namespace

bool lineBodyHit(const doc::CardObject& l, float x, float y)
{
    const double dx = double(l.X2) - l.X1, dy = double(l.Y2) - l.Y1;
    const double px = double(x) - l.X1, py = double(y) - l.Y1;
    const double len2 = dx * dx + dy * dy;
    // A zero-length line is tested as a point, by its distance to the end.
    if (len2 == 0)
        return std::hypot(px, py) <= HitTolerance;
    // t projects the point onto the line; outside 0..1 the point lies past an end. Otherwise the
    // cross product over the length is the perpendicular distance. For example, line (0,0)-(100,0)
    // and point (50,10) give t 0.5 and distance 10.
    const double t = (px * dx + py * dy) / len2;
    if (t < 0 || t > 1)
        return false;
    return std::fabs(px * dy - py * dx) / std::sqrt(len2) <= HitTolerance;
}

bool shapeBodyHit(const doc::CardObject& s, float x, float y)
{
    const float L = s.Left, T = s.Top, R = s.Left + s.Width, B = s.Top + s.Height;
    // An opaque shape is hit inside; every shape on its drawn outline.
    if (s.BackStyle != doc::BackTransparent && L < x && x < R && T < y && y < B)
        return true;
    // Both edge tests use open spans, so a point exactly on a corner hits neither edge.
    if (std::fabs(x - L) <= HitTolerance || std::fabs(x - R) <= HitTolerance) {
        if (T < y && y < B)
            return true;
    }
    if (std::fabs(y - T) <= HitTolerance || std::fabs(y - B) <= HitTolerance)
        return L < x && x < R;
    return false;
}

int handleAt(const doc::CardObject& o, float x, float y)
{
    if (o.Type == doc::ControlType::Line) {
        // End 0 is tested first, so it wins when both ends lie within 15 twips of the point.
        if (std::fabs(x - o.X1) < 15 && std::fabs(y - o.Y1) < 15)
            return 0;
        if (std::fabs(x - o.X2) < 15 && std::fabs(y - o.Y2) < 15)
            return 1;
        return -1;
    }
    const float L = o.Left, T = o.Top, R = L + o.Width, B = T + o.Height;
    const float M = L + o.Width / 2, C = T + o.Height / 2;
    // The zones are lopsided: the top row reaches 30 above T, and the bottom row runs from 5
    // inside B to 25 below it. For a box at 100,100 sized 200x100, point (200,210) falls in the
    // middle column and the bottom row, giving handle 6.
    const bool top = T - 30 < y && y < T, bottom = B - 5 < y && y < B + 25, middle = C - 15 < y && y < C + 15;
    // Only the first column that holds the pointer is looked at.
    if (L - 30 < x && x < L)
        return top ? 0 : bottom ? 3 : middle ? 7 : -1;
    if (R - 5 < x && x < R + 25)
        return top ? 1 : bottom ? 2 : middle ? 5 : -1;
    if (M - 15 < x && x < M + 15)
        return top ? 4 : bottom ? 6 : -1;
    return -1;
}

void HoverHitTest(CardEditor& e, float x, float y)
{
    EditingState& s = e.edit;
    s.HoverHit = 0;
    s.HoverGrip = 0;
    // With no objects, or while a grip is being sized, both flags stay clear and the state is
    // unchanged.
    if (e.card.ZCount() <= 0 || s.EditState == StateSizing)
        return;
    const QString tag = QString::number(CardSection);
    doc::ObjRef hit;
    for (int k = 0; k < e.card.ZCount() && k < int(e.card.ZList.size()); ++k) {
        const doc::ObjRef ref = e.card.ZList[size_t(k)].ref();
        const doc::CardObject* o = e.card.object(ref);
        if (!o || !o->Visible || o->Tag != tag)
            continue;
        if (o->Type == doc::ControlType::Line && lineBodyHit(*o, x, y)) {
            s.HoverHit = -1;
            hit = ref;
        } else if (o->Type == doc::ControlType::Shape && shapeBodyHit(*o, x, y)) {
            s.HoverHit = -1;
            hit = ref;
        }
        // A member's handle sets CurGrip and overrides the target set by this object's body or an
        // earlier one.
        if (s.MultiSel() && isMember(s, ref)) {
            if (const int g = handleAt(*o, x, y); g >= 0) {
                s.CurGrip = qint16(g);
                s.HoverGrip = -1;
                hit = ref;
            }
        }
    }
    if (s.HoverHit || s.HoverGrip) {
        s.EnumCtl = hit;
        s.PrevEditState = s.EditState;
        // When both a body and a handle were found, the body decides the state, while EnumCtl is
        // whichever object matched last. PrevEditState is saved only on a hit.
        s.EditState = s.HoverHit ? StateOnObject : StateSizing;
    }
}

void DrawMarquee(CardEditor& e, float x, float y)
{
    EditingState& s = e.edit;
    s.DragStarted = -1;
    s.endMulti();
    s.SelList.clear();
    SelectBoxState& b = s.SelectBox;
    // The box spans from the press point to (x,y) whichever way the pointer went. For example, a
    // press at (100,50) and the pointer at (40,80) give Left 40, Width 60, Top 50 and Height 30.
    b.Left = x >= s.DownLeft ? s.DownLeft : x;
    b.Width = x >= s.DownLeft ? x - s.DownLeft : s.DownLeft - x;
    b.Top = y >= s.DownTop ? s.DownTop : y;
    b.Height = y >= s.DownTop ? y - s.DownTop : s.DownTop - y;
    b.Visible = true;
    e.moved();
}

bool HitTestMarquee(const SelectBoxState& band, const doc::CardObject& o)
{
    const float BL = band.Left, BR = BL + band.Width, BT = band.Top, BB = BT + band.Height;
    const Bounds b = boundsOf(o);
    // Spans overlap when one begins inside the other, or both begin at the
    // same place: objects lined up on their left edges are taken by a band
    // drawn from that edge. A span that ends where the other begins does
    // not overlap it.
    const auto overlap = [](float band0, float band1, float obj0, float obj1) {
        return obj0 == band0 || (band0 < obj0 && obj0 < band1) || (obj0 < band0 && band0 < obj1);
    };
    return overlap(BL, BR, b.left, b.right) && overlap(BT, BB, b.top, b.bottom);
}

void SelectInMarquee(CardEditor& e)
{
    EditingState& s = e.edit;
    s.SelList.clear();
    const QString tag = QString::number(CardSection);
    for (const doc::CardObject* o : std::as_const(e.card).objectsInZOrder()) {
        if (!o->Visible || o->Tag != tag || !HitTestMarquee(s.SelectBox, *o))
            continue;
        // Only a hit turns the multi part on; the single part keeps its state. An empty band
        // leaves the state as it was, with SelList emptied.
        s.addMulti();
        s.SelList.append(doc::ObjRef{o->Kind, o->Index});
    }
    // The commands that line the selection up on the current object, and
    // the panel, take one of the selection: the one added last, on top of
    // the others where they overlap.
    if (!s.SelList.empty())
        s.CurrentCtl = s.SelList[s.SelList.size() - 1].Ctl;
    SetRefBox(e);
}

float SnapValue(float V)
{
    const float step = 1.0f; // the snap setting stays 0, which means one twip
    // Rounds to the nearest multiple of step, with halves rounding down: 12.5 gives 12 and 12.6
    // gives 13.
    const float r = V - std::floor(V / step) * step;
    return r <= step / 2 ? V - r : V - r + step;
}

int gripAt(const EditingState& s, float x, float y)
{
    for (size_t k = 0; k < s.Grip.size(); ++k) {
        const GripBox& g = s.Grip[k];
        // The intervals are open, so a point on a grip's border misses. The lowest-numbered
        // visible grip that holds the point wins.
        if (g.Visible && g.Left < x && x < g.Left + GripSize && g.Top < y && y < g.Top + GripSize)
            return int(k);
    }
    return -1;
}

doc::ObjRef eventTargetAt(const CardEditor& e, float x, float y)
{
    // A point on a visible grip belongs to the canvas, not to any object under it.
    if (gripAt(e.edit, x, y) >= 0)
        return {};
    const std::vector<const doc::CardObject*> objects = std::as_const(e.card).objectsInZOrder();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const doc::CardObject* o = *it;
        // The box includes its left and top edges and excludes its right and bottom edges, so
        // neighbours that touch never both claim a point.
        if (o->Visible && takesOwnEvents(o->Kind) && o->Left <= x && x < o->Left + o->Width && o->Top <= y &&
            y < o->Top + o->Height)
            return doc::ObjRef{o->Kind, o->Index};
    }
    return {};
}

} // namespace canvas
