// What printing costs on the CUPS PDF test queue "VelmoraTestPDF".
//   BM_PrintSheets/mode/N   N sheets of ten cards (A4 portrait, corner marks)
//                           of a card with six objects, one of them a
//                           1000 x 1000 logo; mode 0 text, 1 picture. Each
//                           sheet is one job, rendered and handed to the
//                           queue. Its floor, measured in the same run:
//                           the sheet's content drawn straight into a Qt
//                           PDF file of its own (each object's plain
//                           drawing call in every slot, no program code).
//                           ms_per_sheet, floor_ms_per_sheet and ratio are
//                           the figures to read, paint_ratio the same for
//                           the painting alone (the sheet written to a file
//                           as the floor is); images and floor_images count
//                           the picture objects of one page.
//   BM_PrintWindowCopies/m  the same ten-card sheet (its layout as the
//                           window makes it) printed as ten copies through
//                           the print window, mode 0 text, 1 picture, from
//                           the click on the print button until the last
//                           copy is handed to the queue (the wait for the
//                           printer to finish is not counted), against the
//                           same floor: ms_per_sheet, floor_ms_per_sheet,
//                           ratio (medians of 5 rounds); cards, the cards a
//                           window sheet holds.
//   BM_OpenPrintWindow/c    the print command's captures and the print
//                           window until it has loaded, for the standard
//                           card (0) and the largest the size dialog
//                           allows, 999.9 x 999.9 mm (1): open_ms and
//                           peak_mb (memory added at the peak).
//   BM_PrintLargestCard/m   one sheet holding the largest card (paper 2A),
//                           mode 0 text, 1 picture: ms_per_sheet.
//   BM_PaintTinyCardSheet/m one A4 sheet of a plain 1 x 1 mm card with gaps
//                           of 0.1 mm, mode 0 text, 1 picture, painted into
//                           a Qt PDF file at 600 dpi, the page's writing
//                           included: ms_per_sheet, cards, the floor (one
//                           small rectangle a card and the same marks,
//                           drawn straight), ratio, and longest_gap_ms, the
//                           longest time between two reports of progress
//                           when the sheet is painted on the caller's
//                           thread, the page's writing included; and, with
//                           the queue, window_gap_ms: the longest time the
//                           main thread handles no event while the system's
//                           print run paints, writes and sends the sheet
//                           (run_ms), which is what the print window's user
//                           waits at most for an answer.
#include "benchcards.h"
#include "document/creators.h"
#include "common/printjobs.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "print/form2.h"
#include "print/marks.h"
#include "print/printcommand.h"
#include "print/sheetlayout.h"
#include "print/sheetprint.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <fstream>
#include <functional>
#include <memory>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

// VELMORA_BENCH_QUEUE names another queue, such as one of the same driver
// that writes to /dev/null: the PDF queue makes a PDF of every job and
// drains slower than jobs arrive. Both turn every job into PostScript with
// Ghostscript as it arrives, on this machine, beside the run being timed;
// a queue whose driver hands the PDF on unchanged leaves the machine to the
// run: the cups-pdf driver description with the line
//   *cupsFilter: "application/pdf 0 -"
// added, and the device file:/dev/null.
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
// printer's resolution) with the sheet's content drawn straight, by one
// writer kept for every sheet: in every slot the background and each object
// by its one drawing call (texts by drawText, in their fonts), then the
// same corner marks.
void drawStraight(QPainter& p, const Sheet& sheet)
{
    const doc::CardDocument& card = sheet.card;
    const bool text = sheet.options.textMode;
    std::vector<QFont> fonts;
    const std::vector<const doc::CardObject*> objects = card.objectsInZOrder();
    for (const doc::CardObject* o : objects)
        fonts.push_back(QFont(o->FontName, int(o->FontSize)));
    QPen marks(Qt::black, 4 * 1440.0 / 600);
    for (const print::CardSlot& s : sheet.cards) {
        if (!s.Visible)
            continue;
        const QRectF at(s.Left, s.Top, sheet.content.cardWidth, sheet.content.cardHeight);
        if (!text) {
            p.drawImage(at, sheet.content.card);
        } else {
            p.fillRect(at, platform::toQColor(card.CardBackColor));
            for (size_t i = 0; i < objects.size(); ++i) {
                const doc::CardObject& o = *objects[i];
                const QRectF box(s.Left + o.Left, s.Top + o.Top, o.Width, o.Height);
                switch (o.Type) {
                case doc::ControlType::Label:
                    p.setFont(fonts[i]);
                    p.setPen(platform::toQColor(o.ForeColor));
                    p.drawText(box.topLeft() + QPointF(0, 200), o.Caption);
                    break;
                case doc::ControlType::Image: p.drawImage(box, o.Picture); break;
                case doc::ControlType::Shape:
                    p.setPen(platform::toQColor(o.BorderColor));
                    p.setBrush(Qt::NoBrush);
                    p.drawRect(box);
                    break;
                case doc::ControlType::Line:
                    p.setPen(platform::toQColor(o.BorderColor));
                    p.drawLine(QPointF(s.Left + o.X1, s.Top + o.Y1), QPointF(s.Left + o.X2, s.Top + o.Y2));
                    break;
                }
            }
        }
        p.setPen(marks);
        for (const QLineF& l : print::CornerMarks(s))
            p.drawLine(l);
    }
}

// A page written with `paint` into `file` at `dpi`, grey.
void writePdf(QPrinter& pdf, const QString& file, const QPageSize& paper, int dpi,
              const std::function<void(QPainter&)>& paint)
{
    pdf.setOutputFileName(file);
    pdf.setColorMode(QPrinter::GrayScale);
    pdf.setResolution(dpi);
    pdf.setPageLayout(QPageLayout(paper, QPageLayout::Portrait, QMarginsF()));
    QPainter p(&pdf);
    p.scale(dpi / 1440.0, dpi / 1440.0);
    paint(p);
}

void writeFloor(QPrinter& pdf, const Sheet& sheet, const QString& file, const QPageSize& paper, int dpi)
{
    writePdf(pdf, file, paper, dpi, [&](QPainter& p) { drawStraight(p, sheet); });
}

// The floor of `sheets` sheets written one after another into files of
// `dir`, per sheet, in ms.
double floorMsPerSheet(QPrinter& pdf, const Sheet& sheet, const QTemporaryDir& dir, const QPageSize& paper, int dpi,
                       int sheets)
{
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < sheets; ++i)
        writeFloor(pdf, sheet, dir.filePath(QStringLiteral("floor%1.pdf").arg(i)), paper, dpi);
    return double(t.nsecsElapsed()) / 1e6 / sheets;
}

// The picture objects of a PDF file (soft masks not counted).
int imageObjects(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray pdf = f.readAll();
    return int(pdf.count("/Subtype /Image"))
           - int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/SMask \\d"))));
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
    std::vector<double> printed, floor, painted;
    int lost = 0;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            floor.push_back(floorMsPerSheet(pdf, sheet, dir, a4, dpi, sheets));
            // The same sheets painted by the program into files of their own.
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < sheets; ++i)
                writePdf(pdf, dir.filePath(QStringLiteral("own%1.pdf").arg(i)), a4, dpi,
                         [&](QPainter& p) { sheet.paint(p, dpi); });
            painted.push_back(double(t.nsecsElapsed()) / 1e6 / sheets);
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
    state.counters["paint_ms_per_sheet"] = median(painted);
    state.counters["paint_ratio"] = median(painted) / median(floor);
    // The pictures on one page, as the program writes it and on the floor.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    writePdf(pdf, own, a4, dpi, [&](QPainter& p) { sheet.paint(p, dpi); });
    state.counters["images"] = imageObjects(own);
    state.counters["floor_images"] = imageObjects(dir.filePath(QStringLiteral("floor0.pdf")));
}
BENCHMARK(BM_PrintSheets)
    ->ArgsProduct({{0, 1}, {10, 100}})
    ->ArgNames({"picture", "sheets"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The system's printers, noting when a run has handed its last page over.
struct HandOverClock : testenv::ForwardingPrinters {
    QElapsedTimer clock;
    qint64 handedOver = 0;
    std::vector<int> jobs;

    std::unique_ptr<platform::PrintRun> startRun() override
    {
        struct Run : testenv::ForwardingRun {
            HandOverClock& owner;
            explicit Run(HandOverClock& o) : ForwardingRun(o.real.startRun()), owner(o) {}
            std::vector<int> finish(const std::function<bool()>& giveUp) override
            {
                const std::vector<int> ids = inner->finish(giveUp);
                owner.handedOver = owner.clock.nsecsElapsed();
                owner.jobs.insert(owner.jobs.end(), ids.begin(), ids.end());
                return ids;
            }
        };
        return std::make_unique<Run>(*this);
    }
};

// Every question answered with its first button, unseen.
struct Unseen : platform::PromptService {
    int ask(QWidget*, const QString&, int, const QString&) override { return platform::vbOK; }
};

void BM_PrintWindowCopies(benchmark::State& state)
{
    if (!queueReady(state))
        return;
    const bool text = state.range(0) == 0;
    const int copies = 10;
    const Sheet floorSheet(text, 9);
    const QPageSize a4 = queuePaper(QStringLiteral("A4"));
    const int dpi = platform::printerService().resolution(Queue);
    QTemporaryDir dir;
    HandOverClock printers;
    Unseen prompts;
    platform::setPrinterService(&printers);
    platform::setPromptService(&prompts);
    print::PrintSession session;
    session.Printer.DeviceName = Queue;
    const print::CardSnapshots snaps = print::TakeCardSnapshots(floorSheet.card);
    print::Form2 window(floorSheet.card, snaps, session);
    for (int i = 0; i < window.combo2->count(); ++i)
        if (window.combo2->itemData(i, Qt::UserRole).toInt() == 9) // A4
            window.combo2->setCurrentIndex(i);
    window.Option1[text ? 0 : 1]->setChecked(true);
    window.Text2->setText(QString::number(copies));
    // The window's clock runs as the wall's until every copy is handed
    // over; then the wait for the printer ends at its first question.
    window.Clock = [&printers, n = qint64(0)]() mutable {
        return printers.handedOver > 0 ? n += qint64(1) << 40 : QDeadlineTimer::current().deadline();
    };
    std::vector<double> printed, floor;
    for (auto _ : state) {
        for (int round = 0; round < 5; ++round) {
            QPrinter pdf(QPrinter::HighResolution);
            pdf.setOutputFormat(QPrinter::PdfFormat);
            floor.push_back(floorMsPerSheet(pdf, floorSheet, dir, a4, dpi, copies));
            printers.jobs.clear();
            printers.handedOver = 0;
            printers.clock.start();
            window.cool_Click(print::Form2::PrintButton);
            printed.push_back(double(printers.handedOver) / 1e6 / copies);
            state.PauseTiming();
            removeJobs(printers.jobs);
            state.ResumeTiming();
        }
    }
    platform::setPromptService(nullptr);
    platform::setPrinterService(nullptr);
    int cards = 0;
    for (const print::CardSlot& s : window.Picture1_0->Image1)
        cards += s.Visible;
    state.counters["ms_per_sheet"] = median(printed);
    state.counters["floor_ms_per_sheet"] = median(floor);
    state.counters["ratio"] = median(printed) / median(floor);
    state.counters["cards"] = cards;
}
BENCHMARK(BM_PrintWindowCopies)->Arg(0)->Arg(1)->ArgName("picture")->Iterations(1)->Unit(benchmark::kMillisecond);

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
    const bool text = state.range(0) == 0;
    Sheet sheet(text, 9, 1.0f, QStringLiteral("1"), true);
    QTemporaryDir dir;
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    const QPageSize a4(QPageSize::A4);
    std::vector<double> own, floor;
    double longestGap = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer t;
            t.start();
            writeFloor(pdf, sheet, dir.filePath(QStringLiteral("floor.pdf")), a4, 600);
            floor.push_back(double(t.nsecsElapsed()) / 1e6);
            // The sheet as a print run paints it, with its reports of
            // progress; the last gap ends when the page is written.
            qint64 last = 0;
            t.restart();
            writePdf(pdf, dir.filePath(QStringLiteral("tiny.pdf")), a4, 600, [&](QPainter& p) {
                print::PaintSheet(p, 600, sheet.content, sheet.options, [&](size_t, size_t) {
                    const qint64 now = t.nsecsElapsed();
                    longestGap = std::max(longestGap, double(now - last) / 1e6);
                    last = now;
                });
            });
            const qint64 end = t.nsecsElapsed();
            longestGap = std::max(longestGap, double(end - last) / 1e6);
            own.push_back(double(end) / 1e6);
        }
    }
    state.counters["ms_per_sheet"] = median(own);
    state.counters["floor_ms_per_sheet"] = median(floor);
    state.counters["ratio"] = median(own) / median(floor);
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["cards"] = double(print::PrintedSlots(sheet.content, sheet.options).size());
    if (!platform::printerService().printerNames().contains(Queue))
        return;
    // The sheet through the system's run, as the print window sends it; a
    // timer that fires whenever the main thread handles its events tells
    // how long it went without.
    const platform::PageJob job{Queue, queuePaper(QStringLiteral("A4")), QPageLayout::Portrait, false,
                                QStringLiteral("vbench%1").arg(getpid())};
    QElapsedTimer t;
    qint64 last = 0, windowGap = 0;
    QTimer answer;
    answer.setInterval(0);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        const qint64 now = t.nsecsElapsed();
        windowGap = std::max(windowGap, now - last);
        last = now;
    });
    t.start();
    answer.start();
    const std::unique_ptr<platform::PrintRun> run = platform::printerService().startRun();
    run->printPage(job, [&](QPainter& p, int d) { sheet.paint(p, d); });
    const std::vector<int> ids = run->finish();
    const qint64 end = t.nsecsElapsed();
    answer.stop();
    windowGap = std::max(windowGap, end - last);
    state.counters["window_gap_ms"] = double(windowGap) / 1e6;
    state.counters["run_ms"] = double(end) / 1e6;
    removeJobs(ids);
}
BENCHMARK(BM_PaintTinyCardSheet)->Arg(0)->Arg(1)->ArgName("picture")->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PrintLargestCard)->Arg(0)->Arg(1)->ArgName("picture")->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace
