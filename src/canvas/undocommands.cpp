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
    s.endMulti();
}

} // namespace

std::vector<doc::ObjRef> selectionRefs(const EditingState& s)
{
    std::vector<doc::ObjRef> refs;
    if (s.SingleSel()) {
        refs.push_back(s.CurrentCtl);
    } else if (s.MultiSel()) {
        refs = s.SelList.refs();
    }
    return refs;
}

void UndoRedo(CardEditor& e, bool IsUndo)
{
    dissolveMultiSelection(e.edit);
    e.stepHistory(IsUndo);
    // An object the step took away is no longer selected.
    if (e.edit.SingleSel() && !e.current())
        e.edit.endSingle();
    e.changed();
}

void UndoCommand(CardEditor& e)
{
    UndoRedo(e, true);
    ClearSelection(e);
    e.edit.endSingle();
    e.undo.markChanged();
    e.commandStates();
}

void RedoCommand(CardEditor& e)
{
    UndoRedo(e, false);
    e.undo.markChanged();
    e.commandStates();
}

} // namespace canvas
