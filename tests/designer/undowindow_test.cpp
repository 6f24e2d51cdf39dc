// Undo and Redo in the real designer window: edits made with the mouse and
// the keys come back exactly, whatever came between them.
#include "designer/cardmouse.h"
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "common/testenv.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace designer;

namespace {

struct UndoMouse : Mouse {
    // The toolbar's Undo or Redo button, which must be enabled.
    void button(int command)
    {
        ASSERT_TRUE(w->cool[size_t(command)]->isEnabled()) << command;
        QTest::mouseClick(w->cool[size_t(command)], Qt::LeftButton);
    }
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
