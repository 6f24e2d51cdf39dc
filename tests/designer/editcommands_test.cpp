// Copy, cut, paste, delete and the stacking order in the real designer
// window: through the menu shortcuts, the toolbar buttons and the card's
// keys, with the Edit and Format commands enabled as the selection, the
// object clipboard and the undo position say.
#include "designer/cardmouse.h"
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "common/craftedpictures.h"
#include "common/testenv.h"
#include "document/textmetrics.h"
#include "format/panels.h"
#include "platform/clipboard.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using designer::frmDesign;

using namespace designer;

namespace {

struct EditMouse : ActiveMouse {
    void shortcut(Qt::Key key) { QTest::keyClick(w.get(), key, Qt::ControlModifier); }
    void key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(card(), key, mods); }
    void button(int command) { QTest::mouseClick(w->cool[size_t(command)], Qt::LeftButton); }
    std::vector<doc::ObjRef> z() const
    {
        std::vector<doc::ObjRef> out;
        for (int i = 0; i < w->card().ZCount(); ++i)
            out.push_back(w->card().ZList[size_t(i)].ref());
        return out;
    }
    int visibleObjects() const
    {
        int n = 0;
        for (const doc::CardObject* o : w->card().objectsInZOrder())
            n += o->Visible;
        return n;
    }
};

// What the enabling should show.
struct Want {
    bool selection, multi, paste, undo, redo;
};

void expectEnabling(frmDesign& w, const Want& want, bool firstCallDone = true)
{
    EXPECT_EQ(w.CutObj->isEnabled(), want.selection);
    EXPECT_EQ(w.CopyObj->isEnabled(), want.selection);
    EXPECT_EQ(w.DelObj->isEnabled(), want.selection);
    EXPECT_EQ(w.kd->menuAction()->isEnabled(), want.selection);
    EXPECT_EQ(w.gd->menuAction()->isEnabled(), want.selection);
    EXPECT_EQ(w.jz->menuAction()->isEnabled(), want.selection);
    // Restacking acts on the selection only.
    EXPECT_EQ(w.BringFront->isEnabled(), want.selection);
    EXPECT_EQ(w.SendBack->isEnabled(), want.selection);
    for (int i : {CmdCut, CmdCopy, CmdBringToFront, CmdSendToBack, CmdDelete, CmdWidthUp, CmdWidthDown, CmdHeightUp,
                  CmdHeightDown, CmdNudgeUp, CmdNudgeDown, CmdNudgeLeft, CmdNudgeRight, CmdCenterHorizontal,
                  CmdCenterVertical, CmdMoveToLeftEdge, CmdMoveToRightEdge, CmdMoveToTopEdge, CmdMoveToBottomEdge})
        EXPECT_EQ(w.cool[size_t(i)]->isEnabled(), want.selection) << "cool(" << i << ")";
    EXPECT_EQ(w.PasteObj->isEnabled(), want.paste);
    EXPECT_EQ(w.cool[CmdPaste]->isEnabled(), want.paste);
    EXPECT_EQ(w.tycc->menuAction()->isEnabled(), want.multi);
    EXPECT_EQ(w.cool[CmdSameWidth]->isEnabled(), want.multi);
    EXPECT_EQ(w.cool[CmdSameHeight]->isEnabled(), want.multi);
    EXPECT_EQ(w.dq->menuAction()->isEnabled(), firstCallDone);
    for (int i : {CmdAlignLeft, CmdAlignRight, CmdAlignTop, CmdAlignBottom})
        EXPECT_EQ(w.cool[size_t(i)]->isEnabled(), firstCallDone) << "cool(" << i << ")";
    EXPECT_EQ(w.mnuUndo->isEnabled(), firstCallDone && w.undo().CanUndo());
    EXPECT_EQ(w.mnuUndo->isEnabled(), want.undo);
    EXPECT_EQ(w.cool[CmdUndo]->isEnabled(), w.mnuUndo->isEnabled());
    EXPECT_EQ(w.mnuRedo->isEnabled(), firstCallDone && w.undo().CanRedo());
    EXPECT_EQ(w.mnuRedo->isEnabled(), want.redo);
    EXPECT_EQ(w.cool[CmdRedo]->isEnabled(), w.mnuRedo->isEnabled());
}

const QPoint EmptySpot(20, 150);
const QPoint OnText(50, 50);  // the text at (600, 600) twips, 900 x 300
const QPoint OnLogo(170, 50); // the logo at (2400, 600), 900 x 600

} // namespace

// Every state of the Edit and Format commands, each reached by real events
// and shown at once, as the event ends (a group made by a Shift+press before
// its release too).
TEST(EditCommands, EnablingFollowsRealSelectionsClipboardAndUndo)
{
    EditMouse m;
    const doc::ObjRef text = m.ref(m.box(doc::KindLabel, 600, 600, 900, 300));
    const doc::ObjRef logo = m.ref(m.box(doc::KindImg, 2400, 600, 900, 600));
    // Out of the first rubber band, and fitting its caption already: a press on it is no step.
    doc::CardObject* textBelow = m.box(doc::KindLabel, 600, 1500, 900, 300);
    textBelow->AutoSize = true;
    doc::applyAutoSize(*textBelow);
    const doc::ObjRef below = m.ref(textBelow);
    doc::InitUndo(m.w->card(), m.w->undo()); // the card starts with them
    // The middle of an object where it is now, in card pixels (15 twips each).
    const auto middle = [&](const doc::ObjRef& r) {
        const doc::CardObject* o = m.w->card().object(r);
        return QPoint(int((o->Left + o->Width / 2) / 15), int((o->Top + o->Height / 2) / 15));
    };
    {
        SCOPED_TRACE("start-up: nothing enabled, Align neither");
        expectEnabling(*m.w, {false, false, false, false, false}, false);
    }
    struct Step {
        const char* what;
        std::function<void()> act;
        Want want; // selection, multi, paste, undo, redo
    };
    const Step steps[] = {
        {"a click on the empty card", [&] { m.click(EmptySpot); }, {false, false, false, false, false}},
        // 自动大小 is ticked: the pressed text is fitted to its caption, a step.
        {"a click on the text", [&] { m.click(OnText); }, {true, false, false, true, false}},
        {"a rubber band over both", [&] { m.drag(QPoint(30, 30), QPoint(230, 90)); },
         {true, true, false, true, false}},
        {"Ctrl+C", [&] { m.shortcut(Qt::Key_C); }, {false, false, true, true, false}},
        {"Ctrl+V, then a click on the empty card", [&] { m.shortcut(Qt::Key_V); m.click(EmptySpot); },
         {false, false, true, true, false}},
        {"the undo button", [&] { m.button(CmdUndo); }, {false, false, true, true, true}},
        {"a click on the text, then the Delete button",
         [&] {
             m.click(OnText);
             m.button(CmdDelete);
             EXPECT_EQ(m.w->card().object(text), nullptr);
         },
         {false, false, false, true, false}},
        {"the undo button again", [&] { m.button(CmdUndo); }, {false, false, false, true, true}},
        {"a click on the text below, then a Shift+press on the logo, before its release",
         [&] {
             m.click(middle(below));
             m.move(middle(logo), Qt::ShiftModifier);
             m.press(middle(logo), Qt::LeftButton, Qt::ShiftModifier);
         },
         {true, true, false, true, true}},
        {"the release", [&] { m.release(middle(logo), Qt::LeftButton, Qt::ShiftModifier); },
         {true, true, false, true, true}},
        // A step: Redo goes at once.
        {"the align-left button", [&] { m.button(CmdAlignLeft); }, {true, true, false, true, false}},
        {"the Delete key", [&] { m.key(Qt::Key_Delete); }, {false, false, false, true, false}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        expectEnabling(*m.w, s.want);
    }
    EXPECT_EQ(m.visibleObjects(), 1); // the text the undo brought back
}

TEST(EditCommands, CopyPasteAndUndoThroughTheMenuShortcuts)
{
    EditMouse m;
    doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 900, 300);
    text->Caption = QStringLiteral("王五");
    text->BackStyle = 1;
    m.click(OnText);
    m.shortcut(Qt::Key_C);
    m.w->undo().markSaved();
    // Pressing the logo spot of the empty card records where boxes go.
    m.click(EmptySpot);
    m.shortcut(Qt::Key_V);
    ASSERT_EQ(m.w->card().LabelCount, 2);
    const doc::CardObject* copy = m.w->card().Label.at(2);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Caption, QStringLiteral("王五"));
    EXPECT_EQ(copy->BackStyle, 1);
    EXPECT_FLOAT_EQ(copy->Left, 600); // nothing selected: on its source
    EXPECT_FALSE(m.w->undo().DocSaved());
    EXPECT_EQ(m.z().back(), (doc::ObjRef{doc::KindLabel, 2}));

    // Undo removes the copy and only it.
    m.click(EmptySpot);
    m.shortcut(Qt::Key_Z);
    EXPECT_EQ(m.w->card().Label.at(2), nullptr);
    EXPECT_NE(m.w->card().Label.at(1), nullptr);
}

TEST(EditCommands, CutHidesAndPasteBringsBackThroughTheButtons)
{
    EditMouse m;
    m.box(doc::KindLabel, 600, 600, 900, 300);
    m.click(OnText);
    m.button(CmdCut);
    EXPECT_EQ(m.visibleObjects(), 0);
    EXPECT_TRUE(m.w->cool[CmdPaste]->isEnabled());
    m.button(CmdPaste);
    m.button(CmdPaste);
    EXPECT_EQ(m.visibleObjects(), 2);
    EXPECT_EQ(m.w->card().LabelCount, 3);
}

TEST(EditCommands, TheDeleteKeyKeepsPasteTheDeleteCommandEmptiesIt)
{
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Delete key" : "Delete command");
        EditMouse m;
        const doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 900, 300);
        const doc::ObjRef ref = m.ref(text);
        m.click(OnText);
        m.shortcut(Qt::Key_C);
        m.click(OnText);
        if (byKey)
            m.key(Qt::Key_Delete);
        else
            m.button(CmdDelete);
        EXPECT_TRUE(m.z().empty());
        EXPECT_EQ(m.visibleObjects(), 0);
        EXPECT_FALSE(m.w->editor().edit.SingleSel());
        EXPECT_EQ(m.w->PasteObj->isEnabled(), byKey);
        // Nothing is selected any more: nothing to cut.
        EXPECT_FALSE(m.w->CutObj->isEnabled());
        m.shortcut(Qt::Key_V);
        EXPECT_EQ(m.visibleObjects(), byKey ? 1 : 0);
        // The held original stays loaded while the clipboard holds it.
        EXPECT_EQ(m.w->card().object(ref) != nullptr, byKey);
    }
}

// 删除 from the toolbar or the 编辑 menu after a Cut is one step: the first
// Undo gives back what was deleted, the second what was cut.
TEST(EditCommands, TheDeleteCommandAfterACutIsOneUndoStep)
{
    for (bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "编辑 > 删除" : "toolbar 删除");
        EditMouse m;
        m.w->panels().text->Check2->setChecked(false); // the press fits no text: no step of its own
        const doc::ObjRef text = m.ref(m.box(doc::KindLabel, 600, 600, 900, 300));
        const doc::ObjRef logo = m.ref(m.box(doc::KindImg, 2400, 600, 900, 600));
        m.click(OnLogo);
        m.shortcut(Qt::Key_X);
        ASSERT_FALSE(m.w->card().object(logo)->Visible);
        m.click(OnText);
        if (byMenu)
            m.w->DelObj->trigger();
        else
            m.button(CmdDelete);
        ASSERT_EQ(m.w->card().object(text), nullptr);

        m.shortcut(Qt::Key_Z);
        const doc::CardObject* back = m.w->card().object(text);
        ASSERT_NE(back, nullptr) << "the first Undo gives the deleted text back";
        EXPECT_TRUE(back->Visible);
        EXPECT_EQ(m.z(), (std::vector<doc::ObjRef>{text, logo}));
        const doc::CardObject* cut = m.w->card().object(logo);
        EXPECT_TRUE(cut == nullptr || !cut->Visible) << "the cut logo stays off the card";
        m.shortcut(Qt::Key_Z);
        ASSERT_NE(m.w->card().object(logo), nullptr);
        EXPECT_TRUE(m.w->card().object(logo)->Visible);
    }
}

// Delete with nothing selected, by the key or the object menu's 删除, changes
// nothing: a saved card stays saved and 新建 asks nothing.
TEST(EditCommands, DeleteWithNothingSelectedLeavesTheCardSaved)
{
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "Delete key" : "删除 command");
        EditMouse m;
        m.box(doc::KindLabel, 600, 600, 900, 300);
        m.w->undo().markSaved();
        m.click(EmptySpot);
        ASSERT_FALSE(m.w->editor().edit.SingleSel());
        ASSERT_TRUE(m.w->undo().DocSaved());
        if (byKey)
            m.key(Qt::Key_Delete);
        else
            m.w->cool_Click(CmdDelete);
        EXPECT_TRUE(m.w->undo().DocSaved());
        EXPECT_EQ(m.z().size(), 1u);
        m.w->NewFile->trigger();
        EXPECT_TRUE(testenv::prompts().asked.empty());
    }
}

TEST(EditCommands, DeleteKeyOnAGroupRemovesItAndItsMarks)
{
    EditMouse m;
    m.box(doc::KindLabel, 600, 600, 900, 300);
    m.box(doc::KindImg, 2400, 600, 900, 600);
    m.click(OnText);
    m.click(OnLogo, Qt::ShiftModifier);
    ASSERT_TRUE(m.w->editor().edit.MultiSel());
    m.key(Qt::Key_Delete);
    const canvas::EditingState& s = m.w->editor().edit;
    EXPECT_TRUE(m.z().empty());
    EXPECT_FALSE(s.MultiSel());
    EXPECT_FALSE(s.SelectBox.Visible);
    EXPECT_TRUE(s.SelMarks.empty());
    EXPECT_EQ(s.SelUpper(), -1);
    // A shift-click afterwards starts a new group of its own.
    doc::CardObject* next = m.box(doc::KindShape, 1200, 1800, 900, 600);
    m.click(QPoint(100, 140));
    EXPECT_EQ(s.CurrentCtl, m.ref(next));
}

TEST(EditCommands, FrontAndBackButtonsRestackAndUndoPutsItBack)
{
    EditMouse m;
    const doc::ObjRef a = m.ref(m.box(doc::KindLabel, 600, 600, 900, 300));
    const doc::ObjRef b = m.ref(m.box(doc::KindImg, 2400, 600, 900, 600));
    const doc::ObjRef c = m.ref(m.box(doc::KindShape, 3600, 1800, 900, 600));
    m.click(OnText);
    m.button(CmdBringToFront);
    EXPECT_EQ(m.z(), (std::vector<doc::ObjRef>{b, c, a}));
    EXPECT_FALSE(m.w->undo().DocSaved());
    m.button(CmdSendToBack);
    EXPECT_EQ(m.z(), (std::vector<doc::ObjRef>{a, b, c}));
    m.click(OnLogo);
    m.button(CmdBringToFront);
    EXPECT_EQ(m.z(), (std::vector<doc::ObjRef>{a, c, b}));
    m.click(EmptySpot);
    m.button(CmdUndo);
    EXPECT_EQ(m.z(), (std::vector<doc::ObjRef>{a, b, c}));
}

TEST(EditCommands, SpacePutsTheClipboardPictureIntoTheSelectedLogo)
{
    EditMouse m;
    doc::CardObject* logo = m.box(doc::KindImg, 2400, 600, 900, 600);
    doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 900, 300);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    testenv::clipboard().held = picture;

    m.click(OnText);
    m.w->undo().markSaved();
    m.key(Qt::Key_Space);
    EXPECT_TRUE(m.w->undo().DocSaved());

    m.click(OnLogo);
    m.w->undo().markSaved();
    const size_t steps = m.steps();
    m.key(Qt::Key_Space);
    EXPECT_EQ(logo->Picture.image(), picture);
    EXPECT_FALSE(m.w->undo().DocSaved());
    EXPECT_EQ(m.steps(), steps + 1); // the new picture is a step
    EXPECT_EQ(text->Caption, QStringLiteral("新标签1"));

    // A picture larger than any card uses is refused with its size, and the
    // logo keeps its picture.
    testenv::clipboard().held = QImage(8000, 2, QImage::Format_Mono);
    testenv::prompts().asked.clear();
    m.key(Qt::Key_Space);
    EXPECT_EQ(logo->Picture.image(), picture);
    EXPECT_EQ(m.steps(), steps + 1);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("8000×2"))) << testenv::prompts().asked[0].prompt.toStdString();

    // Another program's BMP on the system clipboard: one whose pixel data is
    // missing is no picture, as it is in a file; a whole one is taken.
    platform::setClipboardService(nullptr);
    const auto restore = qScopeGuard([] {
        QGuiApplication::clipboard()->clear();
        platform::setClipboardService(&testenv::clipboard());
    });
    const struct {
        const char* what;
        QByteArray bmp;
        bool taken;
    } offered[] = {
        {"headers without pixels", testenv::bmpFile(40, 64, 64, 24, 0, 0), false},
        {"headers and two of 64 rows", testenv::bmpFile(40, 64, 64, 24, 0, 2 * 192), false},
        {"a whole BMP", testenv::bmpFile(40, 64, 64, 24), true},
    };
    for (const auto& o : offered) {
        SCOPED_TRACE(o.what);
        auto* data = new QMimeData;
        data->setData(QStringLiteral("image/bmp"), o.bmp);
        QGuiApplication::clipboard()->setMimeData(data);
        testenv::prompts().asked.clear();
        m.key(Qt::Key_Space);
        if (o.taken) {
            EXPECT_EQ(logo->Picture.size(), QSize(64, 64));
        }
        else
            EXPECT_EQ(logo->Picture.image(), picture);
        EXPECT_EQ(m.steps(), steps + (o.taken ? 2 : 1));
        EXPECT_TRUE(testenv::prompts().asked.empty());
    }
}
