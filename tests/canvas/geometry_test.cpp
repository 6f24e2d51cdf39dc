// Moving and resizing with the pointer: grip resizes with their mirrored
// grips, line ends, group resizes, straightening and the moves' limits.
#include "canvas/moving.h"
#include "canvas/resizing.h"
#include "canvas/selection.h"
#include "canvas/cardsetup.h"

#include <gtest/gtest.h>

using namespace canvas;
using namespace doc;

namespace {
// A single selection of `o` with its grips, as a press selects it.
void select(CardSetup& m, const CardObject* o)
{
    m.ed.edit.CurrentCtl = CardSetup::ref(o);
    m.ed.edit.addSingle();
    ShowGrips(m.ed);
}
// A multi-selection of `objects`.
void group(CardSetup& m, std::initializer_list<const CardObject*> objects)
{
    m.ed.edit.SelList.clear();
    for (const CardObject* o : objects)
        m.ed.edit.SelList.append(CardSetup::ref(o));
    m.ed.edit.selectMulti();
    m.ed.edit.CurrentCtl = CardSetup::ref(*objects.begin());
}
} // namespace

TEST(ResizeByGrip, EdgesFollowThePointerOnTheCardAndGripsMirror)
{
    // Shape (600, 600, 900, 300) on a 5103 x 3061.8 card; each row one move
    // or two (the second under the grip the first left).
    struct Move { float x, y; };
    struct Case { int grip; std::vector<Move> moves; float l, t, w, h; int gripAfter; } cases[] = {
        {2, {{2000, 1200}}, 600, 600, 1400, 600, 2},
        {2, {{9000, 9000}}, 600, 600, 4503, 2461.8f, 2},
        {0, {{1600, 700}}, 600, 700, 900, 200, 1},
        {0, {{1600, 700}, {1700, 700}}, 600, 700, 1100, 200, 1},
        {3, {{700, 400}}, 700, 600, 800, 300, 0},
        {3, {{2000, 400}}, 600, 600, 900, 300, 0},   // both edges fail: the vertical entry wins
        {4, {{5000, 100}}, 600, 100, 900, 800, 4},
        {5, {{300, 2000}}, 600, 600, 900, 300, 7},
        {6, {{1000, 500}}, 600, 600, 900, 300, 4},
        {7, {{-500, 700}}, 0, 600, 1500, 300, 7},
    };
    for (const Case& c : cases) {
        CardSetup m;
        CardObject* s = m.box(KindShape, 600, 600, 900, 300);
        select(m, s);
        m.ed.edit.CurGrip = qint16(c.grip);
        for (const Move& mv : c.moves)
            m.ed.CanvasMouseAction(StateSizing, mv.x, mv.y);
        EXPECT_FLOAT_EQ(s->Left, c.l) << "grip " << c.grip;
        EXPECT_FLOAT_EQ(s->Top, c.t) << "grip " << c.grip;
        EXPECT_FLOAT_EQ(s->Width, c.w) << "grip " << c.grip;
        EXPECT_FLOAT_EQ(s->Height, c.h) << "grip " << c.grip;
        EXPECT_EQ(m.ed.edit.CurGrip, c.gripAfter) << "grip " << c.grip;
        EXPECT_TRUE(m.ed.edit.SelectBox.Visible);
        EXPECT_FLOAT_EQ(m.ed.edit.Grip[2].Left, s->Left + s->Width - 37.5f);
    }
}

TEST(DragLineEnd, EndFollowsThePointerYKeptOnTheCard)
{
    struct Case { int grip; float x, y, x1, y1, x2, y2; } cases[] = {
        {0, -300, -300, -300, 0, 900, 700},
        {1, 6000, 5000, 100, 100, 6000, 3061.8f},
        {1, 400, 300, 100, 100, 400, 300},
    };
    for (const Case& c : cases) {
        CardSetup m;
        CardObject* l = m.line(100, 100, 900, 700);
        select(m, l);
        m.ed.edit.CurGrip = qint16(c.grip);
        m.ed.CanvasMouseAction(StateSizing, c.x, c.y);
        EXPECT_FLOAT_EQ(l->X1, c.x1);
        EXPECT_FLOAT_EQ(l->Y1, c.y1);
        EXPECT_FLOAT_EQ(l->X2, c.x2);
        EXPECT_FLOAT_EQ(l->Y2, c.y2);
        const GripBox& g = m.ed.edit.Grip[size_t(c.grip)];
        EXPECT_FLOAT_EQ(g.Left, c.grip == 0 ? c.x1 - 0.04f : c.x2 - 0.04f);
    }
}

TEST(ResizeSelection, EveryMemberByItsOwnHandleWithoutLimits)
{
    CardSetup m;
    CardObject* a = m.box(KindShape, 600, 600, 900, 300);
    CardObject* b = m.box(KindLabel, 5000, 3000, 100, 50);
    CardObject* l = m.line(100, 100, 400, 500);
    group(m, {a, b, l});
    m.ed.edit.CurGrip = 2;
    BeginDrag(m.ed, 1000, 1000);
    m.ed.edit.DownX = 1000;
    m.ed.edit.DownY = 1000;
    m.ed.CanvasMouseAction(StateSizing, 1150, 1090);
    EXPECT_FLOAT_EQ(a->Width, 1050);
    EXPECT_FLOAT_EQ(a->Height, 390);
    EXPECT_FLOAT_EQ(b->Width, 250);  // beyond the card's edge
    EXPECT_FLOAT_EQ(b->Height, 140);
    EXPECT_FLOAT_EQ(l->X2, 550);
    EXPECT_FLOAT_EQ(l->Y2, 590);
    EXPECT_FLOAT_EQ(l->X1, 100);
    EXPECT_FLOAT_EQ(m.ed.edit.DownX, 1150);
    EXPECT_EQ(m.ed.edit.SelMarks.size(), 8u + 8u + 2u);

    // Handle 0 and a member 100 twips wide moved 120 right: its width stays,
    // its own grip mirrors, the others go on by handle 0.
    for (SelEntry& e : m.ed.edit.SelList)
        e.Grip = 0;
    b->Width = 100;
    const float bLeft = b->Left;
    m.ed.CanvasMouseAction(StateSizing, 1270, 1090);
    EXPECT_FLOAT_EQ(b->Width, 100);
    EXPECT_FLOAT_EQ(b->Left, bLeft);
    EXPECT_EQ(m.ed.edit.SelList[1].Grip, 1);
    EXPECT_EQ(m.ed.edit.SelList[0].Grip, 0);
    EXPECT_FLOAT_EQ(a->Width, 930);
    EXPECT_FLOAT_EQ(l->X1, 220); // a line's handle 0 moves its first end
}

TEST(StraightenLine, KeepsLengthAndMidpointFirstEndRightOrBelow)
{
    struct Case { int dir; float x1, y1, x2, y2, ex1, ey1, ex2, ey2; } cases[] = {
        {0, 100, 100, 400, 500, 500, 300, 0, 300},
        {1, 100, 100, 400, 500, 250, 550, 250, 50},
        {0, 300, 300, 300, 300, 300, 300, 300, 300},
        {2, 100, 100, 400, 500, 100, 100, 400, 500}, // any other direction only clears
    };
    for (const Case& c : cases) {
        CardSetup m;
        CardObject* l = m.line(c.x1, c.y1, c.x2, c.y2);
        select(m, l);
        m.inEdit([&](const CardWrite& w) { StraightenLine(m.ed, w, c.dir); });
        EXPECT_FLOAT_EQ(l->X1, c.ex1) << c.dir;
        EXPECT_FLOAT_EQ(l->Y1, c.ey1) << c.dir;
        EXPECT_FLOAT_EQ(l->X2, c.ex2) << c.dir;
        EXPECT_FLOAT_EQ(l->Y2, c.ey2) << c.dir;
        EXPECT_FALSE(m.ed.edit.Grip[0].Visible);
    }
}

TEST(StraightenCommand, RecordsAStepWhenItTurnsALineAndShowsTheSelectionsOwnMarks)
{
    // A shape alone: it stays, no step; the card still counts as changed.
    CardSetup m;
    CardObject* s = m.box(KindShape, 600, 600, 900, 300);
    select(m, s);
    m.undo.markSaved();
    StraightenCommand(m.ed, 0);
    EXPECT_FALSE(m.undo.CanUndo()); // nothing to straighten on a shape
    EXPECT_FLOAT_EQ(s->Width, 900);
    EXPECT_FALSE(m.undo.DocSaved());
    EXPECT_TRUE(m.ed.edit.Grip[7].Visible);
    EXPECT_FALSE(m.ed.edit.SelectBox.Visible);

    // A group: its handles come back, not one object's grips.
    CardSetup g;
    CardObject* l1 = g.line(100, 100, 400, 500);
    CardObject* l2 = g.line(1000, 100, 1300, 900);
    group(g, {l1, l2});
    StraightenCommand(g.ed, 1);
    EXPECT_FLOAT_EQ(l2->X1, 1150);
    ASSERT_TRUE(g.undo.CanUndo());
    EXPECT_EQ(g.undo.UndoSteps.size(), 2u);
    EXPECT_EQ(g.undo.UndoSteps.back().Action, UndoProperties);
    EXPECT_EQ(g.ed.edit.SelMarks.size(), 4u);
    for (const GripBox& grip : g.ed.edit.Grip)
        EXPECT_FALSE(grip.Visible);
}

TEST(MoveCurrent, LineAndShapeStayBetweenTheCardsTopAndBottom)
{
    // The canvas's drag step in the moving state: the first move opens the drag's step.
    CardSetup m;
    CardObject* l = m.line(1000, 300, 2000, 600);
    select(m, l);
    BeginDrag(m.ed, 1500, 450);
    m.ed.CanvasMouseAction(StateMoving, 1400, 300);
    EXPECT_FLOAT_EQ(l->X1, 900);
    EXPECT_FLOAT_EQ(l->Y1, 150);
    m.ed.CanvasMouseAction(StateMoving, 1300, 100); // the first end would go above the card: sideways only
    EXPECT_FLOAT_EQ(l->X1, 800);
    EXPECT_FLOAT_EQ(l->Y1, 150);
    m.ed.CanvasMouseAction(StateMoving, 1300, 150); // exactly at 0 still moves
    EXPECT_FLOAT_EQ(l->Y1, 0);
    m.undo.TakeChanges();
    EXPECT_EQ(m.undo.UndoSteps.size(), 2u); // one step for the drag
    EXPECT_EQ(m.undo.UndoSteps.back().Action, UndoMoved);
    EXPECT_FALSE(m.ed.edit.Grip[0].Visible);

    CardSetup n;
    CardObject* s = n.box(KindShape, 600, 2000, 900, 300);
    select(n, s);
    BeginDrag(n.ed, 700, 2100);
    n.ed.edit.DragStarted = 0;
    n.ed.CanvasMouseAction(StateMoving, 700, 2861);
    EXPECT_FLOAT_EQ(s->Top, 2761);
    n.ed.CanvasMouseAction(StateMoving, 700, 2900);  // its bottom would pass the card's bottom
    EXPECT_FLOAT_EQ(s->Top, 2761);
    n.ed.CanvasMouseAction(StateMoving, -2000, 2100);
    EXPECT_FLOAT_EQ(s->Left, -2100);   // sideways without limit
}

TEST(MoveSelection, MembersByRuleThePressedObjectWaitsForItsRelease)
{
    CardSetup m;
    CardObject* text = m.box(KindLabel, 600, 600, 300, 200);
    CardObject* logo = m.box(KindImg, 1000, 600, 300, 200);
    CardObject* hidden = m.box(KindBoundImg, 1500, 600, 300, 200);
    hidden->Visible = false;
    CardObject* l = m.line(100, 100, 400, 500);
    group(m, {text, logo, hidden, l});
    m.ed.edit.CurrentCtl = CardSetup::ref(text);
    BeginDrag(m.ed, 700, 700);
    m.ed.CanvasMouseAction(StateMoving, 800, -4000);
    EXPECT_FLOAT_EQ(text->Left, 600);   // pressed: stays
    EXPECT_FLOAT_EQ(logo->Left, 1100);
    EXPECT_FLOAT_EQ(logo->Top, -4100);  // no limits
    EXPECT_FLOAT_EQ(hidden->Left, 1500);
    EXPECT_FLOAT_EQ(l->Y1, -4600);      // lines always move
    m.undo.TakeChanges();
    EXPECT_EQ(m.undo.UndoSteps.size(), 2u);

    // Begun on a shape: every box member moves, hidden ones too.
    CardSetup n;
    CardObject* s = n.box(KindShape, 600, 600, 300, 200);
    CardObject* h = n.box(KindBoundImg, 1500, 600, 300, 200);
    h->Visible = false;
    group(n, {s, h});
    BeginDrag(n.ed, 700, 700);
    n.ed.CanvasMouseAction(StateMoving, 800, 700);
    EXPECT_FLOAT_EQ(s->Left, 700);
    EXPECT_FLOAT_EQ(h->Left, 1600);
}

TEST(BeginDrag, OnlyTheCurrentObjectsAnchorsWithoutEntries)
{
    CardSetup m;
    CardObject* a = m.box(KindShape, 600, 600, 300, 200);
    m.ed.edit.CurrentCtl = CardSetup::ref(a);
    m.ed.edit.addMulti();
    m.ed.edit.SelList.clear();
    m.ed.edit.CurGrip = 3;
    BeginDrag(m.ed, 700, 650);
    EXPECT_FLOAT_EQ(m.ed.edit.DownX, 100);
    EXPECT_FLOAT_EQ(m.ed.edit.DownY, 50);
    EXPECT_TRUE(m.ed.edit.SelList.empty());
}
