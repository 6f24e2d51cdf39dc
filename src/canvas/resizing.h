#pragma once
// Resizing with the pointer and the geometry of lines: a line end dragged,
// one object resized by a grip (mirroring the grip when the pointer crosses
// the opposite edge), a multi-selection resized from a handle, and lines
// laid flat or upright about their midpoints.
#include "canvas/cardeditor.h"

namespace canvas {

// Moves the end CurGrip (0 first, else second) of the current line to the
// pointer, Y kept on the card; the dragged grip's corner follows the end.
void DragLineEnd(CardEditor& e, const CardWrite& w, float x, float y);
// Moves the edges of the current box object that grip CurGrip controls to
// the pointer (kept on the card). An edge that would cross the opposite edge
// stays and CurGrip turns into the mirrored grip. Then the frame and grips.
void ResizeByGrip(CardEditor& e, const CardWrite& w, float x, float y);
// Moves the edges of every SelList object by the pointer's change since the
// previous step (DownX, DownY), each by its entry's own Grip (mirrored
// instead of a size that would stop being positive); lines move an end or a
// coordinate. Then DownX, DownY = the pointer and the handles are redrawn.
void ResizeSelection(CardEditor& e, const CardWrite& w, float x, float y);
// Lays the selected lines flat (0) or upright (1) about their midpoints,
// keeping their lengths, then clears the marks. Other directions only clear.
void StraightenLine(CardEditor& e, const CardWrite& w, int direction);
// The line panel's commands "水平放置" (0) and "垂直放置" (1): an undo step of
// the selection, StraightenLine, then the selection's marks again (grips of
// a single selection, handles of a multi-selection) and the reference box.
void StraightenCommand(CardEditor& e, int direction);

} // namespace canvas
