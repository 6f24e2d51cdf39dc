#include "canvas/objectclipboard.h"

#include "canvas/hittest.h"
#include "canvas/placing.h"
#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "document/creators.h"
#include "document/properties.h"

#include <algorithm>

namespace canvas {
namespace {

// The loaded objects of the selection, each once, in selection order.
std::vector<doc::ObjRef> selectedObjects(const CardEditor& e) { return loadedOnce(e.card, selectionRefs(e.edit)); }

// A new object of the source's kind with the source's properties, placed by
// the paste's rules; nullptr when the kind's array is full.
doc::CardObject* pasteCopy(CardEditor& e, const CardWrite& w, const doc::CardObject& src)
{
    const EditingState& s = e.edit;
    doc::CardDocument& card = w;
    doc::CardObject* o = doc::loadNextElement(card, src.Kind, s.CurSection);
    if (!o)
        return nullptr;
    doc::CardItem carried;
    const doc::PropList props = doc::propUses(src.Kind).Paste;
    doc::copyToItem(props, src, carried);
    doc::copyFromItem(props, carried, *o);
    o->AutoSize = src.AutoSize;
    o->ToolTipText = src.ToolTipText;
    if (src.Kind == doc::KindImg)
        o->Picture = src.Picture; // shared, not copied
    if (o->Type == doc::ControlType::Label)
        o->LinkTimeout = src.Kind;

    if (o->Type == doc::ControlType::Line) {
        o->X1 = src.X1 + PastedLineOffset;
        o->Y1 = src.Y1 + PastedLineOffset;
        o->X2 = src.X2 + PastedLineOffset;
        o->Y2 = src.Y2 + PastedLineOffset;
    } else if (s.SingleSel()) {
        o->Left = s.DownLeft;
        o->Top = s.DownTop;
    } else {
        o->Left = SnapValue(src.Left + 0.1f);
        o->Top = SnapValue(src.Top + 0.1f);
    }
    o->Visible = true;
    card.AddToZList(doc::ObjRef{o->Kind, o->Index});
    return o;
}

} // namespace

bool ClipFull(const EditingState& s, const doc::CardDocument& card)
{
    return std::any_of(s.ClipList.begin(), s.ClipList.end(),
                       [&](const doc::ObjRef& ref) { return card.object(ref) != nullptr; });
}

bool ClipHolds(const EditingState& s, const doc::ObjRef& ref)
{
    return std::find(s.ClipList.begin(), s.ClipList.end(), ref) != s.ClipList.end();
}

void CopyObjects(CardEditor& e)
{
    e.edit.ObjMouseDown = 0;
    if (std::vector<doc::ObjRef> taken = selectedObjects(e); !taken.empty())
        e.edit.ClipList = std::move(taken);
    DeselectAll(e);
    e.undo.markChanged();
}

void CutObjects(CardEditor& e)
{
    e.edit.ObjMouseDown = 0;
    std::vector<doc::ObjRef> taken = selectedObjects(e);
    e.applyEdit(EditStep::Own, doc::UndoProperties, Shows::Card, [&](doc::CardDocument& card) {
        if (!taken.empty()) {
            for (const doc::ObjRef& ref : taken)
                card.object(ref)->Visible = false;
            e.edit.ClipList = std::move(taken);
            if (e.hooks)
                e.hooks->ResetPanels();
        }
        DeselectAll(e);
    });
}

std::vector<doc::ObjRef> PasteObjects(CardEditor& e)
{
    // All of them or none.
    std::vector<int> held;
    for (const doc::ObjRef& ref : e.edit.ClipList)
        if (e.card.object(ref))
            held.push_back(ref.Kind);
    if (!RoomForObjects(e, held))
        return {};
    ClearSelection(e);
    std::vector<doc::ObjRef> pasted;
    e.applyEdit(EditStep::Own, doc::UndoCreated, Shows::Card, [&](const CardWrite& w) {
        // A copy of a copy's source: the list may not change while it is read.
        const std::vector<doc::ObjRef> sources = e.edit.ClipList;
        for (const doc::ObjRef& ref : sources) {
            const doc::CardObject* src = e.card.object(ref);
            if (!src)
                continue; // gone since it was copied (an undo of its creation)
            if (const doc::CardObject* o = pasteCopy(e, w, *src)) {
                pasted.push_back(doc::ObjRef{o->Kind, o->Index});
                e.edit.CurrentCtl = pasted.back();
            }
        }
        PurgeHiddenObjects(e, w);
    });
    return pasted;
}

void PurgeHiddenObjects(CardEditor& e, const CardWrite& w)
{
    // Every loaded object, listed in ZList or not (a deleted one is not).
    for (doc::ObjectKind kind : doc::ObjectKinds) {
        const doc::ControlArray* arr = e.card.array(kind);
        for (int index : arr->loadedIndexes()) {
            const doc::CardObject* o = arr->at(index);
            if (!o->Visible && !o->Tag.isEmpty() && !ClipHolds(e.edit, doc::ObjRef{kind, index}))
                w.card().array(kind)->unload(index);
        }
    }
}

void EmptyObjectClipboard(CardEditor& e, const CardWrite& w)
{
    e.edit.ClipList.clear();
    PurgeHiddenObjects(e, w);
}

} // namespace canvas
