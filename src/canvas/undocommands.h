#pragma once
// Undo and redo as canvas editing uses them (an edit opens its step through
// CardEditor::applyEdit): Undo and Redo dissolve the multi-selection, hide
// the marks and tell the window. The history itself is document/undo.h.
#include "canvas/cardeditor.h"

#include <vector>

namespace canvas {

// The objects of the selection: CurrentCtl while SingleSel is set, otherwise
// the SelList members (each object once) while MultiSel is set, otherwise none.
std::vector<doc::ObjRef> selectionRefs(const EditingState& s);

// Dissolves the multi-selection (MultiSel False, every SelList entry cleared
// in place; the object clipboard stays), moves one step back
// (IsUndo) or forward in the history, ends the single selection when its
// object is gone and repaints.
void UndoRedo(CardEditor& e, bool IsUndo);

// The Undo command: UndoRedo(True), hides the selection marks, SingleSel =
// False, updates the command states and marks the card changed.
void UndoCommand(CardEditor& e);
// The Redo command: UndoRedo(False), updates the command states and marks
// the card changed. The selection stays while its object does.
void RedoCommand(CardEditor& e);

} // namespace canvas
