// The pointer state machine driven through the editor's event handlers:
// placing each kind, selecting, shift-selecting, the rubber band, grip
// presses, object presses and drags, and what the window is asked to do.
#include "canvas/hittest.h"
#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "canvas/cardsetup.h"

#include <gtest/gtest.h>

using namespace canvas;
using namespace doc;

namespace {

// Records each call the editor makes to the window: panels shown in order, symbol-picker and menu
// counts, the last status text, and every tool change.
struct Hooks : EditorHooks {
    std::vector<int> panels;
    int symbolPickers = 0, menus = 0;
    bool lastRestack = false;
    QString status;
    std::vector<int> tools;
    void ShowPanel(int index) override { panels.push_back(index); }
    void ShowSymbolPicker() override { ++symbolPickers; }
    void PopupObjectMenu(bool restack) override
    {
        // menus counts every popup, but lastRestack keeps only the flag of the latest one.
        ++menus;
        lastRestack = restack;
    }
    void SetStatus(const QString& text) override { status = text; }
    void ToolChanged(int index) override { tools.push_back(index); }
};

// Points the editor at the fixture's hooks. The destructor clears that pointer because hooks, a
// member of the derived type, is destroyed before the CardSetup base that holds ed.
struct Pointer : CardSetup {
    Hooks hooks;
    Pointer() { ed.hooks = &hooks; }
    ~Pointer() { ed.hooks = nullptr; }
    // A left drag on the canvas from (x0, y0) through (x1, y1) to (x2, y2),
    // with the hover move before it; no moves when x1 < 0.
    void drag(float x0, float y0, float x1, float y1, float x2, float y2,
              Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The hover move comes first, as a window would send it before any press. The editor acts
        // on hover, for example by entering sizing over a grip.
        ed.MouseMove(Qt::NoButton, mods, x0, y0);
        ed.MouseDown(Qt::LeftButton, mods, x0, y0);
        // A negative x1 skips both moves, so press and release both happen at (x2, y2).
        if (x1 >= 0) {
            ed.MouseMove(Qt::LeftButton, mods, x1, y1);
            ed.MouseMove(Qt::LeftButton, mods, x2, y2);
        }
        ed.MouseUp(Qt::LeftButton, mods, x2, y2);
    }
    void click(float x, float y, Qt::KeyboardModifiers mods = Qt::NoModifier) { drag(x, y, -1, 0, x, y, mods); }
    // Press, moves and release on object `o` in canvas twips.
    void objectDrag(const CardObject* o, Qt::MouseButton b, Qt::KeyboardModifiers mods, float x0, float y0,
                    std::vector<QPointF> moves)
    {
        // Object events take coordinates relative to the object's Left and Top. Those values are
        // read once before the press, so every move and the release use the same offset even if
        // the object moves meanwhile.
        const ObjRef r = ref(o);
        const float l = o->Left, t = o->Top;
        ed.ObjectMouseMove(r, Qt::NoButton, mods, x0 - l, y0 - t);
        ed.ObjectMouseDown(r, b, mods, x0 - l, y0 - t);
        for (const QPointF& p : moves)
            ed.ObjectMouseMove(r, b, mods, float(p.x()) - l, float(p.y()) - t);
        // With no moves, the release lands on the press point, which makes the call a click.
        const QPointF end = moves.empty() ? QPointF(x0, y0) : moves.back();
        ed.ObjectMouseUp(r, b, mods, float(end.x()) - l, float(end.y()) - t);
    }
    // Takes pending changes first so they are counted. The tests read the first recorded step at
    // UndoSteps[1], so entry 0 is not counted as a step.
    size_t steps() { undo.TakeChanges(); return undo.UndoSteps.size() - 1; }
};

} // namespace

TEST(Placing, EachKindWithOneDragOneCreationStepPointerToolAfter)
{
    // Per kind, the panel the editor shows first and how often the symbol picker opens; only the
    // field opens it.
    struct Case { int kind; int panel; int pickers; } cases[] = {
        {KindField, PanelText, 1}, {KindLabel, PanelText, 0}, {KindLine, PanelLine, 0},
        {KindShape, PanelLine, 0}, {KindImg, PanelLogo, 0},   {KindBoundImg, PanelColorBlock, 0},
    };
    for (const Case& c : cases) {
        Pointer m;
        m.ed.optAction_Click(c.kind);
        EXPECT_EQ(m.ed.edit.EditState, StatePlacing);
        EXPECT_EQ(m.ed.edit.MousePointer, PointerTool);
        // Press at (1000, 500), release at (2000, 1500). A line gets exactly those ends; every
        // other kind gets Left 1000, Top 500 and a size of 1000 x 1000.
        m.drag(1000, 500, 1200, 700, 2000, 1500);
        ASSERT_EQ(m.card.ZCount(), 1) << c.kind;
        const CardObject* o = m.card.object(m.card.ZList[0].ref());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Kind, c.kind);
        // The whole drag, intermediate move included, yields a single UndoCreated step.
        EXPECT_EQ(m.steps(), 1u) << c.kind;
        EXPECT_EQ(m.undo.UndoSteps[1].Action, UndoCreated);
        EXPECT_EQ(m.hooks.symbolPickers, c.pickers) << c.kind;
        EXPECT_EQ(m.hooks.panels.front(), c.panel) << c.kind;
        // After placing, the tool returns to 0, and ToolChanged(0) is the last tool change
        // reported.
        EXPECT_EQ(m.ed.edit.ToolState, 0);
        EXPECT_EQ(m.hooks.tools.back(), 0);
        EXPECT_TRUE(m.ed.edit.SingleSel());
        EXPECT_FALSE(m.undo.DocSaved());
        if (c.kind == KindLine) {
            EXPECT_FLOAT_EQ(o->X1, 1000);
            EXPECT_FLOAT_EQ(o->Y1, 500);
            EXPECT_FLOAT_EQ(o->X2, 2000);
            EXPECT_FLOAT_EQ(o->Y2, 1500);
        } else {
            // The new object grows from the press point by its bottom-right grip.
            EXPECT_FLOAT_EQ(o->Left, 1000);
            EXPECT_FLOAT_EQ(o->Top, 500);
            EXPECT_FLOAT_EQ(o->Width, 1000);
            EXPECT_FLOAT_EQ(o->Height, 1000);
        }
        // Undo takes the new object away again.
        const ObjRef placed = CardSetup::ref(o);
        // Undoing the creation removes the object, so looking up its reference returns nullptr.
        UndoCommand(m.ed);
        EXPECT_EQ(m.card.object(placed), nullptr) << c.kind;
    }
}

TEST(Placing, APressWithoutAMoveCreatesNothing)
{
    Pointer m;
    CardObject* s = m.box(KindShape, 3000, 2000, 300, 300);
    m.ed.edit.CurrentCtl = CardSetup::ref(s);
    // Makes the shape the single selection so the test can see that an armed click with no move
    // clears it. That click also creates nothing, records no step and returns to idle.
    m.ed.edit.addSingle();
    m.ed.optAction_Click(KindLabel);
    m.click(1000, 500);
    EXPECT_EQ(m.card.ZCount(), 1);
    EXPECT_EQ(m.steps(), 0u);
    EXPECT_FALSE(m.ed.edit.SingleSel());
    EXPECT_EQ(m.ed.edit.ToolState, 0);
    EXPECT_EQ(m.ed.edit.EditState, StateIdle);
}

TEST(CanvasPress, SelectsALineOrShapeAndShiftBuildsAGroup)
{
    Pointer m;
    CardObject* l = m.line(500, 1000, 2500, 1000);
    CardObject* s = m.box(KindShape, 3000, 500, 900, 600);
    s->BackStyle = 1;
    // The press lands 20 twips off the line's y of 1000 and still selects the line, showing its
    // end grip and the line panel.
    m.click(1500, 1020);
    EXPECT_TRUE(m.ed.edit.SingleSel());
    EXPECT_EQ(m.ed.edit.CurrentCtl, CardSetup::ref(l));
    EXPECT_TRUE(m.ed.edit.Grip[1].Visible);
    EXPECT_EQ(m.hooks.panels.back(), PanelLine);

    // A shift-click on the shape turns the selection into a group: line first, then shape, in
    // click order. It shows ten marks and hides the single-object grips.
    m.click(3300, 800, Qt::ShiftModifier);
    EXPECT_TRUE(m.ed.edit.MultiSel());
    EXPECT_FALSE(m.ed.edit.SingleSel());
    ASSERT_EQ(m.ed.edit.SelUpper(), 1);
    EXPECT_EQ(m.ed.edit.SelList[0].Ctl, CardSetup::ref(l));
    EXPECT_EQ(m.ed.edit.SelList[1].Ctl, CardSetup::ref(s));
    EXPECT_EQ(m.ed.edit.SelMarks.size(), 2u + 8u);
    EXPECT_FALSE(m.ed.edit.Grip[0].Visible);

    // A press on empty card: nothing selected, no band evaluated.
    m.click(4500, 2500);
    // A press on empty card clears everything: SelUpper drops to -1 and no marks remain.
    EXPECT_FALSE(m.ed.edit.MultiSel());
    EXPECT_FALSE(m.ed.edit.SingleSel());
    EXPECT_EQ(m.ed.edit.SelUpper(), -1);
    EXPECT_TRUE(m.ed.edit.SelMarks.empty());
}

TEST(CanvasPress, DragMovesTheLineOneStepAndTheRubberBandSelects)
{
    Pointer m;
    CardObject* l = m.line(500, 1000, 2500, 1000);
    CardObject* t = m.box(KindLabel, 3000, 500, 600, 300);
    // The drag from a point on the line moves it by the pointer's delta of +200, +200, so X1 goes
    // from 500 to 700 and Y1 from 1000 to 1200. This records one UndoMoved step.
    m.drag(1500, 1000, 1600, 1100, 1700, 1200);
    EXPECT_FLOAT_EQ(l->X1, 700);
    EXPECT_FLOAT_EQ(l->Y1, 1200);
    EXPECT_EQ(m.steps(), 1u);
    EXPECT_EQ(m.undo.UndoSteps[1].Action, UndoMoved);
    EXPECT_EQ(m.ed.edit.EditState, StateIdle);

    // The band from (2800, 100) to (3100, 600) only partly covers the label at (3000, 500) and
    // still selects it, as a one-member group with eight marks. The box hides on release.
    m.drag(2800, 100, 3000, 300, 3100, 600);
    EXPECT_TRUE(m.ed.edit.MultiSel());
    ASSERT_EQ(m.ed.edit.SelUpper(), 0);
    EXPECT_EQ(m.ed.edit.SelList[0].Ctl, CardSetup::ref(t));
    EXPECT_FALSE(m.ed.edit.SelectBox.Visible);
    EXPECT_EQ(m.ed.edit.SelMarks.size(), 8u);
}

TEST(CanvasPress, GripPressRecordsAResizeStepAndKeepsTheSelection)
{
    Pointer m;
    CardObject* s = m.box(KindShape, 600, 600, 900, 300);
    s->BackStyle = 1;
    m.click(1000, 700);
    ASSERT_TRUE(m.ed.edit.SingleSel());
    // Bottom-right grip, centred on (1500, 900).
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 1500, 900);
    EXPECT_EQ(m.ed.edit.EditState, StateSizing);
    EXPECT_EQ(m.ed.edit.CurGrip, 2);
    EXPECT_EQ(m.ed.edit.MousePointer, PointerSizeNWSE);
    m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 1500, 900);
    EXPECT_EQ(m.steps(), 0u); // a press alone changes nothing
    EXPECT_TRUE(m.ed.edit.SingleSel());
    // The move adds 500 and 300 to the corner, making 1400 x 600. The release records one
    // UndoResized step.
    m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 2000, 1200);
    m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 2000, 1200);
    EXPECT_FLOAT_EQ(s->Width, 1400);
    EXPECT_FLOAT_EQ(s->Height, 600);
    EXPECT_EQ(m.steps(), 1u);
    EXPECT_EQ(m.undo.UndoSteps[1].Action, UndoResized);
}

TEST(CanvasHover, GripKeepsSizingInTheEdgeBandAndStatusShowsMillimetres)
{
    Pointer m;
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 700, 400);
    // The status shows whole millimetres truncated: 700 and 400 twips give 12 and 7, 567 and 283.5
    // give 10 and 5, and 56 gives 0 rather than 1.
    EXPECT_EQ(m.hooks.status, QStringLiteral("X:12    Y:7"));
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 567, 283.5f);
    EXPECT_EQ(m.hooks.status, QStringLiteral("X:10    Y:5"));
    EXPECT_DOUBLE_EQ(m.ed.edit.PointerArrowX, 18);
    EXPECT_DOUBLE_EQ(m.ed.edit.PointerArrowY, 9);
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 56, 56);
    EXPECT_EQ(m.hooks.status, QStringLiteral("X:0    Y:0"));

    CardObject* s = m.box(KindShape, 600, 2700, 900, 300);
    m.ed.edit.CurrentCtl = CardSetup::ref(s);
    // Shows grips for the current control directly, without going through a press.
    ShowGrips(m.ed);
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 1500, 3000);
    EXPECT_EQ(m.ed.edit.EditState, StateSizing);
    EXPECT_EQ(m.hooks.status, QStringLiteral("X:0    Y:0")); // unchanged inside a grip
    m.ed.edit.Grip[2].Visible = false;
    // Even with grip 2 hidden, a hover at y 3061.76 still reports sizing.
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 1500, 3061.8f - 0.04f);
    EXPECT_EQ(m.ed.edit.EditState, StateSizing);
}

TEST(ObjectMenu, RestackingByKindAndHover)
{
    Pointer m;
    CardObject* t = m.box(KindLabel, 600, 600, 600, 300);
    // A click on the label selects it. A right press and release on empty card then opens the menu
    // with restacking on, while a right click after selecting a line turns restacking off.
    m.objectDrag(t, Qt::LeftButton, Qt::NoModifier, 700, 700, {});
    m.ed.MouseDown(Qt::RightButton, Qt::NoModifier, 3000, 2000);
    m.ed.MouseUp(Qt::RightButton, Qt::NoModifier, 3000, 2000);
    EXPECT_EQ(m.hooks.menus, 1);
    EXPECT_TRUE(m.hooks.lastRestack);

    CardObject* l = m.line(500, 2000, 2500, 2000);
    m.click(1500, 2000);
    ASSERT_EQ(m.ed.edit.CurrentCtl, CardSetup::ref(l));
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 3000, 2500);
    m.ed.MouseDown(Qt::RightButton, Qt::NoModifier, 3000, 2500);
    m.ed.MouseUp(Qt::RightButton, Qt::NoModifier, 3000, 2500);
    EXPECT_FALSE(m.hooks.lastRestack);
}

TEST(ObjectPress, ClickSelectsWithoutAMoveStepAndDragMovesTheOutline)
{
    Pointer m;
    CardObject* logo = m.box(KindImg, 600, 600, 900, 600);
    // Marking the card saved lets the test see that a plain click leaves it unchanged: no step,
    // Left still 600, and the logo panel shown.
    m.undo.markSaved();
    m.objectDrag(logo, Qt::LeftButton, Qt::NoModifier, 700, 700, {});
    EXPECT_TRUE(m.ed.edit.SingleSel());
    EXPECT_EQ(m.steps(), 0u);
    EXPECT_TRUE(m.undo.DocSaved()); // the card is as it was
    EXPECT_FLOAT_EQ(logo->Left, 600);
    EXPECT_EQ(m.hooks.panels.back(), PanelLogo);

    const ObjRef r = CardSetup::ref(logo);
    // From the relative press (100, 100) to (600, 400) the delta is +500, +300. The select box
    // therefore moves to (1100, 900) while the logo stays put, and the guide's top is 900 + 600 -
    // 30 = 1470.
    m.ed.ObjectMouseDown(r, Qt::LeftButton, Qt::NoModifier, 100, 100);
    m.ed.ObjectMouseMove(r, Qt::LeftButton, Qt::NoModifier, 400, 300);
    m.ed.ObjectMouseMove(r, Qt::LeftButton, Qt::NoModifier, 600, 400);
    EXPECT_FLOAT_EQ(logo->Left, 600); // the logo waits; its outline and the guides follow
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Left, 1100);
    EXPECT_FLOAT_EQ(m.ed.edit.SelectBox.Top, 900);
    EXPECT_TRUE(m.ed.edit.GuidesVisible);
    EXPECT_FLOAT_EQ(m.ed.edit.GuideLeft, 1100);
    EXPECT_FLOAT_EQ(m.ed.edit.GuideTop, 900 + 600 - 30);
    EXPECT_TRUE(m.ed.edit.OutlineArrowsVisible);
    EXPECT_EQ(m.ed.edit.EditState, StateMoving);
    // The release applies the move to the logo itself and records one UndoMoved step, which undo
    // reverses to Left 600.
    m.ed.ObjectMouseUp(r, Qt::LeftButton, Qt::NoModifier, 600, 400);
    EXPECT_FLOAT_EQ(logo->Left, 1100);
    EXPECT_FLOAT_EQ(logo->Top, 900);
    EXPECT_FALSE(m.ed.edit.GuidesVisible);
    EXPECT_EQ(m.steps(), 1u);
    EXPECT_EQ(m.undo.UndoSteps[1].Action, UndoMoved);
    UndoCommand(m.ed);
    EXPECT_FLOAT_EQ(logo->Left, 600);
}

TEST(ObjectPress, ShiftAppendsCtrlDoesNotAndPlainPressDragsTheGroup)
{
    Pointer m;
    CardObject* a = m.box(KindLabel, 600, 600, 600, 300);
    CardObject* b = m.box(KindBoundImg, 2000, 600, 600, 300);
    CardObject* c = m.box(KindField, 3000, 600, 600, 300);
    m.objectDrag(a, Qt::LeftButton, Qt::NoModifier, 700, 700, {});
    // Shift appends in click order. A second shift-click on b appends it again, making SelUpper 2,
    // while shift with control on c leaves the list as it was.
    m.objectDrag(b, Qt::LeftButton, Qt::ShiftModifier, 2100, 700, {});
    ASSERT_EQ(m.ed.edit.SelUpper(), 1);
    EXPECT_EQ(m.ed.edit.SelList[0].Ctl, CardSetup::ref(a));
    EXPECT_EQ(m.ed.edit.SelList[1].Ctl, CardSetup::ref(b));
    EXPECT_TRUE(m.ed.edit.MultiSel());
    EXPECT_FALSE(m.ed.edit.Grip[0].Visible);
    m.objectDrag(b, Qt::LeftButton, Qt::ShiftModifier, 2100, 700, {});
    EXPECT_EQ(m.ed.edit.SelUpper(), 2); // appended again
    m.objectDrag(c, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, 3100, 700, {});
    EXPECT_EQ(m.ed.edit.SelUpper(), 2);

    // A plain press on the non-member c drags the group; c jumps at the
    // release, and the step holds it too.
    const size_t before = m.steps();
    // The moves shift the pointer by +200, +200, so a goes 600→800, b 2000→2200, and c jumps to
    // (3200, 800). All three are in one step, which undo restores.
    m.objectDrag(c, Qt::LeftButton, Qt::NoModifier, 3100, 700, {{3200, 800}, {3300, 900}});
    EXPECT_FLOAT_EQ(a->Left, 800);
    EXPECT_FLOAT_EQ(b->Left, 2200);
    EXPECT_FLOAT_EQ(c->Left, 3200);
    EXPECT_FLOAT_EQ(c->Top, 800);
    EXPECT_EQ(m.steps(), before + 1);
    UndoCommand(m.ed);
    EXPECT_FLOAT_EQ(a->Left, 600);
    EXPECT_FLOAT_EQ(c->Left, 3000);
    EXPECT_FLOAT_EQ(c->Top, 600);
}

TEST(ObjectPress, RightPressOpensTheMenuAndItsReleaseMovesNothing)
{
    Pointer m;
    CardObject* a = m.box(KindLabel, 600, 600, 600, 300);
    CardObject* block = m.box(KindBoundImg, 2000, 1000, 600, 300);
    m.objectDrag(a, Qt::LeftButton, Qt::NoModifier, 700, 700, {});
    // The right press opens the menu once and shows the colour-block panel. Its release moves
    // neither the block nor the selected label.
    m.objectDrag(block, Qt::RightButton, Qt::NoModifier, 2100, 1100, {});
    EXPECT_EQ(m.hooks.menus, 1);
    EXPECT_EQ(m.hooks.panels.back(), PanelColorBlock);
    EXPECT_FLOAT_EQ(block->Left, 2000);
    EXPECT_FLOAT_EQ(block->Top, 1000);
    EXPECT_FLOAT_EQ(a->Left, 600);
}

TEST(ObjectPress, AnObjectGoneBeforeItsEventsIsPassedOver)
{
    Pointer m;
    CardObject* a = m.box(KindLabel, 600, 600, 600, 300);
    const ObjRef r = CardSetup::ref(a);
    m.ed.ObjectMouseDown(r, Qt::LeftButton, Qt::NoModifier, 10, 10);
    // Unloading the object between its press and its later events leaves the move, the release and
    // a click at its old place with nothing selected.
    m.card.Label.unload(r.Index);
    m.ed.ObjectMouseMove(r, Qt::LeftButton, Qt::NoModifier, 200, 200);
    m.ed.ObjectMouseUp(r, Qt::LeftButton, Qt::NoModifier, 200, 200);
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 700, 700);
    m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 700, 700);
    m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 700, 700);
    EXPECT_FALSE(m.ed.edit.SingleSel());
}
