// The arrangement commands in the real designer window: the card's arrow
// keys on a clicked object, and the toolbar buttons and Format menu items on
// a rubber-band selection.
#include "designer/cardmouse.h"
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "canvas/selection.h"
#include "common/testenv.h"

#include <QAction>
#include <QTest>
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
