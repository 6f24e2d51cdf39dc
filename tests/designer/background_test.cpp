// The background panel, the background and logo commands, the gallery and
// the photo window, through the real designer window.
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "designer/designerwindow.h"
#include "document/creators.h"
#include "format/form3.h"
#include "format/sp.h"
#include "platform/units.h"
#include "ui/commandid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Window : DesignerWindow {
    Window() { w->card().markSaved(); }
    format::BackgroundPanel& bg() { return *w->panels().background; }
    doc::CardDocument& card() { return w->card(); }
    doc::CardObject* logo(float left)
    {
        doc::CardObject* o = doc::CreateOfKind(card(), doc::KindImg, 0, left, 300, 0, 0);
        o->Width = 900;
        o->Height = 600;
        return o;
    }
    void selectOnly(doc::CardObject* o)
    {
        w->editor().edit.CurrentCtl = doc::ObjRef{o->Kind, o->Index};
        w->editor().edit.SingleSel = -1;
        w->editor().edit.MultiSel = 0;
    }
    QString picture(const char* name, QColor c, QSize s = {40, 30})
    {
        QImage img(s, QImage::Format_RGB32);
        img.fill(c);
        const QString path = testenv::tempDir() + "/" + name;
        img.save(path, "BMP");
        return path;
    }
};

TEST(Background, ModeSwitchAndAngle)
{
    Window t;
    t.bg().CardSwatch->setBackColor(0x00C0FFEE);
    t.bg().Option3_1->click();
    // The first gradient: blue to white at 0 degrees; the controls are live.
    ASSERT_EQ(t.card().CardPicture.size(), QSize(340, 204));
    EXPECT_EQ(t.card().CardPicture.image().pixel(0, 100), qRgb(0, 0, 255));
    EXPECT_TRUE(t.bg().HScroll1->isEnabled());
    EXPECT_TRUE(t.bg().Option2_3->isChecked());
    EXPECT_FALSE(t.bg().Option2_2->isEnabled());
    EXPECT_EQ(t.bg().Line2->BorderColor, 0x00FF00FFu);
    EXPECT_FALSE(t.card().DocSaved());

    // A preset redraws once; the same preset again changes nothing.
    t.card().markSaved();
    t.bg().Label4_MouseDown(56);
    EXPECT_EQ(t.bg().HScroll1->value(), 90);
    EXPECT_EQ(t.bg().Label4_44->text(), QStringLiteral("90 度"));
    // The first line lies below the card: the bottom row has the second colour.
    std::vector<quint32> colours;
    format::Class11::BlendColors(0xFF0000, 0xFFFFFF, 206, colours);
    EXPECT_EQ(t.card().CardPicture.image().pixel(100, 203), platform::toQColor(colours[1]).rgb());
    t.card().markSaved();
    t.bg().Label4_MouseDown(56);
    EXPECT_TRUE(t.card().DocSaved());

    // Clearing in gradient mode: white card, panel still "渐变"; the next angle brings the gradient back.
    t.w->cool_Click(ui::CmdClearBackground);
    EXPECT_TRUE(t.card().CardPicture.isNull());
    EXPECT_EQ(t.card().CardBackColor, 0x00FFFFFFu);
    EXPECT_TRUE(t.bg().Option3_1->isChecked());
    t.bg().Label4_MouseDown(59);
    EXPECT_FALSE(t.card().CardPicture.isNull());

    // Back to one colour: no picture, the swatch's colour.
    t.bg().CardSwatch->setBackColor(0x00C0FFEE);
    t.bg().Option3_0->click();
    EXPECT_TRUE(t.card().CardPicture.isNull());
    EXPECT_EQ(t.card().CardBackColor, 0x00C0FFEEu);
    EXPECT_FALSE(t.bg().HScroll1->isEnabled());
    EXPECT_EQ(t.bg().Line2->BorderColor, 0x00808080u);
}

TEST(Background, GradientColourChosenBeforeTheFirstGradientStays)
{
    Window t;
    testenv::dialogs().colors.push_back(0x000000FF);
    t.w->panels().Picture3_Click(6);
    EXPECT_EQ(t.card().CardPicture.image().pixel(0, 100), qRgb(255, 0, 0));
    t.bg().Option3_1->click();
    EXPECT_EQ(t.card().CardPicture.image().pixel(0, 100), qRgb(255, 0, 0));
}

TEST(Background, PictureFileTiledStretchedOrRefused)
{
    Window t;
    const QString pic = t.picture("p.bmp", Qt::red);
    // Cancelled: nothing changes.
    t.w->cool_Click(ui::CmdBackgroundPicture);
    EXPECT_TRUE(t.card().CardPicture.isNull());
    EXPECT_TRUE(t.card().DocSaved());
    EXPECT_EQ(testenv::dialogs().fileRequests.back().title, QStringLiteral("打开背景图片文件..."));

    testenv::dialogs().files.push_back(pic);
    testenv::prompts().answer(platform::vbYes);
    t.w->cool_Click(ui::CmdBackgroundPicture);
    ASSERT_EQ(t.card().CardPicture.size(), QSize(340, 204));
    EXPECT_EQ(testenv::prompts().asked.back().title, QStringLiteral("询问"));
    EXPECT_FALSE(t.card().DocSaved());

    testenv::dialogs().files.push_back(pic);
    testenv::prompts().answer(platform::vbNo);
    t.w->cool_Click(ui::CmdBackgroundPicture);
    EXPECT_EQ(t.card().CardPicture.image().pixel(339, 203), qRgb(255, 0, 0));

    // A file that is no picture: a message, and the card keeps its background.
    const QImage before = t.card().CardPicture.image();
    const QString bad = testenv::tempDir() + "/bad.jpg";
    testenv::writeFile(bad, "no picture");
    testenv::dialogs().files.push_back(bad);
    const size_t asked = testenv::prompts().asked.size();
    t.w->cool_Click(ui::CmdBackgroundPicture);
    ASSERT_EQ(testenv::prompts().asked.size(), asked + 1);
    EXPECT_EQ(testenv::prompts().asked.back().title, QStringLiteral("提示"));
    EXPECT_EQ(t.card().CardPicture.image(), before);
    EXPECT_TRUE(testenv::clipboard().image().isNull());
}

TEST(Gallery, OpenModesAndApply)
{
    Window t;
    // The sample gallery follows the card's orientation.
    testenv::modals().onNext([](QDialog& d) {
        auto& g = static_cast<format::Form3&>(d);
        EXPECT_EQ(g.windowTitle(), QStringLiteral("成功案例作品欣赏"));
        EXPECT_EQ(g.combo1->currentIndex(), 0);
        EXPECT_TRUE(g.File1->Path().endsWith(QStringLiteral("/mpxs/hb")) || g.File1->Path().endsWith(QStringLiteral("/mpxs/hb/")));
        EXPECT_GT(g.File1->count(), 0);
    });
    t.w->CYMM_Click();
    t.card().CardWidth = t.card().CardHeight;
    testenv::modals().onNext([](QDialog& d) {
        auto& g = static_cast<format::Form3&>(d);
        EXPECT_EQ(g.combo1->currentIndex(), 1);
        EXPECT_TRUE(g.File1->Path().contains(QStringLiteral("/mpxs/zb")));
    });
    t.w->CYMM_Click();
    t.card().CardWidth = doc::StandardCardWidth;

    // The background chooser: landscape, "\lsbjt\" in both orientations; apply stretches to the card.
    t.card().CardBackColor = 0x00123456;
    testenv::modals().onNext([&](QDialog& d) {
        auto& g = static_cast<format::Form3&>(d);
        EXPECT_TRUE(t.bg().GalleryBackgroundMode);
        EXPECT_EQ(g.windowTitle(), QStringLiteral("背景图片"));
        EXPECT_EQ(g.combo1->currentIndex(), 0);
        g.combo1->setCurrentIndex(1);
        EXPECT_TRUE(g.File1->Path().contains(QStringLiteral("/lsbjt")));
        EXPECT_FALSE(g.cool[1]->isEnabled());
        g.File1->setCurrentRow(0);
        g.File1_Click();
        ASSERT_TRUE(g.cool[1]->isEnabled());
        g.cool_Click(1);
    });
    t.w->undo().TakeChanges();
    const int steps = t.w->undo().UndoPos;
    t.w->cool_Click(ui::CmdBackgroundGallery);
    EXPECT_FALSE(t.bg().GalleryBackgroundMode);
    EXPECT_EQ(t.card().CardPicture.size(), QSize(340, 204));
    EXPECT_EQ(t.card().CardBackColor, 0x00123456u);
    t.w->undo().TakeChanges();
    EXPECT_EQ(t.w->undo().UndoPos, steps + 1); // the new background is a step
    EXPECT_FALSE(t.card().DocSaved());
}

TEST(Logos, FileLibraryAndTargets)
{
    Window t;
    doc::CardObject* a = t.logo(300);
    doc::CardObject* b = t.logo(1500);
    doc::CardObject* text = doc::CreateOfKind(t.card(), doc::KindLabel, 0, 2500, 300, 0, 0);
    const QString red = t.picture("red.bmp", Qt::red);

    // Nothing selected: the dialog opens, no logo changes.
    testenv::dialogs().files.push_back(red);
    t.w->cool_Click(ui::CmdLogoFromFile);
    EXPECT_TRUE(t.card().DocSaved());
    EXPECT_EQ(testenv::dialogs().fileRequests.back().title, QStringLiteral("打开标志图片文件..."));

    // A multi-selection of two logos and a text: both logos, not the text.
    canvas::EditingState& s = t.w->editor().edit;
    s.SelList.clear();
    for (doc::CardObject* o : {a, text, b})
        s.SelList.push_back(canvas::SelEntry{0, doc::ObjRef{o->Kind, o->Index}, 0, 0, 0, 0});
    s.SelUpper = 2;
    s.SingleSel = 0;
    s.MultiSel = -1;
    testenv::dialogs().files.push_back(red);
    t.w->cool_Click(ui::CmdLogoFromFile);
    EXPECT_EQ(a->Picture.image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(b->Picture.image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(text->Picture.isNull());
    EXPECT_EQ(a->Width, 900.0f);

    // The library: the category's folder, its file into the single logo.
    t.selectOnly(a);
    format::LogoPanel& panel = *t.w->panels().logo;
    panel.combo1_2->setCurrentIndex(11);
    ASSERT_GT(panel.File1->count(), 0);
    panel.File1->setCurrentRow(0);
    panel.File1_Click();
    EXPECT_EQ(a->Picture.size(), QSize(96, 96));
    EXPECT_EQ(b->Picture.image().pixel(0, 0), qRgb(255, 0, 0));
}

TEST(Webcam, NoCameraOnlyCancel)
{
    Window t;
    format::sp photo;
    EXPECT_EQ(photo.windowTitle(), QStringLiteral("打开视频出错,请检查！"));
    for (int i = 0; i <= 3; ++i)
        EXPECT_FALSE(photo.cool[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(photo.cool[4]->isEnabled());
    photo.cool_Click(2);
    EXPECT_FALSE(photo.Frozen());
}

TEST(Webcam, SnapCropReturnAndOk)
{
    Window t;
    QImage scene(300, 240, QImage::Format_RGB32);
    scene.fill(Qt::blue);
    for (int y = 0; y < 240; ++y)
        for (int x = 150; x < 300; ++x)
            scene.setPixel(x, y, qRgb(0, 255, 0));
    testenv::cameras().names = {QStringLiteral("测试摄像头")};
    testenv::cameras().picture = scene;
    {
        format::sp photo;
        EXPECT_EQ(photo.windowTitle(), QStringLiteral("打开视频成功！"));
        EXPECT_FALSE(photo.cool[3]->isEnabled());
        photo.cool_Click(2);
        ASSERT_TRUE(photo.Frozen());
        EXPECT_TRUE(photo.cool[3]->isEnabled());
        EXPECT_EQ(photo.cool[2]->text(), QStringLiteral("返回(&R)  "));
        // The photo is cut at the snap, the frame's size.
        EXPECT_EQ(photo.Photo().size(), QSize(format::sp::PhotoWidth, format::sp::PhotoHeight));
        EXPECT_EQ(photo.L->size(), photo.Photo().size());
        // Dragged far left, it stays inside and the release cuts the blue part.
        photo.L_Move(QPoint(-500, -500));
        EXPECT_EQ(photo.L->pos(), QPoint(0, 0));
        photo.L_MouseUp();
        EXPECT_EQ(photo.Photo().pixel(5, 5), qRgb(0, 0, 255));
        photo.L_Move(QPoint(1000, 1000));
        EXPECT_EQ(photo.L->pos(), QPoint(format::sp::AreaWidth - format::sp::PhotoWidth,
                                         format::sp::AreaHeight - format::sp::PhotoHeight));
        // Return: the default pictures, no OK.
        photo.cool_Click(2);
        EXPECT_FALSE(photo.Frozen());
        EXPECT_FALSE(photo.cool[3]->isEnabled());
    }

    doc::CardObject* a = t.logo(300);
    t.selectOnly(a);
    testenv::modals().onNext([](QDialog& d) {
        auto& photo = static_cast<format::sp&>(d);
        photo.cool_Click(2);
        photo.cool_Click(3);
    });
    t.w->cool_Click(ui::CmdLogoFromCamera);
    EXPECT_EQ(a->Picture.size(), QSize(format::sp::PhotoWidth, format::sp::PhotoHeight));
    EXPECT_FALSE(t.card().DocSaved());
    EXPECT_TRUE(testenv::clipboard().image().isNull());
}

} // namespace
