/*
 * Carries out the text panel's edits on label objects. ConvertCaptions and SetFontStyle gather
 * their targets, the current label under a single selection or multiTargets otherwise, and pass
 * one lambda to edit that changes each object and refits it with applyAutoSize. InsertSymbol uses
 * applyEdit so its change can join an earlier undo step.
 */
#include "format/textcommands.h"

#include "canvas/undocommands.h"
#include "document/textmetrics.h"
#include "format/formatedits.h"
#include "platform/numbers.h"
#include "ui/commandid.h"

#include <algorithm>

namespace format {
namespace {

// A null object counts as no label, so callers can pass current() unchecked.
bool isLabel(const doc::CardObject* o) { return o && o->Type == doc::ControlType::Label; }

} // namespace

const std::array<VerticalForm, 8>& VerticalForms()
{
    // Built on the first call; every call returns this same table, and callers replace in its
    // order.
    static const std::array<VerticalForm, 8> forms{{
        {QChar(u'('), QChar(u'\uFE35')},
        {QChar(u')'), QChar(u'\uFE36')},
        {QChar(u'{'), QChar(u'\uFE37')},
        {QChar(u'}'), QChar(u'\uFE38')},
        {QChar(u'\uFF1A'), QChar(u'\u2025')},
        {QChar(u'-'), QChar(u'|')},
        {QChar(u'\u300A'), QChar(u'\uFE3D')},
        {QChar(u'\u300B'), QChar(u'\uFE3E')},
    }};
    return forms;
}

QString SteppedFontSize(const QString& text, int direction)
{
    // Example: "10.5" reads 10.5 and steps up to 11.5, printed with up to 15 significant digits so
    // the fraction stays; 6.5 does not step down, being below 7.
    double v = platform::leadingNumber(text);
    if (direction > 0 && v < 72)
        v += 1;
    else if (direction < 0 && v >= 7)
        v -= 1;
    return QString::number(v, 'g', 15);
}

bool ConvertCaptions(canvas::CardEditor& e, const std::function<QString(const QString&)>& convert)
{
    std::vector<doc::ObjRef> labels;
    // A single selection counts only when the current object is a label; otherwise nothing changes
    // and the result is false.
    if (e.edit.SingleSel()) {
        if (!isLabel(e.current()))
            return false;
        labels.push_back(e.edit.CurrentCtl);
    } else if (e.edit.MultiSel()) {
        labels = multiTargets(e, Takes::Labels);
    } else {
        return false;
    }
    edit(e, [&](doc::CardDocument& card) {
        for (const doc::ObjRef& ref : labels) {
            doc::CardObject& o = *card.object(ref);
            o.Caption = convert(o.Caption);
            doc::applyAutoSize(o);
        }
    });
    return !labels.empty();
}

void InsertSymbol(canvas::CardEditor& e, const QString& symbol, bool joinsPlacing)
{
    if (!isLabel(e.current()))
        return;
    // Taken before the edit so the lambda finds the object in the card it is handed.
    const doc::ObjRef ref = e.edit.CurrentCtl;
    e.applyEdit(joinsPlacing ? canvas::EditStep::Joins : canvas::EditStep::Own, doc::UndoProperties,
                canvas::Shows::Card, [&](doc::CardDocument& card) {
        doc::CardObject& o = *card.object(ref);
        o.Caption = symbol;
        doc::applyAutoSize(o);
    });
}

void SetFontStyle(canvas::CardEditor& e, int command)
{
    const bool underline = command == ui::CmdToggleUnderline;
    const bool bold = command == ui::CmdFontBold || command == ui::CmdFontBoldItalic;
    const bool italic = command == ui::CmdFontItalic || command == ui::CmdFontBoldItalic;
    // The single part looks at the kind of the chosen text or symbol; the
    // multi part runs on its own test, after the single part. One step, each
    // object once.
    const bool singlePart = e.edit.SingleSel() && isLabel(e.current());
    std::vector<doc::ObjRef> targets;
    // From the single part only a chosen text or field goes in; multi-part objects already taken
    // are skipped, so none flips twice.
    if (singlePart && (e.edit.ObjKind == doc::KindLabel || e.edit.ObjKind == doc::KindField))
        targets.push_back(e.edit.CurrentCtl);
    for (const doc::ObjRef& ref : multiTargets(e, Takes::Labels))
        if (std::find(targets.begin(), targets.end(), ref) == targets.end())
            targets.push_back(ref);
    edit(e, [&](doc::CardDocument& card) {
        for (const doc::ObjRef& ref : targets) {
            doc::CardObject& o = *card.object(ref);
            // Underline inverts each label's own state; the other commands set bold and italic
            // together, Regular clearing both.
            if (underline) {
                o.FontUnderline = !o.FontUnderline;
            } else {
                o.FontBold = bold;
                o.FontItalic = italic;
            }
            doc::applyAutoSize(o);
        }
        return !targets.empty();
    });
}

} // namespace format
