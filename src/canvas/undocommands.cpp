#include "canvas/undocommands.h"

#include "canvas/selection.h"

namespace canvas {
namespace {

// The multi-selection is dissolved: every entry is cleared in place (the list
// keeps its length). The object clipboard is a list of its own and stays as
// it is.
void dissolveMultiSelection(EditingState& s)
{
    for (SelEntry& entry : s.SelList)
        entry = SelEntry{};
    s.MultiSel = 0;
}

} // namespace

std::vector<doc::ObjRef> selectionRefs(const EditingState& s)
{
    std::vector<doc::ObjRef> refs;
    if (s.SingleSel) {
        refs.push_back(s.CurrentCtl);
    } else if (s.MultiSel) {
        refs = s.SelList.refs();
    }
    return refs;
}

void SaveUndo(CardEditor& e, int Kind, int Action)
{
    doc::SaveUndo(e.card, e.undo, Kind, Action, selectionRefs(e.edit), doc::MissingObject::EndsRecording);
}

void SaveUndo(CardEditor& e, int Kind, int Action, const std::vector<doc::ObjRef>& objects)
{
    doc::SaveUndo(e.card, e.undo, Kind, Action, objects, doc::MissingObject::PassedOver);
}

void UndoRedo(CardEditor& e, bool IsUndo)
{
    dissolveMultiSelection(e.edit);
    doc::UndoRedo(e.card, e.undo, IsUndo);
    e.changed();
}

void UndoCommand(CardEditor& e)
{
    if (e.undo.UndoPending) {
        // The present state of the selection, as the newest step, so that
        // Redo can come back to it. After a creation it is recorded as a
        // properties step: it gives the selected objects their state back
        // and never removes them.
        const int action =
            (e.undo.UndoLastAction == doc::UndoCreated) ? int(doc::UndoProperties) : int(e.undo.UndoLastAction);
        SaveUndo(e, doc::UndoKindObjects, action);
    }
    UndoRedo(e, true);
    ClearSelection(e);
    e.edit.SingleSel = 0;
    e.commandStates();
    e.card.DocSaved = false;
}

void RedoCommand(CardEditor& e)
{
    UndoRedo(e, false);
    e.commandStates();
    e.card.DocSaved = false;
}

} // namespace canvas
