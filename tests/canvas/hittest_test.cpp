// What lies under the pointer: line and shape bodies, group handles, the
// topmost object, who receives an event; the rubber band and snapping.
#include "canvas/hittest.h"
#include "canvas/selection.h"
#include "canvas/cardsetup.h"

#include <gtest/gtest.h>

using namespace canvas;
using namespace doc;

TEST(HitTest, LineBodyWithinThreePixelsBetweenItsEnds)
{
    struct Case { float x1, y1, x2, y2, x, y; bool hit; } cases[] = {
        {1500, 300, 1500, 900, 1500, 600, true},
        {1500, 300, 1500, 900, 1545, 600, true},   // three pixels beside
        {1500, 300, 1500, 900, 1560, 600, false},  // four pixels beside
        {1500, 300, 1500, 900, 1500, 300, true},   // on an end
        {1500, 300, 1500, 900, 1500, 315, true},
        {1500, 300, 1500, 900, 1500, 285, false},  // beyond an end
        {1528.35f, 300, 1528.35f, 900, 1530, 600, true}, // nudged off the pixel grid
        {0, 0, 1500, 900, 750, 450, true},
        {0, 0, 1500, 900, 750, 480, true},          // 25.7 twips off the slant
        {0, 0, 1500, 900, 1650, 990, false},        // on the line beyond its second end
        {0, 0, 1500, 900, 750, 540, false},
        {600, 600, 600, 600, 630, 630, true},       // a line of no length: near its point
        {600, 600, 600, 600, 660, 630, false},
    };
    for (const Case& c : cases) {
        CardSetup m;
        const CardObject* l = m.line(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(lineBodyHit(*l, c.x, c.y), c.hit) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2 << " at "
                                                    << c.x << "," << c.y;
    }
}

TEST(HitTest, ShapeBodyOnTheOutlineOfEveryShapeAndInsideAnOpaqueOne)
{
    struct Case { int backStyle; float x, y; bool hit; } cases[] = {
        {0, 1050, 750, false}, {0, 600, 750, true}, {0, 1500, 750, true}, {0, 640, 750, true},
        {0, 660, 750, false},  {0, 1050, 600, true}, {0, 1050, 930, true}, {0, 600, 1000, false},
        {1, 1050, 750, true},  {1, 600, 750, true},   {1, 1500, 750, true},  {1, 1520, 750, true},
        {1, 1560, 750, false}, {1, 1050, 560, true},  {1, 600, 1000, false},
    };
    for (const Case& c : cases) {
        CardSetup m;
        CardObject* s = m.box(KindShape, 600, 600, 900, 300);
        s->BackStyle = qint16(c.backStyle);
        EXPECT_EQ(shapeBodyHit(*s, c.x, c.y), c.hit) << c.backStyle << " at " << c.x << "," << c.y;
    }
}

TEST(HitTest, GroupHandlesAroundABoxAndAtALinesEnds)
{
    CardSetup m;
    const CardObject* b = m.box(KindBoundImg, 200, 300, 1000, 500); // R 1200, B 800, M 700, C 550
    struct Case { float x, y; int handle; } cases[] = {
        {190, 290, 0}, {1210, 290, 1}, {1210, 810, 2}, {190, 810, 3}, {700, 290, 4},
        {1210, 550, 5}, {700, 810, 6}, {190, 550, 7},
        {1197, 797, 2},   // the right and bottom handles overlap the edge by 5 twips
        {200, 290, -1},   // strict bounds
        {190, 400, -1},   // the first column holding the pointer decides
        {700, 550, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handleAt(*b, c.x, c.y), c.handle) << c.x << "," << c.y;
    const CardObject* l = m.line(100, 100, 900, 700);
    EXPECT_EQ(handleAt(*l, 110, 90), 0);
    EXPECT_EQ(handleAt(*l, 890, 714), 1);
    EXPECT_EQ(handleAt(*l, 500, 400), -1);
}

TEST(HoverTest, TopmostBodyWinsAndSetsStateTwo)
{
    CardSetup m;
    CardObject* low = m.box(KindShape, 600, 600, 900, 300);
    CardObject* high = m.box(KindShape, 900, 700, 900, 300);
    CardObject* hidden = m.box(KindShape, 600, 600, 2000, 1000);
    hidden->Visible = false;
    HoverHitTest(m.ed, 1200, 750);
    EXPECT_TRUE(m.ed.edit.HoverHit);
    EXPECT_EQ(m.ed.edit.EnumCtl, CardSetup::ref(high));
    EXPECT_EQ(m.ed.edit.EditState, StateOnObject);
    EXPECT_EQ(m.ed.edit.PrevEditState, StateIdle);

    m.ed.edit.EditState = StateIdle;
    HoverHitTest(m.ed, 700, 650);
    EXPECT_EQ(m.ed.edit.EnumCtl, CardSetup::ref(low));

    // Nothing under the pointer: the state stays.
    m.ed.edit.EditState = StateAtRightEdge;
    HoverHitTest(m.ed, 3000, 2000);
    EXPECT_FALSE(m.ed.edit.HoverHit);
    EXPECT_EQ(m.ed.edit.EditState, StateAtRightEdge);

    // While sizing the test only clears its flags.
    m.ed.edit.EditState = StateSizing;
    HoverHitTest(m.ed, 1200, 750);
    EXPECT_FALSE(m.ed.edit.HoverHit);
    EXPECT_EQ(m.ed.edit.EditState, StateSizing);
}

TEST(HoverTest, HandlesOnlyOfMembersAndABodyHitKeepsStateTwo)
{
    CardSetup m;
    CardObject* member = m.box(KindBoundImg, 200, 300, 1000, 500);
    CardObject* other = m.box(KindImg, 2000, 300, 1000, 500);
    m.ed.edit.addMulti();
    m.ed.edit.SelList.append(CardSetup::ref(member));
    HoverHitTest(m.ed, 190, 290);
    EXPECT_TRUE(m.ed.edit.HoverGrip);
    EXPECT_EQ(m.ed.edit.CurGrip, 0);
    EXPECT_EQ(m.ed.edit.EditState, StateSizing);
    EXPECT_EQ(m.ed.edit.EnumCtl, CardSetup::ref(member));

    m.ed.edit.EditState = StateIdle;
    HoverHitTest(m.ed, 1990, 290);
    EXPECT_FALSE(m.ed.edit.HoverGrip);
    EXPECT_EQ(m.ed.edit.EditState, StateIdle);
    (void)other;

    // A shape body under a member's handle: state 2, the handle's object found.
    CardObject* shape = m.box(KindShape, 100, 200, 400, 400);
    m.card.ZList.erase(m.card.ZList.begin() + (m.card.ZCount() - 1));
    m.card.ZList.insert(m.card.ZList.begin(), ZEntry{KindShape, qint16(shape->Index)});
    HoverHitTest(m.ed, 190, 290);
    EXPECT_TRUE(m.ed.edit.HoverHit);
    EXPECT_TRUE(m.ed.edit.HoverGrip);
    EXPECT_EQ(m.ed.edit.EditState, StateOnObject);
    EXPECT_EQ(m.ed.edit.EnumCtl, CardSetup::ref(member));
}

TEST(EventRouting, TopmostTextOrImageGetsTheEventUnlessAGripLiesThere)
{
    CardSetup m;
    CardObject* text = m.box(KindLabel, 600, 600, 900, 300);
    CardObject* logo = m.box(KindImg, 1200, 600, 900, 300);
    m.line(0, 700, 3000, 700); // lines and shapes above take no events
    m.box(KindShape, 500, 500, 2000, 600)->BackStyle = 1;
    EXPECT_EQ(eventTargetAt(m.ed, 1000, 700), CardSetup::ref(text));
    EXPECT_EQ(eventTargetAt(m.ed, 1350, 700), CardSetup::ref(logo));
    EXPECT_TRUE(eventTargetAt(m.ed, 300, 700).isNull());
    logo->Visible = false;
    EXPECT_EQ(eventTargetAt(m.ed, 1350, 700), CardSetup::ref(text));

    // The bottom-right grip of the selected text: its inner half lies over the text.
    m.ed.edit.CurrentCtl = CardSetup::ref(text);
    ShowGrips(m.ed);
    EXPECT_TRUE(eventTargetAt(m.ed, 1485, 885).isNull());
    EXPECT_EQ(eventTargetAt(m.ed, 1400, 800), CardSetup::ref(text));
}

TEST(RubberBand, SpansFromTheAnchorEitherWayAndDropsTheGroup)
{
    CardSetup m;
    m.ed.edit.DownLeft = 1000;
    m.ed.edit.DownTop = 800;
    m.ed.edit.addMulti();
    for (int k = 1; k <= 3; ++k)
        m.ed.edit.SelList.append(ObjRef{KindLabel, k});
    DrawMarquee(m.ed, 400, 1100);
    const SelectBoxState& b = m.ed.edit.SelectBox;
    EXPECT_FLOAT_EQ(b.Left, 400);
    EXPECT_FLOAT_EQ(b.Width, 600);
    EXPECT_FLOAT_EQ(b.Top, 800);
    EXPECT_FLOAT_EQ(b.Height, 300);
    EXPECT_TRUE(b.Visible);
    EXPECT_FALSE(m.ed.edit.MultiSel());
    EXPECT_EQ(m.ed.edit.SelUpper(), -1);
    EXPECT_TRUE(m.ed.edit.DragStarted);
}

TEST(RubberBand, SelectsVisibleObjectsItOverlaps)
{
    CardSetup m;
    CardObject* inside = m.box(KindLabel, 600, 600, 300, 200);
    CardObject* edge = m.box(KindShape, 500, 1000, 300, 200);  // left edge on the band's left edge
    CardObject* hidden = m.box(KindImg, 700, 700, 100, 100);
    hidden->Visible = false;
    CardObject* crossing = m.line(400, 650, 900, 650);          // starts left of the band, reaches in
    m.box(KindBoundImg, 3000, 2000, 100, 100);                  // far away
    m.ed.edit.SelectBox = SelectBoxState{500, 500, 1000, 1000, false};
    for (int k = 1; k <= 4; ++k)
        m.ed.edit.SelList.append(ObjRef{KindLabel, k});
    SelectInMarquee(m.ed);
    ASSERT_EQ(m.ed.edit.SelUpper(), 2);
    EXPECT_TRUE(m.ed.edit.MultiSel());
    EXPECT_EQ(m.ed.edit.SelList[0].Ctl, CardSetup::ref(inside));
    EXPECT_EQ(m.ed.edit.SelList[1].Ctl, CardSetup::ref(edge));
    EXPECT_EQ(m.ed.edit.SelList[2].Ctl, CardSetup::ref(crossing));

    // A band touching nothing leaves MultiSel as it was.
    m.ed.edit.endMulti();
    m.ed.edit.SelectBox = SelectBoxState{4000, 100, 100, 100, false};
    SelectInMarquee(m.ed);
    EXPECT_EQ(m.ed.edit.SelUpper(), -1);
    EXPECT_FALSE(m.ed.edit.MultiSel());
}

// The band's edges: an object that begins where the band begins lies in
// it; one that only touches it, ending where the band begins or beginning
// where it ends, does not.
TEST(RubberBand, ObjectsOnTheBandsEdges)
{
    const SelectBoxState band{600, 600, 1200, 900, true}; // right 1800, bottom 1500
    struct Case {
        const char* what;
        float left, top, width, height; // a line from (left, top) to (left + width, top + height)
        bool line, hit;
    } cases[] = {
        {"left edge on the band's left edge", 600, 900, 300, 150, false, true},
        {"top edge on the band's top edge", 900, 600, 300, 150, false, true},
        {"top-left corner on the band's", 600, 600, 300, 150, false, true},
        {"the band's own box", 600, 600, 1200, 900, false, true},
        {"right and bottom edges on the band's, inside it", 1200, 1200, 600, 300, false, true},
        {"right edge on the band's left edge", 300, 900, 300, 150, false, false},
        {"bottom edge on the band's top edge", 900, 450, 300, 150, false, false},
        {"left edge on the band's right edge", 1800, 900, 300, 150, false, false},
        {"top edge on the band's bottom edge", 900, 1500, 300, 150, false, false},
        {"a line starting on the band's left edge", 600, 900, 450, 0, true, true},
        {"a line drawn back to the band's left edge", 1050, 900, -450, 0, true, true},
        {"a vertical line on the band's left edge", 600, 900, 0, 300, true, true},
        {"a line ending on the band's left edge", 150, 900, 450, 0, true, false},
        {"a line ending on the band's top edge", 900, 300, 150, 300, true, false},
        {"a line crossing the band's left edge", 450, 900, 300, 0, true, true},
        {"a box inside, away from the edges", 900, 900, 300, 150, false, true},
    };
    for (const Case& c : cases) {
        CardSetup m;
        const CardObject* o = c.line ? m.line(c.left, c.top, c.left + c.width, c.top + c.height)
                                     : m.box(KindLabel, c.left, c.top, c.width, c.height);
        EXPECT_EQ(HitTestMarquee(band, *o), c.hit) << c.what;
    }
}

TEST(Snap, NearestWholeTwipHalvesDown)
{
    const std::pair<float, float> cases[] = {{10.5f, 10}, {10.51f, 11}, {-2.5f, -3}, {7, 7}, {-0.2f, 0}, {3.49f, 3}};
    for (const auto& [v, r] : cases)
        EXPECT_FLOAT_EQ(SnapValue(v), r) << v;
}
