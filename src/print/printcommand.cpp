/*
 * Runs the designer's print command: the printer check, the renders of the card model and the
 * print window. render is shared by the preview capture and picture-mode printing; it sizes an RGB
 * image from twips and a resolution, fills it white and paints the card through doc::paintCard.
 */
#include "print/printcommand.h"

#include "document/render.h"
#include "platform/modal.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "print/form2.h"
#include "platform/numbers.h"

#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace print {
namespace {

// Null when the picture could not be made.
QImage render(const doc::CardDocument& card, float width, float height, double dpi, bool withoutTexts = false)
{
    // Pixels per twip: a card 5103 twips wide at 600 dpi is 5103 * 600 / 1440 = 2126.25, rounded
    // to 2126 pixels.
    const double scale = dpi / platform::TwipsPerInch;
    // At least one pixel each way, so a zero-size card still gets an image.
    const int w = std::max(1, platform::roundHalfAwayToInt(double(width) * scale));
    const int h = std::max(1, platform::roundHalfAwayToInt(double(height) * scale));
    QImage img(w, h, QImage::Format_RGB32);
    // A null image, when the allocation failed, goes back unpainted for the caller to test.
    if (img.isNull())
        return img;
    // Stores the resolution in the image as dots per metre, dpi / 0.0254.
    img.setDotsPerMeterX(platform::roundHalfAwayToInt(dpi / 0.0254));
    img.setDotsPerMeterY(platform::roundHalfAwayToInt(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    doc::RenderOptions opts;
    opts.scale = scale;
    opts.withoutTexts = withoutTexts;
    doc::paintCard(p, card, opts);
    return img;
}

} // namespace

CardSnapshots TakeCardSnapshots(const doc::CardDocument& card)
{
    CardSnapshots s;
    s.Width = card.CardWidth;
    s.Height = card.CardHeight;
    // The preview's picture: the card as the screen shows it, in whole pixels of 15 twips.
    s.CardSnapshot = render(card, s.Width, s.Height, platform::TwipsPerInch / platform::TwipsPerPixel);
    return s;
}

QImage PrintPicture(const doc::CardDocument& card, float width, float height, bool withoutTexts)
{
    double dpi = SnapshotDpi;
    // The pixel count at full resolution. Over the limit, dpi shrinks by the square root of the
    // ratio so the count lands on the limit: 80 million pixels at 600 dpi gives about 424 dpi.
    const double pixels = double(width) * double(height) * (dpi / platform::TwipsPerInch) * (dpi / platform::TwipsPerInch);
    if (pixels > double(PrintPicturePixels))
        dpi *= std::sqrt(double(PrintPicturePixels) / pixels);
    return render(card, width, height, dpi, withoutTexts);
}

bool PrinterInstalled(QWidget* owner)
{
    platform::PrinterService& printers = platform::printerService();
    if (!printers.printerNames().isEmpty())
        return true;
    if (platform::MsgBox(QStringLiteral("系统没有安装打印机,是否现在添加?"), platform::vbYesNo | platform::vbQuestion,
                         QStringLiteral("提示"), owner)
        == platform::vbYes)
        printers.openPrinterSetup();
    return false;
}

void ShowPrintWindow(const doc::CardDocument& card, PrintSession& session, QWidget* owner)
{
    // The wait cursor covers both the capture and the building of the window, and is restored on
    // either path before anything is shown.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const CardSnapshots snapshots = TakeCardSnapshots(card);
    if (snapshots.CardSnapshot.isNull()) {
        QGuiApplication::restoreOverrideCursor();
        platform::MsgBox(NoCardPictureMessage, platform::vbExclamation, QStringLiteral("提示"), owner);
        return;
    }
    Form2 window(card, snapshots, session, owner);
    // The window has loaded: the pointer is the arrow again.
    QGuiApplication::restoreOverrideCursor();
    // Blocks until the window closes; the window lives on this stack frame.
    platform::execModal(window);
}

} // namespace print
