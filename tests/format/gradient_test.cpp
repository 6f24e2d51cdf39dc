// The gradient painter's lines and colours, and the card-sized pictures
// made from picture files.
#include "format/gradient.h"
#include "format/pictures.h"

#include "common/testenv.h"

#include <QPainter>
#include <gtest/gtest.h>

using format::Class11;

namespace {

// LinePoints on a 340×204 area gives lines one past each edge. At 0°, starts run x 0 to 341, which
// is 342 lines and 684 points. At 90°, starts run y 204 down to -1, which is 206 lines and 412
// points.
TEST(Gradient, LinesOnTheStandardCard)
{
    struct Row {
        float angle;
        size_t points;
        // Points come in start/end pairs, so pts[size - 2] is the last line's start.
        QPoint firstStart, lastStart; // of the first and the last line
        bool vertical;
    };
    const Row rows[] = {
        {0, 684, {0, 0}, {341, 0}, true},
        {90, 412, {0, 204}, {0, -1}, false},
        {180, 684, {340, 0}, {-1, 0}, true},
        {270, 412, {0, 0}, {0, 205}, false},
    };
    for (const Row& r : rows) {
        const std::vector<QPoint> pts = Class11::LinePoints(340, 204, r.angle);
        ASSERT_EQ(pts.size(), r.points) << r.angle;
        const QPoint a = pts.front(), b = pts[1];
        const QPoint z = pts[pts.size() - 2];
        // Vertical lines share an x between start and end, and horizontal lines share a y.
        if (r.vertical) {
            EXPECT_EQ(a.x(), r.firstStart.x()) << r.angle;
            EXPECT_EQ(b.x(), a.x()) << r.angle;
            EXPECT_EQ(z.x(), r.lastStart.x()) << r.angle;
        } else {
            EXPECT_EQ(a.y(), r.firstStart.y()) << r.angle;
            EXPECT_EQ(b.y(), a.y()) << r.angle;
            EXPECT_EQ(z.y(), r.lastStart.y()) << r.angle;
        }
    }
    EXPECT_EQ(Class11::LinePoints(340, 204, 30).size(), 1166u);
    // Odd counts: a last start without a line.
    EXPECT_EQ(Class11::LinePoints(3, 2, 50).size(), 15u);
    EXPECT_EQ(Class11::LinePoints(3, 2, 60).size(), 13u);
}

TEST(Gradient, BlendColors)
{
    struct Row {
        quint32 from, to;
        qint32 steps;
        std::vector<quint32> want;
    };
    const Row rows[] = {
        {0xFF0000, 0xFFFFFF, 5, {0xFF0000, 0xFF3333, 0xFF6666, 0xFF9999, 0xFFFFFF}},
        {0x000000, 0x0000FF, 4, {0x000000, 0x000040, 0x000080, 0x0000FF}},
        {0x000000, 0x000002, 4, {0x000000, 0x000000, 0x000001, 0x000002}},
        {0x123456, 0x654321, 0, {0x123456, 0x654321}},
        {0x123456, 0x654321, 1, {0x123456, 0x654321}},
    };
    for (const Row& r : rows) {
        std::vector<quint32> got;
        // The expected rows fit each colour being from plus i·(to − from)/steps, rounded, with the
        // last entry the end colour itself. For example, 0 to 0xFF in 4 steps gives 63.75 rounded
        // to 0x40. Steps of 0 or 1 still give both ends.
        EXPECT_EQ(Class11::BlendColors(r.from, r.to, r.steps, got), qint32(r.want.size()));
        EXPECT_EQ(got, r.want) << r.steps;
    }
}

TEST(Gradient, SharedStateAngleAndSystemColours)
{
    format::GradientColors shared;
    shared.GradColor1 = 0x0000FF;
    Class11 first(shared);
    // Angles wrap into [0, 360): -90 gives 270, 360 gives 0 and 725 gives 5.
    first.setAngle(-90);
    EXPECT_EQ(first.Angle(), 270.0f);
    first.setAngle(360);
    EXPECT_EQ(first.Angle(), 0.0f);
    first.setAngle(725);
    EXPECT_EQ(first.Angle(), 5.0f);
    // A second painter paints with what was chosen; nothing is reset.
    Class11 second(shared);
    EXPECT_EQ(second.Color1(), 0x0000FFu);
    EXPECT_EQ(second.Angle(), 5.0f);
    second.setColor1(0x8000000F);
    // setColor1 clears the high bit, while setColor2 keeps it.
    EXPECT_EQ(second.Color1() & 0x80000000u, 0u);
    second.setColor2(0x80000019);
    EXPECT_EQ(second.Color2(), 0x80000019u);
}

TEST(Gradient, DrawPaintsTheWholeAreaOrNothing)
{
    format::GradientColors shared;
    shared.GradColor1 = 0x0000FF; // red
    shared.GradColor2 = 0xFF0000; // blue
    Class11 painter(shared);
    painter.setAngle(0);
    QImage card(340, 204, QImage::Format_RGB32);
    card.fill(Qt::green);
    // At 0° the left column holds the first colour, and the right edge is painted over the green.
    ASSERT_TRUE(painter.Draw(card));
    for (int y : {0, 100, 203}) {
        EXPECT_EQ(card.pixel(0, y), qRgb(255, 0, 0));
        EXPECT_NE(card.pixel(339, y), qRgb(0, 255, 0));
    }
    // Every pixel covered, at a slant too.
    painter.setAngle(30);
    card.fill(Qt::green);
    ASSERT_TRUE(painter.Draw(card));
    for (int y = 0; y < 204; ++y)
        for (int x = 0; x < 340; ++x)
            ASSERT_NE(card.pixel(x, y), qRgb(0, 255, 0)) << x << "," << y;

    // A one-pixel-wide image makes Draw return false and leaves its pixels untouched.
    QImage thin(1, 50, QImage::Format_RGB32);
    thin.fill(Qt::green);
    EXPECT_FALSE(painter.Draw(thin));
    EXPECT_EQ(thin.pixel(0, 0), qRgb(0, 255, 0));
}

TEST(Gradient, AFailedPaintingIsReportedOnce)
{
    format::GradientColors shared;
    Class11 painter(shared);
    int reports = 0;
    painter.reportError = [&](const QString&) { ++reports; };
    // 500 is below the 684 points the 0° lines of a 340×204 card need.
    painter.pointLimit = 500;
    painter.setAngle(0);
    QImage card(340, 204, QImage::Format_RGB32);
    EXPECT_FALSE(painter.Draw(card));
    // The failure reaches reportError exactly once.
    EXPECT_EQ(reports, 1);
}

TEST(CardPictures, TileAndStretch)
{
    QImage pic(100, 60, QImage::Format_RGB32);
    pic.fill(Qt::blue);
    // With 100×60 tiles, the red corners fall at every multiple of 100 across and 60 down.
    pic.setPixel(0, 0, qRgb(255, 0, 0)); // each tile's corner
    const QSize card(340, 204);
    const QImage tiled = format::TileToCard(pic, card);
    ASSERT_EQ(tiled.size(), card);
    for (int x : {0, 100, 200, 300})
        for (int y : {0, 60, 120, 180})
            EXPECT_EQ(tiled.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
    // The first tile's last pixel is still blue, so tiles are copied, not scaled.
    EXPECT_EQ(tiled.pixel(99, 59), qRgb(0, 0, 255));
    // A transparent picture shows white, not an earlier tiling.
    QImage clear(10, 10, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    EXPECT_EQ(format::TileToCard(clear, card).pixel(5, 5), qRgb(255, 255, 255));
    // The smallest picture still advances.
    QImage dot(1, 1, QImage::Format_RGB32);
    dot.fill(Qt::red);
    // A 1×1 picture still reaches the far corner (339, 203).
    EXPECT_EQ(format::TileToCard(dot, card).pixel(339, 203), qRgb(255, 0, 0));
    EXPECT_TRUE(format::TileToCard(QImage(), card).isNull());

    EXPECT_EQ(format::StretchToCard(pic, card).size(), card);
}

TEST(CardPictures, FilesLoadWithinTheLimits)
{
    const QString dir = testenv::tempDir();
    QImage pic(30, 20, QImage::Format_RGB32);
    pic.fill(Qt::red);
    ASSERT_TRUE(pic.save(dir + "/ok.bmp"));
    EXPECT_EQ(format::LoadPictureFile(dir + "/ok.bmp").size(), QSize(30, 20));
    ASSERT_TRUE(testenv::writeFile(dir + "/bad.jpg", "not a picture"));
    // An unreadable file and a missing one both load as a null image.
    EXPECT_TRUE(format::LoadPictureFile(dir + "/bad.jpg").isNull());
    EXPECT_TRUE(format::LoadPictureFile(dir + "/missing.gif").isNull());
    // A header promising an enormous picture is not decoded.
    QByteArray bomb("P6 60000 60000 255\n");
    bomb.append(64, '\0');
    ASSERT_TRUE(testenv::writeFile(dir + "/bomb.bmp", bomb));
    EXPECT_TRUE(format::LoadPictureFile(dir + "/bomb.bmp").isNull());
}

} // namespace
