// The command dispatcher, the menu items that forward to it, the card's keys,
// F1 and the status tips, on the real designer window.
#include "designer/commandid.h"
#include "canvas/placing.h"
#include "canvas/undocommands.h"
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "document/creators.h"
#include "document/undo.h"
#include "platform/appdirs.h"
#include "platform/prompts.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using designer::frmDesign;

using namespace designer;

namespace {

// The designer with the dispatcher's arrivals noted; `forward` runs them too.
struct RecordingDesigner : frmDesign {
    // Every index that reaches cool_Click, in arrival order; the tests clear it between cases.
    std::vector<int> commands;
    // Counts calls to the deletion override, which deletes nothing, so a test can see that Delete
    // reached it without any object being removed.
    int deletes = 0;
    bool forward = false;
    void DeleteSelectedCtlObject() override { ++deletes; }
    // Records the index first and runs the real dispatcher only when forward is set; with the
    // default false, a test sees where a command is routed without the command taking effect.
    void cool_Click(int Index) override
    {
        commands.push_back(Index);
        if (forward)
            frmDesign::cool_Click(Index);
    }
};

// Builds the designer, shows it and waits until it is the active window, so key clicks and focus
// checks act on a live window. The wait uses EXPECT rather than ASSERT because gtest's ASSERT
// macros cannot be used in a function that returns a value.
template <class W = frmDesign> std::unique_ptr<W> activeDesigner()
{
    auto w = std::make_unique<W>();
    w->show();
    w->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
    return w;
}

// Section 0 is the canvas that is expected to hold the keyboard focus after a command and to
// receive the card's keys.
canvas::CardCanvas* card(frmDesign& w) { return w.picSection(0); }

// Places a text as the mouse does: the text tool, a press and a move on the
// card, the release.
void placeText(frmDesign& w)
{
    // The press, move and release all fall on the same spot, so the text is placed by a click and
    // not sized by a drag.
    canvas::CardEditor& e = w.editor();
    e.optAction_Click(doc::KindLabel);
    e.MouseDown(Qt::LeftButton, Qt::NoModifier, 600, 300);
    e.MouseMove(Qt::LeftButton, Qt::NoModifier, 600, 300);
    e.MouseUp(Qt::LeftButton, Qt::NoModifier, 600, 300);
}

int objectCount(const frmDesign& w) { return int(w.card().objectsInZOrder().size()); }

QString helpPage() { return platform::appFile(QStringLiteral("/help.html")); }

} // namespace

TEST(Dispatcher, CommandsDoWhatTheirMenuItemsDo)
{
    // A temporary path with a non-ASCII name, which the Save case expects to become a real file
    // and the end of the window title.
    const QString saved = QDir(testenv::tempDir()).filePath(QStringLiteral("名片一.kvx"));
    // Each case starts on a fresh designer: before sets up the state and queued answers, the
    // command runs through the dispatcher, then check inspects the result.
    struct Case {
        int command;
        std::function<void(frmDesign&)> before;
        std::function<void(frmDesign&)> check;
    };
    const Case cases[] = {
        {CmdNew,
         [](frmDesign& w) {
             placeText(w);
             // The unsaved text makes New ask about saving; the queued vbNo declines, so New must
             // empty the card and leave it marked saved without writing a file.
             testenv::prompts().answer(platform::vbNo);
         },
         [](frmDesign& w) {
             ASSERT_EQ(testenv::prompts().asked.size(), 1u);
             EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("您想保存改变到当前名片 新建名片吗?"));
             EXPECT_EQ(objectCount(w), 0);
             EXPECT_TRUE(w.undo().DocSaved());
         }},
        {CmdOpen, [](frmDesign&) {},
         [](frmDesign& w) {
             // No file is queued for the open dialog, so the request is recorded but nothing is
             // opened and the new card's name stays.
             ASSERT_EQ(testenv::dialogs().fileRequests.size(), 1u);
             EXPECT_FALSE(testenv::dialogs().fileRequests[0].save);
             EXPECT_EQ(testenv::dialogs().fileRequests[0].title, QStringLiteral("打开名片文件..."));
             EXPECT_EQ(w.card().CurFileName, QStringLiteral("新建名片"));
         }},
        {CmdSave,
         [&](frmDesign& w) {
             placeText(w);
             // The card has no file name yet, so Save must ask for one; this queues the answer.
             testenv::dialogs().files.push_back(saved);
         },
         [&](frmDesign& w) {
             ASSERT_EQ(testenv::dialogs().fileRequests.size(), 1u);
             EXPECT_TRUE(testenv::dialogs().fileRequests[0].save);
             EXPECT_TRUE(QFileInfo(saved).isFile());
             EXPECT_TRUE(w.undo().DocSaved());
             EXPECT_TRUE(w.windowTitle().endsWith(saved));
         }},
        {CmdHelp, [](frmDesign&) {},
         [](frmDesign&) { EXPECT_EQ(testenv::shell().opened, QStringList{helpPage()}); }},
        {CmdUndo, [](frmDesign& w) { placeText(w); },
         [](frmDesign& w) {
             EXPECT_EQ(objectCount(w), 0);
             EXPECT_FALSE(w.editor().edit.SingleSel());
             EXPECT_TRUE(w.cool[CmdRedo]->isEnabled());
             EXPECT_TRUE(w.mnuRedo->isEnabled());
         }},
        {CmdRedo,
         [](frmDesign& w) {
             placeText(w);
             // Undo through the dispatcher, then markSaved, so the check can show that Redo clears
             // the saved mark again.
             w.cool_Click(CmdUndo);
             w.undo().markSaved();
         },
         [](frmDesign& w) {
             EXPECT_EQ(objectCount(w), 1);
             EXPECT_FALSE(w.cool[CmdRedo]->isEnabled());
             EXPECT_TRUE(w.cool[CmdUndo]->isEnabled());
             EXPECT_FALSE(w.undo().DocSaved());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Resets the recorded prompts, dialogs and shell calls, so the size checks count only this
        // case.
        testenv::reset();
        auto w = activeDesigner();
        c.before(*w);
        // Focus is taken away first, so hasFocus afterwards proves that the command itself gave it
        // back.
        card(*w)->clearFocus();
        w->cool_Click(c.command);
        c.check(*w);
        // Every command but Exit gives the keyboard back to the card.
        EXPECT_TRUE(card(*w)->hasFocus());
    }
}

TEST(Dispatcher, NumbersWithoutACommandOnlyGiveTheCardTheFocus)
{
    auto w = activeDesigner();
    placeText(*w);
    const auto before = w->card().objectsInZOrder();
    // Gaps in the numbering, a negative number and numbers past the end must all be ignored apart
    // from focusing the card.
    for (int n : {15, 16, 17, 18, 19, 54, -1, 61, 1000}) {
        SCOPED_TRACE(n);
        card(*w)->clearFocus();
        w->cool_Click(n);
        EXPECT_TRUE(card(*w)->hasFocus());
    }
    // The live buttons among them, clicked with the mouse.
    for (int n : {16, 17, 19}) {
        SCOPED_TRACE(n);
        card(*w)->clearFocus();
        QTest::mouseClick(w->cool[size_t(n)], Qt::LeftButton);
        EXPECT_TRUE(card(*w)->hasFocus());
    }
    // Nothing changed: the same objects in the same order, still unsaved after placeText, and no
    // prompt, dialog or opened page.
    EXPECT_EQ(w->card().objectsInZOrder(), before);
    EXPECT_FALSE(w->undo().DocSaved());
    EXPECT_TRUE(testenv::prompts().asked.empty());
    EXPECT_TRUE(testenv::dialogs().fileRequests.empty());
    EXPECT_TRUE(testenv::shell().opened.empty());
}

TEST(Dispatcher, CancelledExitKeepsTheWindowAndDoesNotTakeTheFocus)
{
    auto w = activeDesigner();
    placeText(*w);
    card(*w)->clearFocus();
    // Cancel on the save prompt must stop Exit completely: the window stays visible, the focus
    // stays off the card and the text remains.
    testenv::prompts().answer(platform::vbCancel);
    w->cool_Click(CmdExit);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("保存名片"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(card(*w)->hasFocus());
    EXPECT_EQ(objectCount(*w), 1);
}

TEST(Dispatcher, PrintEditAndFormatMenuItemsForwardTheirNumbers)
{
    auto w = activeDesigner<RecordingDesigner>();
    for (QAction* a : {w->prnt, w->mnuUndo, w->mnuRedo, w->CutObj, w->CopyObj, w->PasteObj, w->BringFront,
                       w->SendBack, w->DelObj, w->kdzj, w->kdjx, w->gdzj, w->gdjx, w->zdq, w->ydq, w->dddq, w->xddq,
                       w->spjz, w->czjz, w->kdxt, w->gdxt}) {
        // QAction::trigger does nothing on a disabled action, so each one is enabled before it is
        // triggered.
        a->setEnabled(true); // whatever the selection
        a->trigger();
    }
    // The expected numbers follow the order of the actions listed above, one number for each
    // action.
    EXPECT_EQ(w->commands, (std::vector<int>{3, 7, 8, 9, 10, 11, 12, 13, 14, 20, 21, 22, 23, 28, 38, 39, 40, 43, 44,
                                             45, 46}));

    // The toolbar buttons run their own number.
    w->commands.clear();
    for (int n : {0, 3, 4})
        QTest::mouseClick(w->cool[size_t(n)], Qt::LeftButton);
    EXPECT_EQ(w->commands, (std::vector<int>{0, 3, 4}));
}

TEST(Dispatcher, CardKeysRunTheirCommands)
{
    auto w = activeDesigner<RecordingDesigner>();
    card(*w)->setFocus();
    ASSERT_TRUE(card(*w)->hasFocus());

    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier,
                                alt = Qt::AltModifier;
    struct Case { Qt::Key key; Qt::KeyboardModifiers mods; int command; };
    // Shift, Ctrl or Alt alone selects resize, move-to-edge or align; two of them together, or
    // Meta alone, fall back to nudging. Keypad does not count, and P runs Print only with Alt
    // alone. -1 means that no command should arrive.
    const Case cases[] = {
        {Qt::Key_Left, none, CmdNudgeLeft},
        {Qt::Key_Right, none, CmdNudgeRight},
        {Qt::Key_Up, none, CmdNudgeUp},
        {Qt::Key_Down, none, CmdNudgeDown},
        {Qt::Key_Left, shift, CmdWidthDown},
        {Qt::Key_Right, shift, CmdWidthUp},
        {Qt::Key_Up, shift, CmdHeightUp},
        {Qt::Key_Down, shift, CmdHeightDown},
        {Qt::Key_Left, ctrl, CmdMoveToLeftEdge},
        {Qt::Key_Right, ctrl, CmdMoveToRightEdge},
        {Qt::Key_Up, ctrl, CmdMoveToTopEdge},
        {Qt::Key_Down, ctrl, CmdMoveToBottomEdge},
        {Qt::Key_Left, alt, CmdAlignLeft},
        {Qt::Key_Right, alt, CmdAlignRight},
        {Qt::Key_Up, alt, CmdAlignTop},
        {Qt::Key_Down, alt, CmdAlignBottom},
        // Two modifiers at once, or ones that do not count, nudge.
        {Qt::Key_Left, ctrl | shift, CmdNudgeLeft},
        {Qt::Key_Up, alt | shift, CmdNudgeUp},
        {Qt::Key_Right, ctrl | alt, CmdNudgeRight},
        {Qt::Key_Down, Qt::KeypadModifier, CmdNudgeDown},
        {Qt::Key_Left, shift | Qt::KeypadModifier, CmdWidthDown},
        {Qt::Key_Right, Qt::MetaModifier, CmdNudgeRight},
        {Qt::Key_P, alt, CmdPrint},
        {Qt::Key_P, none, -1},
        {Qt::Key_P, alt | shift, -1},
        {Qt::Key_A, alt, -1},
        {Qt::Key_Delete, none, -1},
    };
    for (const Case& c : cases) {
        // Names the case by its key sequence, for example Alt+P, so a failure shows which key was
        // pressed.
        SCOPED_TRACE(QKeySequence(int(c.key) | int(c.mods)).toString().toStdString());
        w->commands.clear();
        QTest::keyClick(card(*w), c.key, c.mods);
        // The real key event and the pure CardKeyCommand mapping must agree; for -1, no command
        // may reach the dispatcher.
        EXPECT_EQ(w->commands, c.command < 0 ? std::vector<int>{} : std::vector<int>{c.command});
        EXPECT_EQ(CardKeyCommand(c.key, c.mods), c.command);
    }
    // Delete goes to the object deletion, not through the dispatcher.
    EXPECT_EQ(w->deletes, 1);

    // The keys do not look at the enabled states: the nudge buttons are off.
    EXPECT_FALSE(w->cool[CmdNudgeLeft]->isEnabled());
}

TEST(Dispatcher, F1OnTheCardOpensTheHelpPage)
{
    auto w = activeDesigner();
    card(*w)->setFocus();
    // F1 on the card must open the same help page that CmdHelp opens.
    QTest::keyClick(card(*w), Qt::Key_F1);
    EXPECT_EQ(testenv::shell().opened, QStringList{helpPage()});
}

TEST(Dispatcher, HoveringAButtonShowsItsTipInTheStatusLine)
{
    auto w = activeDesigner();
    struct Case { int button; QString tip; };
    const Case cases[] = {
        {CmdPrint, QStringLiteral("预览/打印")},
        {CmdExit, QStringLiteral("退出")},
        {16, QStringLiteral("工具栏")},
        {17, QString()},
        {CmdNew, QStringLiteral("新建")},
    };
    // Button 17 expects an empty tip, so hovering a button without a tip must clear the status
    // line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ui::CoolButton* b = w->cool[size_t(c.button)];
        // Two moves inside the button, so that a hover with real movement is seen before the
        // status line is read.
        QTest::mouseMove(b, QPoint(5, 5));
        QTest::mouseMove(b, QPoint(8, 8));
        EXPECT_EQ(w->Label2->text(), c.tip);
    }
}
