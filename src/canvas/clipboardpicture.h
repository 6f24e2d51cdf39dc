#pragma once
// The Space key on the card: the picture on the system clipboard goes into
// the selected logos.
#include "canvas/cardeditor.h"

namespace canvas {

// Puts the system clipboard's picture into the single selected logo, or into
// every logo of the multi-selection; other kinds are left alone. The
// clipboard is read (in memory, within its size limits) only when a logo is
// selected; without a picture on it nothing changes. One undo step, and the
// card marked changed, when a logo took the picture.
void ClipboardPictureIntoLogos(CardEditor& e);

} // namespace canvas
