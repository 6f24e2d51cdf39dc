// Editing the card in the real designer window as a user does: what a press
// reaches after the object menu, what the grips and outlines show after a
// gesture or a command, the toolbox after the commands that reset it, and
// the commands' states at every moment.
#include "designer/cardmouse.h"
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "canvas/hittest.h"
#include "canvas/objectclipboard.h"
#include "common/testenv.h"
#include "document/creators.h"
#include "document/textmetrics.h"
#include "platform/prompts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

using designer::frmDesign;

namespace {

// The next popup menu closes as Escape closes it, without a release on the card.
void escapeNextMenu()
{
    QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            QTest::keyClick(menu, Qt::Key_Escape);
    });
}

// The next popup menu runs `item`.
void chooseInNextMenu(QAction* item)
{
    QTimer::singleShot(0, [item] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menu->close();
            item->trigger();
        }
    });
}

// A right press on the card that opens the object menu; the menu takes the release.
void rightPressWithMenu(Mouse& m, QPoint px)
{
    m.move(px);
    m.press(px, Qt::RightButton);
    m.held &= ~Qt::RightButton;
}

bool anyGripShown(const canvas::EditingState& s)
{
    return std::any_of(s.Grip.begin(), s.Grip.end(), [](const canvas::GripBox& g) { return g.Visible; });
}

std::vector<doc::ObjRef> selected(const canvas::EditingState& s)
{
    std::vector<doc::ObjRef> out;
    if (s.SingleSel())
        out.push_back(s.CurrentCtl);
    if (s.MultiSel())
        for (const doc::ObjRef& ref : s.SelList.refs())
            out.push_back(ref);
    return out;
}

// The grips and the dotted frame stand where the current object is now.
void expectFeedbackOn(const canvas::EditingState& s, const doc::CardObject& o)
{
    EXPECT_TRUE(s.Grip[2].Visible);
    EXPECT_FLOAT_EQ(s.Grip[2].Left + canvas::GripSize / 2, o.Left + o.Width);
    EXPECT_FLOAT_EQ(s.Grip[2].Top + canvas::GripSize / 2, o.Top + o.Height);
    if (s.SelectBox.Visible) {
        EXPECT_FLOAT_EQ(s.SelectBox.Width, o.Width);
        EXPECT_FLOAT_EQ(s.SelectBox.Height, o.Height);
    }
}

void keyOnCard(Mouse& m, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::keyClick(m.card(), key, mods);
}

} // namespace

// ---------------------------------------------------------------- pointer faults

TEST(CardEditing, AfterTheObjectMenuAPressElsewhereDoesNotReachTheObject)
{
    Mouse m;
    doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 1500, 450);
    escapeNextMenu();
    rightPressWithMenu(m, QPoint(60, 50));
    // (The press may fit the text to its automatic size: a step of its own.)
    const size_t steps = m.steps();
    // A rubber band far away on the empty card.
    m.drag(QPoint(250, 150), QPoint(280, 170));
    EXPECT_FLOAT_EQ(text->Left, 600);
    EXPECT_FLOAT_EQ(text->Top, 600);
    EXPECT_TRUE(selected(m.w->editor().edit).empty());
    EXPECT_EQ(m.steps(), steps) << "no move recorded";
}

TEST(CardEditing, GripsOnlyOnTheSelectionAndAGroupResizesByThePointersMovement)
{
    Mouse m;
    doc::CardObject* text = m.box(doc::KindLabel, 300, 300, 1500, 450);
    doc::CardObject* block = m.box(doc::KindBoundImg, 300, 1200, 1500, 450);
    doc::CardObject* logo = m.box(doc::KindImg, 2400, 300, 1500, 900);
    const canvas::EditingState& s = m.w->editor().edit;
    m.drag(QPoint(10, 10), QPoint(130, 120)); // text and block
    ASSERT_EQ(selected(s).size(), 2u);
    m.w->CopyObj->trigger();
    m.click(QPoint(200, 50)); // the logo
    m.click(QPoint(30, 25), Qt::ShiftModifier); // and the text
    // The screen shows the logo and the text as the group, with handles only.
    EXPECT_EQ(selected(s), (std::vector<doc::ObjRef>{m.ref(logo), m.ref(text)}));
    EXPECT_FALSE(anyGripShown(s));

    // The logo's bottom-right handle, 10 x 5 px (150 x 75 twips) down and
    // right (the text may have taken its automatic size at the press).
    const float textWidth = text->Width, textHeight = text->Height;
    m.drag(QPoint(260, 80), QPoint(270, 85));
    EXPECT_FLOAT_EQ(logo->Width, 1650);
    EXPECT_FLOAT_EQ(logo->Height, 975);
    EXPECT_FLOAT_EQ(text->Width, textWidth + 150);
    EXPECT_FLOAT_EQ(text->Height, textHeight + 75);
    EXPECT_FLOAT_EQ(block->Width, 1500);
    EXPECT_FLOAT_EQ(block->Height, 450);
    EXPECT_FALSE(anyGripShown(s));
}

TEST(CardEditing, AMemberTwiceInTheGroupIsResizedOnce)
{
    Mouse m;
    doc::CardObject* text = m.box(doc::KindLabel, 300, 300, 1500, 450);
    doc::CardObject* logo = m.box(doc::KindImg, 2400, 300, 1500, 900);
    m.click(QPoint(200, 50));
    m.click(QPoint(30, 25), Qt::ShiftModifier);
    m.click(QPoint(30, 25), Qt::ShiftModifier); // the text once more
    ASSERT_EQ(m.w->editor().edit.SelUpper(), 2);
    const float textWidth = text->Width, textHeight = text->Height;
    m.drag(QPoint(260, 80), QPoint(270, 85));
    EXPECT_FLOAT_EQ(logo->Width, 1650);
    EXPECT_FLOAT_EQ(text->Width, textWidth + 150);
    EXPECT_FLOAT_EQ(text->Height, textHeight + 75);
}

TEST(CardEditing, CommandsThatResetTheToolboxChooseThePointerTool)
{
    const QString path = testenv::tempDir() + QStringLiteral("/tool.kvx");
    struct Case { const char* what; void (*run)(Mouse&, const QString&); };
    const Case cases[] = {
        {"cut", [](Mouse& m, const QString&) { m.w->CutObj->trigger(); }},
        {"delete", [](Mouse& m, const QString&) { m.w->DelObj->trigger(); }},
        {"delete key", [](Mouse& m, const QString&) { keyOnCard(m, Qt::Key_Delete); }},
        {"new", [](Mouse& m, const QString&) {
             testenv::prompts().answer(platform::vbNo);
             m.w->NewFile->trigger();
         }},
        {"open", [](Mouse& m, const QString& file) {
             testenv::prompts().answer(platform::vbNo);
             testenv::dialogs().files.push_back(file);
             m.w->OpenFile->trigger();
         }},
    };
    {
        // A card of two texts to open.
        testenv::reset();
        Mouse m;
        m.box(doc::KindLabel, 300, 300, 900, 300);
        m.box(doc::KindLabel, 300, 900, 900, 300);
        testenv::dialogs().files.push_back(path);
        m.w->SaveFileAs->trigger();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        Mouse m;
        m.box(doc::KindLabel, 300, 300, 900, 300);
        m.box(doc::KindLabel, 300, 900, 900, 300);
        doc::CardObject* third = m.box(doc::KindLabel, 3000, 2000, 900, 300);
        m.click(QPoint(220, 140));
        ASSERT_EQ(m.w->editor().edit.CurrentCtl, m.ref(third));
        QTest::mouseClick(m.w->optAction(doc::KindShape), Qt::LeftButton);
        c.run(m, path);
        EXPECT_TRUE(m.w->optAction(0)->isChecked());
        EXPECT_EQ(m.w->editor().edit.ToolState, 0);
        if (m.w->card().ZCount() == 0) { // a new card
            m.box(doc::KindLabel, 300, 300, 900, 300);
            m.box(doc::KindLabel, 300, 900, 900, 300);
        }
        const int before = m.w->card().ZCount();
        // A rubber band over the two texts at the top left selects them.
        m.drag(QPoint(5, 5), QPoint(100, 90));
        EXPECT_EQ(m.w->card().ZCount(), before);
        EXPECT_EQ(selected(m.w->editor().edit).size(), 2u);
    }
}

TEST(CardEditing, GuidesAndRulerArrowsEndWithTheDragWhenTheObjectWasDeleted)
{
    Mouse m;
    m.box(doc::KindLabel, 600, 600, 1500, 450);
    const canvas::EditingState& s = m.w->editor().edit;
    m.move(QPoint(60, 50));
    m.press(QPoint(60, 50));
    m.move(QPoint(80, 60));
    ASSERT_TRUE(s.GuidesVisible);
    keyOnCard(m, Qt::Key_Delete);
    m.move(QPoint(90, 70));
    m.release(QPoint(90, 70));
    EXPECT_FALSE(s.GuidesVisible);
    EXPECT_FALSE(s.OutlineArrowsVisible);
    EXPECT_FALSE(s.SelectBox.Visible);
    EXPECT_TRUE(s.feedback().guides.empty());
    EXPECT_EQ(m.w->card().ZCount(), 0);
    // The pointer's own arrows come back on the next move.
    m.move(QPoint(100, 80));
    EXPECT_TRUE(s.PointerArrowsVisible);
}

TEST(CardEditing, FeedbackFollowsTheTextAfterACommandThatResizesIt)
{
    for (int command : {designer::CmdFontBold, designer::CmdFontBoldItalic, designer::CmdFontSizeUp,
                        designer::CmdToPinyin}) {
        SCOPED_TRACE(command);
        Mouse m;
        doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 0, 0);
        // A face with a bold of its own, so that bold is wider.
        text->FontName = QStringLiteral("DejaVu Sans");
        text->Caption = command == designer::CmdToPinyin ? QStringLiteral("名片") : QStringLiteral("Velmora");
        text->AutoSize = true;
        doc::applyAutoSize(*text);
        m.click(QPoint(45, 45));
        ASSERT_TRUE(m.w->editor().edit.SingleSel());
        const float width = text->Width;
        QTest::mouseClick(m.w->cool[size_t(command)], Qt::LeftButton);
        ASSERT_NE(text->Width, width);
        expectFeedbackOn(m.w->editor().edit, *text);
    }
}

TEST(CardEditing, StraighteningWithNothingSelectedShowsNoGrips)
{
    for (int command : {designer::CmdLineHorizontal, designer::CmdLineVertical}) {
        Mouse m;
        QTest::mouseClick(m.w->optAction(doc::KindLine), Qt::LeftButton);
        m.drag(QPoint(40, 30), QPoint(120, 90));
        m.click(QPoint(300, 180)); // nothing
        ASSERT_TRUE(selected(m.w->editor().edit).empty());
        QTest::mouseClick(m.w->cool[size_t(command)], Qt::LeftButton);
        EXPECT_FALSE(anyGripShown(m.w->editor().edit)) << command;
    }
}

// ---------------------------------------------------------------- command states

TEST(CardEditing, RestackingActsOnTheSelectionOnly)
{
    Mouse m;
    doc::CardObject* a = m.box(doc::KindLabel, 300, 300, 1500, 450);
    doc::CardObject* b = m.box(doc::KindLabel, 600, 450, 1500, 450);
    frmDesign& w = *m.w;
    m.click(QPoint(30, 25)); // a, below b
    chooseInNextMenu(w.BringFront);
    rightPressWithMenu(m, QPoint(30, 25));
    ASSERT_EQ(w.card().ZList.back().ref(), m.ref(a));
    // Nothing selected now: the items are off and do nothing.
    m.click(QPoint(300, 180));
    EXPECT_FALSE(w.BringFront->isEnabled());
    EXPECT_FALSE(w.SendBack->isEnabled());
    const size_t steps = m.steps();
    w.SendBack->trigger();
    w.cool_Click(designer::CmdSendToBack);
    EXPECT_EQ(w.card().ZList.back().ref(), m.ref(a));
    EXPECT_EQ(w.card().ZList.front().ref(), m.ref(b));
    EXPECT_EQ(m.steps(), steps);
    // The menu on an unselected object with nothing selected offers no restacking.
    escapeNextMenu();
    rightPressWithMenu(m, QPoint(130, 40));
    EXPECT_FALSE(w.BringFront->isEnabled());
}

// ---------------------------------------------------------------- the object limit

TEST(CardEditing, AFullCardRefusesTheNextObjectAndKeepsItsCount)
{
    Mouse m;
    doc::CardDocument& card = m.w->card();
    // A full card: hidden lines and one text.
    for (int k = 1; k < doc::MaxCardObjects; ++k)
        doc::CreateLine(card, 0, 0, 0, 15, 15)->Visible = false;
    doc::CardObject* text = m.box(doc::KindLabel, 600, 600, 1500, 450);
    m.w->CardChanged();
    m.w->undo().markSaved(); // the card as it was opened
    ASSERT_EQ(card.ZCount(), doc::MaxCardObjects);
    const size_t steps = m.steps();
    const auto refused = [&] {
        return !testenv::prompts().asked.empty() &&
               testenv::prompts().asked.back().prompt.contains(QStringLiteral("32767"));
    };

    // Placing.
    QTest::mouseClick(m.w->optAction(doc::KindShape), Qt::LeftButton);
    m.drag(QPoint(200, 100), QPoint(260, 160));
    EXPECT_TRUE(refused());
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects);
    EXPECT_EQ(card.ShapeCount, 0);
    EXPECT_EQ(m.steps(), steps);
    EXPECT_TRUE(m.w->undo().DocSaved());

    // Pasting, after the Delete key made room for one.
    testenv::prompts().asked.clear();
    m.click(QPoint(60, 50));
    ASSERT_EQ(m.w->editor().edit.CurrentCtl, m.ref(text));
    m.w->CopyObj->trigger();
    m.w->PasteObj->trigger();
    EXPECT_TRUE(refused());
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects);
    EXPECT_EQ(card.LabelCount, 1);
    m.click(QPoint(60, 50));
    keyOnCard(m, Qt::Key_Delete);
    ASSERT_EQ(card.ZCount(), doc::MaxCardObjects - 1);
    testenv::prompts().asked.clear();
    m.w->PasteObj->trigger();
    EXPECT_FALSE(refused());
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects);
    m.w->PasteObj->trigger();
    EXPECT_TRUE(refused());
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects);

    // The card is still shown whole: a pasted text is found under the pointer.
    EXPECT_FALSE(canvas::eventTargetAt(m.w->editor(), 650, 650).isNull());
}

TEST(CardEditing, AKindWithoutNumbersLeftSaysWhyAndTheToolboxReturnsToThePointer)
{
    Mouse m;
    doc::CardDocument& card = m.w->card();
    // Every line number used: 32766 hidden lines and one on show.
    for (int k = 1; k < doc::MaxElementIndex; ++k)
        doc::CreateLine(card, 0, 0, 0, 15, 15)->Visible = false;
    doc::CardObject* shown = doc::CreateLine(card, 0, 600, 600, 2100, 600);
    m.w->CardChanged();
    ASSERT_EQ(card.LinCount, doc::MaxElementIndex);
    // The Delete key makes room on the card, not a number for a new line.
    m.click(QPoint(80, 40));
    ASSERT_EQ(m.w->editor().edit.CurrentCtl, m.ref(shown));
    m.w->CopyObj->trigger();
    m.click(QPoint(80, 40));
    keyOnCard(m, Qt::Key_Delete);
    ASSERT_EQ(card.ZCount(), doc::MaxCardObjects - 1);
    const size_t steps = m.steps();
    const QString why = QStringLiteral("这张名片放置过的线条已用完 32767 个编号（删除线条不会空出编号），"
                                       "不能再放置线条。\n保存名片后重新打开，就可以继续放置。");

    // Drawing a line: the message box takes the release.
    testenv::prompts().asked.clear();
    QTest::mouseClick(m.w->optAction(doc::KindLine), Qt::LeftButton);
    m.move(QPoint(200, 100));
    m.press(QPoint(200, 100));
    m.move(QPoint(260, 160));
    m.held &= ~Qt::LeftButton;
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, why);
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects - 1);
    EXPECT_EQ(m.steps(), steps);
    EXPECT_TRUE(m.w->optAction(0)->isChecked());
    EXPECT_EQ(m.w->editor().edit.ToolState, 0);

    // The next drag is the pointer's: a rubber band, no message.
    m.move(QPoint(300, 150));
    m.drag(QPoint(300, 150), QPoint(320, 170));
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects - 1);

    // Pasting the copied line says the same; a text still goes on.
    m.w->PasteObj->trigger();
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(testenv::prompts().asked[1].prompt, why);
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects - 1);
    QTest::mouseClick(m.w->optAction(doc::KindLabel), Qt::LeftButton);
    m.drag(QPoint(200, 100), QPoint(260, 130));
    EXPECT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(card.ZCount(), doc::MaxCardObjects);
    EXPECT_EQ(card.LabelCount, 1);
}
