#pragma once
// The undo history of edits to card objects.
//
// Every edit that can be undone records a step with SaveUndo before it
// changes the objects (a creation right after the new objects exist). A step
// holds CardItem snapshots of the objects it touched: their state before the
// edit, or, for a creation step, the new objects as placed. Undo goes to the
// previous step and applies it; Redo goes to the next one and applies it,
// except that a creation step is redone at its own position and then passed.
//
// Objects are named in the snapshots by kind and index and looked up again
// on every use; an object that is no longer loaded is passed over.
//
// The history works on the card document alone. What an edit records (the
// selection) and what Undo and Redo do to the selection is canvas editing's:
// see canvas/undocommands.h.
#include "document/carddocument.h"

#include <QImage>
#include <array>
#include <vector>

namespace doc {

// UndoStep.Kind: a step over card objects (the blank step 0 has Kind 0).
inline constexpr int UndoKindObjects = 1;

// UndoStep.Action codes.
enum UndoAction : qint16 {
    UndoCreated = 1,    // recorded after the new objects exist
    UndoMoved = 2,      // before the move
    UndoResized = 3,    // before the resize
    UndoProperties = 4, // before the change
    UndoRestacked = 5,  // before the change of place in ZList: properties and that place
};

// Steps and snapshot records the history holds at most (16-bit numbers);
// beyond that the oldest steps are dropped.
inline constexpr int MaxUndoSteps = 32767;
inline constexpr int MaxUndoRecords = 32767;

// The history: its steps and snapshot records, the position and whether an
// edit was recorded since the last Undo or Redo.
class UndoHistory {
public:
    std::vector<UndoStep> UndoSteps{UndoStep{}};
    std::vector<UndoObj> UndoObjs{UndoObj{}};
    qint16 UndoPos = 0;
    qint16 UndoPending = 0;
    qint16 UndoLastAction = 0;
    // Per object kind: the highest element index that was already on the card
    // when the history last took in new objects; a creation step records only
    // objects above it.
    std::array<int, 8> UndoOldTop{};

    // Undo is possible while UndoPos > 0, Redo while UndoPos is below the
    // upper bound of UndoSteps.
    bool CanUndo() const { return UndoPos > 0; }
    bool CanRedo() const { return UndoPos < int(UndoSteps.size()) - 1; }
};

// Empties the history: UndoSteps and UndoObjs keep only their blank element
// 0 and UndoPos = 0. UndoPending and UndoLastAction keep their values. Call it
// after the card's objects were emptied or loaded (New, Open, reopen).
void InitUndo(const CardDocument& card, UndoHistory& h);

// What a step does when one of its objects is not loaded.
enum class MissingObject {
    EndsRecording, // the step keeps the snapshots taken so far (a selection)
    PassedOver,    // the object is left out, the others are recorded
};

// Records a step after the current position, dropping every step beyond it.
// With Kind 1 it snapshots `objects`. A creation step (Action 1) records only
// objects that came onto the card since the previous creation step (or since
// InitUndo), so undoing it never removes an object that was there before. A
// null reference gives an empty record. However its recording ended, the step
// is recorded like any other (UndoPending set, UndoLastAction = Action, a
// creation step's objects count as old).
void SaveUndo(CardDocument& card, UndoHistory& h, int Kind, int Action, const std::vector<ObjRef>& objects,
              MissingObject missing = MissingObject::PassedOver);

// Moves UndoPos one step back (IsUndo) or forward and applies the step's
// snapshots by its action (the properties propUses() lists for undoing a
// move, a resize or a property edit); UndoPending becomes 0.
void UndoRedo(CardDocument& card, UndoHistory& h, bool IsUndo);

// Fills record `Slot` of UndoObjs from the object `Obj`: the properties
// propUses() lists for the snapshot of its kind (kind taken from the object's
// array; a logo's picture, with the bytes it keeps when it was not decoded, is
// kept with the record). A null reference
// leaves only the record's Step. False when `Obj` names an object that is not
// loaded, or `Slot` is out of range.
bool SnapshotObject(const CardDocument& card, UndoHistory& h, const ObjRef& Obj, int Slot);

// Loads the object that `Item` describes, unless an object with its kind and
// Index is loaded, and sets it up from the record. A re-created logo gets
// `picture` (or the picture in Item.PictureBytes, kept as bytes when they do
// not decode); the placeholder only when neither holds one. The object takes
// its old place in ZList when its entry is still there, otherwise it is
// appended once. Returns the object's reference, or a null reference when
// nothing was loaded.
ObjRef RecreateObject(CardDocument& card, const CardItem& Item, const Picture& picture = {});

} // namespace doc
