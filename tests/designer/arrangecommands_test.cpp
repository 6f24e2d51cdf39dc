// The arrangement commands in the real designer window: the card's arrow
// keys on a clicked object, and the toolbar buttons and Format menu items on
// a rubber-band selection.
#include "designer/cardmouse.h"
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "canvas/selection.h"
#include "common/testenv.h"
#include "format/panels.h"

#include <QAction>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using designer::frmDesign;

using namespace designer;

namespace {

const QPoint OnText(50, 50); // the text at (600, 600) twips, 900 x 300
const QPoint OnLogo(170, 60); // the logo at (2400, 750), 900 x 600

void expectGripsOn(frmDesign& w, const doc::CardObject& o)
{
    const canvas::EditingState& s = w.editor().edit;
    EXPECT_TRUE(s.Grip[0].Visible);
    EXPECT_EQ(s.Grip[0].Left, o.Left - canvas::GripSize / 2);
    EXPECT_EQ(s.Grip[0].Top, o.Top - canvas::GripSize / 2);
    EXPECT_EQ(s.SelectBox.Left, o.Left);
    EXPECT_EQ(s.SelectBox.Top, o.Top);
}

} // namespace

TEST(ArrangeWindow, ArrowKeysNudgeResizeAndPushTheClickedText)
{
    Mouse m;
    doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 900, 300);
    m.click(OnText);
    ASSERT_TRUE(m.w->editor().edit.SingleSel());
    m.w->undo().markSaved();
    const size_t steps = m.steps();
    const float width = text->Width; // as the press fitted it to its caption

    for (int i = 0; i < 4; ++i)
        QTest::keyClick(m.card(), Qt::Key_Down);
    EXPECT_EQ(text->Top, 713.39990234375f); // 2 mm lower, in four single-precision steps
    EXPECT_EQ(m.steps(), steps + 4);
    EXPECT_FALSE(m.w->undo().DocSaved());

    QTest::keyClick(m.card(), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text->Width, float(width + 28.35));
    QTest::keyClick(m.card(), Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(text->Left, 0.0f);
    EXPECT_EQ(m.steps(), steps + 6);

    // To the bottom edge: a step like any other.
    QTest::keyClick(m.card(), Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(text->Top, float(double(m.w->card().CardHeight) - text->Height));
    EXPECT_EQ(m.steps(), steps + 7);
    expectGripsOn(*m.w, *text);

    // Alt+arrows align only a multi-selection.
    QTest::keyClick(m.card(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(text->Left, 0.0f);
    EXPECT_EQ(m.steps(), steps + 7);
}

TEST(ArrangeWindow, ButtonsAndFormatMenuArrangeARubberBandSelection)
{
    Mouse m;
    doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 900, 300);
    doc::CardObject* logo = m.box(doc::KindImg, 2400, 750, 900, 600);
    m.click(OnLogo); // the logo becomes the current object
    m.drag(QPoint(30, 30), QPoint(230, 100));
    ASSERT_TRUE(m.w->editor().edit.MultiSel());
    const size_t steps = m.steps();
    auto button = [&](int command) {
        ASSERT_TRUE(m.w->cool[size_t(command)]->isEnabled()) << command;
        QTest::mouseClick(m.w->cool[size_t(command)], Qt::LeftButton);
    };

    button(CmdAlignTop);
    EXPECT_EQ(text->Top, 750.0f);
    EXPECT_EQ(logo->Top, 750.0f);
    EXPECT_EQ(m.steps(), steps + 1);

    // "两者都相同": the width and then the height of the logo; only the
    // height changes anything, one step.
    m.w->lzdxt->trigger();
    EXPECT_EQ(text->Width, 900.0f);
    EXPECT_EQ(text->Height, 600.0f);
    EXPECT_EQ(m.steps(), steps + 2);

    button(CmdCenterHorizontal);
    EXPECT_EQ(text->Left, 2101.5f);
    EXPECT_EQ(logo->Left, 2101.5f);
    EXPECT_EQ(m.steps(), steps + 3);

    // A multi-selection to the right edge: one step too.
    button(CmdMoveToRightEdge);
    EXPECT_EQ(text->Left, 4203.0f);
    EXPECT_EQ(logo->Left, 4203.0f);
    EXPECT_EQ(m.steps(), steps + 4);

    m.w->kdjx->trigger();
    EXPECT_EQ(text->Width, 871.65f);
    EXPECT_EQ(logo->Width, 871.65f);
    EXPECT_EQ(m.steps(), steps + 5);

    // The handles follow both objects.
    std::vector<QRectF> handles;
    for (const doc::CardObject* o : {text, logo})
        for (const QRectF& r : canvas::selectionHandles(*o))
            handles.push_back(r);
    EXPECT_EQ(m.w->editor().edit.SelMarks, handles);
}

// A rubber band that selects objects makes one of them the current object:
// the topmost, as if it had been shift-clicked last. The alignments and the
// same-size commands line the band's objects up on it, not on an object
// clicked before, and the panel is that object's.
TEST(ArrangeWindow, ARubberBandSelectionIsLinedUpOnItsTopmostObject)
{
    struct Case {
        const char* name;
        std::function<void(Mouse&)> run;
        std::function<void(doc::CardObject&, const doc::CardObject&)> expect; // an object, the topmost
    };
    const auto button = [](int command) {
        return [command](Mouse& m) {
            ASSERT_TRUE(m.w->cool[size_t(command)]->isEnabled()) << command;
            QTest::mouseClick(m.w->cool[size_t(command)], Qt::LeftButton);
        };
    };
    const Case cases[] = {
        {"左对齐", button(CmdAlignLeft), [](doc::CardObject& o, const doc::CardObject& top) { EXPECT_EQ(o.Left, top.Left); }},
        {"Alt+Right",
         [](Mouse& m) { QTest::keyClick(m.card(), Qt::Key_Right, Qt::AltModifier); },
         [](doc::CardObject& o, const doc::CardObject& top) { EXPECT_EQ(o.Left + o.Width, top.Left + top.Width); }},
        {"顶端对齐", button(CmdAlignTop), [](doc::CardObject& o, const doc::CardObject& top) { EXPECT_EQ(o.Top, top.Top); }},
        {"底端对齐", button(CmdAlignBottom),
         [](doc::CardObject& o, const doc::CardObject& top) { EXPECT_EQ(o.Top + o.Height, top.Top + top.Height); }},
        {"宽度相同", button(CmdSameWidth), [](doc::CardObject& o, const doc::CardObject& top) { EXPECT_EQ(o.Width, top.Width); }},
        {"高度相同", button(CmdSameHeight),
         [](doc::CardObject& o, const doc::CardObject& top) { EXPECT_EQ(o.Height, top.Height); }},
        {"统一尺寸 > 两者都相同", [](Mouse& m) { m.w->lzdxt->trigger(); },
         [](doc::CardObject& o, const doc::CardObject& top) {
             EXPECT_EQ(o.Width, top.Width);
             EXPECT_EQ(o.Height, top.Height);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::reset();
        Mouse m;
        doc::CardObject* block = m.box(doc::KindBoundImg, 3000, 1200, 1200, 600); // 200,80 .. 280,120 px
        std::vector<doc::CardObject*> texts = {
            m.box(doc::KindLabel, 600, 300, 900, 300),   // 40,20 .. 100,40 px
            m.box(doc::KindLabel, 900, 900, 600, 300),   // 60,60 .. 100,80 px
            m.box(doc::KindLabel, 300, 1500, 1200, 450), // 20,100 .. 100,130 px, the topmost
        };
        m.click(QPoint(240, 100)); // the colour block becomes the current object
        m.click(QPoint(300, 150)); // the empty card: nothing selected
        m.drag(QPoint(10, 10), QPoint(120, 140));
        ASSERT_TRUE(m.w->editor().edit.MultiSel());
        ASSERT_EQ(m.w->editor().edit.SelList.refs().size(), 3u);
        EXPECT_TRUE(m.w->panels().text->isVisible()) << "the panel of the band's texts";
        const doc::CardObject blockBefore = *block, topBefore = *texts.back();
        c.run(m);
        for (doc::CardObject* t : texts)
            c.expect(*t, topBefore);
        EXPECT_EQ(block->Left, blockBefore.Left);
        EXPECT_EQ(block->Top, blockBefore.Top);
        EXPECT_EQ(block->Width, blockBefore.Width);
        EXPECT_EQ(block->Height, blockBefore.Height);
    }
}

// Texts lined up with 左对齐 share their left edge; a band drawn from that
// edge, or from the first text's top edge, or back to the first text's
// top-left corner (a press there is the text's), takes all of them, as it
// takes what lies inside it away from its edges.
TEST(ArrangeWindow, ABandFromTheEdgeOfLinedUpTextsTakesThemAll)
{
    struct Case {
        const char* name;
        QPoint from, to;
    };
    const Case cases[] = {
        {"from the texts' left edge, above the first", QPoint(20, 10), QPoint(120, 140)},
        {"from the first text's top edge, left of the texts", QPoint(10, 20), QPoint(120, 140)},
        {"back to the first text's top-left corner", QPoint(120, 140), QPoint(20, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::reset();
        Mouse m;
        const std::vector<doc::CardObject*> texts = {
            m.box(doc::KindLabel, 600, 300, 900, 300),   // 40,20 .. 100,40 px
            m.box(doc::KindLabel, 900, 900, 600, 300),   // 60,60 .. 100,80 px
            m.box(doc::KindLabel, 300, 1500, 1200, 450), // 20,100 .. 100,130 px, the topmost
        };
        m.drag(QPoint(10, 10), QPoint(120, 140));
        ASSERT_EQ(m.w->editor().edit.SelList.refs().size(), 3u);
        QTest::mouseClick(m.w->cool[CmdAlignLeft], Qt::LeftButton);
        for (const doc::CardObject* t : texts)
            ASSERT_EQ(t->Left, 300); // 20 px
        m.click(QPoint(300, 150)); // the empty card: nothing selected
        ASSERT_FALSE(m.w->editor().edit.MultiSel());

        m.drag(c.from, c.to);
        EXPECT_TRUE(m.w->editor().edit.MultiSel());
        std::vector<doc::ObjRef> want;
        for (const doc::CardObject* t : texts)
            want.push_back(m.ref(t));
        EXPECT_EQ(m.w->editor().edit.SelList.refs(), want);
    }
}
