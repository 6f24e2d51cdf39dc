// The arrangement commands over a card with a text, a shape, a line and a
// logo: size steps and nudges, alignment, centring, same size and the moves
// to the card's edges, on single and multi-selections, with their undo steps.
// Positions are compared exactly as they are stored (single precision).
#include "canvas/arrange.h"
#include "canvas/cardsetup.h"
#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "ui/commandid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

using namespace canvas;
using namespace doc;
using enum ui::CommandId;

namespace {

// Left, Top, Width, Height of a box; X1, Y1, X2, Y2 of a line.
struct Geo {
    float a, b, c, d;
    bool operator==(const Geo&) const = default;
};

Geo geo(const CardObject& o)
{
    if (o.Type == ControlType::Line)
        return {o.X1, o.Y1, o.X2, o.Y2};
    return {o.Left, o.Top, o.Width, o.Height};
}

void setGeo(CardObject& o, const Geo& g)
{
    if (o.Type == ControlType::Line) {
        o.X1 = g.a, o.Y1 = g.b, o.X2 = g.c, o.Y2 = g.d;
    } else {
        o.Left = g.a, o.Top = g.b, o.Width = g.c, o.Height = g.d;
    }
}

void expectGeo(const CardObject& o, const Geo& want)
{
    const Geo got = geo(o);
    EXPECT_EQ(got.a, want.a);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.c, want.c);
    EXPECT_EQ(got.d, want.d);
}

// The fixture card (90 x 54 mm): a text, a shape, a line and a logo, saved.
struct Card : CardSetup {
    CardObject* text = box(KindLabel, 600, 600, 900, 300);
    CardObject* shape = box(KindShape, 2400, 600, 900, 300);
    CardObject* line = CardSetup::line(100, 100, 200, 300);
    CardObject* logo = box(KindImg, 600, 1500, 600, 600);
    Card() { undo.markSaved(); }

    CardObject* of(int kind)
    {
        switch (kind) {
        case KindLabel: return text;
        case KindShape: return shape;
        case KindLine: return line;
        default: return logo;
        }
    }
    // A single selection of `o`, as a click leaves it.
    void select(CardObject* o)
    {
        ed.edit.CurrentCtl = ref(o);
        ed.edit.selectSingle();
        SetRefBox(ed);
    }
    // A multi-selection of `objects` with `current` as the current object.
    void group(CardObject* current, std::initializer_list<CardObject*> objects)
    {
        ed.edit.SelList.clear();
        for (CardObject* o : objects)
            ed.edit.SelList.append(ref(o));
        ed.edit.selectMulti();
        ed.edit.CurrentCtl = ref(current);
        ReHiliteObjects(ed);
    }
    size_t steps() { undo.TakeChanges(); return undo.UndoSteps.size() - 1; }
    // The handles drawn for the multi-selection are those of the objects as they now lie.
    void expectHandlesFollow(std::initializer_list<const CardObject*> objects)
    {
        std::vector<QRectF> want;
        for (const CardObject* o : objects)
            for (const QRectF& r : selectionHandles(*o))
                want.push_back(r);
        EXPECT_EQ(ed.edit.SelMarks, want);
    }
};

// The reference box is the current object's bounds.
void expectRefBoxOf(const Card& m, float l, float t, float r, float b)
{
    EXPECT_EQ(m.ed.edit.RefLeft, l);
    EXPECT_EQ(m.ed.edit.RefTop, t);
    EXPECT_EQ(m.ed.edit.RefRight, r);
    EXPECT_EQ(m.ed.edit.RefBottom, b);
}

void run(CardEditor& e, int command)
{
    switch (command) {
    case CmdAlignLeft: case CmdAlignRight: case CmdAlignTop: case CmdAlignBottom: AlignCommand(e, command); break;
    case CmdCenterHorizontal: case CmdCenterVertical: CenterCommand(e, command); break;
    case CmdSameWidth: case CmdSameHeight: SameSizeCommand(e, command); break;
    case CmdMoveToLeftEdge: case CmdMoveToRightEdge: case CmdMoveToTopEdge: case CmdMoveToBottomEdge:
        MoveToEdgeCommand(e, command);
        break;
    default: SizeStepCommand(e, command); break;
    }
}

// One command on one object of the fixture, selected alone.
struct AloneCase {
    int kind;
    Geo before;
    int command;
    Geo after;
};

// Puts the fixture's object of `c.kind` at `c.before`, selects it alone, runs
// the command `presses` times and checks that the object ends at `c.after`.
CardObject* runAlone(Card& m, const AloneCase& c, int presses = 1)
{
    CardObject* o = m.of(c.kind);
    setGeo(*o, c.before);
    m.select(o);
    for (int i = 0; i < presses; ++i)
        run(m.ed, c.command);
    expectGeo(*o, c.after);
    return o;
}

constexpr int AllArrangeCommands[] = {CmdWidthUp,          CmdWidthDown,       CmdHeightUp,       CmdHeightDown,
                                      CmdNudgeUp,          CmdNudgeDown,       CmdNudgeLeft,      CmdNudgeRight,
                                      CmdAlignLeft,        CmdAlignRight,      CmdAlignTop,       CmdAlignBottom,
                                      CmdCenterHorizontal, CmdCenterVertical,  CmdSameWidth,      CmdSameHeight,
                                      CmdMoveToLeftEdge,   CmdMoveToRightEdge, CmdMoveToTopEdge,  CmdMoveToBottomEdge};

} // namespace

TEST(Arrange, NothingSelectedChangesNothingAndRecordsNothing)
{
    for (int command : AllArrangeCommands) {
        SCOPED_TRACE(command);
        Card m;
        m.group(m.text, {m.text, m.line}); // a selection list that is no longer active
        m.ed.edit.endMulti();
        const Geo before[] = {geo(*m.text), geo(*m.shape), geo(*m.line), geo(*m.logo)};
        run(m.ed, command);
        int i = 0;
        for (CardObject* o : {m.text, m.shape, m.line, m.logo})
            expectGeo(*o, before[i++]);
        EXPECT_EQ(m.steps(), 0u);
        EXPECT_TRUE(m.undo.DocSaved());
    }
}

TEST(Arrange, SizeStepsAndNudgesOnASingleObject)
{
    // One or more presses of one command on one object: its geometry before
    // and after, and whether the card counts as changed. Each press that
    // changed the object is one undo step.
    struct Case {
        AloneCase one;
        int presses;
        bool changed;
        int steps;
    } cases[] = {
        {{KindLabel, {600, 600, 900, 300}, CmdWidthUp, {600, 600, 928.35f, 300}}, 1, true, 1},
        {{KindLabel, {600, 600, 15, 300}, CmdWidthDown, {600, 600, 15, 300}}, 1, true, 0},
        {{KindLabel, {600, 600, 30, 300}, CmdWidthDown, {600, 600, 1.65f, 300}}, 1, true, 1},
        {{KindLabel, {600, 600, 56.7f, 300}, CmdWidthDown, {600, 600, 28.35f, 300}}, 1, true, 1},
        {{KindLabel, {600, 600, 56.7f, 300}, CmdWidthDown, {600, 600, 28.35f, 300}}, 2, true, 1},
        {{KindShape, {2400, 600, 900, 300}, CmdHeightUp, {2400, 600, 900, 328.35f}}, 1, true, 1},
        {{KindShape, {2400, 600, 900, 30}, CmdHeightDown, {2400, 600, 900, 1.65f}}, 1, true, 1},
        {{KindShape, {2400, 600, 900, 28.35f}, CmdHeightDown, {2400, 600, 900, 28.35f}}, 1, true, 0},
        {{KindImg, {0, 1500, 600, 600}, CmdNudgeLeft, {-28.35f, 1500, 600, 600}}, 1, true, 1},
        {{KindImg, {600, 1500, 600, 600}, CmdNudgeRight, {628.35f, 1500, 600, 600}}, 1, true, 1},
        {{KindImg, {600, 0, 600, 600}, CmdNudgeUp, {600, -28.35f, 600, 600}}, 1, true, 1},
        // Four presses: 113.4 twips (2 mm), as four single-precision steps add up.
        {{KindLabel, {600, 600, 900, 300}, CmdNudgeDown, {600, 713.39990234375f, 900, 300}}, 4, true, 4},
        {{KindLine, {100, 100, 200, 300}, CmdNudgeDown, {100, 128.35f, 200, 328.35f}}, 1, true, 1},
        {{KindLine, {100, 100, 200, 300}, CmdNudgeUp, {100, 71.65f, 200, 271.65f}}, 1, true, 1},
        {{KindLine, {100, 100, 200, 300}, CmdNudgeLeft, {71.65f, 100, 171.65f, 300}}, 1, true, 1},
        {{KindLine, {100, 100, 200, 300}, CmdNudgeRight, {128.35f, 100, 228.35f, 300}}, 1, true, 1},
        // A size step on a line changes nothing and records nothing.
        {{KindLine, {100, 100, 200, 300}, CmdHeightUp, {100, 100, 200, 300}}, 1, false, 0},
        {{KindLine, {100, 100, 200, 300}, CmdWidthDown, {100, 100, 200, 300}}, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.one.kind << ", command " << c.one.command << " x" << c.presses);
        Card m;
        const CardObject* o = runAlone(m, c.one, c.presses);
        EXPECT_EQ(m.steps(), size_t(c.steps));
        EXPECT_EQ(m.undo.DocSaved(), !c.changed);
        if (!c.changed)
            continue;
        // The grips follow the object; a box shows its frame, a line none.
        const QPointF end = gripPoint(*o, 1);
        EXPECT_TRUE(m.ed.edit.Grip[1].Visible);
        EXPECT_EQ(m.ed.edit.Grip[1].Left, float(end.x()) - GripSize / 2);
        EXPECT_EQ(m.ed.edit.SelectBox.Visible, o->isBox());
        if (o->isBox()) {
            EXPECT_EQ(m.ed.edit.SelectBox.Width, o->Width);
            EXPECT_EQ(m.ed.edit.SelectBox.Top, o->Top);
        }
    }
}

TEST(Arrange, SizeStepsLeaveTheReferenceBoxOnTheNewSizeNudgesDoNot)
{
    Card m;
    m.select(m.text);
    SizeStepCommand(m.ed, CmdWidthUp);
    expectRefBoxOf(m, 600, 600, 1528.35f, 900);
    SizeStepCommand(m.ed, CmdNudgeRight);
    expectRefBoxOf(m, 600, 600, 1528.35f, 900);
}

TEST(Arrange, SizeStepsAndNudgesOnAMultiSelection)
{
    Card m;
    CardObject* text2 = m.box(KindLabel, 600, 1000, 400, 200);
    m.undo.markSaved();
    m.group(m.text, {m.text, text2, m.line});

    SizeStepCommand(m.ed, CmdWidthUp);
    expectGeo(*m.text, {600, 600, 928.35f, 300});
    expectGeo(*text2, {600, 1000, 428.35f, 200});
    expectGeo(*m.line, {100, 100, 200, 300});
    EXPECT_EQ(m.steps(), 1u);
    EXPECT_FALSE(m.undo.DocSaved());
    m.expectHandlesFollow({m.text, text2, m.line});
    expectRefBoxOf(m, 600, 600, 1528.35f, 900);

    SizeStepCommand(m.ed, CmdNudgeDown);
    expectGeo(*m.text, {600, 628.35f, 928.35f, 300});
    expectGeo(*text2, {600, 1028.35f, 428.35f, 200});
    expectGeo(*m.line, {100, 128.35f, 200, 328.35f});
    EXPECT_EQ(m.steps(), 2u);
    m.expectHandlesFollow({m.text, text2, m.line});

    // Undo takes the nudge back from all three.
    UndoCommand(m.ed);
    expectGeo(*m.text, {600, 600, 928.35f, 300});
    expectGeo(*text2, {600, 1000, 428.35f, 200});
    expectGeo(*m.line, {100, 100, 200, 300});
}

TEST(Arrange, AMemberListedTwiceIsSteppedOnce)
{
    Card m;
    m.group(m.text, {m.text, m.shape, m.text});
    SizeStepCommand(m.ed, CmdNudgeRight);
    SizeStepCommand(m.ed, CmdWidthUp);
    expectGeo(*m.text, {628.35f, 600, 928.35f, 300});
    expectGeo(*m.shape, {2428.35f, 600, 928.35f, 300});
}

TEST(Arrange, WithBothSelectionsOneStepHoldsBothParts)
{
    // The current text selected alone while a group of the shape and the line
    // is also active: one step, and Undo takes back both parts.
    Card m;
    m.group(m.text, {m.shape, m.line});
    m.ed.edit.addSingle();
    SizeStepCommand(m.ed, CmdNudgeRight);
    expectGeo(*m.text, {628.35f, 600, 900, 300});
    expectGeo(*m.shape, {2428.35f, 600, 900, 300});
    expectGeo(*m.line, {128.35f, 100, 228.35f, 300});
    EXPECT_EQ(m.steps(), 1u);
    UndoCommand(m.ed);
    expectGeo(*m.text, {600, 600, 900, 300});
    expectGeo(*m.shape, {2400, 600, 900, 300});
    expectGeo(*m.line, {100, 100, 200, 300});
}

TEST(Arrange, MultiSelectionOfLinesOnlyTakesNoSizeStepAndStaysSaved)
{
    Card m;
    CardObject* line2 = m.CardSetup::line(500, 500, 900, 500);
    m.undo.markSaved();
    m.group(m.line, {m.line, line2});
    SizeStepCommand(m.ed, CmdHeightDown);
    expectGeo(*m.line, {100, 100, 200, 300});
    expectGeo(*line2, {500, 500, 900, 500});
    EXPECT_EQ(m.steps(), 0u);
    EXPECT_TRUE(m.undo.DocSaved());
}

TEST(Arrange, AlignmentToTheCurrentObjectsEdges)
{
    // The current shape gives the reference box 1000..1500 across, 700..1100
    // down. The members: the shape itself, a line from (200, 300) to
    // (800, 100) and the logo, 300 x 100 at (100, 2000).
    struct Case {
        int command;
        Geo shape, line, logo;
    } cases[] = {
        {CmdAlignLeft, {1000, 700, 500, 400}, {1000, 300, 1600, 100}, {1000, 2000, 300, 100}},
        {CmdAlignRight, {1000, 700, 500, 400}, {900, 300, 1500, 100}, {1200, 2000, 300, 100}},
        {CmdAlignTop, {1000, 700, 500, 400}, {200, 900, 800, 700}, {100, 700, 300, 100}},
        {CmdAlignBottom, {1000, 700, 500, 400}, {200, 1100, 800, 900}, {100, 1000, 300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Card m;
        setGeo(*m.shape, {1000, 700, 500, 400});
        setGeo(*m.line, {200, 300, 800, 100});
        setGeo(*m.logo, {100, 2000, 300, 100});
        m.group(m.shape, {m.line, m.shape, m.logo});
        AlignCommand(m.ed, c.command);
        expectGeo(*m.shape, c.shape);
        expectGeo(*m.line, c.line);
        expectGeo(*m.logo, c.logo);
        EXPECT_EQ(m.steps(), 1u);
        EXPECT_FALSE(m.undo.DocSaved());
        m.expectHandlesFollow({m.line, m.shape, m.logo});
        expectRefBoxOf(m, 1000, 700, 1500, 1100);

        UndoCommand(m.ed);
        expectGeo(*m.line, {200, 300, 800, 100});
        expectGeo(*m.logo, {100, 2000, 300, 100});
    }
}

TEST(Arrange, AlignmentNeedsAMultiSelection)
{
    for (int command : {CmdAlignLeft, CmdAlignRight, CmdAlignTop, CmdAlignBottom, CmdSameWidth, CmdSameHeight}) {
        SCOPED_TRACE(command);
        Card m;
        m.select(m.text);
        m.ed.edit.RefLeft = 3000; // a reference box elsewhere changes nothing either
        run(m.ed, command);
        expectGeo(*m.text, {600, 600, 900, 300});
        EXPECT_EQ(m.steps(), 0u);
        EXPECT_TRUE(m.undo.DocSaved());
    }
}

TEST(Arrange, CentringOnTheCard)
{
    // Card 5103 x 3061.8 twips; one object selected alone.
    const AloneCase cases[] = {
        {KindLabel, {100, 100, 1000, 300}, CmdCenterHorizontal, {2051.5f, 100, 1000, 300}},
        {KindLine, {1000, 200, 1600, 800}, CmdCenterHorizontal, {2251.5f, 200, 2851.5f, 800}},
        {KindLine, {1600, 800, 1000, 200}, CmdCenterHorizontal, {2851.5f, 800, 2251.5f, 200}},
        {KindLine, {1500, 100, 1500, 900}, CmdCenterHorizontal, {2551.5f, 100, 2551.5f, 900}},
        {KindShape, {0, 0, 6000, 300}, CmdCenterHorizontal, {-448.5f, 0, 6000, 300}},
        {KindImg, {100, 100, 600, 1000}, CmdCenterVertical, {100, 1030.9f, 600, 1000}},
        {KindLine, {100, 0, 900, 400}, CmdCenterVertical, {100, 1330.9f, 900, 1730.9f}},
        // Already centred: it stays; the card counts as changed, no step.
        {KindImg, {100, 1030.9f, 600, 1000}, CmdCenterVertical, {100, 1030.9f, 600, 1000}},
    };
    for (const AloneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", command " << c.command);
        Card m;
        runAlone(m, c);
        EXPECT_EQ(m.steps(), c.before == c.after ? 0u : 1u);
        EXPECT_FALSE(m.undo.DocSaved());
        // The reference box keeps the bounds from before the move.
        const Geo& b = c.before;
        if (c.kind == KindLine)
            expectRefBoxOf(m, std::min(b.a, b.c), std::min(b.b, b.d), std::max(b.a, b.c), std::max(b.b, b.d));
        else
            expectRefBoxOf(m, b.a, b.b, b.a + b.c, b.b + b.d);
    }
}

TEST(Arrange, CentringAMultiSelectionCentresEachByItsOwnExtent)
{
    Card m;
    setGeo(*m.line, {1000, 200, 1600, 800});
    setGeo(*m.shape, {100, 1000, 400, 300});
    m.group(m.shape, {m.line, m.shape});
    CenterCommand(m.ed, CmdCenterHorizontal);
    expectGeo(*m.shape, {2351.5f, 1000, 400, 300});
    expectGeo(*m.line, {2251.5f, 200, 2851.5f, 800});
    EXPECT_EQ(m.steps(), 1u);
    EXPECT_FALSE(m.undo.DocSaved());
    m.expectHandlesFollow({m.line, m.shape});
    expectRefBoxOf(m, 2351.5f, 1000, 2751.5f, 1300);
}

TEST(Arrange, SameSizeTakesTheReferenceBoxInOneStep)
{
    {
        SCOPED_TRACE("width of an 800-twip current object");
        Card m;
        setGeo(*m.shape, {2400, 600, 800, 300});
        m.group(m.shape, {m.text, m.line, m.shape, m.logo});
        SameSizeCommand(m.ed, CmdSameWidth);
        expectGeo(*m.text, {600, 600, 800, 300});
        expectGeo(*m.logo, {600, 1500, 800, 600});
        expectGeo(*m.line, {100, 100, 200, 300});
        EXPECT_EQ(m.steps(), 1u);
        EXPECT_FALSE(m.undo.DocSaved());
        m.expectHandlesFollow({m.text, m.line, m.shape, m.logo});
    }
    {
        SCOPED_TRACE("height of a horizontal current line");
        Card m;
        setGeo(*m.line, {100, 500, 900, 500});
        m.group(m.line, {m.line, m.text, m.logo});
        SameSizeCommand(m.ed, CmdSameHeight);
        expectGeo(*m.text, {600, 600, 900, 0});
        expectGeo(*m.logo, {600, 1500, 600, 0});
        EXPECT_EQ(m.steps(), 1u);
    }
    {
        SCOPED_TRACE("both: the height pass reads the box the width pass renewed");
        Card m;
        setGeo(*m.shape, {2400, 600, 800, 500});
        m.group(m.shape, {m.shape, m.text});
        m.ed.edit.RefRight = 3000; // stale: the width pass still takes it
        SameBothSizesCommand(m.ed);
        expectGeo(*m.shape, {2400, 600, 600, 500});
        expectGeo(*m.text, {600, 600, 600, 500});
        EXPECT_EQ(m.steps(), 1u);
        UndoCommand(m.ed);
        expectGeo(*m.shape, {2400, 600, 800, 500});
        expectGeo(*m.text, {600, 600, 900, 300});
    }
}

TEST(Arrange, MovesToTheCardsEdges)
{
    // Card 5103 x 3061.8 twips, the line from (300, 500) to (100, 900) and a
    // shape 1000 x 500 at (700, 800), each alone and then both together.
    struct Case {
        int command;
        bool multi;
        Geo line, shape;
        size_t steps; // undo steps in all: one a command that moved something
    } cases[] = {
        {CmdMoveToLeftEdge, false, {200, 500, 0, 900}, {0, 800, 1000, 500}, 2},
        {CmdMoveToLeftEdge, true, {200, 500, 0, 900}, {0, 800, 1000, 500}, 1},
        {CmdMoveToRightEdge, false, {5046.3f, 500, 4846.3f, 900}, {4103, 800, 1000, 500}, 2},
        {CmdMoveToRightEdge, true, {5046.3f, 500, 4846.3f, 900}, {4103, 800, 1000, 500}, 1},
        {CmdMoveToTopEdge, false, {300, 0, 100, 400}, {700, 0, 1000, 500}, 2},
        {CmdMoveToTopEdge, true, {300, 0, 100, 400}, {700, 0, 1000, 500}, 1},
        {CmdMoveToBottomEdge, false, {300, 2605.1f, 100, 3005.1f}, {700, 2561.8f, 1000, 500}, 2},
        {CmdMoveToBottomEdge, true, {300, 2661.8f, 100, 3061.8f}, {700, 2561.8f, 1000, 500}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.command << (c.multi ? " multi" : " single"));
        Card m;
        setGeo(*m.line, {300, 500, 100, 900});
        setGeo(*m.shape, {700, 800, 1000, 500});
        if (c.multi) {
            m.group(m.shape, {m.line, m.shape});
            MoveToEdgeCommand(m.ed, c.command);
            m.expectHandlesFollow({m.line, m.shape});
        } else {
            for (CardObject* o : {m.line, m.shape}) {
                m.select(o);
                MoveToEdgeCommand(m.ed, c.command);
            }
        }
        expectGeo(*m.line, c.line);
        expectGeo(*m.shape, c.shape);
        EXPECT_EQ(m.steps(), c.steps);
        EXPECT_FALSE(m.undo.DocSaved());
    }
}

TEST(Arrange, MovesToTheEdgesKeepLinesWholeAndClampNothing)
{
    const AloneCase cases[] = {
        {KindLine, {-900, 100, -300, 400}, CmdMoveToLeftEdge, {0, 100, 600, 400}},
        {KindLine, {1500, 100, 1500, 900}, CmdMoveToLeftEdge, {0, 100, 0, 900}},
        {KindLine, {1500, 100, 1500, 900}, CmdMoveToRightEdge, {5046.3f, 100, 5046.3f, 900}},
        {KindLabel, {700, 800, 6000, 300}, CmdMoveToRightEdge, {-897, 800, 6000, 300}},
        {KindImg, {700, 800, 600, 4000}, CmdMoveToBottomEdge, {700, 3061.8f - 4000.0f, 600, 4000}},
        // Already there: nothing moves, the step and the change are recorded.
        {KindLabel, {0, 800, 900, 300}, CmdMoveToLeftEdge, {0, 800, 900, 300}},
    };
    for (const AloneCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", command " << c.command);
        Card m;
        runAlone(m, c);
        EXPECT_FALSE(m.undo.DocSaved());
    }
}
