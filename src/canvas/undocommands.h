#pragma once
// Undo and redo as canvas editing uses them: an edit records the selected
// objects, and Undo and Redo dissolve the multi-selection, hide the marks
// and tell the window. The history itself is document/undo.h.
#include "canvas/cardeditor.h"

#include <vector>

namespace canvas {

// The objects an edit records: CurrentCtl while SingleSel is set, otherwise
// the Ctl of every SelList entry while MultiSel is set, otherwise none.
std::vector<doc::ObjRef> selectionRefs(const EditingState& s);

// Records a step of the selection. When a selected object is no longer
// loaded the recording ends there (the step keeps the snapshots taken so far).
void SaveUndo(CardEditor& e, int Kind, int Action);
// The same for an explicit list of objects (e.g. the objects a paste
// created); an object that is not loaded is passed over.
void SaveUndo(CardEditor& e, int Kind, int Action, const std::vector<doc::ObjRef>& objects);

// Dissolves the multi-selection (MultiSel False, every SelList entry cleared
// in place; the object clipboard stays), moves one step back
// (IsUndo) or forward in the history and repaints.
void UndoRedo(CardEditor& e, bool IsUndo);

// The Undo command: when a step was recorded since the last Undo or Redo it
// first records the present state of the selection with the last step's
// action (a properties step after a creation, so it never removes anything),
// then UndoRedo(True), hides the selection marks, SingleSel = False, updates
// the command states and clears DocSaved.
void UndoCommand(CardEditor& e);
// The Redo command: UndoRedo(False), updates the command states and clears
// DocSaved. The selection and its marks stay.
void RedoCommand(CardEditor& e);

} // namespace canvas
