// A sheet painted on a print run's own thread while the window's thread
// goes on painting the card on screen: neither leans on what the other
// keeps between paints.
#include "document/creators.h"
#include "document/render.h"
#include "print/sheetprint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <atomic>
#include <climits>
#include <functional>
#include <semaphore>
#include <thread>

using namespace print;

namespace {

// A page that draws nothing and tells `onText` of every text drawn on it,
// on the thread painting it: a test stops a painter there.
class TextWatchEngine : public QPaintEngine {
public:
    TextWatchEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override
    {
        if (onText)
            onText();
    }
    Type type() const override { return QPaintEngine::User; }
    std::function<void()> onText;
};

class TextWatchPage : public QPaintDevice {
public:
    static constexpr int Dpi = 600;
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable TextWatchEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight: return 20 * Dpi;
        case PdmWidthMM:
        case PdmHeightMM: return 508;
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return Dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return QPaintDevice::metric(m);
        }
    }
};

} // namespace

// Text mode paints a colour block's caption (a space) with the card's
// painter on the print run's thread. Meanwhile the canvas repaints parts
// of the card without the block, frame after frame, as its timers and a
// change of screen make it do: what the print thread is drawing stays its
// own until it is done with it.
TEST(SheetThreads, TheCanvasRepaintingWhileAColourBlockPrintsLeavesThePrintThreadItsCaption)
{
    doc::CardDocument card;
    doc::CardObject* block = doc::CreateColorBlock(card, 0, 300, 300);
    block->Width = 2000;
    block->Height = 1500; // many lines of its caption's font high
    block->BackStyle = doc::BackOpaque;
    block->BackColor = 0x0080FF;
    doc::CardObject* text = doc::CreateLabel(card, 0, 3000, 2000);
    text->Caption = QStringLiteral("张经理");
    const std::vector<CardSlot> cards = {{0, 0, card.CardWidth, card.CardHeight, true}};
    SheetContent sheet;
    sheet.Image1 = &cards;
    sheet.Rows = sheet.Cols = 1;
    sheet.cardWidth = card.CardWidth;
    sheet.cardHeight = card.CardHeight;
    sheet.document = &card;
    const SheetOptions options; // text mode

    // The print thread stops as it draws its first text: the block's caption
    // (the texts print after the art).
    TextWatchPage page;
    std::binary_semaphore stopped(0), goOn(0);
    std::atomic<bool> seen = false, atText = false;
    page.engine.onText = [&] {
        if (seen.exchange(true))
            return;
        atText = true;
        stopped.release();
        goOn.acquire();
    };
    std::thread printing([&] {
        QPainter p(&page);
        p.scale(double(TextWatchPage::Dpi) / 1440.0, double(TextWatchPage::Dpi) / 1440.0);
        PaintSheet(p, TextWatchPage::Dpi, sheet, options);
        if (!seen.exchange(true))
            stopped.release(); // no text drawn: nothing to wait for
    });
    stopped.acquire();
    if (!atText) {
        printing.join();
        FAIL() << "the sheet drew no text";
    }

    // The canvas: the text's area painted again and again, the block not.
    QImage screen(int(card.CardWidth / 15), int(card.CardHeight / 15), QImage::Format_RGB32);
    doc::RenderOptions opts;
    opts.areas = {doc::paintBounds(*text)};
    EXPECT_FALSE(opts.areas[0].intersects(doc::paintBounds(*block)));
    for (int frame = 0; frame < 5; ++frame) {
        QPainter p(&screen);
        doc::paintCard(p, card, opts);
    }
    goOn.release();
    printing.join();
}
