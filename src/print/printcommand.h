#pragma once
// The designer's print command: the check for an installed printer, the two
// pictures of the card the print window prints from, and the print window.
#include "document/carddocument.h"
#include "print/preview.h"

#include <QtGlobal>

#include <QImage>

class QWidget;

namespace print {

// Resolution of the card picture picture mode prints, as long as the
// picture stays within PrintPicturePixels; a larger card gets fewer dots.
inline constexpr int SnapshotDpi = 600;
inline constexpr qint64 PrintPicturePixels = 40'000'000;

// The card's two captures, taken when the print window opens. Width and
// Height give their size in twips, the card rounded to whole screen pixels
// (5100 x 3060 for 90 x 54 mm), which is the size of every card slot.
//  - CardSnapshot: every visible object, a render of the card model (never
//    of the screen) at the preview's resolution, one pixel a screen pixel.
//  - CardArtSnapshot: the card with its visible text and symbol objects
//    hidden. Text mode paints it straight into the printer's page under the
//    printer text, at the printer's own resolution.
// What picture mode prints is rendered when it first prints (PrintPicture),
// so opening the window costs the same for a card of any size.
struct CardSnapshots {
    QImage CardSnapshot;
    doc::CardDocument CardArtSnapshot;
    float Width = 0;
    float Height = 0;
};

// Both captures of the card; the card itself is not changed.
CardSnapshots TakeCardSnapshots(const doc::CardDocument& card);

// The whole card as picture mode prints it: every visible object, width x
// height twips, at SnapshotDpi or, for a card too large for that, at the
// resolution that keeps it within PrintPicturePixels.
QImage PrintPicture(const doc::CardDocument& card, float width, float height);

// True when a printer is installed. Otherwise asks whether to add one now
// and, on Yes, opens the desktop's printer set-up; false either way.
bool PrinterInstalled(QWidget* owner);

// The print command after the check: takes both pictures and shows the
// print window modally until it closes, on the caller's session of the run.
// The caller clears the selection first.
void ShowPrintWindow(doc::CardDocument& card, PrintSession& session, QWidget* owner);

} // namespace print
