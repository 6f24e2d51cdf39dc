#pragma once
// The picture of the card, captured by painting the model (never by reading
// the screen), so covered or off-screen canvases capture correctly.
#include "document/carddocument.h"

#include <QImage>

namespace canvas {

// The card as the canvas shows it without selection marks: 15 twips per
// pixel, the card's size rounded to whole pixels (340 x 204 for 90 x 54 mm).
QImage captureCard(const doc::CardDocument& card);

} // namespace canvas
