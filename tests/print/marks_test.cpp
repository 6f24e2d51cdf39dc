// The sheet's cut marks, the printer text's lines, the progress bar and the
// calibration texts, over the model.
#include "print/marks.h"
#include "print/sheetprint.h"
#include "ui/progressbar.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace print;
using ui::DrawProgressBar;

namespace {

// R x C slots of 5100 x 3060 twips from (L0, T0), gaps in twips.
std::vector<CardSlot> grid(int R, int C, float L0 = 651.6f, float T0 = 425.f, float gx = 170.1f, float gy = 170.1f)
{
    std::vector<CardSlot> s;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
            s.push_back(CardSlot{L0 + float(c) * (5100 + gx), T0 + float(r) * (3060 + gy), 5100, 3060, true});
    return s;
}

void expectLine(const QLineF& l, double x1, double y1, double x2, double y2)
{
    EXPECT_NEAR(l.x1(), x1, 0.01);
    EXPECT_NEAR(l.y1(), y1, 0.01);
    EXPECT_NEAR(l.x2(), x2, 0.01);
    EXPECT_NEAR(l.y2(), y2, 0.01);
}

} // namespace

TEST(CutMarks, CountsFollowTheGrid)
{
    struct Case {
        int R, C;
        size_t corners, horizontal, vertical, ticks;
    };
    const std::vector<Case> cases = {
        {5, 2, 80, 4, 1, 28}, {1, 3, 24, 0, 2, 16}, {4, 1, 32, 3, 0, 20},
        {5, 1, 40, 4, 0, 24}, {1, 1, 8, 0, 0, 0},   {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.R << "x" << c.C);
        const auto s = grid(c.R, c.C);
        EXPECT_EQ(CornerMarks(s, false).size(), c.corners);
        size_t h = 0, v = 0;
        for (const QLineF& l : BisectorLines(s, c.R, c.C))
            (l.y1() == l.y2() ? h : v) += 1;
        EXPECT_EQ(h, c.horizontal);
        EXPECT_EQ(v, c.vertical);
        EXPECT_EQ(BaseLineTicks(s, c.R, c.C).size(), c.ticks);
    }
    // An empty sheet whose slot 0 is left from an earlier layout: no ticks around it.
    EXPECT_TRUE(BaseLineTicks(grid(1, 1), 0, 0).empty());
    EXPECT_TRUE(BisectorLines(grid(2, 2), 2, 3).empty()); // fewer slots than the layout: nothing read past the end
}

TEST(CutMarks, ExactPointsOnA4Portrait)
{
    auto s = grid(5, 2);
    const auto corner = CornerMarks(s[0]);
    ASSERT_EQ(corner.size(), 8u);
    expectLine(corner[0], 651.6 - 28.35, 425 - 28.35, 651.6 - 28.35 + 170.1, 425 - 28.35);
    expectLine(corner[7], 651.6 + 5100 + 28.35, 425 + 3060 + 28.35, 651.6 + 5100 + 28.35, 425 + 3060 + 28.35 - 170.1);

    const auto lines = BisectorLines(s, 5, 2);
    // Between rows 0 and 1: 2 twips above the gap's middle, across the block.
    expectLine(lines[0], 651.6, 425 + 3060 + 85.05 - 2, 651.6 + 2 * 5100 + 170.1, 425 + 3060 + 85.05 - 2);
    // Between the columns: 2 twips left of the middle, from the top row to the bottom one.
    const double x = 651.6 + 5100 + 85.05 - 2;
    expectLine(lines[4], x, 425, x, 425 + 5 * 3060 + 4 * 170.1);

    const auto t = BaseLineTicks(s, 5, 2);
    ASSERT_EQ(t.size(), 28u);
    const double bottom = 425 + 5 * 3060 + 4 * 170.1, right = 651.6 + 2 * 5100 + 170.1;
    expectLine(t[20], 651.6 - 113.4, 425, 651.6 - 226.8, 425);        // outer 1
    expectLine(t[27], right, bottom + 113.4, right, bottom + 284);     // outer 8: the long one
    expectLine(t[26], right + 113.4, bottom, right + 226.8, bottom);   // outer 7
    // Gap 0: the two row ticks of a boundary lie on one line.
    auto touching = grid(2, 1, 651.6f, 425.f, 0, 0);
    const auto z = BaseLineTicks(touching, 2, 1);
    EXPECT_EQ(z[0].y1(), z[1].y1());
}

TEST(CutMarks, CornerMarksSurroundVisibleSlotsOrSlotZeroAlone)
{
    auto s = grid(2, 2);
    s[3].Visible = false;
    EXPECT_EQ(CornerMarks(s, false).size(), 24u);
    EXPECT_EQ(CornerMarks(s, true).size(), 8u);
}

TEST(PrinterText, CaptionsSplitAtCrLfOnly)
{
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"a\r\nb\r\nc", {"a", "b", "c"}}, {"a", {"a"}},         {"a\r\n", {"a", ""}},
        {"", {""}},                         {"a\rb", {"a\rb"}}, {QStringLiteral("aξb"), {QStringLiteral("aξb")}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(CaptionLines(text), lines) << text.toStdString();
}

TEST(PrinterText, EveryLineStartsAtXOneLineBelowTheLast)
{
    QImage img(400, 400, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    PrinterText t(p);
    t.setFont(QStringLiteral("Arial"), 10);
    t.CurrentY = 100;
    t.printLines(QStringLiteral("a\r\nb\r\nc"), 1000);
    EXPECT_NEAR(t.CurrentY, 100 + 3 * t.lineHeight(), 0.001);
    EXPECT_EQ(t.CurrentX, 0);
    EXPECT_GT(t.lineHeight(), 200); // a 10-point line is more than 200 twips high
}

// The Windows faces print a line one em high, as on the machine that made
// the card (and as the screen lays them out): at 9, 10.5, 12 and 24 points
// their ems are 12, 14, 16 and 32 card pixels of 15 twips.
TEST(PrinterText, WindowsFacesPrintALineAnEmHigh)
{
    QImage img(400, 400, QImage::Format_RGB32);
    QPainter p(&img);
    PrinterText t(p);
    for (const char* face : {"宋体", "黑体", "SimSun", "幼圆"})
        for (const auto& [points, twips] :
             {std::pair{9.0, 180.0}, std::pair{10.5, 210.0}, std::pair{12.0, 240.0}, std::pair{24.0, 480.0}}) {
            t.setFont(QString::fromUtf8(face), points);
            EXPECT_DOUBLE_EQ(t.lineHeight(), twips) << face << " " << points;
        }
}

TEST(ProgressBar, BarAndPercentage)
{
    QImage box(173, 17, QImage::Format_RGB32);
    const QColor pen(0x00, 0x00, 0xC0); // &H00C00000
    for (double percent : {0.0, 50.0, 100.0, 5.0}) {
        SCOPED_TRACE(percent);
        DrawProgressBar(box, percent);
        const int edge = int(173 * percent / 100);
        if (edge > 1) {
            EXPECT_EQ(box.pixelColor(1, 1), pen);
        }
        if (edge < 172) {
            EXPECT_EQ(box.pixelColor(172, 1), QColor(Qt::white));
        }
    }
    // Inside the bar the centred text is white: a full bar has white pixels.
    DrawProgressBar(box, 100);
    bool white = false;
    for (int x = 60; x < 113; ++x)
        for (int y = 2; y < 15; ++y)
            white = white || box.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_TRUE(white);

    const std::vector<std::pair<int, std::vector<int>>> runs = {
        {3, {33, 67, 100}}, {8, {13, 25, 38, 50, 63, 75, 88, 100}}, {1, {100}}};
    for (const auto& [copies, shown] : runs)
        for (int done = 1; done <= copies; ++done)
            EXPECT_EQ(PrintPercentOf(done, copies), shown[size_t(done - 1)]) << copies;
}

TEST(Calibration, TextsOfTheQuestionAndThePage)
{
    EXPECT_EQ(GetDateTimeText(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))), QStringLiteral("2024年3月5日9时7分3秒"));
    EXPECT_EQ(GetDateTimeText(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59))),
              QStringLiteral("2024年12月31日23时59分59秒"));

    const QStringList q = CalibrationQuestion(QStringLiteral("A4")).split(QStringLiteral("\n\r"));
    ASSERT_EQ(q.size(), 6);
    EXPECT_TRUE(q[2].endsWith(QStringLiteral("放好一张A4")));
    EXPECT_TRUE(q[3].startsWith(QStringLiteral("纸,")));
    EXPECT_FALSE(CalibrationQuestion(QStringLiteral("A4")).endsWith(QLatin1Char('\r')));

    CalibrationPage page{QStringLiteral("P"), QStringLiteral("usb://x"), QStringLiteral("A4"), false,
                         QStringLiteral("2024年3月5日9时7分3秒")};
    const QStringList lines = CalibrationPageLines(page);
    ASSERT_EQ(lines.size(), 17);
    EXPECT_EQ(lines[0], QString(14, ' ') + QStringLiteral("----打印机校准页----"));
    EXPECT_EQ(lines[12], QString(40, ' ') + QStringLiteral("方  向:  横 向"));
    EXPECT_EQ(lines[15], QString(39, ' ') + QStringLiteral("该页由 <Velmora> 打印 "));
    EXPECT_EQ(lines[16], QString(40, ' ') + QStringLiteral("2024年3月5日9时7分3秒"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("   \u3000\u3000\u3000 如果")));
}
