// What the card painter puts on screen: pixels a user would see.
#include "document/creators.h"
#include "document/render.h"
#include "document/textmetrics.h"

#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

using namespace doc;

namespace {

constexpr quint32 White = 0x00FFFFFF, Black = 0, Red = 0x000000FF, Blue = 0x00FF0000, Green = 0x0000FF00;

// The card at 15 twips per pixel, as the canvas shows it.
QImage paint(const CardDocument& m, const SelectionFeedback* feedback = nullptr)
{
    QImage img(int(std::lround(m.CardWidth / 15)), int(std::lround(m.CardHeight / 15)), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    RenderOptions o;
    paintCard(p, m, o, feedback);
    p.end();
    return img;
}

quint32 bgr(QRgb c) { return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16); }
// The colour (&H00BBGGRR) of the pixel holding the twips point (x, y).
quint32 at(const QImage& img, double x, double y) { return bgr(img.pixel(int(x / 15), int(y / 15))); }

// Pixels inside a twips box that are not `background`.
int inkIn(const QImage& img, const QRectF& box, quint32 background)
{
    int n = 0;
    for (int y = int(box.top() / 15); y < int(box.bottom() / 15); ++y)
        for (int x = int(box.left() / 15); x < int(box.right() / 15); ++x)
            n += bgr(img.pixel(x, y)) != background;
    return n;
}

CardObject* block(CardDocument& m, float l, float t, float w, float h, quint32 colour)
{
        CardObject* o = CreateColorBlock(m, 0, l, t);
    o->Width = w;
    o->Height = h;
    o->BackColor = colour;
    return o;
}

CardObject* text(CardDocument& m, const QString& caption, float l, float t, float w, float h)
{
        CardObject* o = CreateLabel(m, 0, l, t);
    o->Caption = caption;
    o->FontName = QStringLiteral("Arial");
    o->FontSize = 20;
    o->AutoSize = false;
    o->Width = w;
    o->Height = h;
    return o;
}

CardObject* shape(CardDocument& m, int kind, float l, float t, float w, float h)
{
        CardObject* o = CreateShape(m, 0, l, t);
    o->Shape = qint16(kind);
    o->Width = w;
    o->Height = h;
    o->BackStyle = 1;
    o->BackColor = Blue;
    o->BorderStyle = 0;
    return o;
}

CardObject* line(CardDocument& m, int style, int width)
{
        CardObject* o = CreateLine(m, 0, 300, 1500, 4800, 1500);
    o->BorderStyle = style;
    o->BorderWidth = qint16(width);
    o->BorderColor = Black;
    return o;
}

QImage solidPicture(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

} // namespace

TEST(Render, EmptyCardIsItsBackColourEverywhere)
{
    CardDocument m;
    QImage img = paint(m);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(bgr(img.pixel(x, y)), White) << x << "," << y;

    m.CardBackColor = 0x00336699;
    img = paint(m);
    EXPECT_EQ(at(img, 0, 0), 0x00336699u);
    EXPECT_EQ(at(img, m.CardWidth - 20, m.CardHeight - 20), 0x00336699u);
}

TEST(Render, ColourBlockIsPaintedAtItsPlaceAndClippedToTheCard)
{
    CardDocument m;
    block(m, 1500, 750, 600, 450, Black);
    block(m, 4800, 2800, 900, 900, Red); // runs over the card's bottom-right corner
    const QImage img = paint(m);
    EXPECT_EQ(at(img, 1500, 750), Black);
    EXPECT_EQ(at(img, 2085, 1185), Black);
    EXPECT_EQ(at(img, 1800, 1000), Black);
    EXPECT_EQ(at(img, 1480, 900), White);
    EXPECT_EQ(at(img, 2115, 900), White);
    EXPECT_EQ(at(img, 1800, 1215), White);
    EXPECT_EQ(at(img, m.CardWidth - 20, m.CardHeight - 20), Red);
    EXPECT_EQ(bgr(img.pixel(img.width() - 1, img.height() - 1)), Red); // nothing painted beyond the card
}

TEST(Render, BackgroundPictureSitsAtTheTopLeftAtItsPixelSize)
{
    CardDocument m;
    m.CardBackColor = Blue;
    m.CardPicture = solidPicture(20, 10, Qt::red);
    const QImage img = paint(m);
    EXPECT_EQ(bgr(img.pixel(0, 0)), Red);
    EXPECT_EQ(bgr(img.pixel(19, 9)), Red);
    EXPECT_EQ(bgr(img.pixel(20, 5)), Blue);
    EXPECT_EQ(bgr(img.pixel(5, 10)), Blue);
}

TEST(Render, TransparentTextShowsTheCardAroundItsGlyphsOpaqueTextFillsItsBox)
{
    CardDocument m;
    m.CardBackColor = Red;
    const QRectF box(600, 600, 1800, 600);
    CardObject* o = text(m, QStringLiteral("HHHH"), 600, 600, 1800, 600);
    o->ForeColor = Black;
    o->BackColor = White;

    o->BackStyle = 0;
    QImage img = paint(m);
    const int area = int(box.width() / 15) * int(box.height() / 15);
    const int notRed = inkIn(img, box, Red);
    EXPECT_GT(notRed, 20) << "glyphs are drawn";
    EXPECT_LT(notRed, area / 2) << "the card shows around them";
    EXPECT_EQ(at(img, box.right() - 20, box.bottom() - 20), Red);

    o->BackStyle = 1;
    img = paint(m);
    EXPECT_EQ(inkIn(img, box, White) > 20, true) << "glyphs on the back colour";
    int red = 0;
    for (int y = int(box.top() / 15); y < int(box.bottom() / 15); ++y)
        for (int x = int(box.left() / 15); x < int(box.right() / 15); ++x)
            red += bgr(img.pixel(x, y)) == Red;
    EXPECT_EQ(red, 0) << "the box is filled";
    EXPECT_EQ(at(img, box.right() - 20, box.bottom() - 20), White);
    EXPECT_EQ(at(img, box.right() + 20, box.bottom() + 20), Red);
}

TEST(Render, TextIsClippedToItsBoxAndAlignedWithinIt)
{
    struct Case {
        int alignment;
        double minCentre, maxCentre; // where the ink's centre lies, as a fraction of the box width
    };
    for (const Case c : {Case{0, 0.0, 0.3}, Case{2, 0.4, 0.6}, Case{1, 0.7, 1.0}}) {
        CardDocument m;
        CardObject* o = text(m, QStringLiteral("II"), 600, 600, 3000, 450);
        o->Alignment = c.alignment;
        const QImage img = paint(m);
        double sum = 0;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (bgr(img.pixel(x, y)) != White) {
                    ASSERT_TRUE(x >= 40 && x < 240 && y >= 40 && y < 70) << "ink outside the box at " << x << "," << y;
                    sum += x;
                    ++n;
                }
        ASSERT_GT(n, 0);
        const double centre = (sum / n - 40) / 200;
        EXPECT_GE(centre, c.minCentre) << "alignment " << c.alignment;
        EXPECT_LE(centre, c.maxCentre) << "alignment " << c.alignment;
    }
}

TEST(Render, AmpersandAndLineBreaksInACaptionAreShown)
{
    CardDocument m;
    CardObject* o = text(m, QStringLiteral("&"), 600, 600, 900, 600);
    EXPECT_GT(inkIn(paint(m), QRectF(600, 600, 900, 600), White), 10) << "a lone & is drawn, not taken as a mnemonic";

    o->Caption = QStringLiteral("H\r\nH");
    o->Height = 1500;
    const QImage img = paint(m);
    const double lineHeight = 1500 / 3.0; // 20 pt text: about 27 pixels a line
    EXPECT_GT(inkIn(img, QRectF(600, 600, 900, lineHeight), White), 10);
    EXPECT_GT(inkIn(img, QRectF(600, 600 + lineHeight, 900, lineHeight), White), 10) << "second line below the first";
}

// Where a caption breaks (the painter finds the same lines one by one).
TEST(Render, CaptionLinesBreakAtCrLfAndAtALoneCrOrLf)
{
    const struct {
        const char* caption;
        QStringList lines;
    } cases[] = {
        {"", {""}},
        {"ab", {"ab"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n", {"a", ""}},
        {"\r", {"", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(labelLines(QString::fromLatin1(c.caption)), c.lines) << c.caption;
}

TEST(Render, ChineseCaptionInSongTiRendersRealGlyphs)
{
    // Each character in its own label: real glyphs differ, missing-glyph boxes would not.
    CardDocument m;
    CardObject* a = text(m, QStringLiteral("名"), 300, 300, 600, 600);
    CardObject* b = text(m, QStringLiteral("片"), 1500, 300, 600, 600);
    for (CardObject* o : {a, b}) {
        o->FontName = QStringLiteral("宋体");
        o->FontSize = 24;
    }
    const QImage img = paint(m);
    const QImage ga = img.copy(20, 20, 40, 40), gb = img.copy(100, 20, 40, 40);
    EXPECT_GT(inkIn(img, QRectF(300, 300, 600, 600), White), 30);
    EXPECT_GT(inkIn(img, QRectF(1500, 300, 600, 600), White), 30);
    EXPECT_NE(ga, gb) << "two different characters must not look the same";
}

// Cards made on Windows size their texts' boxes by the Windows faces' own
// metrics: a line is one em. Drawn with the installed substitutes, such a
// text fills its box line for line: it paints exactly as in a box far
// larger (nothing of it is cut, the last italic letter included), its lines
// lie in their one-em cells, and auto size gives back the Windows box.
TEST(Render, WindowsFacesFillTheBoxesAWindowsMachineGivesThem)
{
    const char* faces[] = {"宋体",  "黑体",   "楷体_GB2312",  "仿宋_GB2312",     "隶书", "幼圆",
                           "SimSun", "SimHei", "KaiTi_GB2312", "FangSong_GB2312", "LiSu", "YouYuan"};
    for (const char* face : faces)
        for (bool italic : {false, true}) {
            SCOPED_TRACE(std::string(face) + (italic ? " italic" : ""));
            // 12 points: a 16-pixel em; four ideographs a line, two lines.
            CardDocument m;
            CardObject* o = text(m, QStringLiteral("名片设计\r\n张三经理"), 300, 300, 4 * 16 * 15, 2 * 16 * 15);
            o->FontName = QString::fromUtf8(face);
            o->FontSize = 12;
            o->FontItalic = italic;
            o->BackStyle = 0;
            CardObject fitted = *o;
            fitted.AutoSize = true;
            applyAutoSize(fitted);
            EXPECT_EQ(QRectF(fitted.Left, fitted.Top, fitted.Width, fitted.Height),
                      QRectF(o->Left, o->Top, o->Width, o->Height));

            const QImage inBox = paint(m);
            o->Width *= 2;
            o->Height *= 3;
            EXPECT_EQ(inBox, paint(m)) << "the box cuts its text";
            // Each line's ink in its cell (20..36 and 36..52), a pixel of
            // the glyphs' own shape either side allowed.
            for (int y = 0; y < inBox.height(); ++y)
                for (int x = 0; x < inBox.width(); ++x) {
                    if (bgr(inBox.pixel(x, y)) != White) {
                        ASSERT_TRUE(y >= 19 && y < 53) << "ink outside the lines at " << x << "," << y;
                    }
                }
            EXPECT_GT(inkIn(inBox, QRectF(300, 300, 960, 240), White), 40);
            EXPECT_GT(inkIn(inBox, QRectF(300, 540, 960, 240), White), 40);
        }
}

TEST(Render, LogoImageStretchedFillsItsBoxUnstretchedKeepsItsSize)
{
    CardDocument m;
        CardObject* o = CreateImage(m, 0, 750, 600);
    o->Picture = solidPicture(10, 10, Qt::green);
    o->Width = 1500;
    o->Height = 1200;

    QImage img = paint(m);
    EXPECT_EQ(inkIn(img, QRectF(750, 600, 1500, 1200), Green), 0) << "stretched to the whole box";
    EXPECT_EQ(at(img, 730, 800), White);
    EXPECT_EQ(at(img, 2265, 800), White);

    o->Stretch = false;
    img = paint(m);
    EXPECT_EQ(at(img, 750 + 9 * 15, 600 + 9 * 15), Green);
    EXPECT_EQ(at(img, 750 + 10 * 15, 600 + 5 * 15), White) << "natural size: 10 pixels";
    EXPECT_EQ(at(img, 750 + 5 * 15, 600 + 10 * 15), White);

    o->Picture = solidPicture(200, 200, Qt::green);
    img = paint(m);
    EXPECT_EQ(at(img, 2240, 1790), Green);
    EXPECT_EQ(at(img, 2265, 1790), White) << "a bigger picture is clipped to the box";
}

TEST(Render, ShapeKindsDrawTheirOutlineInTheBox)
{
    // A 900 x 600 box at (600, 600): the square kinds use a 600 side centred (x 750..1350).
    struct Case {
        int kind;
        bool leftPart;   // (630, 900): in the box, left of the centred square
        bool nearCorner; // (780, 630): just inside the square's/box's corner region
        bool edgeMiddle; // (1050, 615): middle of the top edge
    };
    const Case cases[] = {
        {0, true, true, true},   // rectangle
        {1, false, true, true},  // square
        {2, true, false, true},  // ellipse
        {3, false, false, true}, // circle
        {4, true, true, true},   // rounded rectangle: its corner at (600, 600) is cut
        {5, false, false, true}, // rounded square
    };
    for (const Case& c : cases) {
        CardDocument m;
        shape(m, c.kind, 600, 600, 900, 600);
        const QImage img = paint(m);
        EXPECT_EQ(at(img, 1050, 900) == Blue, true) << "kind " << c.kind << " centre";
        EXPECT_EQ(at(img, 630, 900) == Blue, c.leftPart) << "kind " << c.kind;
        EXPECT_EQ(at(img, 780, 630) == Blue, c.nearCorner) << "kind " << c.kind;
        EXPECT_EQ(at(img, 1050, 615) == Blue, c.edgeMiddle) << "kind " << c.kind;
        if (c.kind == 4) {
            EXPECT_EQ(at(img, 610, 610), White) << "rounded corner";
        }
        if (c.kind == 0) {
            EXPECT_EQ(at(img, 610, 610), Blue) << "square corner";
        }
    }
}

TEST(Render, ShapeBorderInsideTheBoxAndTransparentInterior)
{
    CardDocument m;
    m.CardBackColor = Red;
    CardObject* o = shape(m, 0, 600, 600, 900, 600);
    o->BackStyle = 0; // interior transparent
    o->BorderStyle = 1;
    o->BorderWidth = 3;
    o->BorderColor = Green;
    const QImage img = paint(m);
    EXPECT_EQ(at(img, 1050, 900), Red) << "the card shows through";
    EXPECT_EQ(at(img, 600, 900), Green);
    EXPECT_EQ(at(img, 600 + 2 * 15, 900), Green) << "three pixels wide";
    EXPECT_EQ(at(img, 600 + 3 * 15, 900), Red);
    EXPECT_EQ(at(img, 1500 - 15, 900), Green);
    EXPECT_EQ(at(img, 1500 + 5, 900), Red) << "nothing outside the box";
}

TEST(Render, FillStylesDrawSolidOrHatchedInTheFillColour)
{
    // Solid fill style paints the interior in FillColor, over the back colour.
    {
        CardDocument m;
        CardObject* o = shape(m, 0, 600, 600, 1200, 1200);
        o->FillStyle = 0;
        o->FillColor = Green;
        EXPECT_EQ(at(paint(m), 1200, 1200), Green);
    }
    // Hatches: one-pixel lines every 8 pixels, in the fill colour, over the back colour.
    struct Case {
        int style;
        int dx, dy; // a step along which a hatch line continues
    };
    for (const Case c : {Case{2, 1, 0}, Case{3, 0, 1}, Case{4, 1, -1}, Case{5, 1, 1}}) {
        CardDocument m;
        CardObject* o = shape(m, 0, 600, 600, 1200, 1200);
        o->FillStyle = qint16(c.style);
        o->FillColor = Black;
        const QImage img = paint(m);
        int hatched = 0, continued = 0, blue = 0;
        for (int y = 45; y < 115; ++y)
            for (int x = 45; x < 115; ++x) {
                const quint32 px = bgr(img.pixel(x, y));
                blue += px == Blue;
                if (px == Black) {
                    ++hatched;
                    continued += bgr(img.pixel(x + c.dx, y + c.dy)) == Black;
                }
            }
        EXPECT_GT(hatched, 70 * 70 / 8 - 70) << "style " << c.style;
        EXPECT_LT(hatched, 70 * 70 / 8 + 140) << "style " << c.style;
        EXPECT_GT(continued, hatched * 9 / 10) << "style " << c.style << " runs the wrong way";
        EXPECT_GT(blue, 70 * 70 / 2) << "back colour between the lines";
    }
}

TEST(Render, AHatchRepaintedInPartsMatchesTheHatchPaintedWhole)
{
    // What the canvas does after a move: the card painted again only where
    // something changed, clipped there. Every hatch line must fall where the
    // whole paint put it.
    for (int style = FillHorizontalLines; style <= FillDiagonalCross; ++style) {
        CardDocument m;
        CardObject* o = shape(m, 0, 613, 587, 3700, 2300);
        o->FillStyle = qint16(style);
        o->FillColor = Black;
        const QImage whole = paint(m);
        for (const QRect part : {QRect(41, 39, 13, 11), QRect(97, 71, 64, 37), QRect(150, 120, 90, 60)}) {
            QImage img = whole;
            QPainter p(&img);
            p.setClipRect(part);
            p.fillRect(part, Qt::magenta);
            RenderOptions opts;
            opts.areas = {QRectF(part.x() * 15.0, part.y() * 15.0, part.width() * 15.0, part.height() * 15.0)};
            paintCard(p, m, opts);
            p.end();
            int differ = 0;
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    differ += img.pixel(x, y) != whole.pixel(x, y);
            EXPECT_EQ(differ, 0) << "style " << style << " in " << part.x() << "," << part.y();
        }
    }
}

TEST(Render, LineStylesDrawTheirDashPatterns)
{
    // Whole runs of ink and of gaps along the line at y = 1500 twips (pixel
    // row 100), between pixels 30 and 310 (the cut runs at both ends dropped).
    auto runs = [](const QImage& img) {
        std::vector<std::pair<bool, int>> all;
        for (int x = 30; x < 310; ++x) {
            const bool b = bgr(img.pixel(x, 100)) == Black;
            if (all.empty() || all.back().first != b)
                all.push_back({b, 0});
            ++all.back().second;
        }
        std::vector<int> on, off;
        for (size_t i = 1; i + 1 < all.size(); ++i)
            (all[i].first ? on : off).push_back(all[i].second);
        return std::pair{on, off};
    };
    struct Case {
        int style, width, onLen, offLen; // 0: no gaps expected
    };
    for (const Case c : {Case{1, 1, 0, 0}, Case{2, 1, 18, 6}, Case{3, 1, 3, 3}, Case{2, 3, 0, 0}, Case{6, 1, 0, 0}}) {
        CardDocument m;
        line(m, c.style, c.width);
        const QImage img = paint(m);
        const auto [on, off] = runs(img);
        if (c.onLen == 0) {
            EXPECT_TRUE(off.empty()) << "style " << c.style << " width " << c.width << " is solid";
            EXPECT_EQ(bgr(img.pixel(150, 100)), Black);
        } else {
            ASSERT_GT(on.size(), 3u) << "style " << c.style;
            ASSERT_GT(off.size(), 3u) << "style " << c.style;
            for (size_t i = 0; i < on.size(); ++i)
                EXPECT_NEAR(on[i], c.onLen, 1) << "style " << c.style;
            for (size_t i = 0; i < off.size(); ++i)
                EXPECT_NEAR(off[i], c.offLen, 1) << "style " << c.style;
        }
    }
    // A wide line is as wide as its BorderWidth in pixels; style 0 draws nothing.
    {
        CardDocument m;
        line(m, 1, 5);
        const QImage img = paint(m);
        int rows = 0;
        for (int y = 90; y < 110; ++y)
            rows += bgr(img.pixel(150, y)) == Black;
        EXPECT_EQ(rows, 5);
    }
    {
        CardDocument m;
        line(m, 0, 2);
        EXPECT_EQ(inkIn(paint(m), QRectF(0, 0, m.CardWidth, m.CardHeight), White), 0);
    }
}

TEST(Render, StackingListDecidesWhatIsOnTopAndHiddenObjectsAreNotDrawn)
{
    CardDocument m;
    CardObject* red = block(m, 600, 600, 900, 900, Red);
    CardObject* blue = block(m, 1200, 1200, 900, 900, Blue);
    EXPECT_EQ(at(paint(m), 1350, 1350), Blue) << "the later object is on top";

    std::swap(m.ZList[0], m.ZList[1]);
    EXPECT_EQ(at(paint(m), 1350, 1350), Red) << "after restacking the first is on top";

    red->Visible = false;
    QImage img = paint(m);
    EXPECT_EQ(at(img, 1350, 1350), Blue);
    EXPECT_EQ(at(img, 700, 700), White);

    // An object loaded but not in ZList is not part of the card.
    red->Visible = true;
    ASSERT_EQ(m.ZList.back().Name(), QStringLiteral("BoundImg"));
    ASSERT_EQ(m.ZList.back().Index, red->Index);
    m.ZList.pop_back();
    img = paint(m);
    EXPECT_EQ(at(img, 1350, 1350), Blue);
    EXPECT_EQ(at(img, 700, 700), White);
    EXPECT_TRUE(blue->Visible);
}

TEST(Render, TextFollowsEveryEditOfItsCaptionOrFont)
{
    // Each edit after a first paint must show as a fresh card (a copy, whose
    // objects were never painted) shows it.
    struct Case {
        const char* what;
        void (*edit)(CardObject&);
    };
    const Case cases[] = {
        {"caption", [](CardObject& o) { o.Caption = QStringLiteral("HIH"); }},
        {"caption changed in place", [](CardObject& o) { o.Caption[1] = u'I'; }},
        {"second line", [](CardObject& o) { o.Caption += QStringLiteral("\r\nH"); }},
        {"font name", [](CardObject& o) { o.FontName = QStringLiteral("宋体"); }},
        {"font size", [](CardObject& o) { o.FontSize = 26; }},
        {"bold", [](CardObject& o) { o.FontBold = true; }},
        {"italic", [](CardObject& o) { o.FontItalic = true; }},
        {"underline", [](CardObject& o) { o.FontUnderline = true; }},
    };
    for (const int alignment : {0, 1, 2})
        for (const Case& c : cases) {
            CardDocument m;
            CardObject* o = text(m, QStringLiteral("HHHH"), 600, 600, 2400, 900);
            o->Alignment = alignment;
            const QImage before = paint(m);
            paint(m);
            c.edit(*o);
            const QImage after = paint(m);
            EXPECT_NE(after, before) << c.what << ", alignment " << alignment;
            EXPECT_EQ(after, paint(CardDocument(m))) << c.what << ", alignment " << alignment;
        }
}

TEST(Render, BordersAndLinesAreNeverWiderThanTheWidestPanelWidth)
{
    // A width set in memory past the line panel's 20 pixels paints as 20.
    for (const int width : {20, 8192}) {
        CardDocument m;
        line(m, 1, width);
        QImage img = paint(m);
        int rows = 0;
        for (int y = 0; y < img.height(); ++y)
            rows += bgr(img.pixel(150, y)) == Black;
        EXPECT_EQ(rows, 20) << width;

        CardDocument s;
        CardObject* o = shape(s, 0, 600, 600, 1500, 1500);
        o->BorderStyle = 1;
        o->BorderWidth = qint16(width);
        o->BorderColor = Green;
        img = paint(s);
        EXPECT_EQ(at(img, 600 + 19 * 15, 1350), Green) << width;
        EXPECT_EQ(at(img, 600 + 20 * 15, 1350), Blue) << width;
    }
}

TEST(Render, PaintingWorkStaysOnTheCard)
{
    // The painter's commands, recorded: their size is the work a paint does.
    auto recorded = [](const CardDocument& m) {
        QPicture pic;
        QPainter p(&pic);
        paintCard(p, m);
        p.end();
        return pic.size();
    };
    const CardDocument empty;
    const int emptyCard = recorded(empty);

    // Objects wholly off the card cost nothing.
    CardDocument off;
    text(off, QStringLiteral("H"), -3000, 600, 900, 600);
    CreateImage(off, 0, 6000, 600)->Picture = solidPicture(10, 10, Qt::green);
    shape(off, 2, 600, 4000, 900, 900)->FillStyle = 7;
    CardObject* far = line(off, 1, 20);
    far->Y1 = far->Y2 = -5000;
    EXPECT_EQ(recorded(off), emptyCard);

    // A hatched shape far bigger than the card draws only the hatch lines that cross the card.
    for (const int kind : {0, 2}) {
        CardDocument card, huge;
        shape(card, kind, 0, 0, card.CardWidth, card.CardHeight)->FillStyle = 7;
        shape(huge, kind, -5.0e5f, -5.0e5f, 1.0e6f, 1.0e6f)->FillStyle = 7;
        EXPECT_LT(recorded(huge), 2 * recorded(card)) << "kind " << kind;
    }
}

TEST(Render, SelectionMarksOnlyWhenAsked)
{
    CardDocument m;
    m.CardBackColor = Red;
    block(m, 1500, 750, 600, 450, Blue);
    SelectionFeedback marks;
    marks.gripColor = 0x00FFFF00;
    marks.grips = {QRectF(1500 - 37.5, 750 - 37.5, 75, 75)};
    EXPECT_EQ(at(paint(m, &marks), 1500 - 30, 750 - 30), 0x00FFFF00u);
    EXPECT_EQ(at(paint(m), 1500 - 30, 750 - 30), Red);
}

TEST(Render, PrintScalePaintsTheSameCardLarger)
{
    CardDocument m;
    block(m, 1500, 750, 600, 450, Black);
    // 600 dpi: 600 / 1440 device pixels per twip.
    QImage img(2200, 1300, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QPainter p(&img);
    RenderOptions o;
    o.scale = 600.0 / 1440.0;
    paintCard(p, m, o);
    p.end();
    EXPECT_EQ(bgr(img.pixel(int(1800 * o.scale), int(900 * o.scale))), Black);
    EXPECT_EQ(bgr(img.pixel(int(1400 * o.scale), int(900 * o.scale))), White);
    EXPECT_EQ(bgr(img.pixel(int(5090 * o.scale), int(3050 * o.scale))), White);
    EXPECT_EQ(bgr(img.pixel(int(5120 * o.scale), int(3050 * o.scale))), bgr(QColor(Qt::magenta).rgb()))
        << "nothing beyond the card";
}
