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
// Objects are named in the snapshots by array name and index and looked up
// again on every use; an object that is no longer loaded is passed over.
#include "document/cardmodel.h"

#include <QImage>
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
};

// Steps and snapshot records the history holds at most (16-bit numbers);
// beyond that the oldest steps are dropped.
inline constexpr int MaxUndoSteps = 32767;
inline constexpr int MaxUndoRecords = 32767;

// Empties the history: UndoSteps and UndoObjs keep only their blank element
// 0 and UndoPos = 0. UndoPending and UndoLastAction keep their values. Call it
// after the card's objects were emptied or loaded (New, Open, reopen).
void InitUndo(CardModel& m);

// Records a step after the current position, dropping every step beyond it.
// With Kind 1 it snapshots the selection: CurrentCtl while SingleSel is set,
// otherwise the Ctl of every SelList entry while MultiSel is set, otherwise
// nothing. A creation step (Action 1) records only objects that came onto the
// card since the previous creation step (or since InitUndo), so undoing it
// never removes an object that was there before. When a selected object is no
// longer loaded the recording ends there: the step keeps the snapshots taken
// so far and is otherwise recorded like any other (UndoPending set,
// UndoLastAction = Action, a creation step's objects count as old).
void SaveUndo(CardModel& m, int Kind, int Action);
// The same for an explicit list of objects instead of the selection (e.g. the
// objects a paste created). A null reference gives an empty record; an object
// that is not loaded is passed over.
void SaveUndo(CardModel& m, int Kind, int Action, const std::vector<ObjRef>& objects);

// Moves UndoPos one step back (IsUndo) or forward and applies the step's
// snapshots by its action. Dissolves the multi-selection first (MultiSel
// False; SelList entries held for pasting stay, every other entry is cleared).
// Asks the hooks to repaint.
void UndoRedo(CardModel& m, bool IsUndo);

// Fills record `Slot` of UndoObjs from the object `Obj` (kind taken from the
// array name; a logo's picture is kept with the record). A null reference
// leaves only the record's Step. False when `Obj` names an object that is not
// loaded, or `Slot` is out of range.
bool SnapshotObject(CardModel& m, const ObjRef& Obj, int Slot);

// Loads the object that `Item` describes, unless an object with its Name and
// Index is loaded, and sets it up from the record. A re-created logo shows
// `picture` (or the picture in Item.PictureBytes); the placeholder only when
// neither holds one. The object takes its old place in ZList when its entry is
// still there, otherwise it is appended once. Returns the object's reference,
// or a null reference when nothing was loaded.
ObjRef RecreateObject(CardModel& m, const CardItem& Item, const QImage& picture = QImage());

// Undo is possible while UndoPos > 0, Redo while UndoPos is below the upper
// bound of UndoSteps.
bool CanUndo(const CardModel& m);
bool CanRedo(const CardModel& m);

// The Undo command: when a step was recorded since the last Undo or Redo it
// first records the present state of the selection with the last step's
// action (a properties step after a creation, so it never removes anything),
// then UndoRedo(True), hides the selection marks, SingleSel = False, updates
// the command states and clears DocSaved.
void UndoCommand(CardModel& m);
// The Redo command: UndoRedo(False), updates the command states and clears
// DocSaved. The selection and its marks stay.
void RedoCommand(CardModel& m);

} // namespace doc
