// What printing costs on the CUPS PDF test queue "VelmoraTestPDF".
//   BM_PrintSheets/mode/N   N sheets of ten cards (A4 portrait, corner marks)
//                           of a card with six objects, one of them a
//                           1000 x 1000 logo; mode 0 text, 1 picture. Each
//                           sheet is one job, rendered and handed to the
//                           queue. Its floor, measured in the same run:
//                           the same sheet painted into a Qt PDF file of
//                           its own. ms_per_sheet, floor_ms_per_sheet and
//                           ratio are the figures to read.
//   BM_OpenPrintWindow/c    the print command's captures and the print
//                           window until it has loaded, for the standard
//                           card (0) and the largest the size dialog
//                           allows, 999.9 x 999.9 mm (1): open_ms and
//                           peak_mb (memory added at the peak).
//   BM_PrintLargestCard/m   one sheet holding the largest card (paper 2A),
//                           mode 0 text, 1 picture: ms_per_sheet.
//   BM_PaintTinyCardSheet   one A4 sheet of a plain 1 x 1 mm card with no
//                           gaps, text mode, painted into a Qt PDF file at
//                           600 dpi: ms_per_sheet and cards.
// The queue's files of each run are removed job by job once the queue has
// finished them.
#include "benchcards.h"
#include "document/creators.h"
#include "common/printjobs.h"
#include "platform/printers.h"
#include "platform/units.h"
#include "print/form2.h"
#include "print/printcommand.h"
#include "print/sheetlayout.h"
#include "print/sheetprint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <memory>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// VELMORA_BENCH_QUEUE names another queue, such as one of the same driver
// that writes to /dev/null: the PDF queue makes a PDF of every job and
// drains slower than jobs arrive.
const QString Queue = qEnvironmentVariable("VELMORA_BENCH_QUEUE", QStringLiteral("VelmoraTestPDF"));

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

bool queueReady(benchmark::State& state)
{
    if (platform::printerService().printerNames().contains(Queue))
        return true;
    state.SkipWithError("the CUPS test printer is not running");
    return false;
}

// Removes the PDF files cups-pdf wrote for `jobs` ("<title>-job_<n>.pdf"
// in the printing user's ~/PDF), once the queue has finished them.
void removeJobs(const std::vector<int>& jobs)
{
    testenv::waitForPrintJobs(Queue, jobs, 120000);
    const passwd* pw = getpwuid(getuid());
    QDir out(QString::fromLocal8Bit(pw ? pw->pw_dir : "/root") + QStringLiteral("/PDF"));
    for (int id : jobs)
        for (const QString& f : out.entryList({QStringLiteral("*-job_%1.pdf").arg(id)}, QDir::Files))
            out.remove(f);
}

// The paper of the queue whose driver name is `key`.
QPageSize queuePaper(const QString& key)
{
    for (const QPageSize& p : platform::printerService().papers(Queue))
        if (p.key() == key)
            return p;
    return {};
}

// A sheet of the card's slots, its pictures taken as the print window takes them.
struct Sheet {
    doc::CardDocument card;
    print::CardSnapshots snaps;
    std::vector<print::CardSlot> cards;
    print::SheetContent content;
    print::SheetOptions options;

    // paperId 0: one card at the printable area's corner.
    // `gap`: both gaps, 0.1 mm; `plain`: the card without objects.
    Sheet(bool textMode, int paperId, float cardSideMm = 0, const QString& gap = QStringLiteral("30"),
          bool plain = false)
    {
        if (cardSideMm > 0) {
            card.CardWidth = card.CardHeight = float(cardSideMm * 10 * platform::TwipsPerTenthMm);
            card.CardBackColor = 0xC0FFFF;
        }
        if (!plain)
            buildCard(card);
        snaps = print::TakeCardSnapshots(card);
        content.Rows = content.Cols = 1;
        if (paperId > 0) {
            print::SheetInput in;
            in.PaperId = paperId;
            in.CardW = float(double(card.CardWidth) / platform::TwipsPerTenthMm); // as the print window does
            in.CardH = float(double(card.CardHeight) / platform::TwipsPerTenthMm);
            in.GapXText = in.GapYText = gap;
            const print::SheetLayout layout = print::js(in);
            print::BuildPreview(cards, layout, snaps.Width, snaps.Height);
            content.Rows = layout.Rows;
            content.Cols = layout.Cols;
        } else {
            cards = {print::CardSlot{0, 0, snaps.Width, snaps.Height, true}}; // one card at the corner
        }
        content.Image1 = &cards;
        if (!textMode)
            content.card = print::PrintPicture(card, snaps.Width, snaps.Height);
        content.cardWidth = snaps.Width;
        content.cardHeight = snaps.Height;
        content.document = &card;
        options.cornerMarks = true;
        options.textMode = textMode;
    }
    void paint(QPainter& p, int dpi) const { print::PaintSheet(p, dpi, content, options); }
};

// The floor of one sheet: the same page (the driver's sheet, grey, at the
// printer's resolution) painted into a Qt PDF file of its own, by one
// writer kept for every sheet.
void writeFloor(QPrinter& pdf, const Sheet& sheet, const QString& file, const QPageSize& paper, int dpi)
{
    pdf.setOutputFileName(file);
    pdf.setColorMode(QPrinter::GrayScale);
    pdf.setResolution(dpi);
    pdf.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    p.scale(dpi / 1440.0, dpi / 1440.0);
    sheet.paint(p, dpi);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void BM_PrintSheets(benchmark::State& state)
{
    if (!queueReady(state))
        return;
    const Sheet sheet(state.range(0) == 0, 9);
    platform::PrinterService& printers = platform::printerService();
    const QPageSize a4 = queuePaper(QStringLiteral("A4"));
    const int dpi = printers.resolution(Queue);
    const platform::PageJob job{Queue, a4, QPageLayout::Portrait, false, QStringLiteral("vbench%1").arg(getpid())};
    QTemporaryDir dir;
    const int sheets = int(state.range(1));
    // Rounds of the floor and the run in turn; the medians are the figures.
    const int rounds = sheets >= 100 ? 2 : 7;
    std::vector<double> printed, floor;
    int lost = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < sheets; ++i)
                writeFloor(pdf, sheet, dir.filePath(QStringLiteral("floor%1.pdf").arg(i)), a4, dpi);
            floor.push_back(double(t.nsecsElapsed()) / 1e6 / sheets);
            // The run as the print window makes it: every sheet one job,
            // waited for to its end.
            t.restart();
            const std::unique_ptr<platform::PrintRun> run = printers.startRun();
            for (int i = 0; i < sheets; ++i)
                run->printPage(job, [&](QPainter& p, int d) { sheet.paint(p, d); });
            const std::vector<int> ids = run->finish();
            printed.push_back(double(t.nsecsElapsed()) / 1e6 / sheets);
            lost += int(std::count(ids.begin(), ids.end(), 0));
            // The queue works slower than jobs arrive: each round's jobs
            // are finished and removed before the next round.
            state.PauseTiming();
            removeJobs(ids);
            state.ResumeTiming();
        }
    }
    state.counters["ms_per_sheet"] = median(printed);
    state.counters["floor_ms_per_sheet"] = median(floor);
    state.counters["ratio"] = median(printed) / median(floor);
    state.counters["lost"] = lost;
}
BENCHMARK(BM_PrintSheets)
    ->ArgsProduct({{0, 1}, {10, 100}})
    ->ArgNames({"picture", "sheets"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Memory of the process at its peak since the last call, in MB.
double peakMbSinceLast()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    double kb = 0;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            kb = std::stod(line.substr(6));
    std::ofstream("/proc/self/clear_refs") << "5"; // the peak starts again from here
    return kb / 1024.0;
}

double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

void BM_OpenPrintWindow(benchmark::State& state)
{
    if (!queueReady(state))
        return;
    doc::CardDocument card;
    if (state.range(0) == 1) {
        card.CardWidth = card.CardHeight = float(9999 * platform::TwipsPerTenthMm);
        card.CardBackColor = 0xC0FFFF;
    }
    buildCard(card);
    print::PrintSession session;
    session.Printer.DeviceName = Queue;
    double ms = 0, peak = 0;
    for (auto _ : state) {
        peakMbSinceLast();
        const double before = residentMb();
        QElapsedTimer t;
        t.start();
        {
            const print::CardSnapshots snaps = print::TakeCardSnapshots(card);
            print::Form2 window(card, snaps, session);
            ms += double(t.nsecsElapsed()) / 1e6;
        }
        peak = std::max(peak, peakMbSinceLast() - before);
    }
    state.counters["open_ms"] = ms / double(state.iterations());
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_OpenPrintWindow)->Arg(0)->Arg(1)->ArgName("largest")->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PrintLargestCard(benchmark::State& state)
{
    if (!queueReady(state))
        return;
    const QPageSize paper = queuePaper(QStringLiteral("2A"));
    const Sheet sheet(state.range(0) == 0, 0, 999.9f);
    platform::PrinterService& printers = platform::printerService();
    const platform::PageJob job{Queue, paper, QPageLayout::Portrait, false, QStringLiteral("vbench%1").arg(getpid())};
    std::vector<int> jobs;
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        jobs.push_back(printers.printPage(job, [&](QPainter& p, int d) { sheet.paint(p, d); }));
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["ms_per_sheet"] = ms / double(state.iterations());
    removeJobs(jobs);
}
void BM_PaintTinyCardSheet(benchmark::State& state)
{
    const Sheet sheet(true, 9, 1.0f, QStringLiteral("0"), true);
    QTemporaryDir dir;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        writeFloor(pdf, sheet, dir.filePath(QStringLiteral("tiny.pdf")), QPageSize(QPageSize::A4), 600);
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    state.counters["ms_per_sheet"] = ms / double(state.iterations());
    state.counters["cards"] = double(sheet.cards.size());
}
BENCHMARK(BM_PaintTinyCardSheet)->Iterations(2)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PrintLargestCard)->Arg(0)->Arg(1)->ArgName("picture")->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
