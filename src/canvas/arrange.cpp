#include "canvas/arrange.h"

#include "canvas/selection.h"
#include "ui/commandid.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace canvas {
namespace {

using doc::CardObject;
using enum ui::CommandId;

float single(double v) { return float(v); }

enum class Axis { X, Y };

// Both ends of a line moved by `d` along `axis`.
void shiftLine(CardObject& o, Axis axis, double d)
{
    if (axis == Axis::X) {
        o.X1 = single(o.X1 + d);
        o.X2 = single(o.X2 + d);
    } else {
        o.Y1 = single(o.Y1 + d);
        o.Y2 = single(o.Y2 + d);
    }
}

// A line's smaller and larger end coordinate along `axis`.
double lineLow(const CardObject& o, Axis axis)
{
    return axis == Axis::X ? std::min(o.X1, o.X2) : std::min(o.Y1, o.Y2);
}
double lineHigh(const CardObject& o, Axis axis)
{
    return axis == Axis::X ? std::max(o.X1, o.X2) : std::max(o.Y1, o.Y2);
}

// How a command treats the two parts of the selection.
struct Parts {
    bool single = true; // the single part runs while SingleSel
};

// Runs `rule` on the current object (single part) and on every member of the
// multi-selection (multi part), each object once, as one edit. `rule` changes
// one object and says whether the command applies to it; the card changed
// when it applied to any, and the single object then shows its frame and
// grips. Ends with the multi-selection's handles redrawn.
template <class Rule>
bool arrange(CardEditor& e, const Parts& parts, Rule rule)
{
    EditingState& s = e.edit;
    const bool singlePart = parts.single && s.SingleSel();
    return e.applyEdit(EditStep::Own, doc::UndoProperties, Shows::Moved, [&](const CardWrite& w) {
        bool changed = false;
        if (singlePart) {
            if (CardObject* o = w.object(s.CurrentCtl); o && rule(*o, false)) {
                changed = true;
                // A line has no box: its frame stays hidden, its grips show.
                if (!o->isBox())
                    s.SelectBox.Visible = false;
                else
                    ShowSelectBox(e);
                ShowGrips(e);
            }
        }
        if (s.MultiSel()) {
            // The members as the command starts, but for the current object
            // when the single part took it.
            for (const doc::ObjRef& ref : s.SelList.refs())
                if (CardObject* o = w.object(ref); o && !(singlePart && ref == s.CurrentCtl) && rule(*o, true))
                    changed = true;
        }
        ReHiliteObjects(e);
        return changed;
    });
}

// A side of at most one step does not shrink.
float shrunk(float side) { return side <= single(ArrangeStep) ? side : single(side - ArrangeStep); }

} // namespace

void SizeStepCommand(CardEditor& e, int command)
{
    if (command < CmdWidthUp || command > CmdNudgeRight)
        return;
    arrange(e, Parts{}, [command](CardObject& o, bool) {
        const double step = ArrangeStep;
        if (!o.isBox()) {
            switch (command) {
            case CmdNudgeUp: shiftLine(o, Axis::Y, -step); return true;
            case CmdNudgeDown: shiftLine(o, Axis::Y, step); return true;
            case CmdNudgeLeft: shiftLine(o, Axis::X, -step); return true;
            case CmdNudgeRight: shiftLine(o, Axis::X, step); return true;
            default: return false; // sizes are for boxes
            }
        }
        switch (command) {
        case CmdWidthUp: o.Width = single(o.Width + step); break;
        case CmdWidthDown: o.Width = shrunk(o.Width); break;
        case CmdHeightUp: o.Height = single(o.Height + step); break;
        case CmdHeightDown: o.Height = shrunk(o.Height); break;
        case CmdNudgeUp: o.Top = single(o.Top - step); break;
        case CmdNudgeDown: o.Top = single(o.Top + step); break;
        case CmdNudgeLeft: o.Left = single(o.Left - step); break;
        default: o.Left = single(o.Left + step); break;
        }
        return true;
    });
    // The reference box follows the current object's new size.
    if (command <= CmdHeightDown)
        SetRefBox(e);
}

void AlignCommand(CardEditor& e, int command)
{
    const EditingState& s = e.edit;
    Axis axis = Axis::X;
    bool low = true; // to the left or top edge
    float target = s.RefLeft;
    switch (command) {
    case CmdAlignLeft: break;
    case CmdAlignRight: low = false; target = s.RefRight; break;
    case CmdAlignTop: axis = Axis::Y; target = s.RefTop; break;
    case CmdAlignBottom: axis = Axis::Y; low = false; target = s.RefBottom; break;
    default: return;
    }
    arrange(e, Parts{.single = false}, [&](CardObject& o, bool) {
        if (!o.isBox()) {
            const float d = single(target - (low ? lineLow(o, axis) : lineHigh(o, axis)));
            shiftLine(o, axis, d);
        } else if (axis == Axis::X) {
            o.Left = low ? target : single(double(target) - o.Width);
        } else {
            o.Top = low ? target : single(double(target) - o.Height);
        }
        return true;
    });
}

void CenterCommand(CardEditor& e, int command)
{
    if (command != CmdCenterHorizontal && command != CmdCenterVertical)
        return;
    const Axis axis = command == CmdCenterHorizontal ? Axis::X : Axis::Y;
    const double across = axis == Axis::X ? e.card.CardWidth : e.card.CardHeight;
    arrange(e, Parts{}, [&](CardObject& o, bool) {
        if (!o.isBox()) {
            const double extent = lineHigh(o, axis) - lineLow(o, axis);
            shiftLine(o, axis, (across - extent) / 2 - lineLow(o, axis));
        } else if (axis == Axis::X) {
            o.Left = single((across - o.Width) / 2);
        } else {
            o.Top = single((across - o.Height) / 2);
        }
        return true;
    });
}

namespace {
bool sameSize(CardEditor& e, int command)
{
    const EditingState& s = e.edit;
    const float side = command == CmdSameWidth ? single(double(s.RefRight) - s.RefLeft)
                                               : single(double(s.RefBottom) - s.RefTop);
    return arrange(e, Parts{.single = false}, [&](CardObject& o, bool) {
        if (!o.isBox())
            return false;
        (command == CmdSameWidth ? o.Width : o.Height) = side;
        return true;
    });
}
} // namespace

void SameSizeCommand(CardEditor& e, int command)
{
    if (command != CmdSameWidth && command != CmdSameHeight)
        return;
    sameSize(e, command);
}

void SameBothSizesCommand(CardEditor& e)
{
    if (!e.edit.MultiSel())
        return;
    e.applyEdit(EditStep::Own, doc::UndoProperties, Shows::Moved, [&] {
        const bool width = sameSize(e, CmdSameWidth);
        return sameSize(e, CmdSameHeight) || width;
    });
}

void MoveToEdgeCommand(CardEditor& e, int command)
{
    if (command < CmdMoveToLeftEdge || command > CmdMoveToBottomEdge)
        return;
    const Axis axis = command <= CmdMoveToRightEdge ? Axis::X : Axis::Y;
    const bool low = command == CmdMoveToLeftEdge || command == CmdMoveToTopEdge;
    const double across = axis == Axis::X ? e.card.CardWidth : e.card.CardHeight;
    arrange(e, Parts{}, [&](CardObject& o, bool multi) {
        if (!o.isBox()) {
            // A line stops 1 mm inside the right edge, and inside the bottom
            // edge when it is the only object selected.
            const bool inset = command == CmdMoveToRightEdge || (command == CmdMoveToBottomEdge && !multi);
            const double target = low ? 0.0 : across - (inset ? EdgeLineInset : 0.0);
            shiftLine(o, axis, target - (low ? lineLow(o, axis) : lineHigh(o, axis)));
        } else if (axis == Axis::X) {
            o.Left = low ? 0.0f : single(across - o.Width);
        } else {
            o.Top = low ? 0.0f : single(across - o.Height);
        }
        return true;
    });
}

} // namespace canvas
