// What one paint of a card costs.
//   BM_PaintCanvas/N        one canvas frame of an ordinary card of N objects
//                           (about half of them texts), selection marks included
//   BM_PaintWideLines       32767 lines a file gives border width 8192, read
//                           through the card reader
//   BM_PaintBigHatchShapes  100 hatched shapes of 1e6 twips a side
//   BM_PaintCoveringHatches 32767 hatched, bordered ellipses and circles each
//                           filling the card
//   BM_PaintThickEllipses   32767 small hatched ellipses with the widest border
//   BM_PaintLongCaptions    32767 labels over the card, each a 4000-character line
//   BM_OpenObjectHeavyCard/N  a card file of N objects, 8 of them logos, read
//                           into the shown card until the canvas shows all of
//                           it (open_ms), against reading it and painting it
//                           once into an image (floor_ms), the two taken in
//                           turn, each reading into a card that holds the
//                           card of the round before (the first round reads
//                           into empty cards); ratio is open over floor,
//                           medians; read_ms
//                           the read alone, paints the canvas's paints in all
// The hostile cards are painted into an image of the card at screen scale,
// as the captures do, and (BM_Canvas...) shown on the card canvas, which
// paints them a slice at a time: longest_paint_ms is the longest the window
// waits on one paint, complete_ms the time until the whole card shows.
#include "benchcards.h"
#include "timedcanvas.h"
#include "canvas/cardcanvas.h"
#include "canvas/selection.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/render.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int MostObjects = doc::MaxCardItems;

// An ordinary card (see buildBusyCard) whose logos are small pictures.
void buildCard(doc::CardDocument& m, int objects)
{
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(0x3366CC);
    buildBusyCard(m, objects, [&logo](int) { return logo; });
}

void BM_PaintCanvas(benchmark::State& state)
{
    doc::CardDocument card;
    buildCard(card, int(state.range(0)));
    doc::UndoHistory undo;
    canvas::CardEditor editor(card, undo);
    editor.edit.CurrentCtl = card.ZList.back().ref();
    canvas::ShowGrips(editor);
    canvas::ShowSelectBox(editor);
    canvas::CardCanvas widget(&editor);
    QImage frame(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        widget.cardChanged(); // all painted anew, not shown from the card image
        widget.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintCanvas)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// A card of `objects` objects spread over the standard card, 8 of them
// logos of 1000 x 1000 pixels, the others texts, shapes, lines and colour
// blocks in turn.
void buildObjectHeavyCard(doc::CardDocument& m, int objects)
{
    constexpr int Logos = 8;
    m.CardBackColor = 0x00F4F8FF;
    const int logoEvery = std::max(1, objects / Logos);
    for (int i = 0; i < objects; ++i) {
        const float x = float((i * 263) % 4600), y = float((i * 151) % 2700);
        if (i % logoEvery == 0 && i / logoEvery < Logos) {
            doc::CardObject* o = doc::CreateImage(m, 0, x, y);
            o->Picture = makeLogo(i / logoEvery);
            o->Width = 900;
            o->Height = 900;
            continue;
        }
        switch (i % 4) {
        case 0: {
            doc::CardObject* o = doc::CreateLabel(m, 0, x, y);
            o->Caption = QStringLiteral("张经理 电话 %1").arg(13800000000LL + i);
            o->Width = 2000;
            o->Height = 300;
            break;
        }
        case 1: {
            doc::CardObject* o = doc::CreateShape(m, 0, x, y);
            o->Shape = qint16(i % 6);
            o->Width = 600;
            o->Height = 400;
            break;
        }
        case 2: doc::CreateLine(m, 0, x, y, x + 900, y + float(i % 3) * 200); break;
        default: {
            doc::CardObject* o = doc::CreateColorBlock(m, 0, x, y);
            o->Width = 500;
            o->Height = 120;
            o->BackColor = quint32(i * 0x030507) & 0x00FFFFFF;
            break;
        }
        }
    }
}

struct CountedCanvas : canvas::CardCanvas {
    using CardCanvas::CardCanvas;
    int paints = 0;
    void paintEvent(QPaintEvent* e) override { ++paints; CardCanvas::paintEvent(e); }
};
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_OpenObjectHeavyCard(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("heavy.kvx"));
    {
        doc::CardDocument made;
        buildObjectHeavyCard(made, int(state.range(0)));
        QString error;
        if (!doc::WriteCardFile(made, path, &error)) {
            state.SkipWithError(qPrintable(error));
            return;
        }
    }
    doc::CardDocument card;
    doc::UndoHistory undo;
    canvas::CardEditor editor(card, undo);
    CountedCanvas widget(&editor);
    widget.show();
    QApplication::processEvents();
    // The floor reads into a card of its own that, like the shown one, holds
    // the card read the round before: both let go of the same pictures and
    // take the same memory again.
    doc::CardDocument read;
    QImage img(widget.size(), QImage::Format_RGB32);
    std::vector<double> floor, open, readMs;
    for (auto _ : state) {
        QString error;
        QElapsedTimer t;
        t.start();
        {
            if (!doc::ReadCardFile(path, read, &error)) {
                state.SkipWithError(qPrintable(error));
                break;
            }
            readMs.push_back(double(t.nsecsElapsed()) / 1e6);
            QPainter p(&img);
            doc::paintCard(p, read);
            p.end();
            benchmark::DoNotOptimize(img.constBits());
            floor.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        t.restart();
        if (!doc::ReadCardFile(path, card, &error)) {
            state.SkipWithError(qPrintable(error));
            break;
        }
        widget.cardChanged();
        QApplication::processEvents();
        while (!widget.complete())
            QApplication::processEvents();
        open.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    state.counters["floor_ms"] = median(floor);
    state.counters["open_ms"] = median(open);
    state.counters["ratio"] = median(open) / median(floor);
    state.counters["read_ms"] = median(readMs);
    state.counters["paints"] = double(widget.paints);
}
BENCHMARK(BM_OpenObjectHeavyCard)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(7);

// Paints `card` as a capture does, once per iteration.
void paintLoop(benchmark::State& state, const doc::CardDocument& card)
{
    QImage img(int(std::lround(card.CardWidth / 15)), int(std::lround(card.CardHeight / 15)), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&img);
        doc::paintCard(p, card);
        p.end();
        benchmark::DoNotOptimize(img.constBits());
    }
}

// A card of `n` objects made by `fill` from a blank record, written and read
// back as a file from outside would be.
template <typename Fill>
doc::CardDocument readBack(int n, Fill fill)
{
    doc::CardRec rec;
    rec.Width = doc::StandardCardWidth;
    rec.Height = doc::StandardCardHeight;
    rec.Items.resize(size_t(n) + 1);
    for (int i = 1; i <= n; ++i)
        fill(rec.Items[size_t(i)], i);
    QByteArray bytes;
    QString error;
    doc::CardRec parsed;
    doc::CardDocument card;
    if (doc::WriteRecordBytes(qint16(n), rec, &bytes, &error) && doc::ParseCardFile(bytes, &parsed, &error))
        doc::RebuildCard(parsed, card);
    return card;
}

// Shows `card` on a canvas and lets the window run until all of it shows.
void canvasLoop(benchmark::State& state, doc::CardDocument& card)
{
    doc::UndoHistory undo;
    canvas::CardEditor editor(card, undo);
    TimedCanvas widget(&editor);
    widget.show();
    QApplication::processEvents();
    qint64 completeNs = 0;
    for (auto _ : state) {
        widget.cardChanged();
        QElapsedTimer t;
        t.start();
        while (!widget.complete())
            QApplication::processEvents();
        QApplication::processEvents(); // the last part shown
        completeNs = std::max(completeNs, t.nsecsElapsed());
    }
    state.counters["longest_paint_ms"] = double(widget.longestNs) / 1e6;
    state.counters["complete_ms"] = double(completeNs) / 1e6;
}

doc::CardDocument wideLines()
{
    return readBack(MostObjects, [](doc::CardItem& it, int i) {
        it.Kind = doc::KindLine;
        it.X1 = float((i * 263) % 5100);
        it.Y1 = float((i * 151) % 3000);
        it.X2 = float((i * 97) % 5100);
        it.Y2 = float((i * 59) % 3000);
        it.BorderStyle = 1;
        it.BorderWidth = 8192;
    });
}

doc::CardDocument bigHatchShapes()
{
    doc::CardDocument card;
    for (int i = 0; i < 100; ++i) {
        doc::CardObject* o = doc::CreateShape(card, 0, -5.0e5f + float(i), -5.0e5f);
        o->Shape = qint16(i % 6);
        o->Width = 1.0e6f;
        o->Height = 1.0e6f;
        o->FillStyle = qint16(2 + i % 6);
    }
    return card;
}

// The most ellipses a card holds, hatched both ways with the widest border;
// ellipse i has the box `box(card, i)`.
template <typename Box>
doc::CardDocument hatchedEllipses(Box box)
{
    doc::CardDocument card;
    for (int i = 0; i < MostObjects; ++i) {
        const QRectF r = box(card, i);
        doc::CardObject* o = doc::CreateShape(card, 0, float(r.left()), float(r.top()));
        o->Shape = qint16(2 + i % 2);
        o->Width = float(r.width());
        o->Height = float(r.height());
        o->FillStyle = 7;
        o->BorderStyle = 1;
        o->BorderWidth = 20;
    }
    return card;
}

doc::CardDocument coveringHatches()
{
    return hatchedEllipses([](const doc::CardDocument& c, int) { return QRectF(0, 0, c.CardWidth, c.CardHeight); });
}

doc::CardDocument thickEllipses()
{
    return hatchedEllipses(
        [](const doc::CardDocument&, int i) { return QRectF((i * 263) % 4800, (i * 151) % 2800, 400, 300); });
}

doc::CardDocument longCaptions()
{
    doc::CardDocument card;
    const QString text = QStringLiteral("名片设计").repeated(1000);
    for (int i = 0; i < MostObjects; ++i) {
        doc::CardObject* o = doc::CreateLabel(card, 0, 0, float((i * 151) % 2800));
        o->Caption = QString::number(i) + text; // each caption its own string
        o->FontSize = 12;
        o->Alignment = i % 3;
        o->Width = card.CardWidth;
        o->Height = 300;
    }
    return card;
}

// BM_Paint<name> paints the card as a capture does, BM_Canvas<name> shows it
// on the canvas.
#define HOSTILE_CARD(name, make)                                                                                     \
    void BM_Paint##name(benchmark::State& state) { paintLoop(state, make()); }                                     \
    BENCHMARK(BM_Paint##name)->Unit(benchmark::kMillisecond)->Iterations(3);                                       \
    void BM_Canvas##name(benchmark::State& state)                                                                  \
    {                                                                                                              \
        doc::CardDocument card = make();                                                                           \
        canvasLoop(state, card);                                                                                   \
    }                                                                                                              \
    BENCHMARK(BM_Canvas##name)->Unit(benchmark::kMillisecond)->Iterations(1);

HOSTILE_CARD(WideLines, wideLines)
HOSTILE_CARD(BigHatchShapes, bigHatchShapes)
HOSTILE_CARD(CoveringHatches, coveringHatches)
HOSTILE_CARD(ThickEllipses, thickEllipses)
HOSTILE_CARD(LongCaptions, longCaptions)

} // namespace
