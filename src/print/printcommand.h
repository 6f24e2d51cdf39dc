#pragma once
// The designer's print command: the check for an installed printer, the
// pictures of the card the print window prints from, and the print window.
#include "document/carddocument.h"
#include "print/preview.h"

#include <QtGlobal>

#include <QImage>
#include <QString>

class QWidget;

namespace print {

// Resolution of the card picture picture mode prints, as long as the
// picture stays within PrintPicturePixels; a larger card gets fewer dots.
inline constexpr int SnapshotDpi = 600;
inline constexpr qint64 PrintPicturePixels = 40'000'000;

// The card's capture, taken when the print window opens. Width and Height
// give the card's size in twips (5103 x 3061.8 for 90 x 54 mm), which is
// the size of every card slot: the sheet is counted, laid out and printed
// with the card's own pitch.
//  - CardSnapshot: every visible object, a render of the card model (never
//    of the screen) at the preview's resolution, one pixel a screen pixel
//    (the card rounded to whole pixels), shown stretched to the slot.
//    Null when the picture could not be made (no memory for it).
// Text mode paints the card's art (the card without its texts and symbols)
// straight into the printer's page under the printer text, at the
// printer's own resolution. What picture mode prints is rendered when it
// first prints (PrintPicture), so opening the window costs the same for a
// card of any size.
struct CardSnapshots {
    QImage CardSnapshot;
    float Width = 0;
    float Height = 0;
};

// The capture of the card; the card itself is not changed.
CardSnapshots TakeCardSnapshots(const doc::CardDocument& card);

// The card as picture mode prints it: every visible object (without the
// texts and symbols when `withoutTexts`), width x height twips, at
// SnapshotDpi or, for a card too large for that, at the resolution that
// keeps it within PrintPicturePixels. Null when the picture could not be
// made.
QImage PrintPicture(const doc::CardDocument& card, float width, float height, bool withoutTexts = false);

// What the user is told when a picture of the card could not be made.
inline const QString NoCardPictureMessage =
    QStringLiteral("名片图片没有生成，不能打印！请关闭一些程序后再试。");

// True when a printer is installed. Otherwise asks whether to add one now
// and, on Yes, opens the desktop's printer set-up; false either way.
bool PrinterInstalled(QWidget* owner);

// The print command after the check: takes the card's capture and shows the
// print window modally until it closes, on the caller's session of the run;
// when the capture could not be made it says so and the window stays shut.
// The caller clears the selection first.
void ShowPrintWindow(const doc::CardDocument& card, PrintSession& session, QWidget* owner);

} // namespace print
