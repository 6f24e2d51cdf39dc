// Moving objects on a full card: the time of one step, the canvas
// repainted after it as the window would. The cards hold that many objects
// (texts, symbols, shapes, lines, colour blocks and two 1000 x 1000 logos).
//   BM_DragOneObject/300, /1000, /32767  one shape dragged across the card,
//                                 the editor called as the canvas calls it,
//                                 once the drag has started (start_ms: the
//                                 slowest of its first three moves)
//   BM_RepaintCard/N/0, /1        the whole card repainted: the yardstick of
//                                 the steps below (/1: every object selected);
//                                 longest_paint_ms the longest single paint
//                                 (the canvas paints a large card in slices)
//   BM_NudgeAll/1000              an arrow key with every object selected, the
//                                 commands' states decided after it as the
//                                 window decides them (BM_WindowNudgeAll in
//                                 bench_window.cpp: in the window itself)
//   BM_DragAll/1000               every object dragged by one of them
//   BM_DragGroup/N/W[/G]          a group of G (50 unless given, shift-clicked)
//                                 dragged by one of its members, W pixels each way
// The drags' first three moves (the step opened, the card cut for the
// moving objects) are timed apart: start_ms the slowest of them;
// slowest_step_ms and painted_per_step are those of the steps after them.
// The drags of BM_DragAll and BM_DragGroup are mouse events sent to the
// canvas widget, so the canvas's own event handling is in the time.
#include "benchcards.h"
#include "timedcanvas.h"
#include "canvas/arrange.h"
#include "canvas/cardcanvas.h"
#include "canvas/hittest.h"
#include "canvas/objectclipboard.h"
#include "canvas/selection.h"
#include "canvas/stacking.h"
#include "document/creators.h"
#include "platform/units.h"
#include "ui/commandid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

void fillCard(doc::CardDocument& m, int count)
{
    for (int i = 0; i < count; ++i) {
        const float x = float((i * 263) % 4600), y = float((i * 151) % 2700);
        if (i == count / 3 || i == 2 * count / 3) {
            doc::CardObject* o = doc::CreateImage(m, 0, x, y);
            o->Picture = makeLogo(i);
            o->Width = 900;
            o->Height = 900;
            continue;
        }
        switch (i % 5) {
        case 0:
        case 1: {
            doc::CardObject* o = doc::CreateLabel(m, 0, x, y);
            o->Caption = QStringLiteral("王经理 手机 %1").arg(13900000000LL + i);
            o->Width = 1800;
            o->Height = 270;
            break;
        }
        case 2: {
            doc::CardObject* o = doc::CreateShape(m, 0, x, y);
            o->Shape = qint16(i % 6);
            o->Width = 500;
            o->Height = 350;
            break;
        }
        case 3: doc::CreateLine(m, 0, x, y, x + 800, y + 150); break;
        default: {
            doc::CardObject* o = doc::CreateColorBlock(m, 0, x, y);
            o->Width = 400;
            o->Height = 100;
            break;
        }
        }
    }
}

// Repaint requests go to the canvas as the window sends them; the pending
// paint runs after each pointer move. The commands' states are decided as
// the window decides them, from the history and the selection.
struct Repaint : canvas::EditorHooks {
    canvas::CardCanvas* widget = nullptr;
    void CardChanged() override { widget->cardChanged(); }
    void CardAreaChanged() override { widget->areaChanged(); }
    void UpdateCommandStates() override
    {
        canvas::CardEditor& e = *widget->editor();
        benchmark::DoNotOptimize(e.undo.CommandStates());
        benchmark::DoNotOptimize(canvas::ClipFull(e.edit, e.card));
        benchmark::DoNotOptimize(canvas::CanRestack(e));
        benchmark::DoNotOptimize(e.undo.DocSaved());
    }
};

void BM_DragOneObject(benchmark::State& state)
{
    doc::CardDocument card;
    // The card's objects, the dragged shape among them on a full card.
    fillCard(card, std::min(int(state.range(0)), doc::MaxCardObjects - 1));
    // The dragged shape, opaque, on top.
    doc::CardObject* shape = doc::CreateShape(card, 0, 300, 1200);
    shape->BackStyle = 1;
    shape->Width = 600;
    shape->Height = 400;
    doc::UndoHistory undo;
    // The history starts with the card, as the window starts it when a card is read.
    doc::InitUndo(card, undo);
    canvas::CardEditor editor(card, undo);
    Repaint hooks;
    TimedCanvas widget(&editor);
    hooks.widget = &widget;
    editor.hooks = &hooks;
    widget.show();
    settleCanvas(widget);

    editor.MouseMove(Qt::NoButton, Qt::NoModifier, 600, 1400);
    editor.MouseDown(Qt::LeftButton, Qt::NoModifier, 600, 1400);
    float x = 600;
    float step = 15;
    const auto move = [&] {
        x += step;
        if (x > 4500 || x < 600)
            step = -step;
        editor.MouseMove(Qt::LeftButton, Qt::NoModifier, x, 1400);
        settleCanvas(widget);
    };
    // The drag's start (its step opened, the card cut at the second move),
    // timed on its own: the slowest of its first moves.
    QElapsedTimer timer;
    qint64 start = 0;
    for (int i = 0; i < 3; ++i) {
        timer.start();
        move();
        start = std::max(start, timer.nsecsElapsed());
    }
    for (auto _ : state)
        move();
    editor.MouseUp(Qt::LeftButton, Qt::NoModifier, x, 1400);
    editor.hooks = nullptr;
    state.counters["start_ms"] = double(start) / 1e6;
}
// Long enough for a few sweeps over the card: a step paints what it needs
// of the card cut for the drag where it first passes.
BENCHMARK(BM_DragOneObject)->Arg(300)->Arg(1000)->Arg(32767)->MinTime(2)->Unit(benchmark::kMillisecond);

// A full card shown on the canvas, repaint requests going to the canvas.
struct ShownCard {
    doc::CardDocument card;
    doc::UndoHistory undo;
    canvas::CardEditor editor{card, undo};
    Repaint hooks;
    TimedCanvas widget{&editor};
    explicit ShownCard(int objects)
    {
        fillCard(card, objects);
        // The history starts with the card, as the window starts it.
        doc::InitUndo(card, undo);
        hooks.widget = &widget;
        editor.hooks = &hooks;
        // The canvas's events go to the editor as the window passes them.
        using canvas::CardCanvas;
        using canvas::CardEditor;
        QObject::connect(&widget, &CardCanvas::mouseDown, [this](auto b, auto m, float x, float y) {
            editor.MouseDown(b, m, x, y);
        });
        QObject::connect(&widget, &CardCanvas::mouseMove, [this](auto b, auto m, float x, float y) {
            editor.MouseMove(b, m, x, y);
        });
        QObject::connect(&widget, &CardCanvas::mouseUp,
                         [this](auto b, auto m, float x, float y) { editor.MouseUp(b, m, x, y); });
        QObject::connect(&widget, &CardCanvas::objectMouseDown, [this](auto o, auto b, auto m, float x, float y) {
            editor.ObjectMouseDown(o, b, m, x, y);
        });
        QObject::connect(&widget, &CardCanvas::objectMouseMove, [this](auto o, auto b, auto m, float x, float y) {
            editor.ObjectMouseMove(o, b, m, x, y);
        });
        QObject::connect(&widget, &CardCanvas::objectMouseUp, [this](auto o, auto b, auto m, float x, float y) {
            editor.ObjectMouseUp(o, b, m, x, y);
        });
        widget.show();
        settle();
    }
    ~ShownCard() { editor.hooks = nullptr; }
    ShownCard(const ShownCard&) = delete;
    ShownCard& operator=(const ShownCard&) = delete;
    // The window runs until the whole card shows.
    void settle() { settleCanvas(widget); }
    // A mouse event at (x, y) twips on the card, sent to the canvas widget.
    void send(QEvent::Type type, float x, float y, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPointF at(std::round(x / platform::TwipsPerPixel), std::round(y / platform::TwipsPerPixel));
        QMouseEvent e(type, at, widget.mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(&widget, &e);
    }
    // For each object a press reaches, the pixel nearest `to` (twips) where
    // it does, of every third pixel each way.
    std::vector<std::pair<doc::ObjRef, QPointF>> pressPoints(QPointF to) const
    {
        std::vector<std::pair<doc::ObjRef, QPointF>> found;
        std::vector<double> distance;
        const float px = platform::TwipsPerPixel;
        for (int py = 0; py < widget.height(); py += 3)
            for (int pxl = 0; pxl < widget.width(); pxl += 3) {
                const QPointF at(pxl * px, py * px);
                const doc::ObjRef ref = canvas::eventTargetAt(editor, float(at.x()), float(at.y()));
                if (ref.isNull())
                    continue;
                const double d = std::hypot(at.x() - to.x(), at.y() - to.y());
                const auto it = std::find_if(found.begin(), found.end(), [&](const auto& f) { return f.first == ref; });
                if (it == found.end()) {
                    found.emplace_back(ref, at);
                    distance.push_back(d);
                } else if (d < distance[size_t(it - found.begin())]) {
                    it->second = at;
                    distance[size_t(it - found.begin())] = d;
                }
            }
        // Nearest first.
        std::vector<size_t> order(found.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return distance[a] < distance[b]; });
        std::vector<std::pair<doc::ObjRef, QPointF>> sorted;
        for (size_t i : order)
            sorted.push_back(found[i]);
        return sorted;
    }
};

// Every object of `shown` in the multi-selection, with its handles.
void selectAll(ShownCard& shown)
{
    selectAllObjects(shown.editor);
    shown.settle();
}

// /N/0 the card alone, /N/1 with every object selected (the handles shown).
void BM_RepaintCard(benchmark::State& state)
{
    ShownCard shown(int(state.range(0)));
    if (state.range(1))
        selectAll(shown);
    shown.widget.longestNs = 0;
    for (auto _ : state) {
        shown.widget.cardChanged();
        shown.settle();
    }
    state.counters["longest_paint_ms"] = double(shown.widget.longestNs) / 1e6;
}
BENCHMARK(BM_RepaintCard)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({32767, 0})
    ->Args({32767, 1})
    ->Unit(benchmark::kMillisecond);

void BM_NudgeAll(benchmark::State& state)
{
    ShownCard shown(int(state.range(0)));
    selectAll(shown);
    int n = 0;
    for (auto _ : state) {
        canvas::SizeStepCommand(shown.editor, (n++ % 2) ? ui::CmdNudgeLeft : ui::CmdNudgeRight);
        shown.settle();
    }
}
BENCHMARK(BM_NudgeAll)->Arg(1000)->Unit(benchmark::kMillisecond);

// Presses `grab` and drags it, with the selection, to and fro one pixel a
// step, `way` steps each way.
void dragBy(benchmark::State& state, ShownCard& shown, QPointF grab, int way = 40)
{
    shown.send(QEvent::MouseButtonPress, float(grab.x()), float(grab.y()), Qt::LeftButton, Qt::LeftButton);
    shown.settle();
    const float px = float(platform::TwipsPerPixel);
    float x = float(grab.x());
    float step = px;
    int moved = 0;
    QElapsedTimer timer;
    const auto move = [&] {
        timer.start();
        if (++moved % way == 0)
            step = -step;
        x += step;
        shown.send(QEvent::MouseMove, x, float(grab.y()), Qt::NoButton, Qt::LeftButton);
        shown.settle();
        return timer.nsecsElapsed();
    };
    // The drag's start, timed apart: its first moves paint as usual and cut
    // the card at the second.
    qint64 start = 0;
    for (int i = 0; i < 3; ++i)
        start = std::max(start, move());
    const size_t paintedBefore = shown.widget.objectsPainted();
    const int startMoves = moved;
    qint64 slowest = 0;
    for (auto _ : state)
        slowest = std::max(slowest, move());
    shown.send(QEvent::MouseButtonRelease, x, float(grab.y()), Qt::LeftButton, Qt::NoButton);
    state.counters["selected"] = double(shown.editor.edit.SelList.size());
    state.counters["painted_per_step"] =
        double(shown.widget.objectsPainted() - paintedBefore) / double(std::max(1, moved - startMoves));
    state.counters["slowest_step_ms"] = double(slowest) / 1e6;
    state.counters["start_ms"] = double(start) / 1e6;
}

void BM_DragAll(benchmark::State& state)
{
    ShownCard shown(int(state.range(0)));
    selectAll(shown);
    // A member that takes its own events.
    const auto points = shown.pressPoints(QPointF());
    if (points.empty()) {
        state.SkipWithError("no object to press");
        return;
    }
    dragBy(state, shown, points.front().second);
}
BENCHMARK(BM_DragAll)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_DragGroup(benchmark::State& state)
{
    const size_t GroupSize = state.range(2) ? size_t(state.range(2)) : 50;
    ShownCard shown(int(state.range(0)));
    // The group: the objects nearest the card's middle that a press reaches,
    // each shift-clicked.
    const auto nearest = shown.pressPoints(QPointF(shown.card.CardWidth / 2, shown.card.CardHeight / 2));
    if (nearest.size() < GroupSize) {
        state.SkipWithError("too few objects to press");
        return;
    }
    for (size_t i = 0; i < GroupSize; ++i) {
        const QPointF at = nearest[i].second;
        shown.send(QEvent::MouseButtonPress, float(at.x()), float(at.y()), Qt::LeftButton, Qt::LeftButton,
                   Qt::ShiftModifier);
        shown.send(QEvent::MouseButtonRelease, float(at.x()), float(at.y()), Qt::LeftButton, Qt::NoButton,
                   Qt::ShiftModifier);
    }
    shown.settle();
    dragBy(state, shown, nearest.front().second, int(state.range(1)));
}
// /1000/40: to and fro over 40 pixels; /1000/160: over 160, most steps
// into parts of the card not passed over before (/0: the group of 50).
// /N/40/G: a group of G on
// a card of N objects (the cost of a step against the card's and the
// group's size).
BENCHMARK(BM_DragGroup)
    ->Args({1000, 40, 0})
    ->Args({1000, 160, 0})
    ->Args({4900, 40, 50})
    ->Args({5100, 40, 50})
    ->Args({32767, 40, 50})
    ->Args({1000, 40, 120})
    ->Args({1000, 40, 140})
    ->Unit(benchmark::kMillisecond);

} // namespace
