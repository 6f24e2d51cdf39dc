// The millimetre rulers: where the ticks and numbers go, and the picture.
#include "canvas/rulers.h"

#include <QFont>
#include <gtest/gtest.h>

using namespace canvas;

namespace {
// Whether `c` is painted within a pixel of (x, y).
bool near(const QImage& img, int x, int y, const QColor& c)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.rect().contains(x + dx, y + dy) && QColor(img.pixel(x + dx, y + dy)) == c)
                return true;
    return false;
}
} // namespace

TEST(Rulers, HorizontalTicksCountCentimetresFromTheCardsEdge)
{
    const std::vector<RulerTick> ticks = rulerTicks(250, HorizontalRulerOffsetMm);
    ASSERT_EQ(ticks.size(), 251u);
    std::vector<double> red;
    for (const RulerTick& t : ticks)
        if (t.number >= 0) {
            EXPECT_EQ(t.number, int(red.size()));
            EXPECT_DOUBLE_EQ(t.length, 4);
            red.push_back(t.at);
        }
    ASSERT_EQ(red.size(), 26u);
    EXPECT_DOUBLE_EQ(red.front(), 9);
    EXPECT_DOUBLE_EQ(red[24], 249);
    EXPECT_DOUBLE_EQ(ticks.back().at, 259);
    EXPECT_DOUBLE_EQ(ticks[5].length, 2);  // 14 mm: a five
    EXPECT_DOUBLE_EQ(ticks[6].length, 1);

    const std::vector<RulerTick> vertical = rulerTicks(40, VerticalRulerOffsetMm);
    EXPECT_DOUBLE_EQ(vertical[0].at, 5);
    EXPECT_DOUBLE_EQ(vertical[10].at, 15);
    EXPECT_EQ(vertical[20].number, 2);
}

TEST(Rulers, PictureHasRedCentimetreTicksAndBlackMillimetreTicks)
{
    const QFont font(QStringLiteral("Arial"), 8);
    const QImage h = DrawRuler(true, 945, 19, 19 * 15 / 56.7, font);
    // 9 mm = 34 px: red at the bottom edge; 14 mm = 53 px: black, short.
    EXPECT_TRUE(near(h, 34, 18, QColor(255, 0, 0)));
    EXPECT_TRUE(near(h, 53, 17, Qt::black));
    EXPECT_FALSE(near(h, 53, 8, Qt::black));
    const QImage v = DrawRuler(false, 19, 600, 19 * 15 / 56.7, font);
    // 5 mm = 19 px down, at the right edge.
    EXPECT_TRUE(near(v, 17, 19, QColor(255, 0, 0)));
    EXPECT_FALSE(near(v, 17, 30, QColor(255, 0, 0)));
}
