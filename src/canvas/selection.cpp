#include "canvas/selection.h"

#include "platform/colors.h"

#include <cmath>

namespace canvas {
namespace {
void changed(doc::CardModel& m)
{
    if (m.hooks)
        m.hooks->CardChanged();
}
} // namespace

void HideGrips(doc::CardModel& m)
{
    for (doc::GripBox& g : m.Grip)
        g.Visible = false;
    changed(m);
}

void ClearSelection(doc::CardModel& m)
{
    for (doc::GripBox& g : m.Grip)
        g.Visible = false;
    m.SelMarks.clear();
    m.SelectBox.Visible = false;
    changed(m);
}

void DeselectAll(doc::CardModel& m)
{
    ClearSelection(m);
    m.SingleSel = 0;
    m.MultiSel = 0;
    if (m.hooks)
        m.hooks->UpdateCommandStates();
}

QPointF gripPoint(const doc::CardObject& o, int k)
{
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
    default: return {o.Left, my};
    }
}

void ShowGrips(doc::CardModel& m, int /*section*/)
{
    m.GripColor = platform::ysqf(m.CardBackColor);
    if (m.hooks)
        m.hooks->UpdateCommandStates();
    const doc::CardObject* o = m.current();
    if (!o) {
        changed(m);
        return;
    }
    const int shown = o->Type == doc::ControlType::Line ? 2 : 8;
    for (int k = 0; k < shown; ++k) {
        const QPointF c = gripPoint(*o, k);
        doc::GripBox& g = m.Grip[size_t(k)];
        g.Left = float(c.x()) - GripSize / 2;
        g.Top = float(c.y()) - GripSize / 2;
        g.Visible = true;
    }
    changed(m);
}

void ShowSelectBox(doc::CardModel& m)
{
    const doc::CardObject* o = m.current();
    if (o && o->isBox()) {
        m.SelectBox.Left = o->Left;
        m.SelectBox.Top = o->Top;
        m.SelectBox.Width = o->Width;
        m.SelectBox.Height = o->Height;
    }
    m.SelectBox.Visible = true;
    changed(m);
}

void SetRefBox(doc::CardModel& m)
{
    const doc::CardObject* o = m.current();
    if (!o)
        return;
    if (o->Type == doc::ControlType::Line) {
        m.RefLeft = std::min(o->X1, o->X2);
        m.RefRight = m.RefLeft + std::fabs(o->X2 - o->X1);
        m.RefTop = std::min(o->Y1, o->Y2);
        m.RefBottom = m.RefTop + std::fabs(o->Y2 - o->Y1);
    } else {
        m.RefLeft = o->Left;
        m.RefRight = o->Left + o->Width;
        m.RefTop = o->Top;
        m.RefBottom = o->Top + o->Height;
    }
}

std::vector<QRectF> selectionHandles(const doc::CardObject& o)
{
    auto box = [](double x1, double y1, double x2, double y2) { return QRectF(QPointF(x1, y1), QPointF(x2, y2)); };
    if (o.Type == doc::ControlType::Line)
        return {box(o.X1 - 15, o.Y1 - 15, o.X1 + 15, o.Y1 + 15), box(o.X2 - 15, o.Y2 - 15, o.X2 + 15, o.Y2 + 15)};
    const double l = o.Left, t = o.Top;
    const double r = double(o.Left + o.Width), b = double(o.Top + o.Height);
    const double mx = double(o.Left + o.Width / 2), my = double(o.Top + o.Height / 2);
    return {
        box(l - 30, t - 30, l, t),          // top-left
        box(r - 5, t - 30, r + 25, t),      // top-right
        box(r - 5, b - 5, r + 25, b + 25),  // bottom-right
        box(l - 30, b - 5, l, b + 25),      // bottom-left
        box(mx - 15, t - 30, mx + 15, t),   // top middle
        box(r - 5, my - 15, r + 25, my + 15), // right middle
        box(mx - 15, b - 5, mx + 15, b + 25), // bottom middle
        box(l - 30, my - 15, l, my + 15),   // left middle
    };
}

void ReHiliteObjects(doc::CardModel& m, int /*section*/)
{
    if (!m.MultiSel)
        return;
    m.SelMarks.clear();
    for (const doc::SelEntry& e : m.SelList)
        if (const doc::CardObject* o = m.object(e.Ctl))
            for (const QRectF& r : selectionHandles(*o))
                m.SelMarks.push_back(r);
    SetRefBox(m);
    changed(m);
}

} // namespace canvas
