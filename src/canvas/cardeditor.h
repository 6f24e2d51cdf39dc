#pragma once
// The card editor: canvas editing's side of the card. It owns the editing
// state, works on the card document and the undo history it is given, and
// receives the card's pointer events: those of the canvas itself (lines and
// shapes have none of their own, the canvas finds them) and those of the
// texts, symbols, logos and colour blocks, which take their own. They drive
// the pointer state machine (placing, selecting, rubber band, moving,
// sizing). What the window around it must do in turn (repaint, enable
// commands, show a panel, pop up a menu) goes through EditorHooks.
#include "canvas/editstate.h"
#include "document/carddocument.h"
#include "document/undo.h"

#include <QImage>
#include <QString>
#include <Qt>
#include <functional>
#include <type_traits>

namespace canvas {

// Property panels Picture10(index).
enum PanelIndex : int { PanelText = 0, PanelLine = 1, PanelLogo = 2, PanelBackground = 3, PanelColorBlock = 4 };
// The panel that shows an object kind: lines and shapes (and any kind not
// named) the line panel.
int panelOf(int kind);

// What the editor asks of the window that shows the card.
class EditorHooks {
public:
    virtual ~EditorHooks() = default;
    virtual void GetTextFormat() {}
    virtual void UpdateCommandStates() {}
    virtual void CardChanged() {} // repaint
    // Only positions, sizes, visibility or the selection marks changed:
    // repainting what moved is enough.
    virtual void CardAreaChanged() { CardChanged(); }
    // Every panel hidden, then panel `index` shown.
    virtual void ShowPanel(int /*index*/) {}
    // The colour-block swatch Picture3(4) takes `colour`.
    virtual void SetBlockSwatch(quint32 /*colour*/) {}
    // The panel of the selection, at the end of a canvas gesture.
    virtual void ShowPropPanel() {}
    // The status line's text.
    virtual void SetStatus(const QString& /*text*/) {}
    // The ruler arrows moved (EditingState's arrow fields).
    virtual void RulerArrowsChanged() {}
    // EditingState::MousePointer changed.
    virtual void PointerChanged() {}
    // Tool `index` became the chosen one (the toolbox shows it).
    virtual void ToolChanged(int /*index*/) {}
    // Pops up the object menu at the pointer and returns when it closes;
    // "放置顶层" and "放到下层" are enabled by `restack`.
    virtual void PopupObjectMenu(bool /*restack*/) {}
    // The symbol picker for the new symbol, modally.
    virtual void ShowSymbolPicker() {}
    // Every property panel hidden, the pointer tool chosen.
    virtual void ResetPanels() {}
    // The keyboard focus goes to the card.
    virtual void FocusCard() {}
    // `picture` covers the whole card, stretched over it, until a null
    // picture uncovers it (what a choice would give, while it is asked).
    virtual void CoverCard(const QImage& /*picture*/) {}
};

// What the window shows again after an edit: the whole card, or only what
// moved (places, sizes, visibility, the selection's marks).
enum class Shows { Card, Moved };

// How an edit stands in the undo history.
enum class EditStep {
    Own,   // a step of its own
    Opens, // the first edit of a gesture (placing, a drag, a run of
           // keystrokes into one caption): a step that the gesture's later
           // edits join
    Joins, // a later edit of its gesture: into the gesture's step while no
           // other step came after it, else a step of its own
};

class CardEditor;

// The card to change, as an edit hands it to its `apply`. Only
// CardEditor::applyEdit makes one, so the helpers that write the card
// (placing, moving, resizing, the paste and the purge) take it and run
// inside an edit by construction. It stands for the card itself wherever a
// doc::CardDocument& is wanted.
class CardWrite {
public:
    CardWrite(const CardWrite&) = delete;
    CardWrite& operator=(const CardWrite&) = delete;
    doc::CardDocument& card() const { return card_; }
    operator doc::CardDocument&() const { return card_; }
    doc::CardObject* object(const doc::ObjRef& ref) const { return card_.object(ref); }

private:
    friend class CardEditor;
    explicit CardWrite(doc::CardDocument& card) : card_(card) {}
    doc::CardDocument& card_;
};

class CardEditor {
public:
    CardEditor(doc::CardDocument& card, doc::UndoHistory& undo) : card(card), undo(undo), card_(card) {}
    ~CardEditor();
    CardEditor(const CardEditor&) = delete;
    CardEditor& operator=(const CardEditor&) = delete;

    // The card, to read. It changes only inside an edit: applyEdit hands
    // `apply` the card to change (CardWrite), and the helpers an edit runs
    // take it from there.
    const doc::CardDocument& card;
    doc::UndoHistory& undo;
    EditingState edit;
    EditorHooks* hooks = nullptr; // not owned; may be null
    // "自动大小" of the text panel: a text or symbol that is pressed, placed
    // or typed into is fitted to its caption. The panel's check box shows and
    // sets it (ticked when the window starts).
    bool AutoSizeTicked = false;

    // The current object, when it is loaded.
    const doc::CardObject* current() const { return card.object(edit.CurrentCtl); }
    // The history's own changes of the card, which are no edits: a text's
    // AutoSize flag (doc::SetAutoSizeFlag), one step back or forward
    // (doc::UndoRedo).
    void setAutoSizeFlag(const doc::ObjRef& ref);
    void stepHistory(bool isUndo);

    // An edit of the card, the one way a command changes it: opens the
    // edit's undo step (`step`, `action`), runs `apply`, marks the card
    // changed when `apply` says it changed it (an `apply` that returns
    // nothing always does), closes the step and tells the window once
    // (`shows`). `apply` may take the card to change (a CardWrite, or
    // doc::CardDocument& for an `apply` that writes it itself).
    // Whether the edit is a step at all is decided here: one
    // that changes nothing leaves no step behind and leaves the step of
    // the gesture before it open to the gesture's next edit. An edit run
    // inside another (`apply` calling code that makes its own edit) is
    // part of the outer one: one step, the window told once.
    // Returns whether the card changed.
    template <class Apply>
    bool applyEdit(EditStep step, doc::UndoAction action, Shows shows, Apply&& apply)
    {
        beginEvent();
        beginEdit(step, action);
        bool changedCard = true;
        if constexpr (std::is_invocable_v<Apply&, const CardWrite&>) {
            const CardWrite w(card_);
            if constexpr (std::is_void_v<std::invoke_result_t<Apply&, const CardWrite&>>)
                apply(w);
            else
                changedCard = bool(apply(w));
        } else if constexpr (std::is_void_v<std::invoke_result_t<Apply&>>) {
            apply();
        } else {
            changedCard = bool(apply());
        }
        endEdit(step, changedCard, shows);
        endEvent();
        return changedCard;
    }
    // A gesture whose press changes nothing yet (a grip pressed) opens its
    // step here; its edits join it (EditStep::Joins).
    void openGesture(doc::UndoAction action);
    // The gesture's release: no later edit joins its step.
    void endGesture();
    // Whether an edit is running (applyEdit's `apply`).
    bool inEdit() const { return editDepth_ > 0; }

    // Tell the window: the card or the selection changed (the window
    // repaints and sets the commands' states); repaint what moved; enable
    // the commands; show the text format. Inside an event the window
    // hears of the first three once, as the scope ends.
    void changed();
    void moved();
    void commandStates();
    void textFormat();

    // One user event (a key, a pointer event, a command) runs between
    // beginEvent and endEvent, which may nest: what the window must do about
    // the changes it makes is done once, as the outermost event ends, or
    // before a modal window opens in it.
    void beginEvent();
    void endEvent();
    // Tells the window now what the changes so far need.
    void flush();

    // A value typed into a panel box (a font size or face) that its box has
    // not applied yet: it belongs to the objects selected as it was typed.
    // The next event of the card (a command, key, press, panel change, save)
    // runs `apply` first, as an edit of its own, before it acts. A later
    // value of the same box (`box`) takes the place of the earlier one.
    // While a value is held, Undo is a command to offer: it applies the
    // value and takes it back, as it would after Enter.
    void holdTyped(const void* box, std::function<void()> apply);
    // The box applies its value itself, or shows another: nothing held for it.
    void dropTyped(const void* box);
    // Whether a value is held, for `box` or (null) for any box.
    bool holdsTyped(const void* box = nullptr) const
    {
        return typed_.apply && (!box || typed_.box == box);
    }
    void pointerChanged();
    void showPanel(int index);
    // The panel of `o`'s kind; a colour block's swatch shows its colour.
    void showPanelOf(const doc::CardObject& o);

    // A card just started or read: nothing selected, nothing held for
    // pasting; the current object stays as it is.
    void forgetSelection();

    // The toolbox: tool `Index` chosen (0 the pointer, else the kind to place).
    void optAction_Click(int Index);

    // Pointer events of the card canvas, positions in twips on the card.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x, float y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y);
    // The drag step of the canvas in pointer state `state`.
    void CanvasMouseAction(int state, float x, float y);

    // Pointer events of a text, symbol, logo or colour block `obj`, positions
    // in twips from the object's top-left corner.
    void ObjectMouseDown(const doc::ObjRef& obj, Qt::MouseButton button, Qt::KeyboardModifiers shift, float x,
                         float y);
    void ObjectMouseMove(const doc::ObjRef& obj, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, float x,
                         float y);
    void ObjectMouseUp(const doc::ObjRef& obj, Qt::MouseButton button, Qt::KeyboardModifiers shift, float x,
                       float y);
    // The move step those objects share: the dotted outline of a single
    // object follows the pointer, a group moves live.
    void DragSelection(float x, float y);
    // The guides (and their ruler arrows) at the outline's left and 30 twips
    // above its bottom; HideGuides hides them.
    void ShowGuides();
    void HideGuides();
    // The ruler arrows to the pointer over object `obj` (HoverX, HoverY inside it).
    void ydyd(const doc::ObjRef& obj);

    // The object menu for `kind` (an object kind or 0).
    void ShowObjectMenu(int kind);

    // Removes the selected objects from the card (one undo step): out of
    // ZList and the selection, and unloaded, except that an object the
    // object clipboard holds stays loaded, hidden, as a source for Paste.
    // `emptyClipboard` (the Delete command): the clipboard is emptied too and
    // what only it kept is unloaded, in the same step. With nothing selected
    // the card does not change. The pointer state becomes idle; the window
    // hears of the change (and sets the command states).
    // (canvas/stacking.cpp)
    void DeleteSelectedCtlObject(bool emptyClipboard = false);

private:
    void pointerArrowsTo(double x, double y);
    void beginEdit(EditStep step, doc::UndoAction action);
    void endEdit(EditStep step, bool changedCard, Shows shows);
    void applyTyped();

    // What the window has yet to hear of in the current event.
    struct Pending {
        bool card = false, area = false, states = false;
    };
    Pending pending_;
    struct Typed {
        const void* box = nullptr;
        std::function<void()> apply;
    };
    Typed typed_;
    int eventDepth_ = 0;
    int editDepth_ = 0;
    doc::CardDocument& card_; // the card to change, inside an edit
    int modalWatch_ = -1; // flush before a modal window (from the first event on)
};

// One user event of the card for as long as it lives (CardEditor::beginEvent
// and endEvent): whatever the event changes, the window decides the commands'
// states and repaints once, as it ends.
class EventScope {
public:
    explicit EventScope(CardEditor& e) : e_(e) { e_.beginEvent(); }
    ~EventScope() { e_.endEvent(); }
    EventScope(const EventScope&) = delete;
    EventScope& operator=(const EventScope&) = delete;

private:
    CardEditor& e_;
};

// The status line's pointer read-out: "X:" and "Y:" in whole millimetres.
QString pointerStatus(float x, float y);

} // namespace canvas
