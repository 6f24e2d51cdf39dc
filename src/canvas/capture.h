#pragma once
// Pictures of the card and of windows. The card is captured by painting the
// model (never by reading the screen), so covered or off-screen canvases
// capture correctly; only the desktop capture reads the screen.
#include "document/carddocument.h"

#include <QImage>

class QWidget;

namespace canvas {

// The card as the canvas shows it without selection marks: 15 twips per
// pixel, the card's size rounded to whole pixels (340 x 204 for 90 x 54 mm).
QImage captureCard(const doc::CardDocument& card);

// A rectangle (pixels) of a window: its client area when `client`, else the
// whole window with its frame. A null `window` means the desktop: the
// rectangle is taken from the screen. A null image when nothing can be taken.
QImage CaptureWindow(QWidget* window, bool client, int left, int top, int width, int height);

// Copies the screen rectangle between two corners (pixels) onto the
// clipboard as a picture. The clipboard is left as it was when the screen
// cannot be read.
void CaptureScreenToClipboard(double x1, double y1, double x2, double y2);

} // namespace canvas
