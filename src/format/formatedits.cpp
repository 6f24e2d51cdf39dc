/*
 * Carries out the panels' format edits. Each setter finds its targets in the editor's selection
 * through singleTarget, multiTargets, targetsOf or bothTargets, all filtered by takes. It then
 * writes them inside edit or CardEditor::applyEdit, which record the undo step and show the card
 * again. Targets are held as ObjRef values and looked up again in the card the edit hands over, so
 * the writes go to that card. Most setters also write the card's formats for new objects. A lambda
 * that returns false drops the step, and one that returns nothing always counts as a change.
 */
#include "format/formatedits.h"

#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "document/textmetrics.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace format {
namespace {

// A label's font or caption changed: an auto-sized box fits again.
void refit(doc::CardObject& o) { doc::applyAutoSize(o); }

// The Combo3 lists' edits: the format for new objects, then the targets;
// one step, also with no target.
template <class Default, class Write>
void listEdit(canvas::CardEditor& e, Takes t, Default setDefault, Write write)
{
    // The default is written before the targets, in the same edit, and the lambda returns nothing,
    // so each call records a step even when no object fits.
    edit(e, [&](doc::CardDocument& card) {
        setDefault(card);
        for (const doc::ObjRef& ref : targetsOf(e, t))
            write(*card.object(ref));
    });
}

} // namespace

std::vector<doc::ObjRef> targetsOf(const canvas::CardEditor& e, Takes t)
{
    // SingleSel wins: with both flags set, only the single target comes back and SelList is
    // ignored.
    return e.edit.SingleSel() ? singleTarget(e, t) : multiTargets(e, t);
}

std::vector<doc::ObjRef> bothTargets(const canvas::CardEditor& e, Takes t)
{
    // The current control comes first, then the SelList members not yet listed, so an object that
    // is both current and in SelList appears once.
    std::vector<doc::ObjRef> out = singleTarget(e, t);
    for (const doc::ObjRef& ref : multiTargets(e, t))
        if (std::find(out.begin(), out.end(), ref) == out.end())
            out.push_back(ref);
    return out;
}

bool takes(Takes t, const doc::CardObject& o)
{
    const bool label = o.Type == doc::ControlType::Label;
    const bool line = o.Type == doc::ControlType::Line;
    const bool shape = o.Type == doc::ControlType::Shape;
    switch (t) {
    case Takes::Labels: return label;
    case Takes::Lines: return line;
    case Takes::Shapes: return shape;
    case Takes::LinesShapes: return line || shape;
    // A colour block is a label whose Kind is KindBoundImg; other labels fail this test.
    case Takes::Blocks: return label && o.Kind == doc::KindBoundImg;
    case Takes::ShapesLabels: return shape || label;
    }
    return false;
}

std::vector<doc::ObjRef> singleTarget(const canvas::CardEditor& e, Takes t)
{
    if (!e.edit.SingleSel())
        return {};
    const doc::CardObject* o = e.current();
    if (!o || !takes(t, *o))
        return {};
    return {e.edit.CurrentCtl};
}

std::vector<doc::ObjRef> multiTargets(const canvas::CardEditor& e, Takes t)
{
    std::vector<doc::ObjRef> out;
    if (!e.edit.MultiSel())
        return out;
    // Entries the card cannot resolve are skipped, and repeats in SelList keep only their first
    // position.
    for (const doc::ObjRef& ref : e.edit.SelList.refs())
        if (const doc::CardObject* o = e.card.object(ref); o && takes(t, *o))
            if (std::find(out.begin(), out.end(), ref) == out.end())
                out.push_back(ref);
    return out;
}

std::optional<double> parseFontSize(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Rejects non-numbers, NaN, infinities, zero and negatives. A value whose half-even rounding
    // passes 32767 also fails: "32767.4" passes, while "32767.5" rounds to 32768 and fails.
    if (!ok || !std::isfinite(v) || v <= 0 || platform::roundHalfEven(v) > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return v;
}

qint16 wholeFontSize(double size) { return qint16(platform::roundToIntHalfEven(size)); }

bool SetCaption(canvas::CardEditor& e, const QString& text, bool autoSize, bool newStep)
{
    const std::vector<doc::ObjRef> t = singleTarget(e, Takes::Labels);
    if (t.empty())
        return false;
    // The first keystroke of a run opens the step the run's others join.
    e.applyEdit(newStep ? canvas::EditStep::Opens : canvas::EditStep::Joins, doc::UndoProperties,
                canvas::Shows::Card, [&](doc::CardDocument& card) {
        // The object is looked up again in the card applyEdit passes in. The refit comes after
        // Caption and AutoSize are set, so the box is sized from the new text before the select
        // box and grips are redrawn.
        doc::CardObject& o = *card.object(t.front());
        o.Caption = text;
        if (autoSize)
            o.AutoSize = true;
        refit(o);
        canvas::ShowSelectBox(e);
        canvas::ShowGrips(e);
    });
    return true;
}

void SetFontName(canvas::CardEditor& e, const QString& name)
{
    edit(e, [&](doc::CardDocument& card) {
        // changed decides whether the edit keeps its undo step; it stays false when no label took
        // the name.
        bool changed = false;
        if (e.edit.SingleSel()) {
            const std::vector<doc::ObjRef> t = singleTarget(e, Takes::Labels);
            if (!t.empty()) {
                doc::CardObject& o = *card.object(t.front());
                o.FontName = name;
                refit(o);
                // Only the single-label path changes the font for new texts; a multi-selection
                // leaves DefTextFmt.FontName as it is.
                card.DefTextFmt.FontName = name;
                changed = true;
            }
            canvas::ShowGrips(e);
        }
        for (const doc::ObjRef& ref : multiTargets(e, Takes::Labels)) {
            doc::CardObject& o = *card.object(ref);
            o.FontName = name;
            refit(o);
            changed = true;
        }
        canvas::ShowSelectBox(e);
        return changed;
    });
}

void SetFontSize(canvas::CardEditor& e, const QString& text)
{
    const std::optional<double> size = parseFontSize(text);
    if (!size)
        return;
    if (e.edit.SingleSel()) {
        const std::vector<doc::ObjRef> t = singleTarget(e, Takes::Labels);
        if (t.empty()) {
            // Only the size of new texts: no change of the card.
            edit(e, [&](doc::CardDocument& card) {
                // Returning false drops the step even though DefTextFmt has been written.
                card.DefTextFmt.FontSize = wholeFontSize(*size);
                return false;
            });
            return;
        }
        edit(e, [&](doc::CardDocument& card) {
            card.DefTextFmt.FontSize = wholeFontSize(*size);
            doc::CardObject& o = *card.object(t.front());
            // The label keeps the exact size, for example 10.5, while the default takes 10 from
            // wholeFontSize.
            o.FontSize = float(*size);
            refit(o);
            canvas::ShowSelectBox(e);
            canvas::ShowGrips(e);
        });
    } else {
        edit(e, [&](doc::CardDocument& card) {
            card.DefTextFmt.FontSize = wholeFontSize(*size);
            const std::vector<doc::ObjRef> t = multiTargets(e, Takes::Labels);
            for (const doc::ObjRef& ref : t) {
                doc::CardObject& o = *card.object(ref);
                o.FontSize = float(*size);
                refit(o);
            }
            return !t.empty();
        });
    }
}

void SetAutoSize(canvas::CardEditor& e, bool on)
{
    const std::vector<doc::ObjRef> targets = bothTargets(e, Takes::Labels);
    edit(e, [&](doc::CardDocument& card) {
        for (const doc::ObjRef& ref : targets) {
            doc::CardObject& o = *card.object(ref);
            o.AutoSize = on;
            refit(o);
            // Written inside the loop, so the default (-1 on, 0 off) changes only when at least
            // one label took it.
            card.DefAutoSize = on ? -1 : 0;
        }
        if (e.edit.SingleSel())
            canvas::ShowGrips(e);
        canvas::ShowSelectBox(e);
        return !targets.empty();
    });
}

bool SetTextBackTransparent(canvas::CardEditor& e, bool transparent, quint32 backColour)
{
    const std::vector<doc::ObjRef> targets = bothTargets(e, Takes::Labels);
    return edit(e, [&](doc::CardDocument& card) {
        for (const doc::ObjRef& ref : targets) {
            doc::CardObject& o = *card.object(ref);
            o.BackStyle = transparent ? doc::BackTransparent : doc::BackOpaque;
            // A transparent label keeps its stored BackColor untouched.
            if (!transparent)
                o.BackColor = backColour;
            card.DefTextFmt.BackStyle = transparent ? doc::BackTransparent : doc::BackOpaque;
        }
        return !targets.empty();
    });
}

// Opens no step of its own; it writes into the card of an edit that is already running, as in
// SetShapesTransparent.
bool SetShapeFill(canvas::CardEditor& e, doc::CardDocument& card, int backStyle, quint32 fillColour)
{
    bool took = false;
    for (const doc::ObjRef& ref : targetsOf(e, Takes::Shapes)) {
        doc::CardObject& o = *card.object(ref);
        o.BackStyle = qint16(backStyle);
        if (backStyle == doc::BackOpaque)
            o.BackColor = fillColour;
        took = true;
    }
    return took;
}

bool SetShapesTransparent(canvas::CardEditor& e, bool transparent, quint32 fillColour)
{
    bool took = false;
    // The lambda returns nothing, so a step is recorded even when no shape took the fill; the
    // result leaves through took.
    edit(e, [&](doc::CardDocument& card) {
        took = SetShapeFill(e, card, transparent ? doc::BackTransparent : doc::BackOpaque, fillColour);
        if (!transparent)
            card.DefFillFmt.BackStyle = doc::BackOpaque;
    });
    return took;
}

void SetShapeKind(canvas::CardEditor& e, int shapeValue)
{
    edit(e, [&](doc::CardDocument& card) {
        for (const doc::ObjRef& ref : targetsOf(e, Takes::Shapes))
            card.object(ref)->Shape = qint16(shapeValue);
    });
}

void SetLineStyle(canvas::CardEditor& e, int listIndex)
{
    // The list index is added to BorderSolid, while the default keeps the raw index.
    listEdit(e, Takes::LinesShapes, [&](doc::CardDocument& card) { card.DefLineFmt.StyleIndex = qint16(listIndex); },
             [&](doc::CardObject& o) { o.BorderStyle = doc::BorderSolid + listIndex; });
}

void SetLineWidth(canvas::CardEditor& e, int listIndex)
{
    // Widths start at 1: index 0 gives BorderWidth 1, and index 4 gives 5.
    const qint16 width = qint16(listIndex + 1);
    listEdit(e, Takes::LinesShapes, [&](doc::CardDocument& card) { card.DefLineFmt.BorderWidth = width; },
             [&](doc::CardObject& o) { o.BorderWidth = width; });
}

void SetFillStyle(canvas::CardEditor& e, int listIndex)
{
    const qint16 style = qint16(listIndex);
    listEdit(e, Takes::Shapes, [&](doc::CardDocument& card) { card.DefLineFmt.FillStyle = style; },
             [&](doc::CardObject& o) { o.FillStyle = style; });
}

} // namespace format
