// Repainting only what moved: after each step of a drag, a resize and a
// rubber band, the picture repainted in the changed region alone is the
// picture painted whole, and so is the canvas's own picture, painted in one
// go and without painting an object when only the marks changed; a large
// selection moved repaints a region of few rectangles. A card whose paint
// fits in the frame budget comes whole in the first paint, a costlier one in
// slices of that budget with the window's events between them (the paints
// timed by a scripted clock, so the machine's speed plays no part).
#include "canvas/arrange.h"
#include "canvas/cardcanvas.h"
#include "canvas/cardsetup.h"
#include "canvas/selection.h"
#include "ui/commandid.h"

#include <QApplication>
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
        // Time stands still: a paint never runs out of it, whatever the
        // machine's speed, and paints the whole card.
        widget.setClock([] { return qint64(0); });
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

// A card file may place an object as far off the card as a float reaches;
// moving it there and back repaints where it was, and nothing overflows.
TEST(Repaint, AnObjectMovedFarOffTheCardAndBack)
{
    Canvas m;
    CardObject* block = m.box(KindBoundImg, 600, 600, 900, 300);
    block->BackColor = 0x0000FF;
    m.paint();
    const float places[][2] = {{1.0e30f, 600}, {600, -3.0e38f}, {-1.0e12f, 1.0e12f}, {600, 600}};
    for (const auto& at : places) {
        block->Left = at[0];
        block->Top = at[1];
        m.ed.moved();
        m.paint();
        EXPECT_EQ(m.shown, m.whole()) << at[0] << ", " << at[1];
        EXPECT_EQ(m.own, m.whole()) << at[0] << ", " << at[1];
    }
}

TEST(Repaint, ALargeSelectionMovedRepaintsASimpleRegionAndThePictureStaysRight)
{
    Canvas m;
    // Blocks apart from each other in rows, a text over some of them.
    constexpr int Columns = 12, Rows = 9;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c)
            m.box(KindBoundImg, 120.0f + float(c) * 400, 90.0f + float(r) * 300, 90, 45)->BackColor =
                quint32(r * 0x0A0000 + c * 0x000A00 + 0x40);
    m.box(KindLabel, 600, 600, 2000, 300)->Caption = QStringLiteral("张经理 电话 13800000000");
    m.paint();
    // Every object in the band, with its handles.
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 30, 30);
    m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 30, 30);
    m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 5000, 2900);
    m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 5000, 2900);
    ASSERT_EQ(m.ed.edit.SelList.size(), size_t(Columns * Rows + 1));
    m.paint();

    const ObjRef text{KindLabel, 1};
    struct Step { const char* what; std::function<void()> run; };
    const Step steps[] = {
        {"an arrow key", [&] { SizeStepCommand(m.ed, ui::CmdNudgeRight); }},
        {"another", [&] { SizeStepCommand(m.ed, ui::CmdNudgeDown); }},
        {"press the text", [&] { m.ed.ObjectMouseDown(text, Qt::LeftButton, Qt::NoModifier, 100, 100); }},
        {"drag the group", [&] { m.ed.ObjectMouseMove(text, Qt::LeftButton, Qt::NoModifier, 130, 115); }},
        {"and on", [&] { m.ed.ObjectMouseMove(text, Qt::LeftButton, Qt::NoModifier, 160, 145); }},
        {"release", [&] { m.ed.ObjectMouseUp(text, Qt::LeftButton, Qt::NoModifier, 160, 145); }},
    };
    for (const Step& s : steps) {
        s.run();
        // However many objects and handles moved, what is repainted is a
        // region of few rectangles.
        if (const std::optional<QRegion> region = m.pending()) {
            EXPECT_LE(region->rectCount(), CardCanvas::GridCells) << s.what;
        }
        m.paint();
        EXPECT_EQ(m.shown, m.whole()) << s.what;
        EXPECT_TRUE(m.widget.complete()) << s.what;
        EXPECT_EQ(m.own, m.whole()) << s.what;
    }
}

namespace {
// The canvas with a scripted clock: painting an object takes `tenthsMs`
// tenths of a millisecond, nothing else takes time. Notes the objects each
// paint painted and how often a zero timer of the window ran before it.
struct ClockedCanvas : CardCanvas {
    ClockedCanvas(CardEditor* editor, int tenthsMs) : CardCanvas(editor)
    {
        setClock([this, tenthsMs] { return qint64(objectsPainted()) * tenthsMs / 10; });
        ticker.setInterval(0);
        QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
        ticker.start();
    }
    QTimer ticker; // an event of the window's that waits its turn
    int ticks = 0;
    std::vector<size_t> objects;
    std::vector<int> ticksBefore;
    void paintEvent(QPaintEvent* e) override
    {
        const size_t before = objectsPainted();
        ticksBefore.push_back(ticks);
        CardCanvas::paintEvent(e);
        objects.push_back(objectsPainted() - before);
    }
};
} // namespace

TEST(Repaint, ACardWhosePaintFitsTheFrameBudgetComesWholeElseInSlicesWhileEventsFlow)
{
    // Objects per slice when each costs `tenthsMs`: the budget's worth, at
    // least MinObjectsPerPaint.
    struct Case {
        const char* what;
        int objects;
        int tenthsMs;
        size_t perSlice; // 0: the whole card in the first paint
    };
    const Case cases[] = {
        {"a normal card, well inside the budget", 200, 1, 0},
        {"just inside", 390, 1, 0},
        {"a costly card: 40 objects a slice", 400, 10, 40},
        {"objects costlier than the budget: the least a paint paints", 100, 1000, CardCanvas::MinObjectsPerPaint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardSetup s;
        for (int i = 0; i < c.objects; ++i) {
            CardObject* o = s.box(KindShape, float(i % 40) * 120, float(i / 40) * 60, 900, 600);
            o->Shape = qint16(2 + i % 2);
            o->FillStyle = qint16(i % 8);
            o->FillColor = quint32(i * 0x010305) & 0x00FFFFFF;
        }
        // A block on top, moved while the card comes in.
        CardObject* block = s.box(KindBoundImg, 2300, 1300, 300, 200);
        block->BackColor = 0x0000FF;
        const size_t total = size_t(c.objects) + 1;
        s.ed.edit.CurrentCtl = s.card.ZList.back().ref();
        ShowGrips(s.ed, 0);
        ShowSelectBox(s.ed);
        ClockedCanvas widget(&s.ed, c.tenthsMs);
        widget.show();

        QApplication::processEvents();
        ASSERT_FALSE(widget.objects.empty());
        QRegion moved;
        bool movedEarly = false, blockMoved = false;
        QTimer::singleShot(0, [&] {
            blockMoved = true;
            movedEarly = !widget.complete();
            block->Left = 2600;
            moved = *widget.dirtyRegion();
            widget.areaChanged();
        });
        for (int turns = 0; !(blockMoved && widget.complete()) && turns < 10000; ++turns)
            QApplication::processEvents();
        QApplication::processEvents();
        ASSERT_TRUE(blockMoved);
        ASSERT_TRUE(widget.complete());
        EXPECT_GE(widget.objectsPainted(), total);

        if (c.perSlice == 0) {
            EXPECT_EQ(widget.objects.front(), total) << "the whole card on the first paint";
            EXPECT_FALSE(movedEarly);
        } else {
            // Each paint its slice, the last the rest; the window's events
            // (the block's move, the zero timer) between every two paints.
            EXPECT_TRUE(movedEarly);
            size_t last = 0; // the last paint that painted anything
            for (size_t i = 0; i < widget.objects.size(); ++i)
                if (widget.objects[i] > 0)
                    last = i;
            EXPECT_GT(last, total / c.perSlice - 2);
            for (size_t i = 0; i <= last; ++i) {
                if (i < last) {
                    EXPECT_EQ(widget.objects[i], c.perSlice) << "paint " << i;
                } else {
                    EXPECT_LE(widget.objects[i], c.perSlice) << "paint " << i;
                }
                if (i > 0) {
                    EXPECT_GT(widget.ticksBefore[i], widget.ticksBefore[i - 1]) << "paint " << i;
                }
            }
        }

        QImage own(widget.size(), QImage::Format_RGB32), whole(widget.size(), QImage::Format_RGB32);
        own.fill(Qt::white);
        whole.fill(Qt::white);
        widget.render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
        // The card painted whole, the block's old and new places painted over
        // as a partial repaint does.
        QPainter p(&whole);
        paintCanvas(p, s.ed, QRegion());
        if (!moved.isEmpty()) {
            p.setClipRegion(moved);
            paintCanvas(p, s.ed, moved);
        }
        p.end();
        EXPECT_EQ(own, whole);
    }
}
