// What printing a sheet costs on the CUPS PDF test queue "VelmoraTestPDF".
//   BM_PrintSheet/N   N sheets of ten cards (A4 portrait, text mode, corner
//                     marks) of a card with six objects, one of them a
//                     1000 x 1000 logo; each sheet is one job, rendered and
//                     handed to the queue. ms_per_sheet is the figure to read.
// The card pictures are rendered once, as the print window takes them; the
// sheets paint the same pictures in every slot.
#include "benchcards.h"
#include "document/creators.h"
#include "platform/printers.h"
#include "platform/units.h"
#include "print/printcommand.h"
#include "print/sheetlayout.h"
#include "print/sheetprint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString Queue = QStringLiteral("VelmoraTestPDF");

void buildCard(doc::CardDocument& m)
{
    const QStringList texts = {QStringLiteral("张经理"), QStringLiteral("电话 13800000000"),
                               QStringLiteral("Velmora 设计有限公司"), QStringLiteral("地址: 北京市")};
    for (int i = 0; i < texts.size(); ++i) {
        doc::CardObject* o = doc::CreateLabel(m, 0, 1800, 300 + float(i) * 500);
        o->Caption = texts[i];
        o->FontSize = 10;
        o->Width = 3000;
        o->Height = 400;
    }
    doc::CreateShape(m, 0, 100, 2600)->Width = 4800;
    doc::CardObject* logo = doc::CreateImage(m, 0, 150, 300);
    logo->Picture = makeLogo(1);
    logo->Width = 1500;
    logo->Height = 1500;
}

void BM_PrintSheet(benchmark::State& state)
{
    platform::PrinterService& printers = platform::printerService();
    if (!printers.printerNames().contains(Queue)) {
        state.SkipWithError("the CUPS test printer is not running");
        return;
    }
    doc::CardDocument card;
    buildCard(card);
    const print::CardSnapshots snaps = print::TakeCardSnapshots(card);
    print::SheetInput in;
    in.PaperId = 9;
    in.CardW = float(double(card.CardWidth) / platform::TwipsPerTenthMm); // as the print window does
    in.CardH = float(double(card.CardHeight) / platform::TwipsPerTenthMm);
    in.GapXText = in.GapYText = QStringLiteral("30");
    const print::SheetLayout layout = print::js(in);
    std::vector<print::CardSlot> cards;
    print::BuildPreview(cards, layout, snaps.Width, snaps.Height);
    print::SheetContent sheet;
    sheet.Image1 = &cards;
    sheet.Rows = layout.Rows;
    sheet.Cols = layout.Cols;
    sheet.card = snaps.CardSnapshot;
    sheet.cardArt = snaps.CardArtSnapshot;
    sheet.cardWidth = snaps.Width;
    sheet.cardHeight = snaps.Height;
    sheet.document = &card;
    print::SheetOptions options;
    options.cornerMarks = true;
    const QString title = QStringLiteral("vbench%1").arg(getpid());
    const platform::PageJob job{Queue, QPageSize(QPageSize::A4), QPageLayout::Portrait, false, title};
    const int sheets = int(state.range(0));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < sheets; ++i)
            printers.printPage(job, [&](QPainter& p, int dpi) { print::PaintSheet(p, dpi, sheet, options); });
        total += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["ms_per_sheet"] = total / double(state.iterations()) / sheets;
    // The queue's files of this run are not kept.
    const passwd* pw = getpwuid(getuid());
    QDir out(QString::fromLocal8Bit(pw ? pw->pw_dir : "/root") + QStringLiteral("/PDF"));
    QThread::sleep(2);
    for (const QString& f : out.entryList({title + QStringLiteral("*")}, QDir::Files))
        out.remove(f);
}
BENCHMARK(BM_PrintSheet)->Arg(1)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
