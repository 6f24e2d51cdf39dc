// Repainting only what moved: after each step of a drag, a resize and a
// rubber band, the picture repainted in the changed region alone is the
// picture painted whole.
#include "canvas/cardcanvas.h"
#include "canvas/cardsetup.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <optional>
#include <string>
#include <gtest/gtest.h>

using namespace canvas;
using namespace doc;

namespace {

struct Canvas : CardSetup {
    CardCanvas widget{&ed};
    QImage shown;
    struct Hooks : EditorHooks {
        Canvas* c = nullptr;
        bool full = false;
        void CardChanged() override { full = true; }
        void CardAreaChanged() override {} // the canvas works out where
    } hooks;
    Canvas()
    {
        hooks.c = this;
        ed.hooks = &hooks;
    }
    ~Canvas() { ed.hooks = nullptr; }
    QImage whole() const
    {
        QImage img(widget.size(), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        paintCanvas(p, ed, QRegion());
        return img;
    }
    // What the canvas shows after the window's next paint: the region the
    // moves asked for painted over the picture, or all of it afresh.
    void paint()
    {
        const std::optional<QRegion> region = hooks.full ? std::nullopt : widget.dirtyRegion();
        if (!shown.isNull() && region) {
            QPainter p(&shown);
            p.setClipRegion(*region);
            paintCanvas(p, ed, *region);
        } else {
            shown = whole();
        }
        // The widget's own paint records what is shown now.
        QImage scratch(widget.size(), QImage::Format_RGB32);
        widget.render(&scratch);
        hooks.full = false;
    }
};

} // namespace

TEST(Repaint, OnlyWhatMovedIsRepaintedAndThePictureIsTheWholeOne)
{
    Canvas m;
    CardObject* far = m.box(KindBoundImg, 4200, 2500, 600, 300);
    far->BackColor = 0x0000FF;
    m.box(KindLabel, 600, 600, 1500, 300)->Caption = QStringLiteral("张经理");
    CardObject* logo = m.box(KindImg, 2400, 300, 900, 900);
    QImage green(60, 60, QImage::Format_RGB32);
    green.fill(Qt::darkGreen);
    logo->Picture = green;
    CardObject* shape = m.box(KindShape, 900, 1500, 600, 400);
    shape->BackStyle = 1;
    shape->BackColor = 0x00FFCC00;
    m.line(300, 2700, 3000, 2200);
    m.paint();

    const ObjRef text{KindLabel, 1};
    struct Step { const char* what; std::function<void()> run; };
    const Step steps[] = {
        {"press the text", [&] { m.ed.ObjectMouseDown(text, Qt::LeftButton, Qt::NoModifier, 100, 100); }},
        {"outline and guides follow", [&] { m.ed.ObjectMouseMove(text, Qt::LeftButton, Qt::NoModifier, 400, 700); }},
        {"and again", [&] { m.ed.ObjectMouseMove(text, Qt::LeftButton, Qt::NoModifier, 900, 1200); }},
        {"the text jumps", [&] { m.ed.ObjectMouseUp(text, Qt::LeftButton, Qt::NoModifier, 900, 1200); }},
        {"hover the shape", [&] { m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 1200, 1700); }},
        {"press it", [&] { m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 1200, 1700); }},
        {"drag it", [&] { m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 2000, 2000); }},
        {"over the logo", [&] { m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 2700, 900); }},
        {"release", [&] { m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 2700, 900); }},
        {"band", [&] {
             m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 150, 150);
             m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 150, 150);
             m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 3500, 2900);
         }},
        {"band released", [&] { m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 3500, 2900); }},
    };
    for (const Step& s : steps) {
        s.run();
        const std::optional<QRegion> region = m.hooks.full ? std::nullopt : m.widget.dirtyRegion();
        if (std::string(s.what) == "drag it") {
            ASSERT_TRUE(region.has_value());
            // The far block is not touched by a drag elsewhere.
            EXPECT_FALSE(region->intersects(QRect(280, 166, 40, 20))) << s.what;
        }
        m.paint();
        EXPECT_EQ(m.shown, m.whole()) << s.what;
    }
}
