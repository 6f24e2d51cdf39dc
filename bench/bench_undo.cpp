// The memory the undo history takes: a card with 8 logos of 1000 x 1000
// pixels and two texts, then 500 edits (nudges and size steps of one logo,
// of all eight, and of a text), each an undo step. Reported as counters:
//   heap_per_step     heap bytes the history grew by per step
//   heap_500_steps    heap bytes after the 500 steps, above the card alone
// No time is measured; a picture copied into a step would show as 4 MB.
//   BM_NudgeWithHistory/1000, /10000   one nudge of one object on a busy card
//   of that many objects, with the command states asked after it (the
//   history compares the card with the card it last saw each time)
//   BM_NudgeAllWithHistory/1000   the same with every object selected
#include "canvas/arrange.h"
#include "canvas/cardeditor.h"
#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "benchcards.h"
#include "document/creators.h"
#include "document/undo.h"
#include "ui/commandid.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

qint64 heapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd); // small blocks and mapped ones (pictures, long arrays)
}

void BM_UndoMemory(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        doc::CardDocument card;
        doc::UndoHistory undo;
        canvas::CardEditor ed(card, undo);
        std::vector<doc::ObjRef> logos;
        for (int i = 0; i < 8; ++i) {
            doc::CardObject* o = doc::CreateImage(card, 0, float(i * 600), 300);
            QImage picture(1000, 1000, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 40, 200, 200));
            o->Picture = picture;
            o->Width = o->Height = 500;
            logos.push_back(doc::ObjRef{o->Kind, o->Index});
        }
        doc::CardObject* text = doc::CreateLabel(card, 0, 300, 2000);
        text->Caption = QStringLiteral("王经理 手机 13900000000");
        doc::CreateLabel(card, 0, 300, 2500)->Caption = QStringLiteral("地址");
        const doc::ObjRef t{text->Kind, text->Index};
        doc::InitUndo(card, undo);
        canvas::EditingState& s = ed.edit;
        const qint64 before = heapInUse();

        const int steps = int(state.range(0));
        for (int i = 0; i < steps; ++i) {
            s.clearSelectionState();
            s.SelList.clear();
            switch (i % 3) {
            case 0: // one logo
                s.CurrentCtl = logos[size_t(i % 8)];
                s.addSingle();
                break;
            case 1: // all eight
                for (const doc::ObjRef& r : logos)
                    s.SelList.append(r);
                s.addMulti();
                s.CurrentCtl = logos.front();
                break;
            default: // the text
                s.CurrentCtl = t;
                s.addSingle();
                break;
            }
            canvas::SizeStepCommand(ed, (i / 3) % 2 ? ui::CmdNudgeRight : ui::CmdWidthUp);
        }
        canvas::UndoCommand(ed); // the history has taken in the last step too
        canvas::RedoCommand(ed);
        const qint64 after = heapInUse();
        state.counters["heap_per_step"] = double(after - before) / steps;
        state.counters["heap_500_steps"] = double(after - before);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoMemory)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

// Nudges on a card of state.range(0) objects, the states of Undo and Redo
// asked after each as the window asks them: the first object alone, or
// every object as one multi-selection.
void nudgeWithHistory(benchmark::State& state, bool all)
{
    doc::CardDocument card;
    buildBusyCard(card, int(state.range(0)), [](int) { return QImage(8, 8, QImage::Format_RGB32); });
    doc::UndoHistory undo;
    canvas::CardEditor ed(card, undo);
    doc::InitUndo(card, undo);
    if (all) {
        for (const doc::ZEntry& z : card.ZList)
            ed.edit.SelList.append(z.ref());
        ed.edit.addMulti();
        ed.edit.CurrentCtl = ed.edit.SelList[0].Ctl;
    } else {
        ed.edit.CurrentCtl = card.ZList.front().ref();
        ed.edit.addSingle();
    }
    int i = 0;
    for (auto _ : state) {
        canvas::SizeStepCommand(ed, ++i % 2 ? ui::CmdNudgeRight : ui::CmdNudgeLeft);
        benchmark::DoNotOptimize(undo.CanUndo());
        benchmark::DoNotOptimize(undo.CanRedo());
    }
}

void BM_NudgeWithHistory(benchmark::State& state) { nudgeWithHistory(state, false); }
BENCHMARK(BM_NudgeWithHistory)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_NudgeAllWithHistory(benchmark::State& state) { nudgeWithHistory(state, true); }
BENCHMARK(BM_NudgeAllWithHistory)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace
