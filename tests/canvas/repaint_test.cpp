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
#include <QMouseEvent>
#include <QTest>
#include <algorithm>
#include <cstdlib>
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
        CardObject* moving = m.card.object(CardSetup::ref(block)); // asked for as it changes
        moving->Left = at[0];
        moving->Top = at[1];
        m.ed.moved();
        m.paint();
        EXPECT_EQ(m.shown, m.whole()) << at[0] << ", " << at[1];
        EXPECT_EQ(m.own, m.whole()) << at[0] << ", " << at[1];
    }
}

// (Past a few, the marks that move are repainted by their bounds.)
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
    // And one of every other kind.
    m.box(KindField, 2300, 1300, 300, 300)->FontSize = 12;
    QImage logo(30, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkCyan);
    m.box(KindImg, 3100, 1700, 450, 300)->Picture = logo;
    CardObject* shape = m.box(KindShape, 1500, 2100, 500, 300);
    shape->Shape = ShapeCircle;
    shape->FillStyle = 4;
    m.line(400, 2500, 2600, 2350);
    constexpr int Others = 5;
    m.paint();
    // Every object in the band, with its handles.
    m.ed.MouseMove(Qt::NoButton, Qt::NoModifier, 30, 30);
    m.ed.MouseDown(Qt::LeftButton, Qt::NoModifier, 30, 30);
    m.ed.MouseMove(Qt::LeftButton, Qt::NoModifier, 5000, 2900);
    m.ed.MouseUp(Qt::LeftButton, Qt::NoModifier, 5000, 2900);
    ASSERT_EQ(m.ed.edit.SelList.size(), size_t(Columns * Rows + Others));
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

// A group dragged on a full card: from its second step on, each step paints
// the group alone, laid between layers of the card cut for it. The picture
// is the card painted in one go whenever nothing lies over the group, and
// again once the gesture ends (the button released, the keys left alone a
// while); in between, the smoothed edges of objects laid over the group can
// differ by rounding, and only there. A card of a few objects is never cut.
TEST(Repaint, AGroupDraggedOnAFullCardPaintsItselfAloneAndEndsAsTheWholeCard)
{
    // How far a smoothed edge laid over the group may stray from the card
    // painted in one go (text is smoothed against what lies under it).
    constexpr int MaxEdgeShade = 64;
    struct Case {
        const char* what;
        int still;       // objects that stay, beside the group's three
        bool groupOnTop; // the group above them all, else below them all
        bool layered;    // the card cut for the group from the second step
    };
    const Case cases[] = {
        {"texts and blocks over the group", 240, false, true},
        {"the group over them", 240, true, true},
        {"a few objects over the group", 12, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas m;
        // The group: three blocks on the left, pressed where nothing else is.
        const auto group = [&m] {
            for (int i = 0; i < 3; ++i)
                m.box(KindBoundImg, 300, 300.0f + float(i) * 800, 1500, 500)->BackColor = quint32(0x2040C0 + i * 0x20);
        };
        if (!c.groupOnTop)
            group();
        // What stays: blocks and texts piled up from x = 1000 twips on, over
        // the right of the group.
        for (int i = 0; i < c.still; ++i) {
            const float x = 1000.0f + float(i % 6) * 120, y = 150.0f + float(i / 6) * 2600 / float(c.still / 6);
            if (i % 2) {
                CardObject* t = m.box(KindLabel, x, y, 1600, 300);
                t->Caption = QStringLiteral("王经理 %1").arg(i);
            } else {
                m.box(KindBoundImg, x, y, 500, 150)->BackColor = quint32(i * 0x030507) & 0xFFFFFF;
            }
        }
        if (c.groupOnTop)
            group();
        // The canvas's events go to the editor as the window passes them.
        using Mods = Qt::KeyboardModifiers;
        QObject::connect(&m.widget, &CardCanvas::mouseDown,
                         [&m](Qt::MouseButton b, Mods k, float x, float y) { m.ed.MouseDown(b, k, x, y); });
        QObject::connect(&m.widget, &CardCanvas::mouseMove,
                         [&m](Qt::MouseButtons b, Mods k, float x, float y) { m.ed.MouseMove(b, k, x, y); });
        QObject::connect(&m.widget, &CardCanvas::mouseUp,
                         [&m](Qt::MouseButton b, Mods k, float x, float y) { m.ed.MouseUp(b, k, x, y); });
        QObject::connect(&m.widget, &CardCanvas::objectMouseDown, [&m](ObjRef o, auto b, Mods k, float x, float y) {
            m.ed.ObjectMouseDown(o, b, k, x, y);
        });
        QObject::connect(&m.widget, &CardCanvas::objectMouseMove, [&m](ObjRef o, auto b, Mods k, float x, float y) {
            m.ed.ObjectMouseMove(o, b, k, x, y);
        });
        QObject::connect(&m.widget, &CardCanvas::objectMouseUp, [&m](ObjRef o, auto b, Mods k, float x, float y) {
            m.ed.ObjectMouseUp(o, b, k, x, y);
        });
        m.paint();

        // Shift-clicks make the group; a press on its first member drags it.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(&m.widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 30 + i * 53));
        ASSERT_EQ(m.ed.edit.SelList.size(), size_t(3));
        m.paint();
        QTest::mousePress(&m.widget, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
        m.paint();
        // The pressed member shows as an outline; the other two move with
        // it, and the card is cut for them at the second step.
        const CardObject* other = m.card.objectsInZOrder()[c.groupOnTop ? size_t(c.still) + 1 : 1];
        for (int step = 1; step <= 5; ++step) {
            const float left = other->Left;
            const QPointF at(30 + step * 2, 30);
            QMouseEvent move(QEvent::MouseMove, at, m.widget.mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(&m.widget, &move);
            ASSERT_NE(other->Left, left) << "step " << step;
            const size_t before = m.widget.objectsPainted();
            m.paint();
            const size_t painted = m.widget.objectsPainted() - before;
            const bool cut = c.layered && step >= 2;
            EXPECT_EQ(m.widget.layered(), cut) << "step " << step;
            if (cut) {
                EXPECT_EQ(painted, size_t(2)) << "step " << step;
            } else {
                EXPECT_GT(painted, size_t(2)) << "step " << step;
            }
            if (!cut || c.groupOnTop) {
                EXPECT_EQ(m.own, m.whole()) << "step " << step;
                continue;
            }
            // Any difference lies where objects that stay lie over the group,
            // and is a shade of a smoothed edge: no object is missing or
            // misplaced there.
            const QImage whole = m.whole();
            QRegion over;
            for (int i = 0; i < c.still; ++i) {
                const CardObject* o = m.card.objectsInZOrder()[size_t(3 + i)];
                over += QRect(int(o->Left / 15) - 2, int(o->Top / 15) - 2, int(o->Width / 15) + 4,
                              int(o->Height / 15) + 4);
            }
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x) {
                    const QRgb a = m.own.pixel(x, y), b = whole.pixel(x, y);
                    if (a == b)
                        continue;
                    ASSERT_TRUE(over.contains(QPoint(x, y))) << "step " << step << " at " << x << ", " << y;
                    const int shade = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                std::abs(qBlue(a) - qBlue(b))});
                    ASSERT_LE(shade, MaxEdgeShade) << "step " << step << " at " << x << ", " << y;
                }
        }
        QTest::mouseRelease(&m.widget, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
        m.paint();
        EXPECT_FALSE(m.widget.layered());
        EXPECT_EQ(m.own, m.whole()) << "after the release";

        // Arrow keys move the group without a release the canvas sees; the
        // card is painted whole once they stop a while.
        SizeStepCommand(m.ed, ui::CmdNudgeRight);
        m.paint();
        SizeStepCommand(m.ed, ui::CmdNudgeRight);
        m.paint();
        EXPECT_EQ(m.widget.layered(), c.layered);
        EXPECT_TRUE(QTest::qWaitFor([&m] { return !m.widget.layered(); }, 10 * CardCanvas::SettleMs));
        m.paint();
        EXPECT_EQ(m.own, m.whole()) << "after the keys";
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
        ShowGrips(s.ed);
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
            s.card.object(CardSetup::ref(block))->Left = 2600;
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

// Every object of a card that comes in slices selected: the marks are
// painted once, not again in each slice, and what they cost is taken from
// the budget of the paint that paints them. A repaint of the card with the
// same selection paints none; a step of the selection paints them once more.
TEST(Repaint, TheMarksOfALargeSelectionArePaintedOncePerChangeAndEachSliceKeepsToTheBudget)
{
    // An object costs a millisecond, a mark (eight an object) a 400th of one.
    constexpr qint64 PerMs = 400;
    struct Timed : CardCanvas {
        using CardCanvas::CardCanvas;
        qint64 now() const { return qint64(objectsPainted()) * PerMs + qint64(marksPainted()); }
        std::vector<qint64> spent; // 400ths of a millisecond a paint
        void paintEvent(QPaintEvent* e) override
        {
            const qint64 before = now();
            CardCanvas::paintEvent(e);
            spent.push_back(now() - before);
        }
    };
    Canvas m;
    constexpr int Objects = 400;
    for (int i = 0; i < Objects; ++i)
        m.box(KindShape, float(i % 40) * 120, float(i / 40) * 270, 100, 200)->FillStyle = qint16(i % 8);
    EditingState& s = m.ed.edit;
    for (const CardObject* o : std::as_const(m.card).objectsInZOrder())
        s.SelList.append(ObjRef{o->Kind, o->Index});
    s.addMulti();
    s.CurrentCtl = s.SelList[0].Ctl;
    ReHiliteObjects(m.ed);
    const size_t marks = s.SelMarks.size();
    ASSERT_GE(marks, size_t(Objects));

    Timed widget(&m.ed);
    widget.setClock([&widget] { return widget.now() / PerMs; });
    widget.show();
    const auto comeWhole = [&widget] {
        widget.spent.clear();
        for (int turns = 0; !widget.complete() && turns < 10000; ++turns)
            QApplication::processEvents();
        QApplication::processEvents();
    };
    comeWhole();
    ASSERT_TRUE(widget.complete());
    EXPECT_GT(widget.spent.size(), size_t(Objects) / 40) << "in slices";
    EXPECT_EQ(widget.marksPainted(), marks);
    for (size_t i = 0; i < widget.spent.size(); ++i) {
        EXPECT_LE(widget.spent[i], CardCanvas::SliceMs * PerMs) << "paint " << i;
    }

    widget.cardChanged();
    comeWhole();
    EXPECT_GE(widget.spent.size(), size_t(Objects) / 40);
    EXPECT_EQ(widget.marksPainted(), marks) << "the same marks again";

    QImage own(widget.size(), QImage::Format_RGB32);
    own.fill(Qt::white);
    widget.render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(own, m.whole());

    SizeStepCommand(m.ed, ui::CmdNudgeRight);
    widget.areaChanged();
    comeWhole();
    EXPECT_EQ(widget.marksPainted(), 2 * marks) << "the marks moved";
    widget.cardChanged();
    comeWhole();
    EXPECT_EQ(widget.marksPainted(), 2 * marks);
    own.fill(Qt::white);
    widget.render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(own, m.whole());
}

// Steps of a group on a card of thousands of objects, or of a group spread
// through the stacking order so that more still objects lie between its
// members than the card keeps layers for: the card is still cut from the
// second step on, a step paints the group (and the still objects of the
// layers not kept) and not the card under it, and the card shows whole
// once the keys stop.
TEST(Repaint, ManyObjectsOrAGroupSpreadThroughThemStillCutTheCard)
{
    struct Case {
        const char* what;
        int objects;
        int group;           // every objects/group-th object, from the first
        size_t mostPainted;  // objects a step paints at most
    };
    const Case cases[] = {
        {"a group of 50 on a card of 5100 objects", 5100, 50, 50},
        // The group, and the still objects of the 76 layers not kept (6 each).
        {"a group of 140 spread through 1000 objects", 1000, 140, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas m;
        for (int i = 0; i < c.objects; ++i)
            m.box(KindBoundImg, float((i * 263) % 4800), float((i * 151) % 2800), 200, 100)->BackColor =
                quint32(i * 0x030507) & 0xFFFFFF;
        EditingState& s = m.ed.edit;
        const std::vector<const CardObject*> objects = std::as_const(m.card).objectsInZOrder();
        for (int k = 0; k < c.group; ++k) {
            const CardObject* o = objects[size_t(k * c.objects / c.group)];
            s.SelList.append(ObjRef{o->Kind, o->Index});
        }
        s.addMulti();
        s.CurrentCtl = s.SelList[0].Ctl;
        ReHiliteObjects(m.ed);
        m.paint();
        for (int step = 1; step <= 3; ++step) {
            SizeStepCommand(m.ed, ui::CmdNudgeRight);
            const size_t before = m.widget.objectsPainted();
            m.paint();
            const size_t painted = m.widget.objectsPainted() - before;
            EXPECT_EQ(m.widget.layered(), step >= 2) << "step " << step;
            if (step >= 2) {
                EXPECT_GE(painted, size_t(c.group)) << "step " << step;
                EXPECT_LE(painted, c.mostPainted) << "step " << step;
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&m] { return !m.widget.layered(); }, 10 * CardCanvas::SettleMs));
        m.paint();
        EXPECT_EQ(m.own, m.whole()) << "once the keys stop";
    }
}
