// The card in the real designer window under real mouse events: placing
// with the toolbox, selecting, dragging, resizing by a grip and which object
// gets a press.
#include "designer/cardmouse.h"
#include "designer/commandid.h"
#include "designer/frmdesign.h"
#include "designer/icons.h"

#include "common/testenv.h"
#include "document/creators.h"
#include "tools/frmabout1.h"
#include "ui/twips.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <utility>

using tools::frmAbout1;


TEST(CardMouse, ToolboxToolAndOneDragPlaceEachKind)
{
    for (int kind : {1, 2, 4, 5, 6, 7}) {
        Mouse m;
        QTest::mouseClick(m.w->optAction(kind), Qt::LeftButton);
        EXPECT_EQ(m.w->editor().edit.ObjKind, kind);
        m.drag(QPoint(40, 30), QPoint(120, 90));
        ASSERT_EQ(m.w->card().ZCount(), 1) << kind;
        const doc::CardObject* o = m.w->card().object(m.w->card().ZList[0].ref());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Kind, kind);
        if (kind == doc::KindLine) {
            EXPECT_FLOAT_EQ(o->X2, 1800);
            EXPECT_FLOAT_EQ(o->Y2, 1350);
        } else if (o->Type != doc::ControlType::Label || !o->AutoSize) {
            EXPECT_FLOAT_EQ(o->Left + o->Width, 1800) << kind;
        }
        EXPECT_EQ(m.steps(), 1u) << kind;
        EXPECT_TRUE(m.w->optAction(0)->isChecked()) << kind;
        EXPECT_EQ(m.w->editor().edit.ToolState, 0);
    }
}

TEST(CardMouse, ShiftClicksBuildAGroupThatDragsTogether)
{
    Mouse m;
    doc::CardObject* a = m.box(doc::KindLabel, 600, 600, 900, 300);
    doc::CardObject* b = m.box(doc::KindImg, 2400, 600, 900, 600);
    m.click(QPoint(50, 50));
    m.click(QPoint(170, 50), Qt::ShiftModifier);
    const canvas::EditingState& s = m.w->editor().edit;
    EXPECT_TRUE(s.MultiSel());
    ASSERT_EQ(s.SelUpper(), 1);
    EXPECT_EQ(s.SelList[0].Ctl, m.ref(a));
    EXPECT_EQ(s.SelList[1].Ctl, m.ref(b));

    const size_t before = m.steps();
    m.drag(QPoint(170, 50), QPoint(190, 70));
    EXPECT_FLOAT_EQ(a->Left, 900);
    EXPECT_FLOAT_EQ(a->Top, 900);
    EXPECT_FLOAT_EQ(b->Left, 2700);
    EXPECT_FLOAT_EQ(b->Top, 900);
    EXPECT_EQ(m.steps(), before + 1);
}

TEST(CardMouse, GripOverItsOwnColourBlockResizesAndTheBlockGetsPressesElsewhere)
{
    Mouse m;
    doc::CardObject* t = m.box(doc::KindBoundImg, 600, 600, 900, 300);
    m.click(QPoint(60, 50));
    ASSERT_TRUE(m.w->editor().edit.SingleSel());
    // The bottom-right grip is centred on (1500, 900) twips = (100, 60) px;
    // (99, 59) lies in its inner half, over the block.
    m.drag(QPoint(99, 59), QPoint(140, 80));
    EXPECT_FLOAT_EQ(t->Left, 600);
    EXPECT_FLOAT_EQ(t->Width, 2100 - 600);
    EXPECT_FLOAT_EQ(t->Height, 1200 - 600);
    EXPECT_EQ(m.w->undo().UndoSteps.back().Action, doc::UndoResized);

    // Away from the grips the block itself moves (by its outline).
    m.drag(QPoint(60, 50), QPoint(80, 60));
    EXPECT_FLOAT_EQ(t->Left, 900);
    EXPECT_FLOAT_EQ(t->Top, 750);
    EXPECT_EQ(m.w->undo().UndoSteps.back().Action, doc::UndoMoved);
}

TEST(CardMouse, TopmostTextOrLogoGetsThePressALineAboveDoesNot)
{
    Mouse m;
    doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 1500, 600);
    doc::CardObject* logo = m.box(doc::KindImg, 1500, 600, 1500, 600);
    doc::CardObject* line = doc::CreateLine(m.w->card(), 0, 0, 900, 4500, 900);
    m.click(QPoint(120, 60)); // text and logo overlap here, the line runs above both
    EXPECT_EQ(m.w->editor().edit.CurrentCtl, m.ref(logo));
    m.click(QPoint(60, 60));
    EXPECT_EQ(m.w->editor().edit.CurrentCtl, m.ref(text));
    // Outside them the canvas finds the line.
    m.click(QPoint(250, 60));
    EXPECT_EQ(m.w->editor().edit.CurrentCtl, m.ref(line));
    EXPECT_TRUE(m.w->editor().edit.SingleSel());
}

TEST(CardMouse, StatusLineAndRulerArrowsFollowThePointer)
{
    Mouse m;
    m.move(QPoint(60, 40)); // (900, 600) twips
    EXPECT_EQ(m.w->Label2->text(), QStringLiteral("X:15    Y:10"));
    EXPECT_DOUBLE_EQ(m.w->editor().edit.PointerArrowX, 900 / 56.7 + 8);
    EXPECT_TRUE(m.w->editor().edit.PointerArrowsVisible);
    // A toolbar tip in between: the same point shows its read-out again, centred.
    m.w->cool_MouseMove(3);
    m.move(QPoint(60, 40));
    EXPECT_EQ(m.w->Label2->text(), QStringLiteral("X:15    Y:10"));
    EXPECT_NEAR(ui::twLeft(m.w->Label2) + ui::twWidth(m.w->Label2) / 2, ui::twWidth(m.w->Pice) / 2, 1.0);
}

TEST(CardMouse, CardCursorFollowsThePointerStateAndTheChosenTool)
{
    Mouse m;
    const auto shape = [&] { return m.card()->cursor().shape(); };
    const auto toolPicture = [](int kind) { return designer::toolIcon(kind).pixmap(24, 24).toImage(); };
    // Two tools one after the other: the same pointer number, each its own picture.
    QTest::mouseClick(m.w->optAction(doc::KindLabel), Qt::LeftButton);
    EXPECT_EQ(m.card()->cursor().pixmap().toImage(), toolPicture(doc::KindLabel));
    QTest::mouseClick(m.w->optAction(doc::KindLine), Qt::LeftButton);
    EXPECT_EQ(m.card()->cursor().pixmap().toImage(), toolPicture(doc::KindLine));
    QTest::mouseClick(m.w->optAction(0), Qt::LeftButton);
    EXPECT_EQ(shape(), Qt::ArrowCursor);
    // Past the right edge and back, twice.
    const QPoint edge(m.card()->width() + 2, 30), inside(30, 30);
    for (int pass = 0; pass < 2; ++pass) {
        m.move(edge);
        EXPECT_EQ(shape(), Qt::SizeHorCursor) << pass;
        m.move(inside);
        EXPECT_EQ(shape(), Qt::ArrowCursor) << pass;
    }
}

TEST(CardMouse, APlacedSymbolOpensTheSymbolWindowOnceAndTakesItsChoice)
{
    Mouse m;
    testenv::modals().onNext([](QDialog& d) {
        auto& picker = dynamic_cast<frmAbout1&>(d);
        picker.Option1_Click(1);
        picker.cool_Click(frmAbout1::OkButton);
    });
    QTest::mouseClick(m.w->optAction(doc::KindField), Qt::LeftButton);
    m.drag(QPoint(40, 30), QPoint(80, 60));
    ASSERT_EQ(m.w->card().ZCount(), 1);
    const doc::CardObject* o = m.w->card().object(m.w->card().ZList[0].ref());
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->Caption, QStringLiteral("★"));
    EXPECT_EQ(testenv::modals().shown, QStringList{QStringLiteral("tools::frmAbout1")});
    EXPECT_TRUE(m.w->panels().Picture10(0)->isVisible());
    // Placed and given its symbol: one step, which one Undo takes away.
    EXPECT_EQ(m.steps(), 1u);
    const doc::ObjRef symbol = m.ref(o);
    m.w->cool_Click(designer::CmdUndo);
    EXPECT_EQ(m.w->card().object(symbol), nullptr);
    EXPECT_FALSE(m.w->cool[designer::CmdUndo]->isEnabled());
    m.w->cool_Click(designer::CmdRedo);
    ASSERT_NE(m.w->card().object(symbol), nullptr);
    EXPECT_EQ(m.w->card().object(symbol)->Caption, QStringLiteral("★"));

    // A text placed next opens no window.
    QTest::mouseClick(m.w->optAction(doc::KindLabel), Qt::LeftButton);
    m.drag(QPoint(150, 30), QPoint(200, 60));
    EXPECT_EQ(testenv::modals().shown.size(), 1);
}

// A window, a menu, the focus or a release that went elsewhere taking the
// pointer in the middle of a group drag ends it there as its release would:
// the move so far stays, as one undo step, and the card counts as changed.
// What is left of the press (moves with the button still held, its release)
// moves nothing, and the pointer without a button only hovers.
TEST(CardMouse, AWindowOrFocusTakingThePointerEndsAGroupDragAsARelease)
{
    struct Case {
        const char* what;
        bool savedBefore;
        std::function<void(ActiveMouse&)> take;
    };
    using Place = std::pair<float, float>; // Left, Top
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    const Case cases[] = {
        {"Ctrl+S on an untitled card, save dialog cancelled", false,
         [](ActiveMouse& m) { QTest::keyClick(m.w.get(), Qt::Key_S, Qt::ControlModifier); }},
        {"Ctrl+O, open dialog cancelled", true,
         [](ActiveMouse& m) { QTest::keyClick(m.w.get(), Qt::Key_O, Qt::ControlModifier); }},
        {"Ctrl+O, save question cancelled", false,
         [](ActiveMouse& m) { QTest::keyClick(m.w.get(), Qt::Key_O, Qt::ControlModifier); }},
        {"the About window from its menu item", true, [](ActiveMouse& m) { m.w->mnuAbout_Click(); }},
        {"the object menu of a right press", true,
         [](ActiveMouse& m) {
             // Whatever menu pops up is closed as soon as it shows.
             QTimer closer;
             QObject::connect(&closer, &QTimer::timeout, m.w->ReportObjectPopUp, &QMenu::close);
             closer.start(0);
             m.press(QPoint(210, 80), Qt::RightButton);
             m.release(QPoint(210, 80), Qt::RightButton);
         }},
        {"the release went to another window", true, [](ActiveMouse& m) { m.held = Qt::NoButton; }},
        {"another window takes the focus", true,
         [&elsewhere](ActiveMouse&) {
             elsewhere.show();
             elsewhere.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        ActiveMouse m;
        const doc::ObjRef text = m.ref(m.box(doc::KindLabel, 600, 600, 900, 300));     // 40,40 .. 100,60 px
        const doc::ObjRef logo = m.ref(m.box(doc::KindImg, 2400, 600, 900, 600));      // 160,40 .. 220,80 px
        const doc::ObjRef block = m.ref(m.box(doc::KindBoundImg, 600, 1500, 600, 300)); // 40,100 .. 80,120 px
        const auto at = [&](const doc::ObjRef& r) {
            const doc::CardObject* o = m.w->card().object(r);
            return o ? Place(o->Left, o->Top) : Place(-1, -1);
        };
        m.drag(QPoint(20, 20), QPoint(240, 140)); // the band takes all three
        ASSERT_TRUE(m.w->editor().edit.MultiSel());
        if (c.savedBefore)
            m.w->undo().markSaved();
        else
            m.w->undo().markChanged();
        const size_t steps = m.steps();
        m.card()->setFocus();

        m.move(QPoint(190, 60));
        m.press(QPoint(190, 60)); // on the logo
        m.move(QPoint(200, 70));
        m.move(QPoint(210, 80)); // 20 px = 300 twips right and down
        c.take(m);
        m.move(QPoint(230, 100)); // the button held (but where the release went elsewhere)
        m.release(QPoint(230, 100));
        m.move(QPoint(260, 130)); // no button

        EXPECT_EQ(at(text), Place(900, 900));
        EXPECT_EQ(at(logo), Place(2700, 900));
        EXPECT_EQ(at(block), Place(900, 1800));
        const canvas::EditingState& s = m.w->editor().edit;
        EXPECT_FALSE(s.ObjMouseDown);
        EXPECT_FALSE(s.DragStarted);
        EXPECT_FALSE(s.GuidesVisible);
        EXPECT_EQ(Place(s.SelectBox.Left, s.SelectBox.Top), Place(2700, 900)) << "the outline stays";
        EXPECT_NE(s.EditState, canvas::StateMoving);
        EXPECT_FALSE(m.w->undo().DocSaved());
        EXPECT_EQ(m.steps(), steps + 1);

        // One Undo puts the three back.
        QTest::mouseClick(m.w->cool[designer::CmdUndo], Qt::LeftButton);
        EXPECT_EQ(at(text), Place(600, 600));
        EXPECT_EQ(at(logo), Place(2400, 600));
        EXPECT_EQ(at(block), Place(600, 1500));
        elsewhere.hide();
    }
}
