// Selection feedback: where the grips, the frame and the multi-selection
// handles go, and what the canvas then shows.
#include "canvas/cardcanvas.h"
#include "canvas/selection.h"
#include "document/creators.h"

#include <QGuiApplication>
#include <QPalette>
#include <gtest/gtest.h>

using namespace canvas;
using namespace doc;

namespace {
CardObject* boxAt(CardModel& m, float l, float t, float w, float h)
{
    m.DownLeft = l;
    m.DownTop = t;
    CardObject* o = CreateColorBlock(m, 0);
    o->Width = w;
    o->Height = h;
    return o;
}

quint32 bgr(QRgb c) { return quint32(qRed(c)) | (quint32(qGreen(c)) << 8) | (quint32(qBlue(c)) << 16); }
quint32 at(const QImage& img, double x, double y) { return bgr(img.pixel(int(x / 15), int(y / 15))); }

struct CountingHooks : CardHooks {
    int commandStates = 0, repaints = 0;
    void UpdateCommandStates() override { ++commandStates; }
    void CardChanged() override { ++repaints; }
};
} // namespace

TEST(Grips, BoxObjectGetsEightGripsCentredOnCornersAndMidpoints)
{
    CardModel m;
    CountingHooks hooks;
    boxAt(m, 200, 300, 1000, 500);
    m.hooks = &hooks;
    ShowGrips(m, 0);
    const QPointF centres[8] = {{200, 300}, {1200, 300}, {1200, 800}, {200, 800},
                                {700, 300}, {1200, 550}, {700, 800}, {200, 550}};
    for (int k = 0; k < 8; ++k) {
        EXPECT_TRUE(m.Grip[size_t(k)].Visible) << k;
        EXPECT_FLOAT_EQ(m.Grip[size_t(k)].Left, float(centres[k].x()) - 37.5f) << k;
        EXPECT_FLOAT_EQ(m.Grip[size_t(k)].Top, float(centres[k].y()) - 37.5f) << k;
    }
    EXPECT_EQ(hooks.commandStates, 1);
    EXPECT_GE(hooks.repaints, 1);
    m.hooks = nullptr;
}

TEST(Grips, LineGetsTwoGripsOnItsEnds)
{
    CardModel m;
    m.DownLeft = 900;
    m.DownTop = 400;
    CreateLine(m, 0, 100, 700);
    ClearSelection(m);
    ShowGrips(m, 0);
    EXPECT_TRUE(m.Grip[0].Visible);
    EXPECT_TRUE(m.Grip[1].Visible);
    EXPECT_FLOAT_EQ(m.Grip[0].Left, 862.5f);
    EXPECT_FLOAT_EQ(m.Grip[0].Top, 362.5f);
    EXPECT_FLOAT_EQ(m.Grip[1].Left, 62.5f);
    EXPECT_FLOAT_EQ(m.Grip[1].Top, 662.5f);
    for (size_t k = 2; k < 8; ++k)
        EXPECT_FALSE(m.Grip[k].Visible) << k;
}

TEST(Grips, ColourIsTheInverseOfTheCardColour)
{
    for (const auto& [card, grip] : {std::pair{0x00FFFFFFu, 0u}, {0u, 0x00FFFFFFu}, {0x000000FFu, 0x00FFFF00u}}) {
        CardModel m;
        m.CardBackColor = card;
        boxAt(m, 200, 300, 1000, 500);
        ShowGrips(m, 0);
        EXPECT_EQ(m.GripColor, grip) << std::hex << card;
    }
}

TEST(Grips, NoCurrentObjectShowsNoGrips)
{
    CardModel m;
    m.CurrentCtl = ObjRef{QStringLiteral("Label"), 4}; // never loaded
    ShowGrips(m, 0);
    for (const GripBox& g : m.Grip)
        EXPECT_FALSE(g.Visible);
}

TEST(SelectBoxFrame, FollowsABoxObjectAndKeepsItsBoundsOnALine)
{
    CardModel m;
    boxAt(m, 200, 300, 1000, 500);
    ShowSelectBox(m);
    EXPECT_TRUE(m.SelectBox.Visible);
    EXPECT_FLOAT_EQ(m.SelectBox.Left, 200);
    EXPECT_FLOAT_EQ(m.SelectBox.Top, 300);
    EXPECT_FLOAT_EQ(m.SelectBox.Width, 1000);
    EXPECT_FLOAT_EQ(m.SelectBox.Height, 500);

    m.DownLeft = 50;
    m.DownTop = 60;
    CreateLine(m, 0, 3000, 2000);
    m.SelectBox.Visible = false;
    ShowSelectBox(m);
    EXPECT_TRUE(m.SelectBox.Visible);
    EXPECT_FLOAT_EQ(m.SelectBox.Left, 200);
    EXPECT_FLOAT_EQ(m.SelectBox.Width, 1000);
}

TEST(RefBox, LineAndBoxBounds)
{
    CardModel m;
    m.DownLeft = 900;
    m.DownTop = 400;
    CreateLine(m, 0, 100, 700);
    SetRefBox(m);
    EXPECT_FLOAT_EQ(m.RefLeft, 100);
    EXPECT_FLOAT_EQ(m.RefRight, 900);
    EXPECT_FLOAT_EQ(m.RefTop, 400);
    EXPECT_FLOAT_EQ(m.RefBottom, 700);

    boxAt(m, 200, 300, 1000, 500);
    SetRefBox(m);
    EXPECT_FLOAT_EQ(m.RefLeft, 200);
    EXPECT_FLOAT_EQ(m.RefRight, 1200);
    EXPECT_FLOAT_EQ(m.RefTop, 300);
    EXPECT_FLOAT_EQ(m.RefBottom, 800);

    // A current object that is gone leaves the box as it was.
    m.CurrentCtl = ObjRef{QStringLiteral("Shape"), 9};
    SetRefBox(m);
    EXPECT_FLOAT_EQ(m.RefRight, 1200);
}

TEST(MultiSelection, HandlesAroundEveryMemberOnlyWhileMultiSel)
{
    CardModel m;
    CardObject* box = boxAt(m, 200, 300, 1000, 500);
    m.DownLeft = 2000;
    m.DownTop = 1000;
    CardObject* line = CreateLine(m, 0, 2600, 1400);
    m.SelList = {SelEntry{0, 0, ObjRef{box->ArrayName, box->Index}},
                 SelEntry{0, 0, ObjRef{line->ArrayName, line->Index}},
                 SelEntry{0, 0, ObjRef{QStringLiteral("Img"), 7}}}; // gone: skipped
    m.SelUpper = 2;

    // Not a multi-selection: the drawings stay as they are.
    m.SelMarks = {QRectF(1, 2, 3, 4)};
    ReHiliteObjects(m, -1);
    ASSERT_EQ(m.SelMarks.size(), 1u);

    m.MultiSel = -1;
    ReHiliteObjects(m, -1);
    ASSERT_EQ(m.SelMarks.size(), 10u);
    EXPECT_EQ(m.SelMarks[1], QRectF(QPointF(1195, 270), QPointF(1225, 300))); // top-right
    EXPECT_EQ(m.SelMarks[2], QRectF(QPointF(1195, 795), QPointF(1225, 825))); // bottom-right
    EXPECT_EQ(m.SelMarks[0], QRectF(QPointF(170, 270), QPointF(200, 300)));   // top-left
    EXPECT_EQ(m.SelMarks[8], QRectF(QPointF(1985, 985), QPointF(2015, 1015))); // line, first end
    EXPECT_EQ(m.SelMarks[9], QRectF(QPointF(2585, 1385), QPointF(2615, 1415)));
    for (const QRectF& r : m.SelMarks) {
        EXPECT_DOUBLE_EQ(r.width(), 30);
        EXPECT_DOUBLE_EQ(r.height(), 30);
    }
    // It ends with the reference box of the current object (the line).
    EXPECT_FLOAT_EQ(m.RefLeft, 2000);
    EXPECT_FLOAT_EQ(m.RefBottom, 1400);

    ClearSelection(m);
    EXPECT_TRUE(m.SelMarks.empty());
    EXPECT_EQ(m.MultiSel, -1) << "clearing the marks leaves the selection";
}

TEST(MultiSelection, DeselectAllKeepsCurrentObjectAndList)
{
    CardModel m;
    CountingHooks hooks;
    CardObject* box = boxAt(m, 200, 300, 1000, 500);
    ShowGrips(m, 0);
    ShowSelectBox(m);
    m.SelList = {SelEntry{0, 0, ObjRef{box->ArrayName, box->Index}}};
    m.SelUpper = 0;
    m.hooks = &hooks;
    DeselectAll(m);
    m.hooks = nullptr;
    EXPECT_EQ(m.SingleSel, 0);
    EXPECT_EQ(m.MultiSel, 0);
    EXPECT_EQ(hooks.commandStates, 1);
    EXPECT_FALSE(m.SelectBox.Visible);
    for (const GripBox& g : m.Grip)
        EXPECT_FALSE(g.Visible);
    EXPECT_EQ(m.CurrentCtl, (ObjRef{box->ArrayName, box->Index}));
    EXPECT_EQ(m.SelUpper, 0);
    EXPECT_EQ(m.SelList.size(), 1u);
}

TEST(CanvasPainting, GripsInTheInverseColourFrameAndHandlesOnTheWidget)
{
    CardModel m;
    m.CardBackColor = 0x000000FF; // red card: cyan grips
    CardCanvas canvas(&m);
    boxAt(m, 1500, 750, 1200, 600)->BackColor = 0x00FF0000;
    ShowGrips(m, 0);
    ShowSelectBox(m);
    QImage img = canvas.grab().toImage();
    ASSERT_EQ(img.size(), QSize(340, 204));
    EXPECT_EQ(at(img, 1500 - 30, 750 - 30), 0x00FFFF00u) << "grip 0";
    EXPECT_EQ(at(img, 2700 + 30, 1050), 0x00FFFF00u) << "grip 5";
    EXPECT_EQ(at(img, 2100, 1050), 0x00FF0000u) << "the object itself";
    int frame = 0;
    for (int x = 1500 / 15 + 4; x < 2700 / 15 - 4; ++x)
        frame += bgr(img.pixel(x, 750 / 15)) == 0;
    EXPECT_GT(frame, 20) << "dotted frame along the top edge";
    EXPECT_LT(frame, 2700 / 15 - 1500 / 15 - 8) << "dotted, not solid";

    ClearSelection(m);
    img = canvas.grab().toImage();
    EXPECT_EQ(at(img, 1500 - 30, 750 - 30), 0x000000FFu) << "grips gone";

    m.SelList = {SelEntry{0, 0, m.CurrentCtl}};
    m.MultiSel = -1;
    ReHiliteObjects(m, -1);
    img = canvas.grab().toImage();
    const QColor hl = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_EQ(img.pixelColor(1500 / 15 - 2, 750 / 15 - 2).rgb(), hl.rgb()) << "top-left handle outline";
}
