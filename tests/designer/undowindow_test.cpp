// Undo and Redo in the real designer window: edits made with the mouse and
// the keys come back exactly, whatever came between them.
#include "canvas/selection.h"
#include "designer/cardmouse.h"
#include "document/cardfile.h"
#include "designer/commandid.h"
#include "designer/dialog2.h"
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "format/form3.h"
#include "format/panels.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "ui/twips.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <optional>
#include <random>
#include <span>
#include <gtest/gtest.h>
#include <string>

using namespace designer;

namespace {

struct UndoMouse : ActiveMouse {
    // The toolbar's Undo or Redo button, which must be enabled.
    void button(int command)
    {
        ASSERT_TRUE(w->cool[size_t(command)]->isEnabled()) << command;
        QTest::mouseClick(w->cool[size_t(command)], Qt::LeftButton);
    }
    void ctrl(Qt::Key key) { QTest::keyClick(w.get(), key, Qt::ControlModifier); }
    // A click where the pointer came to rest: no move between press and release.
    void tap(QPoint px)
    {
        move(px);
        press(px);
        release(px);
    }
    bool anyGripShown() const
    {
        const auto& grips = w->editor().edit.Grip;
        return std::any_of(grips.begin(), grips.end(), [](const canvas::GripBox& g) { return g.Visible; });
    }
};

// A named step of a user, for tables of cases.
struct UserStep {
    const char* name;
    std::function<void(UndoMouse&)> run;
};

// The three ways to Redo: Ctrl+Y, "编辑 > 重做" and the toolbar button.
using RedoPath = UserStep;
const RedoPath redoPaths[] = {
    {"Ctrl+Y", [](UndoMouse& m) { m.ctrl(Qt::Key_Y); }},
    {"编辑 > 重做", [](UndoMouse& m) { m.w->mnuRedo->trigger(); }},
    {"toolbar", [](UndoMouse& m) { m.button(CmdRedo); }},
};

void expectBox(const doc::CardObject* o, float left, float top, float width, float height)
{
    ASSERT_NE(o, nullptr);
    EXPECT_FLOAT_EQ(o->Left, left);
    EXPECT_FLOAT_EQ(o->Top, top);
    EXPECT_FLOAT_EQ(o->Width, width);
    EXPECT_FLOAT_EQ(o->Height, height);
}

} // namespace

TEST(UndoWindow, AGripResizeAndANudgeBothComeBackAfterTwoUndosAndTwoRedos)
{
    UndoMouse m;
    doc::CardObject* shape = m.box(doc::KindShape, 600, 600, 900, 300); // 40,40 .. 100,60 px
    shape->BackStyle = 1;
    const doc::ObjRef s = m.ref(shape);
    const doc::ObjRef b = m.ref(m.box(doc::KindBoundImg, 2400, 1500, 600, 300)); // 160,100 .. 200,120 px
    auto obj = [&](const doc::ObjRef& r) { return m.w->card().object(r); };

    m.click(QPoint(70, 50));             // the shape
    m.drag(QPoint(100, 60), QPoint(120, 70)); // its bottom-right grip, 20 x 10 px on
    expectBox(obj(s), 600, 600, 1200, 450);
    m.click(QPoint(180, 110));           // the colour block
    QTest::keyClick(m.card(), Qt::Key_Right);
    expectBox(obj(b), 2428.35f, 1500, 600, 300);

    m.button(CmdUndo);
    expectBox(obj(b), 2400, 1500, 600, 300);
    expectBox(obj(s), 600, 600, 1200, 450);
    m.button(CmdUndo);
    expectBox(obj(s), 600, 600, 900, 300);
    m.button(CmdRedo);
    expectBox(obj(s), 600, 600, 1200, 450);
    expectBox(obj(b), 2400, 1500, 600, 300);
    m.button(CmdRedo);
    expectBox(obj(s), 600, 600, 1200, 450);
    expectBox(obj(b), 2428.35f, 1500, 600, 300);
    EXPECT_FALSE(m.w->cool[CmdRedo]->isEnabled());
}

TEST(UndoWindow, UndoAfterPlacingALogoAndPickingItsPictureTakesOnlyThePicture)
{
    UndoMouse m;
    QImage red(30, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = QDir(testenv::tempDir()).filePath(QStringLiteral("red-logo.bmp"));
    ASSERT_TRUE(red.save(file));

    QTest::mouseClick(m.w->optAction(doc::KindImg), Qt::LeftButton);
    m.drag(QPoint(40, 30), QPoint(120, 90));
    ASSERT_EQ(m.w->card().ZList.size(), 1u);
    const doc::ObjRef logo = m.w->card().ZList[0].ref();
    const QImage placeholder = m.w->card().object(logo)->Picture.image();
    testenv::dialogs().files.push_back(file);
    m.w->cool_Click(CmdLogoFromFile);
    ASSERT_EQ(m.w->card().object(logo)->Picture.image().pixel(0, 0), qRgb(255, 0, 0));

    m.button(CmdUndo);
    const doc::CardObject* o = m.w->card().object(logo);
    ASSERT_NE(o, nullptr) << "the whole logo went";
    EXPECT_EQ(o->Picture.image(), placeholder);
    expectBox(o, 600, 450, 1200, 900);
    m.button(CmdUndo);
    EXPECT_EQ(m.w->card().object(logo), nullptr);
    m.button(CmdRedo);
    m.button(CmdRedo);
    ASSERT_NE(m.w->card().object(logo), nullptr);
    EXPECT_EQ(m.w->card().object(logo)->Picture.image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(UndoWindow, UndoAndRedoOfACardSizeFitTheCanvasAndItsShadow)
{
    UndoMouse m;
    // A text near the right edge of the 90 x 54 mm card: 300,100 .. 330,120 px.
    m.box(doc::KindLabel, 4500, 1500, 450, 300);
    const QRect text(300, 100, 30, 20);
    testenv::modals().onNext([](QDialog& d) {
        auto& size = dynamic_cast<Dialog2&>(d);
        size.Option1_Click(2);
        size.Text3[0]->setText(QStringLiteral("500"));
        size.Text3[1]->setText(QStringLiteral("300"));
        size.cool_Click(Dialog2::OkButton);
    });
    m.w->MPDX->trigger();
    const float smallW = cardsize::tenthMmToTwips(500), smallH = cardsize::tenthMmToTwips(300);
    auto fits = [&](float width, float height, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FLOAT_EQ(m.w->card().CardWidth, width);
        EXPECT_FLOAT_EQ(m.w->card().CardHeight, height);
        EXPECT_EQ(m.card()->size(), QSize(platform::twipsToPx(width), platform::twipsToPx(height)));
        EXPECT_FLOAT_EQ(ui::twWidth(m.w->Picture1(11)), width) << "the shadow";
        EXPECT_FLOAT_EQ(ui::twHeight(m.w->Picture1(11)), height) << "the shadow";
    };
    fits(smallW, smallH, "shrunk");
    EXPECT_FALSE(m.card()->rect().contains(text));

    m.ctrl(Qt::Key_Z);
    fits(doc::StandardCardWidth, doc::StandardCardHeight, "undone");
    EXPECT_TRUE(m.card()->rect().contains(text)) << "the text is on the card again";
    m.ctrl(Qt::Key_Y);
    fits(smallW, smallH, "redone");
    m.w->mnuUndo->trigger();
    fits(doc::StandardCardWidth, doc::StandardCardHeight, "undone from the menu");
}

// Whatever the background was, Undo after the gallery's 模仿 gives it back.
TEST(UndoWindow, UndoAfterImitatingASampleGivesBackTheBackgroundBeforeIt)
{
    QImage halves(40, 30, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            halves.setPixel(x, y, qRgb(0, 0, 255));
    const QString file = QDir(testenv::tempDir()).filePath(QStringLiteral("halves.bmp"));
    ASSERT_TRUE(halves.save(file, "BMP"));

    struct Case {
        const char* name;
        std::function<void(designer::frmDesign&)> set;
    };
    const Case cases[] = {
        {"colour", [](designer::frmDesign& w) {
             w.panels().background->CardSwatch->setBackColor(0x00336699);
             w.panels().background->Option3_0->click();
         }},
        {"gradient at 45 degrees", [](designer::frmDesign& w) {
             w.panels().background->Option3_1->click();
             w.panels().background->Label4_MouseDown(57);
         }},
        {"tiled picture", [&](designer::frmDesign& w) {
             testenv::dialogs().files.push_back(file);
             testenv::prompts().answer(platform::vbYes);
             w.cool_Click(CmdBackgroundPicture);
         }},
        {"stretched picture", [&](designer::frmDesign& w) {
             testenv::dialogs().files.push_back(file);
             testenv::prompts().answer(platform::vbNo);
             w.cool_Click(CmdBackgroundPicture);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::reset();
        UndoMouse m;
        m.box(doc::KindLabel, 600, 600, 1500, 450);
        c.set(*m.w);
        const quint32 colour = m.w->card().CardBackColor;
        const QImage before = m.w->card().CardPicture.image();
        ASSERT_TRUE(c.name[0] == 'c' ? before.isNull() : !before.isNull());

        // Another window, where the system may leave the keyboard as the
        // gallery closes (there may be no window manager to hand it back).
        QWidget elsewhere;
        elsewhere.show();
        testenv::modals().onNext([&](QDialog& d) {
            auto& gallery = dynamic_cast<format::Form3&>(d);
            gallery.File1->setCurrentRow(0);
            gallery.File1_Click();
            gallery.cool_Click(format::Form3::ApplyButton);
            elsewhere.activateWindow();
        });
        m.w->CYMM->trigger();
        const QImage sample = m.w->card().CardPicture.image();
        ASSERT_FALSE(sample.isNull());
        ASSERT_NE(sample, before);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), m.w.get()) << "the designer has the keyboard again";

        m.ctrl(Qt::Key_Z);
        EXPECT_EQ(m.w->card().CardBackColor, colour);
        EXPECT_EQ(m.w->card().CardPicture.image(), before);
        EXPECT_EQ(m.w->card().ZCount(), 1) << "the text stays";
        m.ctrl(Qt::Key_Y);
        EXPECT_EQ(m.w->card().CardPicture.image(), sample);
    }
}

TEST(UndoWindow, RedoByEveryPathPutsTheGripsOnTheObjectWhereItWent)
{
    for (const RedoPath& path : redoPaths) {
        SCOPED_TRACE(path.name);
        testenv::reset();
        UndoMouse m;
        doc::CardObject* block = m.box(doc::KindBoundImg, 1500, 750, 600, 300); // 100,50 .. 140,70 px
        const doc::ObjRef b = m.ref(block);
        m.click(QPoint(120, 60));
        m.drag(QPoint(120, 60), QPoint(180, 90));
        ASSERT_FLOAT_EQ(m.w->card().object(b)->Left, 2400);
        m.ctrl(Qt::Key_Z);
        ASSERT_FLOAT_EQ(m.w->card().object(b)->Left, 1500);
        m.click(QPoint(120, 60));
        path.run(m);

        const doc::CardObject* o = m.w->card().object(b);
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(o->Left, 2400);
        EXPECT_FLOAT_EQ(o->Top, 1200);
        const canvas::EditingState& s = m.w->editor().edit;
        ASSERT_TRUE(m.anyGripShown());
        for (int k = 0; k < 8; ++k) {
            const QPointF c = canvas::gripPoint(*o, k);
            EXPECT_FLOAT_EQ(s.Grip[size_t(k)].Left, float(c.x()) - canvas::GripSize / 2) << k;
            EXPECT_FLOAT_EQ(s.Grip[size_t(k)].Top, float(c.y()) - canvas::GripSize / 2) << k;
        }
        if (s.SelectBox.Visible) {
            EXPECT_FLOAT_EQ(s.SelectBox.Left, o->Left);
            EXPECT_FLOAT_EQ(s.SelectBox.Top, o->Top);
        }
    }
}

TEST(UndoWindow, RedoOfADeletionLeavesNothingSelected)
{
    for (const RedoPath& path : redoPaths) {
        SCOPED_TRACE(path.name);
        testenv::reset();
        UndoMouse m;
        const doc::ObjRef b = m.ref(m.box(doc::KindBoundImg, 1500, 750, 600, 300)); // 100,50 .. 140,70 px
        m.click(QPoint(120, 60));
        QTest::keyClick(m.card(), Qt::Key_Delete);
        ASSERT_EQ(m.w->card().object(b), nullptr);
        m.ctrl(Qt::Key_Z);
        ASSERT_NE(m.w->card().object(b), nullptr);
        m.click(QPoint(120, 60));
        ASSERT_TRUE(m.w->CutObj->isEnabled());
        path.run(m);

        EXPECT_EQ(m.w->card().object(b), nullptr);
        EXPECT_FALSE(m.anyGripShown());
        EXPECT_FALSE(m.w->editor().edit.SelectBox.Visible);
        for (QAction* a : {m.w->CutObj, m.w->CopyObj, m.w->DelObj, m.w->kd->menuAction(), m.w->jz->menuAction()})
            EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
        for (int command : {CmdCut, CmdCopy, CmdDelete, CmdNudgeLeft, CmdMoveToLeftEdge})
            EXPECT_FALSE(m.w->cool[size_t(command)]->isEnabled()) << command;
    }
}

// With 自动大小 ticked, a text or symbol whose box is larger than its caption
// is fitted as it is pressed and then dragged: one gesture, one Undo gives
// back both its place and its size.
TEST(UndoWindow, DraggingAnAutoSizeTextThatDidNotFitIsOneStep)
{
    for (int kind : {doc::KindLabel, doc::KindField}) {
        SCOPED_TRACE(kind);
        testenv::reset();
        UndoMouse m;
        ASSERT_TRUE(m.w->panels().text->Check2->isChecked());
        doc::CardObject* o = m.box(kind, 600, 600, 1500, 600); // 40,40 .. 140,80 px
        o->Caption = QStringLiteral("甲");
        const doc::ObjRef r = m.ref(o);
        const size_t before = m.steps();

        m.drag(QPoint(45, 45), QPoint(105, 75)); // 60 x 30 px on
        o = m.w->card().object(r);
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(o->Left, 1500);
        EXPECT_FLOAT_EQ(o->Top, 1050);
        EXPECT_LT(o->Width, 1500) << "fitted to its caption";
        EXPECT_EQ(m.steps(), before + 1);

        m.ctrl(Qt::Key_Z);
        expectBox(m.w->card().object(r), 600, 600, 1500, 600);
        m.ctrl(Qt::Key_Y);
        o = m.w->card().object(r);
        EXPECT_FLOAT_EQ(o->Left, 1500);
        EXPECT_LT(o->Width, 1500);
    }
}

TEST(UndoWindow, BothSameSizeIsOneStep)
{
    UndoMouse m;
    doc::CardObject* a = m.box(doc::KindBoundImg, 1500, 750, 600, 300);  // 100,50 .. 140,70 px
    doc::CardObject* b = m.box(doc::KindBoundImg, 3000, 1500, 900, 450); // 200,100 .. 260,130 px
    m.click(QPoint(120, 60));
    m.click(QPoint(230, 115), Qt::ShiftModifier);
    ASSERT_TRUE(m.w->editor().edit.MultiSel());
    ASSERT_TRUE(m.w->tycc->menuAction()->isEnabled());
    const size_t before = m.steps();
    m.w->lzdxt->trigger();
    expectBox(a, 1500, 750, 900, 450);
    expectBox(b, 3000, 1500, 900, 450);
    EXPECT_EQ(m.steps(), before + 1);

    m.ctrl(Qt::Key_Z);
    expectBox(a, 1500, 750, 600, 300);
    expectBox(b, 3000, 1500, 900, 450);
    m.ctrl(Qt::Key_Y);
    expectBox(a, 1500, 750, 900, 450);
}

// Ctrl+Z and Ctrl+Y pressed in the 内容 box work the card's history, not the
// box's own, also once nothing is selected. The keystrokes of one visit to
// the box into one caption are one step; the focus leaving the box or
// another object shown in it starts the next.
TEST(UndoWindow, UndoKeysInTheTextBoxWorkTheCardAndTypingIsOneStep)
{
    UndoMouse m;
    format::TextPanel& panel = *m.w->panels().text;
    panel.Check2->setChecked(false); // presses fit no text: no steps of their own
    doc::CardObject* first = m.box(doc::KindLabel, 600, 600, 900, 300);   // 40,40 .. 100,60 px
    doc::CardObject* second = m.box(doc::KindLabel, 600, 1500, 900, 300); // 40,100 .. 100,120 px
    first->Caption = QStringLiteral("甲");
    second->Caption = QStringLiteral("乙");
    const doc::ObjRef a = m.ref(first), b = m.ref(second);
    const auto caption = [&](const doc::ObjRef& r) {
        const doc::CardObject* o = m.w->card().object(r);
        return o ? o->Caption.toStdString() : std::string("(gone)");
    };
    const auto type = [&](const char* keys) {
        panel.Text1->setFocus();
        panel.Text1->end(false);
        QTest::keyClicks(panel.Text1, QString::fromUtf8(keys));
    };
    const auto key = [&](Qt::Key k) { QTest::keyClick(panel.Text1, k, Qt::ControlModifier); };
    const size_t start = m.steps(); // the two texts, put on the card

    m.click(QPoint(50, 50));
    ASSERT_EQ(panel.Text1->text(), QStringLiteral("甲"));
    type("abc");
    EXPECT_EQ(caption(a), "甲abc");
    EXPECT_EQ(m.steps(), start + 1);
    // The grey area beside the card: nothing selected, the box keeps the keys.
    const QPoint grey = m.card()->geometry().bottomLeft() + QPoint(10, 20);
    ASSERT_EQ(m.w->Surface->childAt(grey), nullptr);
    QTest::mouseClick(m.w->Surface, Qt::LeftButton, Qt::NoModifier, grey);
    ASSERT_FALSE(m.w->editor().edit.SingleSel());
    ASSERT_TRUE(panel.Text1->hasFocus());
    key(Qt::Key_Z);
    EXPECT_EQ(caption(a), "甲");
    key(Qt::Key_Y);
    EXPECT_EQ(caption(a), "甲abc");
    EXPECT_EQ(m.steps(), start + 1);

    m.click(QPoint(50, 110)); // the other text shows in the box
    type("de");
    m.card()->setFocus();
    type("f");
    EXPECT_EQ(caption(b), "乙def");
    m.click(QPoint(50, 50));
    type("g");
    EXPECT_EQ(m.steps(), start + 4);

    const std::string undone[][2] = {{"甲abc", "乙def"}, {"甲abc", "乙de"}, {"甲abc", "乙"}, {"甲", "乙"}};
    for (const auto& want : undone) {
        key(Qt::Key_Z);
        EXPECT_EQ(caption(a), want[0]);
        EXPECT_EQ(caption(b), want[1]);
    }
    // The step that put the texts on the card; then nothing is left to undo,
    // and the key does not reach the box's own history either.
    key(Qt::Key_Z);
    EXPECT_EQ(caption(a), "(gone)");
    EXPECT_FALSE(m.w->mnuUndo->isEnabled());
    const QString shown = panel.Text1->text();
    key(Qt::Key_Z);
    EXPECT_EQ(panel.Text1->text(), shown);
}

namespace {

// The card's file bytes, and after them, for a readable difference, what
// each object on the card shows.
std::string cardBytes(const doc::CardDocument& card)
{
    QByteArray out;
    QString error;
    EXPECT_TRUE(doc::WriteCardBytes(card, &out, &error)) << error.toStdString();
    QString shown = QStringLiteral("%1x%2 %3").arg(card.CardWidth).arg(card.CardHeight).arg(card.CardBackColor);
    for (const doc::CardObject* o : card.objectsInZOrder())
        shown += QStringLiteral("\n%1.%2 %3 at %4,%5 %6x%7 %8 %9pt bold %10 fore %11 fill %12 back %13")
                     .arg(o->Kind)
                     .arg(o->Index)
                     .arg(o->Caption, QString::number(o->Left), QString::number(o->Top), QString::number(o->Width),
                          QString::number(o->Height), o->FontName, QString::number(o->FontSize))
                     .arg(o->FontBold)
                     .arg(o->ForeColor)
                     .arg(o->FillStyle)
                     .arg(o->BackColor);
    return shown.toStdString() + "\n" + out.toHex().toStdString();
}

} // namespace

// A caption typed into 内容 is a step of its own, whatever press ends the
// typing: one Undo takes back the caption alone, Redo gives it back.
TEST(UndoWindow, ACaptionLeftByAPressIsOneStepAfterTheEditBeforeIt)
{
    const UserStep earlier[] = {
        {"card size",
         [](UndoMouse& m) {
             testenv::modals().onNext([](QDialog& d) {
                 auto& size = dynamic_cast<Dialog2&>(d);
                 size.Option1_Click(2);
                 size.cool_Click(Dialog2::OkButton);
             });
             m.w->MPDX->trigger();
         }},
        {"nudge",
         [](UndoMouse& m) {
             m.click(QPoint(50, 50)); // the text
             QTest::keyClick(m.card(), Qt::Key_Down);
         }},
        {"placed line",
         [](UndoMouse& m) {
             QTest::mouseClick(m.w->optAction(doc::KindLine), Qt::LeftButton);
             m.drag(QPoint(60, 150), QPoint(140, 170));
         }},
    };
    const UserStep presses[] = {
        {"another object",
         [](UndoMouse& m) {
             m.tap(QPoint(180, 110));
             const doc::CardObject* logo = m.w->editor().current();
             ASSERT_TRUE(logo && logo->Kind == doc::KindImg) << "the logo is selected";
         }},
        {"the empty card", [](UndoMouse& m) { m.tap(QPoint(300, 30)); }},
        {"nothing",
         [](UndoMouse& m) {
             const QPoint grey = m.card()->geometry().bottomLeft() + QPoint(10, 20);
             ASSERT_EQ(m.w->Surface->childAt(grey), nullptr);
             QTest::mouseClick(m.w->Surface, Qt::LeftButton, Qt::NoModifier, grey);
         }},
    };
    for (const UserStep& before : earlier)
        for (const UserStep& press : presses) {
            SCOPED_TRACE(std::string(before.name) + ", then a press on " + press.name);
            testenv::reset();
            UndoMouse m;
            format::TextPanel& panel = *m.w->panels().text;
            panel.Check2->setChecked(false); // presses fit no text: no steps of their own
            m.box(doc::KindLabel, 600, 600, 900, 300)->Caption = QStringLiteral("新标签1"); // 40,40 .. 100,60 px
            m.box(doc::KindImg, 2400, 1500, 600, 300);                                     // 160,100 .. 200,120 px
            m.steps();
            before.run(m);
            const std::string afterEarlier = cardBytes(m.w->card());
            const size_t steps = m.steps();

            m.click(QPoint(50, 50)); // the text shows in 内容
            panel.Text1->setFocus();
            panel.Text1->selectAll();
            QTest::keyClicks(panel.Text1, QStringLiteral("9z"));
            ASSERT_EQ(panel.Text1->text(), QStringLiteral("9z"));
            const std::string afterCaption = cardBytes(m.w->card());
            ASSERT_NE(afterCaption, afterEarlier);
            press.run(m);
            EXPECT_EQ(cardBytes(m.w->card()), afterCaption) << "the press changed the card";
            EXPECT_EQ(m.steps(), steps + 1);

            m.button(CmdUndo);
            EXPECT_EQ(cardBytes(m.w->card()), afterEarlier) << "one Undo takes back the caption alone";
            m.button(CmdRedo);
            EXPECT_EQ(cardBytes(m.w->card()), afterCaption);
        }
}

namespace {

// A click on the grey area beside the card.
void clickBesideCard(UndoMouse& m)
{
    const QPoint grey = m.card()->geometry().bottomLeft() + QPoint(10, 20);
    ASSERT_EQ(m.w->Surface->childAt(grey), nullptr);
    QTest::mouseClick(m.w->Surface, Qt::LeftButton, Qt::NoModifier, grey);
}

// A key with Ctrl where the keyboard is.
void ctrlKeyWhereFocused(Qt::Key key)
{
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
}

// `text` typed into `edit` as a user types it: letters and digits key by
// key, a Chinese character as the input method hands it over.
void typeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(edit, c.toLatin1());
            continue;
        }
        QInputMethodEvent commit(QString(), {});
        commit.setCommitString(QString(c));
        QApplication::sendEvent(edit, &commit);
    }
}

} // namespace

// A size or font name typed into the text panel belongs to the text selected
// as it was typed: whatever comes next (a click, a command, a key, a save,
// the wheel, closing, the end of the session) finds it applied, as a step of
// its own, exactly as if Enter had applied it. What is applied is what the
// box shows: the name typed with the completion the box offers (楷体 shows
// 楷体_GB2312, 隶 shows 隶书); a name that is no font changes no face. A size
// is the number typed: 5 is 5 pt, never the list's 50.
TEST(UndoWindow, AValueTypedIntoAPanelBoxIsAppliedBeforeWhateverComesNext)
{
    const QPoint textA(50, 50), textB(50, 110), emptyCard(300, 150);
    const UserStep follows[] = {
        {"a click beside the card", clickBesideCard},
        {"粘贴 of B, then a click on the card",
         [&](UndoMouse& m) {
             m.button(CmdPaste);
             m.click(emptyCard);
         }},
        {"竖排文本", [](UndoMouse& m) { m.button(CmdVerticalText); }},
        {"放置顶层", [](UndoMouse& m) { m.button(CmdBringToFront); }},
        {"加宽", [](UndoMouse& m) { m.button(CmdWidthUp); }},
        {"粗体", [](UndoMouse& m) { m.button(CmdFontBold); }},
        {"a palette colour",
         [](UndoMouse& m) {
             QTest::mouseClick(m.w->panels().ColorPicker(0), Qt::LeftButton, Qt::NoModifier, QPoint(60, 40));
         }},
        {"Ctrl+S", [](UndoMouse& m) { m.ctrl(Qt::Key_S); }},
        {"a click on the rectangle, then 填充样式 上斜对角线",
         [](UndoMouse& m) {
             m.click(QPoint(230, 55));
             format::LinePanel& line = *m.w->panels().line;
             ASSERT_TRUE(line.isVisible());
             line.Combo3[format::LinePanel::FillStyleList]->setCurrentIndex(doc::FillUpwardDiagonal);
             line.Combo3_Click(format::LinePanel::FillStyleList);
         }},
        {"the pointer tool, then Down twice",
         [](UndoMouse& m) {
             QTest::mouseClick(m.w->optAction(0), Qt::LeftButton);
             for (int i = 0; i < 2; ++i)
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
         }},
        {"Ctrl+Z where the keyboard is", [](UndoMouse&) { ctrlKeyWhereFocused(Qt::Key_Z); }},
        {"Ctrl+Z where the keyboard is, then a click beside the card",
         [](UndoMouse& m) {
             ctrlKeyWhereFocused(Qt::Key_Z);
             clickBesideCard(m);
         }},
        {"a click beside the card, then Ctrl+Z where the keyboard is",
         [](UndoMouse& m) {
             clickBesideCard(m);
             ctrlKeyWhereFocused(Qt::Key_Z);
         }},
        {"a wheel notch down over 字号",
         [](UndoMouse& m) { wheelNotch(m.w->panels().text->cboFontSize, false); }},
        {"a wheel notch up over 字号", [](UndoMouse& m) { wheelNotch(m.w->panels().text->cboFontSize, true); }},
        {"Down in 字号", [](UndoMouse& m) { QTest::keyClick(m.w->panels().text->cboFontSize, Qt::Key_Down); }},
        {"the end of the desktop session, saving",
         [](UndoMouse& m) {
             testenv::prompts().answer(platform::vbYes);
             bool cancel = false;
             m.w->QueryEndSession(true, cancel);
             EXPECT_FALSE(cancel);
         }},
        {"closing the window, saving",
         [](UndoMouse& m) {
             testenv::prompts().answer(platform::vbYes);
             EXPECT_TRUE(m.w->close());
         }},
    };
    struct Result {
        std::string after, saved, undone;
    };
    struct Typed {
        std::function<QLineEdit*(format::TextPanel&)> box;
        QString value;
        bool applies;            // a name that is no font applies nothing
        QString face = {};       // the face Enter gives A, when known
        float size = 0;          // the size Enter gives A, when known
        bool everyFollow = true; // else only the first follow, a click beside the card
    };
    // Texts A and B (9 pt) and a rectangle; B copied, A selected and made
    // bold; `type` writes the value into its box, then `follow` runs, then
    // one Undo.
    const auto run = [&](const UserStep& follow, const Typed& typed, bool enter) {
        testenv::reset();
        UndoMouse m;
        format::TextPanel& panel = *m.w->panels().text;
        panel.Check2->setChecked(false); // presses fit no text: no steps of their own
        for (const float top : {600.0f, 1500.0f}) {
            doc::CardObject* t = m.box(doc::KindLabel, 600, top, 900, 300);
            t->Caption = QStringLiteral("新标签");
            t->FontSize = 9;
        }
        m.box(doc::KindShape, 3000, 600, 900, 450)->BackStyle = 1;
        testenv::dialogs().files.push_back(QDir(testenv::tempDir()).filePath(QStringLiteral("typed.mp")));
        m.w->SaveFileAs_Click();
        const QString file = m.w->card().CurFileName;
        EXPECT_TRUE(QFileInfo(file).isFile());
        m.click(textB);
        m.ctrl(Qt::Key_C);
        m.click(textA);
        m.button(CmdFontBold);
        const QString faceOfA = m.w->editor().current()->FontName;
        QLineEdit* edit = typed.box(panel);
        edit->setFocus();
        edit->selectAll();
        const std::string typing = cardBytes(m.w->card());
        typeInto(edit, typed.value);
        if (enter) {
            QTest::keyClick(edit, Qt::Key_Return);
            if (typed.applies) {
                EXPECT_NE(cardBytes(m.w->card()), typing) << "Enter applies the value";
            }
            const doc::CardObject* a = m.w->editor().current();
            if (!typed.face.isEmpty()) {
                EXPECT_EQ(a->FontName, typed.face) << "Enter applies the face the box shows";
            }
            if (typed.size > 0) {
                EXPECT_EQ(a->FontSize, typed.size) << "Enter applies the size typed";
            }
        }
        follow.run(m);
        if (!typed.applies) {
            for (const doc::CardObject* o : m.w->card().objectsInZOrder())
                EXPECT_TRUE(o->Kind != doc::KindLabel || o->FontName == faceOfA) << "a face never chosen";
        }
        Result r;
        r.after = cardBytes(m.w->card());
        QFile saved(file);
        EXPECT_TRUE(saved.open(QIODevice::ReadOnly));
        r.saved = saved.readAll().toHex().toStdString();
        m.button(CmdUndo);
        r.undone = cardBytes(m.w->card());
        return r;
    };
    // The size box, and a font of the list that A does not have and whose
    // name starts no other (the box completes what is typed).
    const auto sizeBox = [](format::TextPanel& p) { return p.cboFontSize->lineEdit(); };
    const auto faceBox = [](format::TextPanel& p) { return p.combo1_1->lineEdit(); };
    QString face;
    {
        testenv::reset();
        UndoMouse m;
        QComboBox* fonts = m.w->panels().text->combo1_1;
        m.w->panels().text->LoadFonts();
        m.w->panels().ShowPanel(canvas::PanelText);
        for (int i = 0; i < fonts->count() && face.isEmpty(); ++i) {
            const QString name = fonts->itemText(i);
            // Typed key by key: a name of letters, digits and blanks.
            bool prefix = name.isEmpty() || name == m.w->card().DefTextFmt.FontName ||
                          std::any_of(name.begin(), name.end(), [](QChar c) {
                              return !(c.isLetterOrNumber() || c == QLatin1Char(' ')) || c.unicode() > 127;
                          });
            for (int j = 0; j < fonts->count() && !prefix; ++j)
                prefix = j != i && fonts->itemText(j).startsWith(name, Qt::CaseInsensitive);
            if (!prefix)
                face = name;
        }
    }
    ASSERT_FALSE(face.isEmpty()) << "no font to type";
    // Its first letters, which the box completes to a font, then letters
    // that make it no font's name.
    const QString noFace = face.left(2) + QStringLiteral("qxzNoSuchFace");
    const Typed typedValues[] = {
        {sizeBox, QStringLiteral("20"), true},
        {faceBox, face, true},
        {faceBox, noFace, false},
        // Names the box completes: the list has no plain 楷体.
        {faceBox, QStringLiteral("楷体"), true, QStringLiteral("楷体_GB2312")},
        {faceBox, QStringLiteral("隶"), true, QStringLiteral("隶书")},
        // Sizes that begin listed sizes (50, 10, 70); 7 is one itself.
        {sizeBox, QStringLiteral("5"), true, {}, 5, false},
        {sizeBox, QStringLiteral("1"), true, {}, 1, false},
        {sizeBox, QStringLiteral("7"), true, {}, 7, false},
    };
    for (const Typed& typed : typedValues)
        for (const UserStep& follow : typed.everyFollow ? std::span(follows) : std::span(follows).first(1)) {
            SCOPED_TRACE(typed.value.toStdString() + ", then " + follow.name);
            const Result want = run(follow, typed, true);
            const Result got = run(follow, typed, false);
            EXPECT_EQ(got.after, want.after) << "the card after";
            EXPECT_EQ(got.saved, want.saved) << "the saved file";
            EXPECT_EQ(got.undone, want.undone) << "the card after one Undo";
        }
}

// Random user steps through the window's own handlers (placing, clicks and
// drags on objects, on the empty card and beside it, captions, sizes and
// font names, those the boxes would complete among them, typed into the
// text panel and followed by Enter, a press, the wheel, an
// arrow key or the Undo and Redo keys in the box, the line panel's lists,
// palettes, commands, keys), with Undo and Redo among them: after every
// Undo and Redo the card's file bytes are exactly those saved after the
// step it went back or forward to. Each user step is at most one undo step,
// but for the wheel, the arrow keys and the Undo and Redo keys after a value
// typed into the font boxes, which apply that value as a step of its own
// first: the card between the two is learned when Undo or Redo first shows it.
TEST(UndoWindow, RandomUserStepsUndosAndRedosGiveBackExactlyTheSavedCards)
{
    for (const unsigned seed : {5u, 2026u, 16u}) {
        SCOPED_TRACE(seed);
        testenv::reset();
        UndoMouse m;
        std::mt19937 rng(seed);
        const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        format::PropertyPanels& panels = m.w->panels();
        format::TextPanel& text = *panels.text;
        text.Check2->setChecked(pick(2) == 0);
        // The places of the objects a click can find (of `kind` alone when given).
        const auto onCard = [&](int kind = doc::KindNone) {
            std::vector<QRect> out;
            for (const doc::CardObject* o : m.w->card().objectsInZOrder())
                if (o->Visible && o->Type != doc::ControlType::Line && o->Width >= 150 && o->Height >= 150 &&
                    (kind == doc::KindNone || o->Kind == kind))
                    out.emplace_back(int(o->Left / 15), int(o->Top / 15), int(o->Width / 15), int(o->Height / 15));
            return out;
        };
        const auto somewhere = [&] { return QPoint(10 + pick(320), 10 + pick(185)); };
        // A click with or without the pointer moving between press and release.
        const auto click = [&](QPoint at) { pick(2) ? m.click(at) : m.tap(at); };
        const auto anObject = [&](QPoint& at, int kind = doc::KindNone) {
            const std::vector<QRect> objects = onCard(kind);
            if (objects.empty())
                return false;
            at = objects[size_t(pick(int(objects.size())))].center();
            return true;
        };
        const auto grey = [&] {
            QTest::mouseClick(m.w->Surface, Qt::LeftButton, Qt::NoModifier,
                              m.card()->geometry().bottomLeft() + QPoint(10, 20));
        };
        // A press that ends a typing: beside the card, on the card, on an object.
        const auto leave = [&](bool onObject) {
            QPoint at;
            switch (pick(onObject ? 3 : 2)) {
            case 0: grey(); break;
            case 1: click(somewhere()); break;
            default:
                if (anObject(at))
                    click(at);
                break;
            }
        };
        const auto textShown = [&] { return text.isVisible() && m.w->editor().edit.SingleSel(); };

        // The card after each step of the history; a step not seen yet is
        // learned when the card first shows it.
        std::vector<std::optional<std::string>> saved{cardBytes(m.w->card())};
        size_t at = 0;
        int edits = 0;
        const auto cardAtPosition = [&](const char* after) {
            const std::string now = cardBytes(m.w->card());
            if (!saved[at])
                saved[at] = now;
            ASSERT_EQ(now, *saved[at]) << after;
        };
        // A card that differs from the one at the position is a new step.
        const auto record = [&] {
            const std::string now = cardBytes(m.w->card());
            if (now != *saved[at]) {
                saved.resize(at + 1);
                saved.push_back(now);
                ++at;
                ++edits;
            }
        };
        // After a step that may have made up to two steps, or made one and
        // gone back or on over it: the steps it may have rewritten are learned.
        const auto learn = [&](const char* after) {
            m.w->undo().TakeChanges();
            const auto pos = size_t(m.w->undo().UndoPos);
            ASSERT_LE(pos, at + 2) << after;
            for (size_t k = std::min(at, pos) + 1; k < saved.size(); ++k)
                saved[k].reset();
            saved.resize(m.steps() + 1);
            edits += pos > at ? int(pos - at) : 0;
            at = pos;
            cardAtPosition(after);
        };
        int undos = 0, redos = 0;
        for (int step = 0; step < 200; ++step) {
            SCOPED_TRACE(step);
            const int what = pick(22);
            if (what < 3) {
                m.ctrl(Qt::Key_Z);
                if (at > 0) {
                    --at;
                    ++undos;
                }
                cardAtPosition("after Undo");
            } else if (what < 5 || what == 21) {
                m.ctrl(Qt::Key_Y);
                if (at + 1 < saved.size()) {
                    ++at;
                    ++redos;
                }
                cardAtPosition("after Redo");
            } else {
                QPoint p;
                switch (what) {
                case 5:
                case 6: {
                    static const int kinds[] = {doc::KindLabel, doc::KindLine, doc::KindShape, doc::KindImg,
                                                doc::KindBoundImg};
                    QTest::mouseClick(m.w->optAction(kinds[pick(5)]), Qt::LeftButton);
                    const QPoint from(10 + pick(250), 10 + pick(150));
                    m.drag(from, from + QPoint(30 + pick(40), 20 + pick(20)));
                    break;
                }
                case 7:
                    if (anObject(p))
                        click(p);
                    break;
                case 8:
                    if (anObject(p))
                        m.drag(p, p + QPoint(pick(41) - 20, pick(41) - 20));
                    break;
                case 9:
                case 10:
                    if (textShown()) {
                        text.Text1->setFocus();
                        if (pick(2))
                            text.Text1->selectAll();
                        else
                            text.Text1->end(false);
                        QTest::keyClicks(text.Text1, QStringLiteral("9za").left(1 + pick(3)));
                        record();
                        m.w->undo().TakeChanges();
                        ASSERT_EQ(size_t(m.w->undo().UndoPos), at) << "the keystrokes are one step";
                        leave(true); // a press on an autosize text fits it: a step of its own
                    }
                    break;
                case 11:
                case 20:
                    // The font boxes want a text: one is chosen first, a
                    // step of its own when the press fits it.
                    if (!textShown() && anObject(p, doc::KindLabel)) {
                        m.click(p);
                        record();
                        m.w->undo().TakeChanges();
                        ASSERT_EQ(size_t(m.w->undo().UndoPos), at) << "the press is one step";
                    }
                    if (textShown()) {
                        QLineEdit* edit = pick(2) ? text.cboFontSize->lineEdit() : text.combo1_1->lineEdit();
                        edit->setFocus();
                        edit->selectAll();
                        // Half of the time a name the box completes (楷体 to
                        // 楷体_GB2312, 隶 to 隶书), else a font named in
                        // letters and digits.
                        static const QString completing[] = {QStringLiteral("楷体"), QStringLiteral("仿宋"),
                                                             QStringLiteral("隶"), QStringLiteral("黑")};
                        QStringList fonts{QStringLiteral("Sans")};
                        for (int i = 0; i < text.combo1_1->count(); ++i)
                            if (const QString f = text.combo1_1->itemText(i); f.toLatin1() == f.toUtf8())
                                fonts << f;
                        QComboBox* box = edit == text.cboFontSize->lineEdit() ? text.cboFontSize : text.combo1_1;
                        // Sizes from 1: a listed size begins with many of them.
                        const QString typed = box == text.cboFontSize ? QString::number(1 + pick(26))
                                              : pick(2) ? completing[pick(int(std::size(completing)))]
                                                        : fonts[pick(int(fonts.size()))];
                        typeInto(edit, typed);
                        // Enter or a press applies what the box shows, the
                        // size as typed, to the text it was typed for.
                        const doc::ObjRef typedFor = m.w->editor().edit.CurrentCtl;
                        const QString faceBefore = m.w->card().object(typedFor)->FontName;
                        const int listed = box->findText(box->currentText(), Qt::MatchFixedString);
                        const QString faceShown = listed >= 0 ? box->itemText(listed) : faceBefore;
                        const auto applied = [&](const char* after) {
                            const doc::CardObject* o = m.w->card().object(typedFor);
                            ASSERT_NE(o, nullptr) << after;
                            if (box == text.cboFontSize) {
                                EXPECT_EQ(o->FontSize, typed.toFloat()) << typed.toStdString() << after;
                            } else {
                                EXPECT_EQ(o->FontName.toStdString(), faceShown.toStdString())
                                    << typed.toStdString() << after;
                            }
                        };
                        switch (pick(6)) {
                        case 0:
                            QTest::keyClick(edit, Qt::Key_Return);
                            applied(", then Enter");
                            break;
                        case 1:
                            leave(!text.Check2->isChecked());
                            applied(", then a press");
                            break;
                        case 2:
                            wheelNotch(pick(2) ? text.cboFontSize : box, pick(2) == 0);
                            learn("after the wheel");
                            break;
                        case 3:
                            QTest::keyClick(QApplication::focusWidget(), pick(2) ? Qt::Key_Up : Qt::Key_Down);
                            learn("after an arrow key in the box");
                            break;
                        case 4:
                            ctrlKeyWhereFocused(Qt::Key_Z);
                            learn("after Ctrl+Z in the box");
                            break;
                        default:
                            ctrlKeyWhereFocused(Qt::Key_Y);
                            // With nothing to redo the key does nothing:
                            // the value typed waits for the next event.
                            if (m.w->editor().holdsTyped())
                                grey();
                            learn("after Ctrl+Y in the box");
                            break;
                        }
                    }
                    break;
                case 12:
                    if (panels.line->isVisible()) {
                        const int list = pick(4);
                        QComboBox* c = panels.line->Combo3[size_t(list)];
                        c->setCurrentIndex(pick(c->count()));
                        panels.line->Combo3_Click(list);
                    }
                    break;
                case 13:
                    for (format::PaletteBox* b : panels.ColorPicker.controls())
                        if (b && b->isVisible()) {
                            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5 + pick(110), 5 + pick(50)));
                            break;
                        }
                    break;
                case 14:
                case 15: {
                    static const Qt::Key keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right,
                                                   Qt::Key_Delete};
                    QTest::keyClick(m.card(), keys[pick(5)]);
                    break;
                }
                case 16:
                    leave(true);
                    break;
                default: {
                    static const int commands[] = {CmdBringToFront, CmdSendToBack, CmdWidthUp,   CmdHeightDown,
                                                   CmdAlignLeft,    CmdCopy,       CmdPaste,     CmdCut,
                                                   CmdFontBold,     CmdFontItalic, CmdVerticalText,
                                                   CmdHorizontalText, CmdFontSizeUp};
                    m.w->cool_Click(commands[pick(int(std::size(commands)))]);
                    break;
                }
                }
                record();
            }
            m.w->undo().TakeChanges();
            ASSERT_EQ(size_t(m.w->undo().UndoPos), at) << "one undo step a user step that changed the card";
        }
        // The run edited the card a good deal, and went back and forth.
        EXPECT_GT(edits, 40);
        EXPECT_GT(undos, 10);
        EXPECT_GE(redos, 5);
    }
}
