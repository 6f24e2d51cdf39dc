#include "format/formatedits.h"

#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "document/textmetrics.h"

#include <cmath>
#include <limits>

namespace format {
namespace {

// A label's font or caption changed: an auto-sized box fits again.
void refit(doc::CardObject& o) { doc::applyAutoSize(o); }

// The Combo3 lists' edits: the undo step before anything else (also with no
// target), the format for new objects, then the targets.
template <class Default, class Write>
void listEdit(canvas::CardEditor& e, Takes t, Default setDefault, Write write)
{
    saveUndo(e);
    setDefault();
    for (doc::CardObject* o : targetsOf(e, t))
        write(*o);
    e.card.markChanged();
    e.changed();
}

} // namespace

void saveUndo(canvas::CardEditor& e) { canvas::SaveUndo(e, doc::UndoKindObjects, doc::UndoProperties); }

std::vector<doc::CardObject*> targetsOf(canvas::CardEditor& e, Takes t)
{
    return e.edit.SingleSel() ? singleTarget(e, t) : multiTargets(e, t);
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
    case Takes::Blocks: return label && o.Kind == doc::KindBoundImg;
    case Takes::ShapesLabels: return shape || label;
    }
    return false;
}

std::vector<doc::CardObject*> singleTarget(canvas::CardEditor& e, Takes t)
{
    if (!e.edit.SingleSel())
        return {};
    doc::CardObject* o = e.current();
    if (!o || !takes(t, *o))
        return {};
    return {o};
}

std::vector<doc::CardObject*> multiTargets(canvas::CardEditor& e, Takes t)
{
    std::vector<doc::CardObject*> out;
    if (!e.edit.MultiSel())
        return out;
    for (const doc::ObjRef& ref : e.edit.SelList.refs())
        if (doc::CardObject* o = e.card.object(ref); o && takes(t, *o))
            out.push_back(o);
    return out;
}

std::optional<double> parseFontSize(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v) || v <= 0 || std::nearbyint(v) > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return v;
}

qint16 wholeFontSize(double size) { return qint16(std::nearbyint(size)); }

bool SetCaption(canvas::CardEditor& e, const QString& text, bool autoSize, bool newStep)
{
    const std::vector<doc::CardObject*> t = singleTarget(e, Takes::Labels);
    if (t.empty())
        return false;
    if (newStep)
        saveUndo(e);
    doc::CardObject& o = *t.front();
    o.Caption = text;
    if (autoSize)
        o.AutoSize = true;
    refit(o);
    canvas::ShowSelectBox(e);
    e.card.markChanged();
    canvas::ShowGrips(e);
    e.changed();
    return true;
}

void SetFontName(canvas::CardEditor& e, const QString& name)
{
    if (!singleTarget(e, Takes::Labels).empty() || e.edit.MultiSel())
        saveUndo(e);
    if (e.edit.SingleSel()) {
        const std::vector<doc::CardObject*> t = singleTarget(e, Takes::Labels);
        if (!t.empty()) {
            t.front()->FontName = name;
            refit(*t.front());
            e.card.DefTextFmt.FontName = name;
            e.card.markChanged();
        }
        canvas::ShowGrips(e);
    }
    if (e.edit.MultiSel()) {
        for (doc::CardObject* o : multiTargets(e, Takes::Labels)) {
            o->FontName = name;
            refit(*o);
            e.card.markChanged();
        }
    }
    canvas::ShowSelectBox(e);
    e.changed();
}

void SetFontSize(canvas::CardEditor& e, const QString& text)
{
    const std::optional<double> size = parseFontSize(text);
    if (!size)
        return;
    e.card.DefTextFmt.FontSize = wholeFontSize(*size);
    if (e.edit.SingleSel()) {
        const std::vector<doc::CardObject*> t = singleTarget(e, Takes::Labels);
        if (t.empty())
            return;
        saveUndo(e);
        t.front()->FontSize = float(*size);
        refit(*t.front());
        e.card.markChanged();
        canvas::ShowSelectBox(e);
        canvas::ShowGrips(e);
    } else if (e.edit.MultiSel()) {
        saveUndo(e);
        for (doc::CardObject* o : multiTargets(e, Takes::Labels)) {
            o->FontSize = float(*size);
            refit(*o);
            e.card.markChanged();
        }
    }
    e.changed();
}

void SetAutoSize(canvas::CardEditor& e, bool on)
{
    if (!singleTarget(e, Takes::Labels).empty() || !multiTargets(e, Takes::Labels).empty())
        saveUndo(e);
    auto apply = [&](doc::CardObject& o) {
        o.AutoSize = on;
        refit(o);
        e.card.DefAutoSize = on ? -1 : 0;
        e.card.markChanged();
    };
    if (e.edit.SingleSel()) {
        for (doc::CardObject* o : singleTarget(e, Takes::Labels))
            apply(*o);
        canvas::ShowGrips(e);
    }
    if (e.edit.MultiSel())
        for (doc::CardObject* o : multiTargets(e, Takes::Labels))
            apply(*o);
    canvas::ShowSelectBox(e);
    e.changed();
}

bool SetTextBackTransparent(canvas::CardEditor& e, bool transparent, quint32 backColour)
{
    bool took = false;
    auto apply = [&](doc::CardObject& o) {
        o.BackStyle = transparent ? doc::BackTransparent : doc::BackOpaque;
        if (!transparent)
            o.BackColor = backColour;
        e.card.DefTextFmt.BackStyle = transparent ? doc::BackTransparent : doc::BackOpaque;
        e.card.markChanged();
        took = true;
    };
    const std::vector<doc::CardObject*> single = singleTarget(e, Takes::Labels);
    if (!single.empty() || e.edit.MultiSel())
        saveUndo(e);
    if (!single.empty())
        apply(*single.front());
    if (e.edit.MultiSel()) {
        for (doc::CardObject* o : multiTargets(e, Takes::Labels))
            apply(*o);
    }
    e.changed();
    return took;
}

bool SetShapeFill(canvas::CardEditor& e, int backStyle, quint32 fillColour)
{
    bool took = false;
    for (doc::CardObject* o : targetsOf(e, Takes::Shapes)) {
        o->BackStyle = qint16(backStyle);
        if (backStyle == doc::BackOpaque)
            o->BackColor = fillColour;
        took = true;
    }
    return took;
}

bool SetShapesTransparent(canvas::CardEditor& e, bool transparent, quint32 fillColour)
{
    saveUndo(e);
    const bool took = SetShapeFill(e, transparent ? doc::BackTransparent : doc::BackOpaque, fillColour);
    if (!transparent)
        e.card.DefFillFmt.BackStyle = doc::BackOpaque;
    e.card.markChanged();
    e.changed();
    return took;
}

void SetShapeKind(canvas::CardEditor& e, int shapeValue)
{
    if (e.edit.SingleSel() || e.edit.MultiSel())
        saveUndo(e);
    for (doc::CardObject* o : targetsOf(e, Takes::Shapes))
        o->Shape = qint16(shapeValue);
    e.card.markChanged();
    e.changed();
}

void SetLineStyle(canvas::CardEditor& e, int listIndex)
{
    listEdit(e, Takes::LinesShapes, [&] { e.card.DefLineFmt.StyleIndex = qint16(listIndex); },
             [&](doc::CardObject& o) { o.BorderStyle = doc::BorderSolid + listIndex; });
}

void SetLineWidth(canvas::CardEditor& e, int listIndex)
{
    const qint16 width = qint16(listIndex + 1);
    listEdit(e, Takes::LinesShapes, [&] { e.card.DefLineFmt.BorderWidth = width; },
             [&](doc::CardObject& o) { o.BorderWidth = width; });
}

void SetFillStyle(canvas::CardEditor& e, int listIndex)
{
    const qint16 style = qint16(listIndex);
    listEdit(e, Takes::Shapes, [&] { e.card.DefLineFmt.FillStyle = style; },
             [&](doc::CardObject& o) { o.FillStyle = style; });
}

} // namespace format
