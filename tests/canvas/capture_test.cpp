#include "canvas/capture.h"
#include "canvas/cardcanvas.h"
#include "canvas/selection.h"
#include "canvas/placing.h"
#include "document/creators.h"
#include "canvas/cardsetup.h"
#include "common/testenv.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace canvas;

TEST(CardCapture, SizeOfTheCardInPixelsWithoutSelectionMarks)
{
    struct Case {
        float w, h;
        QSize px;
    };
    // 90 x 54 mm, 85 x 54 mm, portrait 54 x 90 mm.
    for (const Case c : {Case{5103.0f, 3061.8f, {340, 204}}, Case{4819.5f, 3061.8f, {321, 204}},
                         Case{3061.8f, 5103.0f, {204, 340}}}) {
        doc::CardDocument m;
        m.CardWidth = c.w;
        m.CardHeight = c.h;
        EXPECT_EQ(captureCard(m).size(), c.px) << c.w << " x " << c.h;
    }

    CardSetup m;
    m.card.CardBackColor = 0x00FFFFFF;
    m.ed.edit.DownLeft = 1500;
    m.ed.edit.DownTop = 750;
    PlaceNewObject(m.ed, doc::KindBoundImg, 0, 0, 0)->Width = 600;
    ShowGrips(m.ed, 0);
    ShowSelectBox(m.ed);
    const QImage img = captureCard(m.card);
    EXPECT_EQ(img.pixel(1500 / 15 + 2, 750 / 15 + 2), qRgb(0, 0, 0)) << "the colour block";
    EXPECT_EQ(img.pixel(1500 / 15 - 2, 750 / 15 - 2), qRgb(255, 255, 255)) << "no grip in a capture";
}

TEST(CardCapture, WindowClientAreaIsRenderedFromTheWidget)
{
    CardSetup m;
    m.card.CardBackColor = 0x00336699;
    CardCanvas canvas(&m.ed);
    const QImage img = CaptureWindow(&canvas, true, 10, 20, 50, 40);
    ASSERT_EQ(img.size(), QSize(50, 40));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0x99, 0x66, 0x33));
    EXPECT_TRUE(CaptureWindow(&canvas, true, 0, 0, 0, 10).isNull());
}

// The screen rectangle lands on the clipboard, its corners rounded to whole
// pixels; with nothing to take the clipboard keeps what it held. (The
// offscreen screen leaves the pixels outside windows unset, so only the
// picture's size and form are compared.)
TEST(CardCapture, ScreenRectangleGoesToTheClipboard)
{
    auto& clip = testenv::clipboard();
    QImage before(4, 4, QImage::Format_RGB32);
    before.fill(Qt::red);
    struct Case { double x1, y1, x2, y2; QSize taken; };
    const Case cases[] = {
        {10.4, 20.6, 60.4, 50.6, {50, 30}}, // 10,21 .. 60,51
        {0, 0, 1.5, 1.5, {2, 2}},
        {30, 30, 30, 80, {}},               // no width
        {30, 30, 80, 30.4, {}},             // no height
        {80, 80, 30, 30, {}},               // corners the wrong way round
    };
    for (const Case& c : cases) {
        const QString where = QStringLiteral("(%1,%2)-(%3,%4)").arg(c.x1).arg(c.y1).arg(c.x2).arg(c.y2);
        clip = platform::ScriptedClipboard{};
        clip.setImage(before);
        CaptureScreenToClipboard(c.x1, c.y1, c.x2, c.y2);
        const QImage screen = c.taken.isEmpty()
                                  ? QImage()
                                  : CaptureWindow(nullptr, false, int(std::lround(c.x1)), int(std::lround(c.y1)),
                                                  c.taken.width(), c.taken.height());
        if (screen.isNull()) {
            EXPECT_EQ(clip.writes, 1) << where.toStdString();
            EXPECT_EQ(clip.image(), before) << where.toStdString();
        } else {
            EXPECT_EQ(clip.writes, 2) << where.toStdString();
            EXPECT_EQ(clip.image().size(), c.taken) << where.toStdString();
            EXPECT_EQ(clip.image().format(), screen.format()) << where.toStdString();
        }
    }
}
