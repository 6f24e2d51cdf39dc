#pragma once
// The undo history of edits to the card.
//
// Every edit that changes the card is one step. An edit opens its step with
// SaveUndo before it changes anything and closes it with CloseStep as it
// ends; what the step holds is found by comparing the card with the card as
// the history last saw it, so nothing an edit changes can be left out:
// objects (every property, pictures included), objects that came or went,
// the stacking order, and the card's size, colour and background picture. A
// step keeps only what changed, each object's state before and after the
// edit; a picture that did not change is shared with the card, not copied.
//
// A step is listed when its first change is taken in; a step that ends up
// changing nothing is dropped, so it neither takes an Undo nor drops the
// steps that Redo would bring back. A change made with no step open becomes
// a step of its own.
//
// A gesture (a drag, the keystrokes into one caption) is one step made by
// many edits: OpenGesture opens it, JoinGesture lets a later edit of the
// gesture continue it while no other step came after it, EndGesture ends it
// at the release. A gesture of the pointer keeps its step open until the
// release; any other edit closes its step as it ends, so a change after it
// is a step of its own.
//
// k Undos give the card exactly as it was k steps ago; k Redos after them
// give it exactly as it was before the Undos. A new step after Undos drops
// the steps beyond the position.
//
// The history is also the one record of whether the card changed since it
// was last started, read or written (DocSaved): every change it takes in,
// every Undo and Redo, and markChanged (a command that counts as a change
// of the card without changing what a step holds) count as a change.
//
// The history compares only what may have changed: the objects the card
// handed out to change since it last looked (ControlArray's record of
// writes), the stacking order and the card's face; a card changed as a
// whole (read, assigned, emptied) is compared object by object.
//
// The history works on the card document alone. Which edits open a step and
// what Undo and Redo do to the selection is canvas editing's: see
// canvas/undocommands.h.
#include "document/carddocument.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace doc {

// UndoStep.Kind: a step over the card (the blank step 0 has Kind 0).
inline constexpr int UndoKindObjects = 1;

// UndoStep.Action codes: the kind of edit a step belongs to.
enum UndoAction : qint16 {
    UndoCreated = 1,    // objects placed or pasted
    UndoMoved = 2,      // objects dragged
    UndoResized = 3,    // objects resized by a grip
    UndoProperties = 4, // anything else: properties, commands, pictures, the card itself
    UndoRestacked = 5,  // an object's place in the stacking order
};

// Steps the history holds at most (16-bit numbers), and object records over
// all its steps; beyond either the oldest steps are dropped.
inline constexpr int MaxUndoSteps = 32767;
inline constexpr int MaxUndoRecords = 32767;

// One object's part of a step: its state before and after the edit, each
// absent when the object was not loaded then.
struct UndoObj {
    ObjRef Ref;
    std::optional<CardObject> Before, After;
};

// The card's own properties a step may change.
struct CardFace {
    float CardWidth = 0, CardHeight = 0;
    quint32 CardBackColor = 0;
    Picture CardPicture;
    bool operator==(const CardFace&) const = default;
};

// A change of the stacking list: from place At, the entries Before were
// replaced by the entries After.
struct ZListSplice {
    int At = 0;
    std::vector<ZEntry> Before, After;
};

struct UndoStep {
    qint16 Kind = 0;
    qint16 Action = 0;
    qint16 CreateFlag = 0; // -1 for a creation step
    std::vector<UndoObj> Objs; // by kind, then index
    std::optional<ZListSplice> ZOrder;
    std::optional<CardFace> FaceBefore, FaceAfter;

    bool changesNothing() const { return Objs.empty() && !ZOrder && !FaceBefore; }
};

// The history: its steps, the position and whether a step is open.
class UndoHistory {
public:
    UndoHistory();
    ~UndoHistory();
    UndoHistory(UndoHistory&&) noexcept;
    UndoHistory& operator=(UndoHistory&&) noexcept;

    // Element 0 is the blank step that stands for the card as the history
    // began; steps 1 .. upper bound follow in recording order. A deque, so
    // that forgetting the oldest step at the bound costs that step alone.
    std::deque<UndoStep> UndoSteps{UndoStep{}};
    // The current position: the card is as step UndoPos left it.
    qint16 UndoPos = 0;

    // Takes in what changed on the card since the history last looked (into
    // the open step, or into a step of its own when none is open).
    void TakeChanges();
    // Undo is possible while UndoPos > 0, Redo while UndoPos is below the
    // upper bound of UndoSteps, once the card's changes are taken in.
    bool CanUndo();
    bool CanRedo();
    // Both at once, the card's changes taken in once.
    struct States {
        bool canUndo = false, canRedo = false;
    };
    States CommandStates();
    // Object records over all steps.
    int records() const { return records_; }
    // Changes whenever a new step is listed or the position moves (Undo,
    // Redo, InitUndo): the keystrokes into one caption keep their step, and
    // this stays the same, while no other step came after it.
    quint64 StepSerial() const { return serial_; }

    // Whether the card has no change since it was started, read or written
    // (the card's changes so far taken in first).
    bool DocSaved();
    // A change of the card that no step holds (the formats for new objects,
    // a command that counts as a change).
    void markChanged();
    // The card as it is now is the one its file holds.
    void markSaved();
    // Told each time DocSaved turns (the window's caption and command
    // states follow it).
    void setSavedListener(std::function<void(bool saved)> listener) { savedListener_ = std::move(listener); }

private:
    friend void InitUndo(const CardDocument&, UndoHistory&);
    friend void SaveUndo(const CardDocument&, UndoHistory&, int, int);
    friend void CloseStep(const CardDocument&, UndoHistory&);
    friend void OpenGesture(const CardDocument&, UndoHistory&, int);
    friend void JoinGesture(const CardDocument&, UndoHistory&, int);
    friend void EndGesture(const CardDocument&, UndoHistory&);
    friend void UndoRedo(CardDocument&, UndoHistory&, bool);
    friend void SetAutoSizeFlag(CardDocument&, UndoHistory&, const ObjRef&);

    void bind(const CardDocument& card);
    void closeStep();
    void listStep(UndoStep change);
    void dropOldestStep();
    void openStep(int kind, int action, bool gesture);
    // Counts a change of the card; the listener hears when the card stops
    // being saved.
    void noteChange();

    // Takes in the card's record of writes since the history last looked:
    // the objects written join those that may differ from seen_. Returns
    // whether any was written.
    bool takeWrites();
    // seen_ is the card as it is now: nothing may differ.
    void inStep();
    // The objects `step` holds may differ from seen_.
    void mayDiffer(const UndoStep& step);
    // What differs between seen_ and the card (its records held in
    // `records` where they fit).
    UndoStep change(std::vector<UndoObj> records = {}) const;
    // The records of a step let go, emptied, for the next step to hold its
    // own in: a step as large (a nudge of a large selection, a drag's moves
    // taken in again) then writes to memory in use rather than fresh pages.
    std::vector<UndoObj> spare_;
    void keepSpare(std::vector<UndoObj> records);

    const CardDocument* card_ = nullptr;
    std::unique_ptr<CardDocument> seen_; // the card as the history last saw it
    // Each array's place in its record of writes, and the indexes (sorted)
    // that may differ from seen_; all of them after a change of the whole card.
    std::array<quint64, std::size(ObjectKinds)> places_{};
    std::array<std::vector<int>, std::size(ObjectKinds)> dirty_;
    bool dirtyAll_ = false;
    bool open_ = false;                  // a step takes in changes
    bool openListed_ = false;            // and it is UndoSteps[UndoPos]
    qint16 openKind_ = 0, openAction_ = 0;
    bool openIsGesture_ = false;         // the open step is the gesture's
    int records_ = 0;
    quint64 serial_ = 0;
    // The gesture that later edits may join: its kind and action, and once
    // its step is listed, the serial that listed it.
    struct Gesture {
        bool active = false, listed = false;
        quint64 serial = 0;
        qint16 kind = 0, action = 0;
    };
    Gesture gesture_;
    quint64 changes_ = 0, savedAt_ = 0; // changes counted, and the count at the last save
    std::function<void(bool)> savedListener_;
};

// Empties the history and starts it at the card as it is now: UndoSteps
// keeps only its blank element 0 and UndoPos = 0. Call it after the card's objects were
// emptied or loaded (New, Open, reopen). A history never started starts at
// the card as it is when first used.
void InitUndo(const CardDocument& card, UndoHistory& h);

// Closes the open step and opens a step of `Kind` and `Action` for the edit
// about to change the card.
void SaveUndo(const CardDocument& card, UndoHistory& h, int Kind, int Action);

// Closes the open step, taking in what changed since it opened: an edit
// that made its change in one go ends its step here, and whatever changes
// the card after it is no part of it.
void CloseStep(const CardDocument& card, UndoHistory& h);

// A gesture's first edit: closes the open step and opens the gesture's step
// (`Action`), which the gesture's later edits join.
void OpenGesture(const CardDocument& card, UndoHistory& h, int Action);
// A later edit of the gesture: the gesture's step while it is open (a drag
// keeps it open from move to move); else closes the open step and opens the
// gesture's step again while it is the newest step (or, before the gesture
// changed anything, while no other step came since it opened). With no
// gesture, or one that another step followed, the edit's changes are a step
// of their own (`Action`).
void JoinGesture(const CardDocument& card, UndoHistory& h, int Action);
// The gesture ends (its release): closes the open step; no later edit joins it.
void EndGesture(const CardDocument& card, UndoHistory& h);

// Turns on a text's AutoSize flag as no step: the flag is no part of what
// the card shows or what its file keeps, so a text whose box already fits
// its caption is the same card with it set, and Undo has nothing to bring
// back. Closes the open step first; the history takes the flag as the
// object's state from here on.
void SetAutoSizeFlag(CardDocument& card, UndoHistory& h, const ObjRef& ref);

// Closes the open step, then moves one step back (IsUndo) or forward and
// gives the card that step's state: before the step for Undo, after it for
// Redo.
void UndoRedo(CardDocument& card, UndoHistory& h, bool IsUndo);

} // namespace doc
