#include "canvas/cardeditor.h"

#include "canvas/selection.h"

namespace canvas {

void CardEditor::changed()
{
    if (hooks)
        hooks->CardChanged();
}

void CardEditor::commandStates()
{
    if (hooks)
        hooks->UpdateCommandStates();
}

void CardEditor::textFormat()
{
    if (hooks)
        hooks->GetTextFormat();
}

void CardEditor::forgetSelection()
{
    ClearSelection(*this);
    edit.SingleSel = 0;
    edit.MultiSel = 0;
    edit.SelUpper = -1;
    edit.SelList.clear();
    edit.ClipFull = 0;
}

// The pointer state machine: placing with a creation tool, selecting,
// the rubber band, moving and sizing come here with canvas editing.
void CardEditor::MouseDown(Qt::MouseButton, Qt::KeyboardModifiers, float, float) {}
void CardEditor::MouseMove(Qt::MouseButtons, Qt::KeyboardModifiers, float, float) {}
void CardEditor::MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, float, float) {}

// Deleting comes with the object clipboard commands.
void CardEditor::DeleteSelectedCtlObject() {}

} // namespace canvas
