// The sheet layout: cards across and down, the block's offsets and origin,
// and the summary text, for the worked cases and the awkward inputs.
#include "print/sheetlayout.h"

#include <gtest/gtest.h>

#include <QStringList>

using print::Orientation;
using print::PaperSize;
using print::SheetInput;
using print::SheetLayout;

namespace {

// Builds a layout input for the cards and gaps, all sizes in tenths of a millimetre; the gaps go
// in as text, as the gap boxes hold them, so each test also runs the layout's own reading of that
// text, and calibration defaults to 0.
SheetInput input(float cardW, float cardH, const char* gapX, const char* gapY, float calibLeft = 0,
                 float calibTop = 0)
{
    SheetInput in;
    in.CardW = cardW;
    in.CardH = cardH;
    in.GapXText = QString::fromUtf8(gapX);
    in.GapYText = QString::fromUtf8(gapY);
    in.CalibLeft = calibLeft;
    in.CalibTop = calibTop;
    return in;
}

// Takes `in` by value, so a caller's input can be reused across papers; it sets the paper code and
// orientation and lets the one-argument js pick the paper size from the code.
SheetLayout onPaper(int code, Orientation o, SheetInput in)
{
    in.PaperId = code;
    in.orientation = o;
    return print::js(in);
}

QStringList summaryLines(const QString& summary)
{
    // The separator is LF then CR, not CRLF, and every line ends with one, so seven lines split
    // into eight parts, the last empty; dropping it leaves indexes 0 to 6 for the seven summary
    // lines.
    QStringList lines = summary.split(QStringLiteral("\n\r"));
    EXPECT_EQ(lines.size(), 8) << summary.toStdString();
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line is ended by LF CR too";
    lines.removeLast();
    return lines;
}

constexpr Orientation P = Orientation::Portrait;
constexpr Orientation L = Orientation::Landscape;

} // namespace

// Each case checks the fit, the columns and rows, their product, and the origin. The offsets fit
// (paper − cols·card − (cols−1)·gap) / 2 − calibration, e.g. A4 portrait (2100 − 1800 − 30) / 2 =
// 135. The columns fit (paper − 50 − gap·fit) / card rounded down, e.g. 190 mm wide (1900 − 50 −
// 60) / 900 = 1.99 gives 1 column.
TEST(SheetLayout, WorkedCases)
{
    struct Case {
        const char* name;
        PaperSize paper;
        SheetInput in;
        int fitX, fitY, cols, rows;
        float offsetX, offsetY;
        int x0, y0;
    };
    const PaperSize a4{2100, 2970}, a4l{2970, 2100};
    const Case cases[] = {
        {"A4 portrait", a4, input(900, 540, "30", "30"), 2, 5, 2, 5, 135, 75, 765, 425},
        {"A4 landscape", a4l, input(900, 540, "30", "30"), 3, 3, 3, 3, 105, 210, 595, 1191},
        {"empty gap boxes; 850.5 twips rounds to even", a4, input(900, 540, "", ""), 2, 5, 2, 5, 150, 135, 850, 765},
        {"calibration 35/5", a4, input(900, 540, "30", "30", 35, 5), 2, 5, 2, 5, 100, 70, 567, 397},
        {"190 mm wide: the fit's gaps are reserved, one column", {1900, 2970}, input(900, 540, "30", "30"), 2, 5, 1, 5,
         500, 75, 2835, 425},
        {"no paper (0 x 0)", {0, 0}, input(900, 540, "30", "30"), 0, 0, 0, 0, 15, 15, 85, 85},
        {"Letter", {2159, 2794}, input(900, 540, "30", "30"), 2, 5, 2, 4, 164.5f, 272, 933, 1542},
        {"small rounded card", a4, input(850, 540, "30", "30"), 2, 5, 2, 5, 185, 75, 1049, 425},
        {"portrait card", a4, input(540, 900, "30", "30"), 3, 3, 3, 3, 210, 105, 1191, 595},
        {"calibration equal to the margin: origin 1, not 0", a4, input(900, 540, "30", "30", 135, 75), 2, 5, 2, 5, 0,
         0, 1, 1},
        {"gaps of 100", a4, input(900, 540, "100", "100"), 2, 5, 2, 4, 100, 255, 567, 1446},
        {"A3", {2970, 4200}, input(900, 540, "30", "30"), 3, 7, 3, 7, 105, 120, 595, 680},
        {"negative calibration", a4, input(900, 540, "30", "30", -12, -5), 2, 5, 2, 5, 147, 80, 833, 454},
        {"calibration past the margin: block starts off the sheet", a4, input(900, 540, "30", "30", 200, 100), 2, 5, 2,
         5, -65, -25, -369, -142},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two-argument js takes the paper size directly, so these cases run without any paper
        // code.
        const SheetLayout l = print::js(c.paper, c.in);
        EXPECT_EQ(l.FitX, c.fitX);
        EXPECT_EQ(l.FitY, c.fitY);
        EXPECT_EQ(l.Cols, c.cols);
        EXPECT_EQ(l.Rows, c.rows);
        EXPECT_EQ(l.CardCount, qint64(c.cols) * c.rows);
        EXPECT_FLOAT_EQ(l.OffsetX, c.offsetX);
        EXPECT_FLOAT_EQ(l.OffsetY, c.offsetY);
        // The origin fits the offset × 5.67 rounded, e.g. 135 × 5.67 = 765.45 gives 765 and 164.5
        // × 5.67 = 932.7 gives 933.
        EXPECT_EQ(l.x0, c.x0);
        EXPECT_EQ(l.y0, c.y0);
    }
}

TEST(SheetLayout, PaperCodeAndOrientationChooseThePaper)
{
    const SheetInput in = input(900, 540, "30", "30");
    const SheetLayout portrait = onPaper(9, P, in);
    EXPECT_EQ(portrait.PaperW, 2100);
    EXPECT_EQ(portrait.PaperH, 2970);
    // The sheet size fits the paper × 5.67: 2100 × 5.67 = 11907 and 2970 × 5.67 = 16839.9.
    EXPECT_FLOAT_EQ(portrait.SheetWidth, 11907.0f);
    EXPECT_FLOAT_EQ(portrait.SheetHeight, 16839.9f);
    EXPECT_EQ(portrait.Cols, 2);
    EXPECT_EQ(portrait.Rows, 5);

    // Landscape swaps the paper's width and height, which turns the 2 × 5 portrait sheet into 3 ×
    // 3.
    const SheetLayout landscape = onPaper(9, L, in);
    EXPECT_EQ(landscape.PaperW, 2970);
    EXPECT_EQ(landscape.PaperH, 2100);
    EXPECT_FLOAT_EQ(landscape.SheetWidth, 16839.9f);
    EXPECT_EQ(landscape.Cols, 3);
    EXPECT_EQ(landscape.Rows, 3);
    EXPECT_FLOAT_EQ(landscape.OffsetX, 105);
    EXPECT_FLOAT_EQ(landscape.OffsetY, 210);

    // The rotated A4 entry in landscape is A4 portrait again.
    const SheetLayout rotated = onPaper(77, L, in);
    EXPECT_EQ(rotated.Summary, portrait.Summary);
    EXPECT_EQ(rotated.x0, portrait.x0);
    EXPECT_EQ(rotated.y0, portrait.y0);

    // A code without a size lays out on a 0 x 0 sheet with no card.
    for (int code : {0, 48, 377}) {
        // An offset of 15 here is (0 − 0 + 30) / 2, a single negative gap with no card.
        const SheetLayout none = onPaper(code, P, in);
        EXPECT_EQ(none.SheetWidth, 0);
        EXPECT_EQ(none.SheetHeight, 0);
        EXPECT_EQ(none.CardCount, 0);
        EXPECT_FLOAT_EQ(none.OffsetX, 15);
    }
}

TEST(SheetLayout, SummaryText)
{
    const SheetLayout a4 = onPaper(9, P, input(900, 540, "30", "30"));
    // The height line comes before the width line, and the sizes show in millimetres, tenths
    // divided by 10.
    EXPECT_EQ(a4.Summary, QStringLiteral("[ 纸    高: 297mm ]\n\r"
                                         "[ 纸    宽: 210mm ]\n\r"
                                         "[ 每页分栏: 2 ]\n\r"
                                         "[ 每栏数量: 5 ]\n\r"
                                         "[ 名片数量:  10张/幅 ]\n\r"
                                         "[ 左校准值:  .00mm ]\n\r"
                                         "[ 上校准值:  .00mm ]\n\r"));

    const QStringList letter = summaryLines(onPaper(1, P, input(900, 540, "30", "30")).Summary);
    EXPECT_EQ(letter[0], QStringLiteral("[ 纸    高: 279.4mm ]"));
    EXPECT_EQ(letter[1], QStringLiteral("[ 纸    宽: 215.9mm ]"));
    EXPECT_EQ(letter[4], QStringLiteral("[ 名片数量:  8张/幅 ]"));

    const QStringList huge = summaryLines(onPaper(135, P, input(900, 540, "30", "30")).Summary);
    EXPECT_EQ(huge[0], QStringLiteral("[ 纸    高: 2709.4mm ]"));
    EXPECT_EQ(huge[1], QStringLiteral("[ 纸    宽: 3707.7mm ]"));

    // The calibration lines: two decimals, no 0 before the point.
    struct Calib {
        float value;
        const char* shown;
    };
    // Each calibration shows as value / 10 with two decimals; 1.25 becomes 0.125 and shows as .13,
    // and 12.345 becomes 1.2345 and shows as 1.23.
    const Calib calibs[] = {{0, ".00"},   {5, ".50"},    {35, "3.50"},   {-12, "-1.20"},
                            {-5, "-.50"}, {123, "12.30"}, {1.25f, ".13"}, {12.345f, "1.23"}};
    for (const Calib& c : calibs) {
        const QStringList lines = summaryLines(onPaper(9, P, input(900, 540, "30", "30", c.value, c.value)).Summary);
        EXPECT_EQ(lines[5], QStringLiteral("[ 左校准值:  %1mm ]").arg(QLatin1String(c.shown))) << c.value;
        EXPECT_EQ(lines[6], QStringLiteral("[ 上校准值:  %1mm ]").arg(QLatin1String(c.shown))) << c.value;
    }
}

TEST(SheetLayout, GapBoxTexts)
{
    struct Case {
        const char* text;
        int gap;
    };
    // The leading number is read and the rest is ignored ("30mm", "1,5", and "7e" with no
    // exponent). Halves round to even ("2.5" gives 2, "3.5" gives 4), an exponent counts ("1e2"
    // gives 100), and text with no leading ASCII number gives 0, full-width digits included.
    const Case cases[] = {
        {"", 0},    {"30", 30},  {"030", 30}, {"30mm", 30}, {" 30", 30},  {"abc", 0},
        {"2.5", 2}, {"3.5", 4},  {"0.5", 0},  {"1e2", 100}, {"7e", 7},    {"-5", -5},
        {".", 0},   {"+8", 8},   {"1,5", 1},  {"３０", 0},  {"99.49", 99},
    };
    for (const Case& c : cases) {
        // The same text goes to both gaps, so one expected value checks the horizontal and the
        // vertical reading.
        const SheetLayout l = onPaper(9, P, input(900, 540, c.text, c.text));
        EXPECT_EQ(l.GapX, c.gap) << c.text;
        EXPECT_EQ(l.GapY, c.gap) << c.text;
    }
}

TEST(SheetLayout, CardLargerThanThePaperFitsNone)
{
    // Wider than the paper: no column, the rows still count.
    const SheetLayout wide = onPaper(9, P, input(2200, 540, "30", "30"));
    // The card is 2200 wide on 2100 of paper, so fit and columns are 0, while the 540 height still
    // gives 5 rows on its own.
    EXPECT_EQ(wide.FitX, 0);
    EXPECT_EQ(wide.Cols, 0);
    EXPECT_EQ(wide.Rows, 5);
    EXPECT_EQ(summaryLines(wide.Summary)[4], QStringLiteral("[ 名片数量:  0张/幅 ]"));

    // Fits the paper but not the paper less the 5 mm held back.
    const SheetLayout tight = onPaper(9, P, input(2060, 540, "0", "0"));
    // (2100 − 50) / 2060 rounds down to 0 columns although the fit is 1; at 2050 the card fills
    // the 2050 exactly.
    EXPECT_EQ(tight.FitX, 1);
    EXPECT_EQ(tight.Cols, 0);
    EXPECT_EQ(tight.CardCount, 0);
    const SheetLayout justFits = onPaper(9, P, input(2050, 540, "0", "0"));
    EXPECT_EQ(justFits.Cols, 1);
}

TEST(SheetLayout, ImpossibleLayoutsGiveNoCardsNeverNegativeOrStale)
{
    const SheetLayout before = onPaper(9, P, input(900, 540, "30", "30"));
    // A valid layout is made first, so the bad inputs below are shown to give 0 cards and not a
    // count left from an earlier call.
    ASSERT_EQ(before.CardCount, 10);

    // A typed gap far wider than the paper used to give -1 columns.
    const SheetLayout wideGap = onPaper(9, P, input(900, 540, "1500", "30"));
    EXPECT_EQ(wideGap.Cols, 0);
    EXPECT_EQ(wideGap.Rows, 5);
    EXPECT_EQ(wideGap.CardCount, 0);
    // With no column the offset formula still subtracts (0 − 1) gaps: (2100 + 1500) / 2.
    EXPECT_FLOAT_EQ(wideGap.OffsetX, 1800); // (2100 + 1500) / 2: no card, one "missing" gap
    const QStringList lines = summaryLines(wideGap.Summary);
    EXPECT_EQ(lines[2], QStringLiteral("[ 每页分栏: 0 ]"));
    EXPECT_EQ(lines[4], QStringLiteral("[ 名片数量:  0张/幅 ]"));

    // Gaps beyond any 16-bit value, or beyond any number at all.
    for (const char* gap : {"40000", "99999999999999999999", "1e400"}) {
        const SheetLayout l = onPaper(9, P, input(900, 540, gap, gap));
        // A gap that overflows 16 bits, or even a double ("1e400"), leaves no columns and no rows.
        EXPECT_EQ(l.Cols, 0) << gap;
        EXPECT_EQ(l.Rows, 0) << gap;
        EXPECT_EQ(l.CardCount, 0) << gap;
    }

    // A card of no width or height: nothing fits instead of the last layout.
    for (SheetInput in : {input(0, 540, "30", "30"), input(900, 0, "30", "30"), input(0, 0, "30", "30"),
                          input(-900, -540, "30", "30")}) {
        // A zero or negative card size empties only that axis: columns are 0 exactly when the
        // width is not positive, and rows exactly when the height is not positive.
        const SheetLayout l = onPaper(9, P, in);
        EXPECT_EQ(l.CardCount, 0) << in.CardW << "x" << in.CardH;
        EXPECT_GE(l.Cols, 0);
        EXPECT_GE(l.Rows, 0);
        EXPECT_EQ(l.Cols == 0, !(in.CardW > 0));
        EXPECT_EQ(l.Rows == 0, !(in.CardH > 0));
    }

    // No paper and a card smaller than the 5 mm held back.
    const SheetLayout tinyOnNothing = onPaper(0, P, input(40, 40, "0", "0"));
    // Code 0 has no paper, and 0 − 50 is negative, so even a 4 mm card gives nothing.
    EXPECT_EQ(tinyOnNothing.Cols, 0);
    EXPECT_EQ(tinyOnNothing.Rows, 0);
}

TEST(SheetLayout, CountsBeyond16BitsStayExact)
{
    // 3707.7 x 2709.4 mm paper with a 0.1 mm card and no gaps.
    const SheetLayout many = onPaper(135, P, input(1, 1, "0", "0"));
    EXPECT_EQ(many.FitX, 37077);
    EXPECT_EQ(many.FitY, 27094);
    // The columns are (37077 − 50) / 1 and the rows are (27094 − 50) / 1, both above 16 bits, and
    // their product 1001358188 also shows whole in the summary.
    EXPECT_EQ(many.Cols, 37027);
    EXPECT_EQ(many.Rows, 27044);
    EXPECT_EQ(many.CardCount, qint64(37027) * 27044);
    EXPECT_EQ(summaryLines(many.Summary)[4], QStringLiteral("[ 名片数量:  1001358188张/幅 ]"));

    // Half that card size: the count passes 32 bits.
    const SheetLayout more = onPaper(135, P, input(0.5f, 0.5f, "0", "0"));
    EXPECT_EQ(more.Cols, 74054);
    EXPECT_EQ(more.Rows, 54088);
    // The count 74054 × 54088 = 4005432752 is above the signed 32-bit maximum, so the comparison
    // is made in qint64.
    EXPECT_EQ(more.CardCount, qint64(74054) * 54088);

    // Gap x fit beyond 16 bits (30 x 1235 cards) is still counted.
    const SheetLayout gapped = onPaper(135, P, input(30, 30, "30", "30"));
    EXPECT_EQ(gapped.FitX, 1235);
    // The gap term 30 × 1235 = 37050 is above 16 bits, and it is counted in full.
    EXPECT_EQ(gapped.Cols, 0); // 37077 - 50 - 37050 < 0
}
