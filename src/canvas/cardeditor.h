#pragma once
// The card editor: canvas editing's side of the card. It owns the editing
// state, works on the card document and the undo history it is given, and
// receives the card canvas's pointer events, which drive the pointer state
// machine (placing, selecting, rubber band, moving, sizing). What the window
// around it must do in turn (repaint, enable commands, show the text
// format) goes through EditorHooks.
#include "canvas/editstate.h"
#include "document/carddocument.h"
#include "document/undo.h"

#include <Qt>

namespace canvas {

// What the editor asks of the window that shows the card.
class EditorHooks {
public:
    virtual ~EditorHooks() = default;
    virtual void GetTextFormat() {}
    virtual void UpdateCommandStates() {}
    virtual void CardChanged() {} // repaint
};

class CardEditor {
public:
    CardEditor(doc::CardDocument& card, doc::UndoHistory& undo) : card(card), undo(undo) {}
    CardEditor(const CardEditor&) = delete;
    CardEditor& operator=(const CardEditor&) = delete;

    doc::CardDocument& card;
    doc::UndoHistory& undo;
    EditingState edit;
    EditorHooks* hooks = nullptr; // not owned; may be null

    // The current object, when it is loaded.
    doc::CardObject* current() { return card.object(edit.CurrentCtl); }
    const doc::CardObject* current() const { return card.object(edit.CurrentCtl); }

    // Tell the window: repaint; enable the commands; show the text format.
    void changed();
    void commandStates();
    void textFormat();

    // A card just started or read: nothing selected, nothing held for
    // pasting; the current object stays as it is.
    void forgetSelection();

    // Pointer events of the card canvas, positions in twips on the card.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);

    // Removes the selected objects from the card (no undo step).
    void DeleteSelectedCtlObject();
};

} // namespace canvas
