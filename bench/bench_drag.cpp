// Dragging one shape across a full card with the mouse: the time of one
// pointer move, the canvas repainted after it as the window would.
//   BM_DragOneObject/300, /1000   cards of that many objects (texts,
//   symbols, shapes, lines, colour blocks and two 1000 x 1000 logos)
#include "benchcards.h"
#include "canvas/cardcanvas.h"
#include "document/creators.h"

#include <QApplication>
#include <benchmark/benchmark.h>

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
// paint runs after each pointer move.
struct Repaint : canvas::EditorHooks {
    canvas::CardCanvas* widget = nullptr;
    void CardChanged() override { widget->cardChanged(); }
    void CardAreaChanged() override { widget->areaChanged(); }
};

void BM_DragOneObject(benchmark::State& state)
{
    doc::CardDocument card;
    fillCard(card, int(state.range(0)));
    // The dragged shape, opaque, on top.
    doc::CardObject* shape = doc::CreateShape(card, 0, 300, 1200);
    shape->BackStyle = 1;
    shape->Width = 600;
    shape->Height = 400;
    doc::UndoHistory undo;
    canvas::CardEditor editor(card, undo);
    Repaint hooks;
    canvas::CardCanvas widget(&editor);
    hooks.widget = &widget;
    editor.hooks = &hooks;
    widget.show();
    QApplication::processEvents();

    editor.MouseMove(Qt::NoButton, Qt::NoModifier, 600, 1400);
    editor.MouseDown(Qt::LeftButton, Qt::NoModifier, 600, 1400);
    float x = 600;
    float step = 15;
    for (auto _ : state) {
        x += step;
        if (x > 4500 || x < 600)
            step = -step;
        editor.MouseMove(Qt::LeftButton, Qt::NoModifier, x, 1400);
        QApplication::processEvents();
    }
    editor.MouseUp(Qt::LeftButton, Qt::NoModifier, x, 1400);
    editor.hooks = nullptr;
}
BENCHMARK(BM_DragOneObject)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
