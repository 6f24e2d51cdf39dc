#pragma once
// The object clipboard: Copy, Cut and Paste of card objects inside the
// designer (the system clipboard is never used). Copy and Cut put the
// selected objects into EditingState::ClipList; each Paste makes a new
// object of its kind from each of them, as they are at the moment of the
// paste. A cut object is hidden, not unloaded, so that it can serve as a
// source; once the clipboard no longer holds it, the purge unloads it.
#include "canvas/cardeditor.h"
#include "platform/units.h"

#include <vector>

namespace canvas {

// Line copies stand this far right of and below their source (1 mm).
inline constexpr float PastedLineOffset = float(platform::TwipsPerMm);

// Whether Paste has something to paste: a held object is still loaded.
bool ClipFull(const EditingState& s, const doc::CardDocument& card);
// Whether the clipboard holds `ref` (loaded or not).
bool ClipHolds(const EditingState& s, const doc::ObjRef& ref);

// The selection becomes the clipboard's content (nothing selected: the
// clipboard keeps what it holds), then DeselectAll.
void CopyObjects(CardEditor& e);
// As CopyObjects, but the selected objects are hidden first and the panels
// reset; they keep their place in ZList. One undo step.
void CutObjects(CardEditor& e);
// One new object for each held object that is still loaded, in the order
// they were copied, each on top of the stacking list; boxes at the last press
// point while one object is selected, otherwise on their source; lines 1 mm
// right and down. The copy has every property the card file keeps of its
// source, its AutoSize and tooltip too. The new objects form one undo step
// (none when nothing was pasted); CurrentCtl becomes the last one; the
// selection flags stay. Then PurgeHiddenObjects. Returns the new objects.
// A card that cannot take them all takes none: the user is told, nothing
// changes.
std::vector<doc::ObjRef> PasteObjects(CardEditor& e);
// Unloads the hidden card objects that the clipboard does not hold.
void PurgeHiddenObjects(CardEditor& e, const CardWrite& w);
// Empties the clipboard and unloads what only it kept (the Delete command).
void EmptyObjectClipboard(CardEditor& e, const CardWrite& w);

} // namespace canvas
