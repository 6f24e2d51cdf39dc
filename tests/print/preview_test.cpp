// The card slots of the sheet preview, the viewport's arithmetic and the
// printer-choice helpers, checked against the layout library.
#include "print/papertable.h"
#include "print/preview.h"
#include "print/sheetlayout.h"

#include "common/testenv.h"
#include "platform/settings.h"

#include <QPageSize>
#include <gtest/gtest.h>

using namespace print;

namespace {
// Fills a sheet input for paper code 9 with a 900 by 540 card and the same gap text on both axes,
// and returns js's result for it; the slot sizes the tests pass to BuildPreview are given
// separately.
SheetLayout a4Layout(const QString& gap = QStringLiteral("30"), Orientation o = Orientation::Portrait)
{
    SheetInput in;
    in.PaperId = 9;
    in.orientation = o;
    in.CardW = 900;
    in.CardH = 540;
    in.GapXText = gap;
    in.GapYText = gap;
    return js(in);
}
} // namespace

TEST(Preview, SlotsOfTheA4SheetStandWhereTheLayoutPutsThem)
{
    std::vector<CardSlot> s;
    const SheetLayout l = a4Layout();
    ASSERT_EQ(l.Cols, 2);
    ASSERT_EQ(l.Rows, 5);
    // The slot size passed here, not the layout's card size, is what each slot's Width and Height
    // must equal.
    BuildPreview(s, l, 5100, 3060);
    ASSERT_EQ(shownSlots(s), 10);
    struct Case { int k; float left, top; };
    // Slots run across a row first: with two columns, slot 1 is the next column and slot 2 the
    // next row. The step is the slot size plus 170.1 on both axes: 6035.1 is 765 + 5100 + 170.1,
    // and slot 9's top is 425 + 4 × (3060 + 170.1) = 13345.4.
    for (const Case& c : {Case{0, 765, 425}, Case{1, 6035.1f, 425}, Case{2, 765, 3655.1f}, Case{9, 6035.1f, 13345.4f}}) {
        SCOPED_TRACE(c.k);
        EXPECT_NEAR(s[size_t(c.k)].Left, c.left, 0.01);
        EXPECT_NEAR(s[size_t(c.k)].Top, c.top, 0.01);
        EXPECT_EQ(s[size_t(c.k)].Width, 5100);
        EXPECT_EQ(s[size_t(c.k)].Height, 3060);
    }
}

TEST(Preview, AFewerSlotLayoutHidesTheRestAndNoFitShowsNone)
{
    std::vector<CardSlot> s;
    // The first build leaves ten slots, so the smaller landscape layout has one to hide.
    BuildPreview(s, a4Layout(), 5100, 3060);
    // Landscape A4: 3 x 3 cards; the tenth slot stays made, hidden.
    BuildPreview(s, a4Layout(QStringLiteral("30"), Orientation::Landscape), 5100, 3060);
    // The vector keeps its ten slots; only Visible changes.
    EXPECT_EQ(s.size(), 10u);
    EXPECT_EQ(shownSlots(s), 9);
    EXPECT_FALSE(s[9].Visible);

    // A gap wider than the paper: not even slot 0 is shown, since nothing would print.
    const SheetLayout none = a4Layout(QStringLiteral("3000"));
    // A layout with no card that fits hides every slot, slot 0 included.
    ASSERT_EQ(none.CardCount, 0);
    BuildPreview(s, none, 5100, 3060);
    EXPECT_EQ(shownSlots(s), 0);
}

TEST(Preview, OneColumnAndTheSheetCornerRule)
{
    SheetLayout l;
    l.Cols = 1;
    l.Rows = 3;
    l.GapY = 10;
    l.x0 = 1; // an offset of exactly 0 is placed at 1
    l.y0 = -40;
    std::vector<CardSlot> s;
    BuildPreview(s, l, 1000, 500);
    ASSERT_EQ(shownSlots(s), 3);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s[size_t(k)].Left, 1);
        // A GapY of 10 adds 56.7 to each row's step, and the one column keeps every Left at 1.
        EXPECT_NEAR(s[size_t(k)].Top, -40 + k * (500 + 56.7), 0.01);
    }
}

TEST(Viewport, KeyStepsLandExactlyOnTheEnds)
{
    // A bar from 100 down to -1000: steps of 50, snapping at the ends.
    struct Case { int v; bool down; int expected; };
    for (const Case& c : {Case{100, true, 50}, Case{-940, true, -990}, Case{-960, true, -1000}, Case{-1000, true, -1000},
                          Case{-1000, false, -950}, Case{-160, false, -110}, Case{-140, false, 100}, Case{-130, false, 100}, Case{100, false, 100}}) {
        SCOPED_TRACE(testing::Message() << c.v << (c.down ? " down" : " up"));
        // The top end does not snap the same way as the bottom one. Going down, -960 would pass
        // -1000 and lands on it. Going up, -160 lands on -110, but -140 and -130 jump to 100.
        EXPECT_EQ(ScrollKeyStep(c.v, 100, -1000, c.down), c.expected);
    }
    // Far past 16 bits: the far edge is still reached.
    int v = 100;
    // Capped at 40 steps, reaching -70000 from 100 needs steps far larger than 50 on this range.
    for (int i = 0; i < 40 && v != -70000; ++i)
        v = ScrollKeyStep(v, 100, -70000, true);
    EXPECT_EQ(v, -70000);
}

TEST(Viewport, BarsAndCentring)
{
    const ScrollRange tall = scrollRangeFor(16840, 10000, 255);
    EXPECT_TRUE(tall.Visible);
    EXPECT_EQ(tall.Min, 100);
    // Max is minus (content − view + 170 + the third argument): 16840 − 10000 + 170 + 255 gives
    // -7265.
    EXPECT_EQ(tall.Max, -(16840 - 10000 + 170 + 255));
    EXPECT_EQ(tall.Value, 100);
    const ScrollRange huge = scrollRangeFor(63368, 10000, 255);
    // -(53368 + 425) = -53793, beyond what 16 bits hold.
    EXPECT_EQ(huge.Max, -(63368 - 10000 + 425)); // no 16-bit limit
    // Content shorter than the view needs no bar.
    EXPECT_FALSE(scrollRangeFor(9000, 10000, 255).Visible);

    // 20000 − 11907 − 510 leaves 7583 to spare, so the sheet sits at 3791.5.
    EXPECT_FLOAT_EQ(sheetPositionFor(20000, 11907), (20000 - 11907 - 510) / 2.0f);
    // Only 93 to spare, which is 510 or less, so the position stays at 100.
    EXPECT_FLOAT_EQ(sheetPositionFor(12000, 11907), 100); // fits, with 510 or less to spare
    EXPECT_FLOAT_EQ(sheetPositionFor(10000, 11907), 100);
}

TEST(PrinterChoice, PaperCodesFromQtOrFromTheTable)
{
    struct Case { QPageSize paper; int code; };
    // A QPageSize with no size, like one matching no code, gives 0.
    const std::vector<Case> cases = {
        {QPageSize(QPageSize::A4), 9},
        {QPageSize(QPageSize::Letter), 1},
        {QPageSize(QPageSize::A3), 8},
        // Qt names no code for these: the table's size does.
        {QPageSize(QPageSize::AnsiE), 26},
        {QPageSize(QSizeF(110, 220), QPageSize::Millimeter), 27},
        // No code has this size.
        {QPageSize(QSizeF(123.4, 56.7), QPageSize::Millimeter), 0},
        {QPageSize(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper.name().toStdString());
        EXPECT_EQ(PaperCodeOf(c.paper), c.code);
    }
}

TEST(PrinterChoice, CalibrationAndRememberedPaperPerPrinterName)
{
    testenv::reset();
    const QString app = platform::RegAppName;
    platform::SaveSetting(app, QStringLiteral("HP/LaserJet\\1"), QStringLiteral("left"), QStringLiteral("12.5"));
    // A value that is not a number reads as 0.
    platform::SaveSetting(app, QStringLiteral("HP/LaserJet\\1"), QStringLiteral("top"), QStringLiteral("abc"));
    EXPECT_FLOAT_EQ(ReadCalibration(QStringLiteral("HP/LaserJet\\1")).left, 12.5f);
    EXPECT_FLOAT_EQ(ReadCalibration(QStringLiteral("HP/LaserJet\\1")).top, 0);
    // The name is data: no nested section "HP" or "LaserJet" appears.
    EXPECT_FLOAT_EQ(ReadCalibration(QStringLiteral("HP")).left, 0);
    EXPECT_FLOAT_EQ(ReadCalibration(QStringLiteral("LaserJet\\1")).left, 0);
    const QByteArray ini = testenv::readFile(platform::settingsFile(app));
    // Neither '/' nor '\' in the printer name splits it into nested groups in the file.
    EXPECT_FALSE(ini.contains("[HP]")) << ini.constData();

    RememberChoice(QStringLiteral("HP/LaserJet\\1"), 11);
    EXPECT_EQ(ReadRememberedChoice(QStringLiteral("HP/LaserJet\\1")).paperCode, 11);
    // A printer with nothing remembered gives code 0.
    EXPECT_EQ(ReadRememberedChoice(QStringLiteral("other")).paperCode, 0);
}

TEST(PrinterChoice, SortedListsAndTheResolutionCaption)
{
    const QStringList list = {QStringLiteral("alpha"), QStringLiteral("Beta"), QStringLiteral("gamma")};
    // Comparison ignores case, and an equal entry goes after the one already listed: "BETA" lands
    // after "Beta", at 2.
    EXPECT_EQ(sortedInsertPosition(list, QStringLiteral("BETA")), 2);
    EXPECT_EQ(sortedInsertPosition(list, QStringLiteral("Aaron")), 0);
    EXPECT_EQ(sortedInsertPosition(list, QStringLiteral("zeta")), 3);
    EXPECT_EQ(ResolutionCaption(600, 600), QStringLiteral("分辩率:600 × 600 DPI"));
}
