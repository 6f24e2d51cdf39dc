#include "canvas/stacking.h"

#include "canvas/objectclipboard.h"
#include "canvas/selection.h"
#include "canvas/undocommands.h"

#include <algorithm>

namespace canvas {
namespace {

void restack(CardEditor& e, bool toFront)
{
    const doc::ObjRef ref = e.edit.CurrentCtl;
    if (!CanRestack(e) || !e.card.object(ref) || !e.card.isListed(ref))
        return;
    e.applyEdit(EditStep::Own, doc::UndoRestacked, Shows::Card, [&](doc::CardDocument& card) {
        if (toFront) {
            card.PlaceInZList(ref, doc::ObjRef{});
        } else {
            const doc::ZEntry bottom = e.card.ZList.front();
            if (bottom.ref() != ref)
                card.PlaceInZList(ref, bottom.ref());
        }
    });
}

// Takes `ref` off the card: out of ZList, hidden, and unloaded unless the
// object clipboard holds it (then it stays, hidden, as a source for Paste).
void removeObject(CardEditor& e, const CardWrite& w, const doc::ObjRef& ref)
{
    doc::CardDocument& card = w;
    doc::CardObject* o = card.object(ref);
    if (!o)
        return;
    card.RemoveFromZList(ref);
    o->Visible = false;
    if (!ClipHolds(e.edit, ref))
        card.array(ref.Kind)->unload(ref.Index);
}

} // namespace

bool CanRestack(const CardEditor& e)
{
    const std::vector<doc::ObjRef> selected = selectionRefs(e.edit);
    return std::find(selected.begin(), selected.end(), e.edit.CurrentCtl) != selected.end();
}

void BringFront(CardEditor& e) { restack(e, true); }

void SendBack(CardEditor& e) { restack(e, false); }

void CardEditor::DeleteSelectedCtlObject(bool emptyClipboard)
{
    EditingState& s = edit;
    std::vector<doc::ObjRef> gone;
    if (s.MultiSel()) {
        gone = s.SelList.refs();
        s.endMulti();
    } else if (s.SingleSel() && current()) {
        gone.push_back(s.CurrentCtl);
        s.endSingle();
    }
    applyEdit(EditStep::Own, doc::UndoProperties, Shows::Card, [&](const CardWrite& w) {
        // Nothing deleted: the cut objects stay hidden until the next purge,
        // part of a step that changes the card, never a step of their own
        // that an Undo would spend on nothing the user sees.
        if (emptyClipboard && gone.empty())
            s.ClipList.clear();
        if (!gone.empty()) {
            // The handles, the grips and the dotted frame go with the objects.
            ClearSelection(*this);
            for (const doc::ObjRef& ref : gone)
                removeObject(*this, w, ref);
            // The deleted objects leave the selection.
            s.SelList.clear();
            if (std::find(gone.begin(), gone.end(), s.CurrentCtl) != gone.end())
                s.CurrentCtl = {};
            if (hooks)
                hooks->ResetPanels();
            // What only the clipboard kept (cut objects) goes in the same step.
            if (emptyClipboard)
                EmptyObjectClipboard(*this, w);
        }
        s.ObjMouseDown = 0;
        s.EditState = StateIdle;
        return !gone.empty();
    });
}

} // namespace canvas
