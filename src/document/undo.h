#pragma once
// The undo history of edits to the card.
//
// Every edit that changes the card is one step. An edit opens its step with
// SaveUndo before it changes anything; what the step holds is found by
// comparing the card with the card as the history last saw it, so nothing
// an edit changes can be left out: objects (every property, pictures
// included), objects that came or went, the stacking order, and the card's
// size, colour and background picture. A step keeps only what changed, each
// object's state before and after the edit; a picture that did not change is
// shared with the card, not copied.
//
// The open step takes in the card's changes until the next SaveUndo, Undo or
// Redo closes it. A step that ends up changing nothing is dropped, so it
// neither takes an Undo nor drops the steps that Redo would bring back. A
// change made with no step open becomes a step of its own.
//
// k Undos give the card exactly as it was k steps ago; k Redos after them
// give it exactly as it was before the Undos. A new step after Undos drops
// the steps beyond the position.
//
// The history works on the card document alone. Which edits open a step and
// what Undo and Redo do to the selection is canvas editing's: see
// canvas/undocommands.h.
#include "document/carddocument.h"

#include <deque>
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
    // Changes whenever the open step closes (SaveUndo, Undo, Redo,
    // InitUndo): an edit that runs over many events, such as typing, keeps
    // taking its changes into the step it opened while this stays the same.
    quint64 StepSerial() const { return serial_; }

private:
    friend void InitUndo(const CardDocument&, UndoHistory&);
    friend void SaveUndo(const CardDocument&, UndoHistory&, int, int);
    friend void CloseStep(const CardDocument&, UndoHistory&);
    friend void UndoRedo(CardDocument&, UndoHistory&, bool);
    friend void SetAutoSizeFlag(CardDocument&, UndoHistory&, const ObjRef&);

    void bind(const CardDocument& card);
    void closeStep();
    void listStep(UndoStep change);
    void dropOldestStep();

    const CardDocument* card_ = nullptr;
    std::unique_ptr<CardDocument> seen_; // the card as the history last saw it
    bool open_ = false;                  // a step takes in changes
    bool openListed_ = false;            // and it is UndoSteps[UndoPos]
    qint16 openKind_ = 0, openAction_ = 0;
    int records_ = 0;
    quint64 serial_ = 0;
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

// An edit of the card made in one go, in an undo step of its own when the
// card has a history (`h` not null): opens the step, applies, marks the
// card changed and closes the step. Canvas editing's edits go through
// canvas::CardEditor::applyEdit, which adds what the window must hear.
template <class Apply>
void EditCard(CardDocument& card, UndoHistory* h, UndoAction action, Apply&& apply)
{
    if (h)
        SaveUndo(card, *h, UndoKindObjects, action);
    apply();
    card.markChanged();
    if (h)
        CloseStep(card, *h);
}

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
