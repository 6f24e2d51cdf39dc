// Edits in the designer window itself, the way a user makes them: the key
// goes to the card canvas, the window does all it does after an edit (the
// history, the commands' states, the caption, the repaint), and the time
// ends when the whole card shows again.
//   BM_WindowRepaintCard/N    the whole card of N objects repainted in the
//                             window: the yardstick
//   BM_WindowNudgeAll/N       an arrow key with all N objects selected
#include "benchcards.h"
#include "timedcanvas.h"
#include "designer/frmdesign.h"
#include "document/undo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The designer with a busy card of `objects` objects, settings in a
// folder of its own.
struct ShownWindow {
    QTemporaryDir home;
    std::unique_ptr<designer::frmDesign> w;
    explicit ShownWindow(int objects)
    {
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        w = std::make_unique<designer::frmDesign>();
        buildBusyCard(w->card(), objects, makeLogo);
        doc::InitUndo(w->card(), w->undo());
        w->show();
        canvas()->syncToModel();
        settle();
    }
    canvas::CardCanvas* canvas() { return w->picSection(0); }
    void settle() { settleCanvas(*canvas()); }
    void selectAll()
    {
        selectAllObjects(w->editor());
        canvas()->cardChanged();
        settle();
    }
};

void BM_WindowRepaintCard(benchmark::State& state)
{
    ShownWindow shown(int(state.range(0)));
    shown.selectAll();
    const size_t before = shown.canvas()->objectsPainted();
    for (auto _ : state) {
        shown.canvas()->cardChanged();
        shown.settle();
    }
    state.counters["objects_painted"] =
        benchmark::Counter(double(shown.canvas()->objectsPainted() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowRepaintCard)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WindowNudgeAll(benchmark::State& state)
{
    ShownWindow shown(int(state.range(0)));
    shown.selectAll();
    int n = 0;
    const size_t before = shown.canvas()->objectsPainted();
    for (auto _ : state) {
        const int key = (n++ % 2) ? Qt::Key_Left : Qt::Key_Right;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(shown.canvas(), &press);
        QApplication::sendEvent(shown.canvas(), &release);
        shown.settle();
    }
    state.counters["objects_painted"] =
        benchmark::Counter(double(shown.canvas()->objectsPainted() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowNudgeAll)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
