#pragma once
// The designer's print command: the check for an installed printer, the two
// pictures of the card the print window prints from, and the print window.
#include "document/carddocument.h"

#include <QImage>

class QWidget;

namespace print {

// Resolution of the card pictures taken for printing.
inline constexpr int SnapshotDpi = 600;

// The card's two pictures. Both are renders of the card model (never of the
// screen) at SnapshotDpi; Width and Height give their size in twips, the
// card rounded to whole screen pixels (5100 x 3060 for 90 x 54 mm), which is
// the size of every card slot on the sheet.
struct CardSnapshots {
    QImage CardSnapshot;    // every visible object
    QImage CardArtSnapshot; // the same without the text and symbol objects
    float Width = 0;
    float Height = 0;
};

// Both pictures of the card; its objects are visible as before afterwards.
CardSnapshots TakeCardSnapshots(doc::CardDocument& card);

// True when a printer is installed. Otherwise asks whether to add one now
// and, on Yes, opens the desktop's printer set-up; false either way.
bool PrinterInstalled(QWidget* owner);

// The print command after the check: takes both pictures and shows the
// print window modally until it closes. The caller clears the selection
// first.
void ShowPrintWindow(doc::CardDocument& card, QWidget* owner);

} // namespace print
