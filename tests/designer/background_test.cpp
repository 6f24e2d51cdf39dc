// The background panel, the background and logo commands, the gallery and
// the photo window, through the real designer window.
#include "designer/frmdesign.h"

#include "canvas/capture.h"
#include "common/craftedpictures.h"
#include "common/testenv.h"
#include "designer/designerwindow.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/picturebytes.h"
#include "format/form3.h"
#include "format/sp.h"
#include "platform/appdirs.h"
#include "platform/picturelimits.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "ui/commandid.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QScopeGuard>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct Window : DesignerWindow {
    Window() { w->undo().markSaved(); }
    format::BackgroundPanel& bg() { return *w->panels().background; }
    doc::CardDocument& card() { return w->card(); }
    doc::UndoHistory& undo() { return w->undo(); }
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
        w->editor().edit.addSingle();
        w->editor().edit.endMulti();
    }
    // The first file of the logo library's `category`, clicked.
    void firstLibraryLogo(int category)
    {
        format::LogoPanel& panel = *w->panels().logo;
        panel.combo1_2->setCurrentIndex(category);
        ASSERT_GT(panel.File1->count(), 0);
        panel.File1->setCurrentRow(0);
        panel.File1_Click();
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
    EXPECT_FALSE(t.undo().DocSaved());

    // A preset redraws once; the same preset again changes nothing.
    t.undo().markSaved();
    t.bg().Label4_MouseDown(56);
    EXPECT_EQ(t.bg().HScroll1->value(), 90);
    EXPECT_EQ(t.bg().Label4_44->text(), QStringLiteral("90 度"));
    // The first line lies below the card: the bottom row has the second colour.
    std::vector<quint32> colours;
    format::Class11::BlendColors(0xFF0000, 0xFFFFFF, 206, colours);
    EXPECT_EQ(t.card().CardPicture.image().pixel(100, 203), platform::toQColor(colours[1]).rgb());
    t.undo().markSaved();
    t.bg().Label4_MouseDown(56);
    EXPECT_TRUE(t.undo().DocSaved());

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

// Exactly one option of each set is checked, whatever was clicked last.
void expectOneOptionEach(format::BackgroundPanel& bg)
{
    EXPECT_EQ(int(bg.Option3_0->isChecked()) + int(bg.Option3_1->isChecked()), 1);
    EXPECT_EQ(int(bg.Option2_2->isChecked()) + int(bg.Option2_3->isChecked()) + int(bg.Option2_4->isChecked()), 1);
}

// In gradient mode the palette and the screen colour picker give "开始" the
// start colour and "结束" the end colour; the card's own colour stays.
TEST(Background, GradientColoursFromThePaletteAndTheScreenPicker)
{
    Window t;
    t.card().CardBackColor = 0x00123456;
    t.bg().CardSwatch->setBackColor(0x00123456);
    format::PropertyPanels& p = t.w->panels();
    QTest::mouseClick(t.bg().Option3_1, Qt::LeftButton);
    ASSERT_TRUE(t.bg().Option3_1->isChecked());
    ASSERT_TRUE(t.bg().Option2_3->isChecked());
    expectOneOptionEach(t.bg());

    // Angle 0 on 340 pixels: 342 lines, column 0 the start colour, column 339 colour 339 of 342.
    auto gradientIs = [&](quint32 start, quint32 end) {
        std::vector<quint32> colours;
        format::Class11::BlendColors(start, end, 342, colours);
        const QImage img = t.card().CardPicture.image();
        ASSERT_EQ(img.size(), QSize(340, 204));
        EXPECT_EQ(img.pixel(0, 100), platform::toQColor(start).rgb());
        EXPECT_EQ(img.pixel(339, 100), platform::toQColor(colours[339]).rgb());
        EXPECT_EQ(t.card().CardBackColor, 0x00123456u);
        EXPECT_EQ(p.gradient.GradColor1, start);
        EXPECT_EQ(p.gradient.GradColor2, end);
    };
    format::PaletteBox* pal = p.ColorPicker(2);
    const quint32 red = format::paletteColour(pal->Picture().pixel(30, 20));
    const quint32 other = format::paletteColour(pal->Picture().pixel(100, 70));
    ASSERT_NE(red, other);

    // The palette: first the start ("开始" chosen by the switch), then the end.
    QTest::mouseClick(pal, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    gradientIs(red, 0x00FFFFFF);
    QTest::mouseClick(t.bg().Option2_4, Qt::LeftButton);
    expectOneOptionEach(t.bg());
    ASSERT_TRUE(t.bg().Option2_4->isChecked());
    QTest::mouseClick(pal, Qt::LeftButton, Qt::NoModifier, QPoint(100, 70));
    gradientIs(red, other);
    EXPECT_EQ(p.Picture3(6)->BackColor(), red);
    EXPECT_EQ(p.Picture3(7)->BackColor(), other);

    // The screen colour picker: "结束" first, then "开始".
    QImage screen(200, 100, QImage::Format_RGB32);
    screen.fill(QColor(10, 20, 30));
    for (int x = 100; x < 200; ++x)
        for (int y = 0; y < 100; ++y)
            screen.setPixel(x, y, qRgb(200, 100, 50));
    testenv::screen().picture = screen;
    auto pick = [&](QPoint at) {
        QTest::mouseClick(p.Image2(0), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.screenWindow() != nullptr; }));
        QTest::mouseClick(p.screenWindow(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.screenWindow() == nullptr; }));
    };
    pick(QPoint(20, 50));
    EXPECT_EQ(p.PickTarget, format::PickGradEnd);
    gradientIs(red, 0x1E140A);
    QTest::mouseClick(t.bg().Option2_3, Qt::LeftButton);
    expectOneOptionEach(t.bg());
    pick(QPoint(150, 50));
    EXPECT_EQ(p.PickTarget, format::PickGradStart);
    gradientIs(0x3264C8, 0x1E140A);
    EXPECT_TRUE(t.bg().Option3_1->isChecked());

    // Back to one colour: "背景" alone, and the card's colour again.
    QTest::mouseClick(t.bg().Option3_0, Qt::LeftButton);
    expectOneOptionEach(t.bg());
    EXPECT_TRUE(t.bg().Option2_2->isChecked());
    EXPECT_TRUE(t.card().CardPicture.isNull());
}

// After Undo, Redo, 打开 and 新建 the panel shows the card's background (one
// colour or the gradient, with its colours and angle), and the next palette
// click starts from what it shows.
TEST(Background, ThePanelShowsTheCardsBackgroundAfterUndoRedoOpenAndNew)
{
    Window t;
    format::PropertyPanels& p = t.w->panels();
    format::BackgroundPanel& bg = t.bg();
    format::PaletteBox* pal = p.ColorPicker(2);
    const quint32 red = format::paletteColour(pal->Picture().pixel(30, 20));
    const quint32 other = format::paletteColour(pal->Picture().pixel(100, 70));
    constexpr quint32 White = 0x00FFFFFF, Blue = 0x00FF0000;
    ASSERT_NE(red, other);
    auto shows = [&](bool gradient, quint32 swatch) {
        expectOneOptionEach(bg);
        EXPECT_EQ(bg.Option3_1->isChecked(), gradient);
        EXPECT_EQ(bg.Option2_2->isChecked(), !gradient);
        EXPECT_EQ(bg.HScroll1->isEnabled(), gradient);
        EXPECT_EQ(bg.CardSwatch->BackColor(), swatch);
    };
    auto gradientShows = [&](quint32 start, quint32 end, int angle) {
        EXPECT_EQ(p.gradient.GradColor1, start);
        EXPECT_EQ(p.gradient.GradColor2, end);
        EXPECT_EQ(p.Picture3(format::SwatchGradStart)->BackColor(), start);
        EXPECT_EQ(p.Picture3(format::SwatchGradEnd)->BackColor(), end);
        EXPECT_EQ(bg.HScroll1->value(), angle);
    };
    auto undo = [&] { t.w->mnuUndo->trigger(); };
    auto redo = [&] { t.w->mnuRedo->trigger(); };

    // One colour: undone, the swatch is the card's white again.
    QTest::mouseClick(pal, Qt::LeftButton, Qt::NoModifier, QPoint(30, 20));
    ASSERT_EQ(t.card().CardBackColor, red);
    undo();
    ASSERT_EQ(t.card().CardBackColor, White);
    shows(false, White);
    redo();
    shows(false, red);

    // A gradient, then another end colour, then another angle.
    QTest::mouseClick(bg.Option3_1, Qt::LeftButton);
    const QImage first = t.card().CardPicture.image();
    QTest::mouseClick(bg.Option2_4, Qt::LeftButton);
    QTest::mouseClick(pal, Qt::LeftButton, Qt::NoModifier, QPoint(100, 70));
    bg.Label4_MouseDown(57);
    ASSERT_EQ(bg.HScroll1->value(), 45);
    undo();
    shows(true, red);
    gradientShows(Blue, other, 0);
    EXPECT_TRUE(bg.Option2_4->isChecked()) << "the colour target stays 结束";
    undo();
    EXPECT_EQ(t.card().CardPicture.image(), first);
    shows(true, red);
    gradientShows(Blue, White, 0);
    redo();
    gradientShows(Blue, other, 0);
    undo();
    undo();
    ASSERT_TRUE(t.card().CardPicture.isNull());
    shows(false, red);
    // The palette colours the card, as the panel shows; no gradient comes back.
    QTest::mouseClick(pal, Qt::LeftButton, Qt::NoModifier, QPoint(100, 70));
    EXPECT_TRUE(t.card().CardPicture.isNull());
    EXPECT_EQ(t.card().CardBackColor, other);

    // 打开 a card of another colour while the panel shows a gradient, then 新建.
    const QString path = testenv::tempDir() + "/brown.kvx";
    {
        doc::CardDocument m;
        m.CardBackColor = 0x00336699;
        QString err;
        ASSERT_TRUE(doc::WriteCardFile(m, path, &err)) << err.toStdString();
    }
    QTest::mouseClick(bg.Option3_1, Qt::LeftButton);
    ASSERT_TRUE(bg.Option3_1->isChecked());
    testenv::prompts().answer(platform::vbNo);
    testenv::dialogs().files.push_back(path);
    t.w->OpenFile->trigger();
    ASSERT_EQ(t.card().CurFileName, path);
    shows(false, 0x00336699);
    QTest::mouseClick(bg.Option3_1, Qt::LeftButton);
    testenv::prompts().answer(platform::vbNo);
    t.w->NewFile->trigger();
    ASSERT_EQ(t.card().CardBackColor, White);
    shows(false, White);
}

TEST(Background, PictureFileTiledStretchedOrRefused)
{
    Window t;
    // Cancelled: nothing changes.
    t.w->cool_Click(ui::CmdBackgroundPicture);
    EXPECT_TRUE(t.card().CardPicture.isNull());
    EXPECT_TRUE(t.undo().DocSaved());
    EXPECT_EQ(testenv::dialogs().fileRequests.back().title, QStringLiteral("打开背景图片文件..."));

    // Red on the left half and blue on the right.
    const QString split = testenv::tempDir() + "/halves.bmp";
    ASSERT_TRUE(testenv::saveHalvesBmp(split));
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255);

    testenv::dialogs().files.push_back(split);
    testenv::prompts().answer(platform::vbYes);
    t.w->cool_Click(ui::CmdBackgroundPicture);
    ASSERT_EQ(t.card().CardPicture.size(), QSize(340, 204));
    EXPECT_EQ(testenv::prompts().asked.back().title, QStringLiteral("询问"));
    EXPECT_FALSE(t.undo().DocSaved());
    for (int x : {5, 25, 45, 65, 150, 330, 339})
        for (int y : {5, 100, 203})
            EXPECT_EQ(t.card().CardPicture.image().pixel(x, y), x % 40 < 20 ? red : blue) << x << "," << y;

    // Escape on the question (the box answers "cancel"): neither, the card
    // keeps the tiled background and no step is taken.
    {
        const QImage shown = t.card().CardPicture.image();
        const int pos = t.w->undo().UndoPos;
        testenv::dialogs().files.push_back(split);
        testenv::prompts().answer(platform::vbCancel);
        t.w->cool_Click(ui::CmdBackgroundPicture);
        EXPECT_EQ(testenv::prompts().asked.back().title, QStringLiteral("询问"));
        EXPECT_EQ(t.card().CardPicture.image(), shown);
        EXPECT_EQ(t.w->undo().UndoPos, pos);
    }

    testenv::dialogs().files.push_back(split);
    testenv::prompts().answer(platform::vbNo);
    t.w->cool_Click(ui::CmdBackgroundPicture);
    ASSERT_EQ(t.card().CardPicture.size(), QSize(340, 204));
    for (int x : {5, 25, 65, 150, 190, 330, 339})
        for (int y : {5, 100, 203})
            EXPECT_EQ(t.card().CardPicture.image().pixel(x, y), x < 170 ? red : blue) << x << "," << y;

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
        EXPECT_FALSE(g.cool[format::Form3::ApplyButton]->isEnabled());
        g.File1->setCurrentRow(0);
        g.File1_Click();
        ASSERT_TRUE(g.cool[format::Form3::ApplyButton]->isEnabled());
        g.cool_Click(format::Form3::ApplyButton);
    });
    t.w->undo().TakeChanges();
    const int steps = t.w->undo().UndoPos;
    t.w->cool_Click(ui::CmdBackgroundGallery);
    EXPECT_FALSE(t.bg().GalleryBackgroundMode);
    EXPECT_EQ(t.card().CardPicture.size(), QSize(340, 204));
    EXPECT_EQ(t.card().CardBackColor, 0x00123456u);
    t.w->undo().TakeChanges();
    EXPECT_EQ(t.w->undo().UndoPos, steps + 1); // the new background is a step
    EXPECT_FALSE(t.undo().DocSaved());
}

TEST(Logos, FileLibraryAndTargets)
{
    Window t;
    doc::CardObject* a = t.logo(300);
    doc::CardObject* b = t.logo(1500);
    doc::CardObject* text = doc::CreateOfKind(t.card(), doc::KindLabel, 0, 2500, 300, 0, 0);
    t.undo().markSaved(); // the card as it was opened
    const QString red = t.picture("red.bmp", Qt::red);

    // Nothing selected: the dialog opens, no logo changes.
    testenv::dialogs().files.push_back(red);
    t.w->cool_Click(ui::CmdLogoFromFile);
    EXPECT_TRUE(t.undo().DocSaved());
    EXPECT_EQ(testenv::dialogs().fileRequests.back().title, QStringLiteral("打开标志图片文件..."));

    // A multi-selection of two logos and a text: both logos, not the text.
    canvas::EditingState& s = t.w->editor().edit;
    s.SelList.clear();
    for (doc::CardObject* o : {a, text, b})
        s.SelList.append(doc::ObjRef{o->Kind, o->Index});
    s.selectMulti();
    testenv::dialogs().files.push_back(red);
    t.w->cool_Click(ui::CmdLogoFromFile);
    EXPECT_EQ(a->Picture.image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(b->Picture.image().pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_TRUE(text->Picture.isNull());
    EXPECT_EQ(a->Width, 900.0f);

    // The library: the category's folder, its file into the single logo.
    t.selectOnly(a);
    t.firstLibraryLogo(11);
    EXPECT_EQ(a->Picture.size(), QSize(96, 96));
    EXPECT_EQ(b->Picture.image().pixel(0, 0), qRgb(255, 0, 0));
}

// A library logo's transparent ground shows the card's gradient under it,
// before and after the card is saved and opened again; the file stores the
// logo so that a reader that ignores alpha sees it on white.
TEST(Logos, TransparentGroundSurvivesSaveAndOpen)
{
    Window t;
    t.bg().Option3_1->click(); // a blue to white gradient
    doc::CardObject* a = t.logo(300);
    t.selectOnly(a);
    t.firstLibraryLogo(0);
    const QImage logo = a->Picture.image().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(qAlpha(logo.pixel(0, 0)), 0);
    const QImage made = canvas::captureCard(t.card());
    // The logo's top left corner (20, 20 on the card) shows the gradient.
    const QRgb ground = t.card().CardPicture.image().pixel(21, 21);
    ASSERT_NE(ground, qRgb(255, 255, 255));
    ASSERT_EQ(made.pixel(21, 21), ground);

    const QString path = testenv::tempDir() + "/logo.kvx";
    testenv::dialogs().files.push_back(path);
    ASSERT_TRUE(t.w->files().SaveCard(true));
    t.w->files().NewCard();
    testenv::dialogs().files.push_back(path);
    t.w->files().OpenCard();
    ASSERT_EQ(t.card().CurFileName, path);
    const QImage reopened = canvas::captureCard(t.card());
    EXPECT_EQ(reopened.pixel(21, 21), ground);
    EXPECT_TRUE(reopened == made);

    // The stored logo, read as a plain 32-bit BMP: the logo on white.
    doc::CardRec rec;
    ASSERT_TRUE(doc::ParseCardFile(testenv::readFile(path), &rec, nullptr));
    ASSERT_EQ(rec.Items.size(), 2u);
    const QImage plain = testenv::plainBmpColours(rec.Items[1].PictureBytes);
    ASSERT_EQ(plain.size(), logo.size());
    QImage onWhite(logo.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, logo);
    EXPECT_TRUE(plain == onWhite);
}

// The picture dialogs of the logo and background commands list the PNG and
// JPEG pictures the program reads, and a PNG chosen there becomes the logo.
TEST(Logos, PictureDialogsListPngAndJpeg)
{
    Window t;
    doc::CardObject* a = t.logo(300);
    t.selectOnly(a);
    QImage green(20, 10, QImage::Format_RGB32);
    green.fill(Qt::green);
    const QString png = testenv::tempDir() + "/green.png";
    ASSERT_TRUE(green.save(png, "PNG"));
    testenv::dialogs().files.push_back(png);
    t.w->cool_Click(ui::CmdLogoFromFile);
    EXPECT_EQ(a->Picture.image().pixel(0, 0), qRgb(0, 255, 0));
    t.w->cool_Click(ui::CmdBackgroundPicture); // cancelled

    ASSERT_EQ(testenv::dialogs().fileRequests.size(), 2u);
    for (const auto& request : testenv::dialogs().fileRequests) {
        SCOPED_TRACE(request.title.toStdString());
        const QStringList parts = request.filter.split(QLatin1Char('|'));
        ASSERT_GE(parts.size(), 2);
        EXPECT_EQ(parts[0], QStringLiteral("所有图片文件"));
        for (const char* name : {"a.bmp", "b.dib", "c.gif", "d.jpg", "e.jpeg", "f.png", "g.ico"})
            EXPECT_TRUE(QDir::match(parts[1], QString::fromLatin1(name))) << name;
        EXPECT_TRUE(parts.contains(QStringLiteral("PNG图像(*.png)")));
        EXPECT_TRUE(parts.contains(QStringLiteral("*.jpg;*.jpeg")));
    }
}

// The logo library and the gallery list regular files only: a link to a
// device is neither listed nor read. A picture larger than a card can use is
// refused with a message naming its size, before it is decoded, on every way
// a picture file comes in (the library, the logo and background buttons, the
// gallery); the card stays as it was. It is refused by the size of what would
// be decoded, read from the headers before any decode starts: an 8000 x 8000
// PNG in a small file, the same PNG in an icon file whose directory says
// 256 x 256, a 35-byte GIF whose 1 x 1 frame lies on a 65535 x 1000 screen,
// and a 1 KB run-length BMP whose header says 20000 x 20000, which gets no
// pixels set aside.
TEST(Logos, LibraryAndGalleryTakeRegularFilesAndRefuseOversizedPictures)
{
    Window t;
    doc::CardObject* a = t.logo(300);
    t.undo().markSaved(); // the card as it was opened
    t.selectOnly(a);
    const QImage before = a->Picture.image();
    const QByteArray png = testenv::blankPng(8000, 8000);
    ASSERT_LT(png.size(), 200 * 1024);
    const struct {
        const char* name;
        QByteArray bytes;
        const char* size;
    } oversized[] = {
        {"huge", png, "8000×8000"},
        {"icon", testenv::icoFile(png), "8000×8000"},
        {"screen", testenv::gifFile(65535, 1000), "65535×1000"},
        {"runs", testenv::bmpFile(40, 20000, 20000, 8, 1, -1, QByteArray(1024, '\0')), "20000×20000"},
    };
    const QString folders[] = {platform::appFile(QStringLiteral("/bzt/标志")), platform::appFile(QStringLiteral("/mpxs/hb"))};
    const QString extensions[] = {QStringLiteral(".gif"), QStringLiteral(".jpg")};
    const auto file = [&](int place, const char* name) {
        return folders[place] + QStringLiteral("/ab-") + QString::fromLatin1(name) + extensions[place];
    };
    const QString links[] = {folders[0] + QStringLiteral("/aa-zero.gif"), folders[1] + QStringLiteral("/aa-zero.jpg")};
    for (int place : {0, 1}) {
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), links[place]));
        for (const auto& o : oversized)
            ASSERT_TRUE(testenv::writeFile(file(place, o.name), o.bytes));
    }
    const auto cleanUp = qScopeGuard([&] {
        for (int place : {0, 1}) {
            QFile::remove(links[place]);
            for (const auto& o : oversized)
                QFile::remove(file(place, o.name));
        }
    });
    const auto click = [](QListWidget* list, const QString& path) {
        const QString name = QFileInfo(path).fileName();
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->scrollToItem(found[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(found[0]).center());
    };
    // One message, naming the picture's size, and nothing decoded.
    size_t asked = 0;
    qint64 decoded = 0;
    const auto expectRefused = [&](const char* size) {
        EXPECT_EQ(platform::picturesDecoded(), decoded);
        ASSERT_EQ(testenv::prompts().asked.size(), asked + 1);
        EXPECT_TRUE(testenv::prompts().asked.back().prompt.contains(QString::fromUtf8(size)))
            << testenv::prompts().asked.back().prompt.toStdString();
    };
    const qint64 prepared = doc::preparedRunLengthPixels();

    format::LogoPanel& panel = *t.w->panels().logo;
    panel.combo1_2->setCurrentIndex(10);
    panel.combo1_2->setCurrentIndex(11);
    EXPECT_TRUE(panel.File1->findItems(QFileInfo(links[0]).fileName(), Qt::MatchExactly).isEmpty());
    // A picture file chosen through the dialog: the link reads nothing.
    asked = testenv::prompts().asked.size();
    decoded = platform::picturesDecoded();
    testenv::dialogs().files.push_back(links[0]);
    t.w->cool_Click(ui::CmdLogoFromFile);
    EXPECT_EQ(testenv::prompts().asked.size(), asked);
    EXPECT_EQ(a->Picture.image(), before);

    for (const auto& o : oversized) {
        SCOPED_TRACE(o.name);
        // The library.
        asked = testenv::prompts().asked.size();
        decoded = platform::picturesDecoded();
        click(panel.File1, file(0, o.name));
        expectRefused(o.size);
        EXPECT_EQ(a->Picture.image(), before);

        // The logo and the background from a file.
        for (int command : {ui::CmdLogoFromFile, ui::CmdBackgroundPicture}) {
            asked = testenv::prompts().asked.size();
            decoded = platform::picturesDecoded();
            testenv::dialogs().files.push_back(file(0, o.name));
            t.w->cool_Click(command);
            expectRefused(o.size);
        }
        EXPECT_EQ(a->Picture.image(), before);
        EXPECT_TRUE(t.card().CardPicture.isNull());
        EXPECT_TRUE(t.undo().DocSaved());

        // The gallery.
        testenv::modals().onNext([&](QDialog& d) {
            auto& g = static_cast<format::Form3&>(d);
            EXPECT_TRUE(g.File1->findItems(QFileInfo(links[1]).fileName(), Qt::MatchExactly).isEmpty());
            EXPECT_GT(g.File1->count(), 1);
            asked = testenv::prompts().asked.size();
            decoded = platform::picturesDecoded();
            click(g.File1, file(1, o.name));
            expectRefused(o.size);
            EXPECT_TRUE(g.Preview().isNull());
            EXPECT_FALSE(g.cool[format::Form3::ApplyButton]->isEnabled());
        });
        t.w->CYMM_Click();
        EXPECT_TRUE(t.card().CardPicture.isNull());
    }
    EXPECT_EQ(doc::preparedRunLengthPixels(), prepared);
}

TEST(Webcam, NoCameraOnlyCancel)
{
    Window t;
    format::sp photo;
    EXPECT_EQ(photo.windowTitle(), QStringLiteral("打开视频出错,请检查！"));
    for (int i = 0; i <= 3; ++i)
        EXPECT_FALSE(photo.cool[size_t(i)]->isEnabled()) << i;
    EXPECT_TRUE(photo.cool[format::sp::CancelButton]->isEnabled());
    photo.cool_Click(format::sp::SnapButton);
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
        EXPECT_FALSE(photo.cool[format::sp::OkButton]->isEnabled());
        photo.cool_Click(format::sp::SnapButton);
        ASSERT_TRUE(photo.Frozen());
        EXPECT_TRUE(photo.cool[format::sp::OkButton]->isEnabled());
        EXPECT_EQ(photo.cool[format::sp::SnapButton]->text(), QStringLiteral("返回(&R)  "));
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
        photo.cool_Click(format::sp::SnapButton);
        EXPECT_FALSE(photo.Frozen());
        EXPECT_FALSE(photo.cool[format::sp::OkButton]->isEnabled());
    }

    doc::CardObject* a = t.logo(300);
    t.selectOnly(a);
    testenv::modals().onNext([](QDialog& d) {
        auto& photo = static_cast<format::sp&>(d);
        photo.cool_Click(format::sp::SnapButton);
        photo.cool_Click(format::sp::OkButton);
    });
    t.w->cool_Click(ui::CmdLogoFromCamera);
    EXPECT_EQ(a->Picture.size(), QSize(format::sp::PhotoWidth, format::sp::PhotoHeight));
    EXPECT_FALSE(t.undo().DocSaved());
    EXPECT_TRUE(testenv::clipboard().image().isNull());
}

} // namespace
