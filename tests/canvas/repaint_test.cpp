// Repainting only what moved: after each step of a drag, a resize and a
// rubber band, the picture repainted in the changed region alone is the
// picture painted whole, and so is the canvas's own picture, painted in one
// go and without painting an object when only the marks changed. A card
// too costly for one paint comes in over several short ones.
#include "canvas/cardcanvas.h"
#include "canvas/cardsetup.h"
#include "canvas/selection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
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
    // The window's hooks, noting where the next paint must cover.
    struct Hooks : EditorHooks {
        Canvas* c = nullptr;
        bool full = false;
        QRegion region;
        void CardChanged() override
        {
            full = true;
            c->widget.cardChanged();
        }
        void CardAreaChanged() override
        {
            if (const std::optional<QRegion> r = c->widget.dirtyRegion())
                region += *r;
            else
                full = true;
            c->widget.areaChanged();
        }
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
    std::optional<QRegion> pending() const { return hooks.full ? std::nullopt : std::optional(hooks.region); }
    // What the canvas shows after the window's next paint: the region the
    // moves asked for painted over the picture, or all of it afresh; and the
    // widget's own picture from that paint.
    QImage own;
    void paint()
    {
        const std::optional<QRegion> region = pending();
        if (!shown.isNull() && region) {
            QPainter p(&shown);
            p.setClipRegion(*region);
            paintCanvas(p, ed, *region);
        } else {
            shown = whole();
        }
        own = QImage(widget.size(), QImage::Format_RGB32);
        own.fill(Qt::white);
        widget.render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
        hooks.full = false;
        hooks.region = QRegion();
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

    EXPECT_TRUE(m.widget.complete());
    EXPECT_EQ(m.own, m.whole());

    const ObjRef text{KindLabel, 1};
    // marksOnly: the step changes the marks alone, no object is painted
    // again (a change of selection repaints the whole card).
    struct Step { const char* what; bool marksOnly; std::function<void()> run; };
    const Step steps[] = {
        {"press the text", false, [&] { m.ed.ObjectMouseDown(text, Qt::LeftButton, Qt::NoModifier, 100, 100); }},
        {"outline and guides follow", true,
         [&] { m.ed.ObjectMouseMove(text, Qt::LeftButton, Qt::NoModifier, 400, 700); }},
        {"and again", true, [&] { m.ed.ObjectMouseMove(text, Qt::LeftButton, Qt::NoModifier, 900, 1200); }},
        {"the text jumps", false, [&] { m.ed.ObjectMouseUp(text, Qt::LeftButton, Qt::NoModifier, 900, 1200); }},
        {"hover the shape", true, [&] { m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 1200, 1700); }},
        {"press it", true, [&] { m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 1200, 1700); }},
        {"drag it", false, [&] { m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 2000, 2000); }},
        {"over the logo", false, [&] { m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 2700, 900); }},
        {"release", false, [&] { m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 2700, 900); }},
        {"band", true, [&] {
             m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 150, 150);
             m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 150, 150);
             m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 3500, 2900);
         }},
        {"band released", false, [&] { m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 3500, 2900); }},
    };
    for (const Step& s : steps) {
        s.run();
        const std::optional<QRegion> region = m.pending();
        if (std::string(s.what) == "drag it") {
            ASSERT_TRUE(region.has_value());
            // The far block is not touched by a drag elsewhere.
            EXPECT_FALSE(region->intersects(QRect(280, 166, 40, 20))) << s.what;
        }
        const size_t before = m.widget.objectsPainted();
        m.paint();
        EXPECT_EQ(m.shown, m.whole()) << s.what;
        // The canvas paints the card in one go, the same picture.
        EXPECT_TRUE(m.widget.complete()) << s.what;
        EXPECT_EQ(m.own, m.whole()) << s.what;
        if (s.marksOnly) {
            EXPECT_EQ(m.widget.objectsPainted(), before) << s.what;
        }
    }
}

namespace {
// The canvas, timing each of its paints.
struct TimedCanvas : CardCanvas {
    using CardCanvas::CardCanvas;
    std::vector<qint64> ms;
    std::vector<size_t> objects;
    void paintEvent(QPaintEvent* e) override
    {
        QElapsedTimer t;
        t.start();
        const size_t before = objectsPainted();
        CardCanvas::paintEvent(e);
        ms.push_back(t.elapsed());
        objects.push_back(objectsPainted() - before);
    }
};
} // namespace

TEST(Repaint, ACardTooCostlyForOnePaintComesInOverShortPaintsWhileEventsFlow)
{
    CardSetup s;
    // Hatched ellipses with the widest border, each covering the card.
    constexpr int Count = 400;
    for (int i = 0; i < Count; ++i) {
        CardObject* o = s.box(KindShape, 0, 0, s.card.CardWidth, s.card.CardHeight);
        o->Shape = qint16(2 + i % 2);
        o->FillStyle = 7;
        o->FillColor = quint32(i * 0x010305) & 0x00FFFFFF;
        o->BorderStyle = 1;
        o->BorderWidth = 20;
    }
    // A block on top, moved while the card comes in.
    CardObject* block = s.box(KindBoundImg, 2300, 1300, 300, 200);
    block->BackColor = 0x0000FF;
    s.ed.edit.CurrentCtl = s.card.ZList.back().ref();
    ShowGrips(s.ed, 0);
    ShowSelectBox(s.ed);
    TimedCanvas widget(&s.ed);
    widget.show();

    // Events posted after the first paint are handled before the card is complete.
    bool handledEarly = false;
    QElapsedTimer total;
    total.start();
    QApplication::processEvents();
    ASSERT_FALSE(widget.ms.empty());
    QRegion moved;
    QTimer::singleShot(0, [&] {
        handledEarly = !widget.complete();
        block->Left = 2600;
        moved = *widget.dirtyRegion();
        widget.areaChanged();
    });
    while (!widget.complete() && total.elapsed() < 600000)
        QApplication::processEvents();
    QApplication::processEvents();
    ASSERT_TRUE(widget.complete());
    EXPECT_TRUE(handledEarly);
    EXPECT_GT(widget.ms.size(), 2u);
    EXPECT_LT(widget.objects.front(), size_t(Count));
    EXPECT_GE(widget.objectsPainted(), size_t(Count) + 1);
    // A paint stops at the first object after its slice (a generous bound
    // for slow builds).
    for (size_t i = 0; i < widget.ms.size(); ++i)
        EXPECT_LT(widget.ms[i], 10 * CardCanvas::SliceMs) << "paint " << i << " of " << widget.objects[i] << " objects";

    QImage own(widget.size(), QImage::Format_RGB32), whole(widget.size(), QImage::Format_RGB32);
    own.fill(Qt::white);
    whole.fill(Qt::white);
    widget.render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
    // The card painted whole, the block's old and new places painted over
    // as a partial repaint does.
    QPainter p(&whole);
    paintCanvas(p, s.ed, QRegion());
    p.setClipRegion(moved);
    paintCanvas(p, s.ed, moved);
    p.end();
    EXPECT_EQ(own, whole);
}
