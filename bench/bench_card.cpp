// A busy card: 200 objects, 8 of them logos of 1000 x 1000 pixels.
//   BM_SaveAndReadCard   write the card file and read it back into a card
//   BM_SaveCard, BM_ReadCard  the two halves on their own
//   BM_DecodeLogos       only decode the 8 logo bitmaps (the floor of reading)
//   BM_PaintCanvasFrame  one paint of the card canvas, selection marks included
#include "benchlogo.h"
#include "canvas/cardcanvas.h"
#include "canvas/selection.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/picturebytes.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

namespace {

constexpr int LogoCount = 8;
constexpr int ObjectCount = 200;

void buildBusyCard(doc::CardDocument& m)
{
    m.CardBackColor = 0x00F4F8FF;
    for (int i = 0; i < ObjectCount; ++i) {
        const float x = float((i * 263) % 4600);
        const float y = float((i * 151) % 2700);
        if (i % 25 == 0) {
            doc::CardObject* o = doc::CreateImage(m, 0, x, y);
            o->Picture = makeLogo(i / 25);
            o->Width = 900;
            o->Height = 900;
            continue;
        }
        switch (i % 6) {
        case 0:
        case 1: {
            doc::CardObject* o = doc::CreateLabel(m, 0, x, y);
            o->Caption = QStringLiteral("张经理 电话 %1").arg(13800000000LL + i);
            o->FontSize = float(8 + i % 6);
            o->Width = 2000;
            o->Height = 300;
            break;
        }
        case 2: {
            doc::CardObject* o = doc::CreateShape(m, 0, x, y);
            o->Shape = qint16(i % 6);
            o->Width = 600;
            o->Height = 400;
            o->FillStyle = qint16(i % 8);
            break;
        }
        case 3:
            doc::CreateLine(m, 0, x, y, x + 900, y + float(i % 3) * 200)->BorderStyle = 1 + i % 5;
            break;
        case 4: {
            doc::CardObject* o = doc::CreateColorBlock(m, 0, x, y);
            o->Width = 500;
            o->Height = 120;
            o->BackColor = quint32(i * 0x030507) & 0x00FFFFFF;
            break;
        }
        default:
            doc::CreateField(m, 0, x, y)->FontSize = 12;
            break;
        }
    }
}

const doc::CardDocument& busyCard()
{
    static doc::CardDocument m = [] {
        doc::CardDocument c;
        buildBusyCard(c);
        return c;
    }();
    return m;
}

void BM_SaveAndReadCard(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.kvx"));
    const doc::CardDocument& card = busyCard();
    for (auto _ : state) {
        QString error;
        if (!doc::WriteCardFile(card, path, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        doc::CardDocument back;
        if (!doc::ReadCardFile(path, back, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(back.ZCount);
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveAndReadCard)->Unit(benchmark::kMillisecond);

void BM_SaveCard(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.kvx"));
    const doc::CardDocument& card = busyCard();
    for (auto _ : state) {
        QString error;
        if (!doc::WriteCardFile(card, path, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_SaveCard)->Unit(benchmark::kMillisecond);

void BM_ReadCard(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.kvx"));
    QString error;
    if (!doc::WriteCardFile(busyCard(), path, &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        doc::CardDocument back;
        if (!doc::ReadCardFile(path, back, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(back.ZCount);
    }
}
BENCHMARK(BM_ReadCard)->Unit(benchmark::kMillisecond);

void BM_DecodeLogos(benchmark::State& state)
{
    std::vector<QByteArray> files;
    for (int i = 0; i < LogoCount; ++i)
        files.push_back(doc::pictureToBytes(makeLogo(i)));
    for (auto _ : state)
        for (const QByteArray& bytes : files) {
            QImage img = doc::pictureFromBytes(bytes);
            benchmark::DoNotOptimize(img.constBits());
        }
}
BENCHMARK(BM_DecodeLogos)->Unit(benchmark::kMillisecond);

void BM_PaintCanvasFrame(benchmark::State& state)
{
    doc::CardDocument card = busyCard();
    doc::UndoHistory undo;
    canvas::CardEditor editor(card, undo);
    editor.edit.CurrentCtl = card.ZList.back().ref();
    canvas::ShowGrips(editor, 0);
    canvas::ShowSelectBox(editor);
    canvas::CardCanvas widget(&editor);
    QImage frame(widget.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        widget.render(&frame);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_PaintCanvasFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
