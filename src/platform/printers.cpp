#include "platform/printers.h"

#include "platform/cupsjobs.h"
#include "platform/cupslibrary.h"
#include "platform/driversheets.h"
#include "platform/ipprequests.h"
#include "platform/pdfpages.h"
#include "platform/printrun.h"
#include "platform/shell.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>
#include <memory>

namespace platform {
namespace {
using namespace printsystem;

PrinterService* g_service = nullptr;

// The system's printers: the queues Qt lists, with what only CUPS tells
// (the driver's sheets and resolution, a paused queue, the jobs' states)
// asked of CUPS, and each page handed to CUPS as a PDF of its own.
class SystemPrinters : public PrinterService {
public:
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    Presence presence(const QString& name) override
    {
        // One short question about the queue costs a fraction of listing
        // every printer with all it offers; the list still decides when the
        // queue is not found that way. A service that does not answer lists
        // nothing: that says nothing of the queue.
        const Presence asked = queuePresence(name);
        return asked == Presence::Absent ? PrinterService::presence(name) : asked;
    }

    bool isAvailable(const QString& name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        return !info.isNull() && info.state() != QPrinter::Error;
    }

    std::vector<QPageSize> papers(const QString& name) override
    {
        const QList<QPageSize> list = QPrinterInfo::printerInfo(name).supportedPageSizes();
        return {list.begin(), list.end()};
    }

    QPageSize defaultPaper(const QString& name) override { return QPrinterInfo::printerInfo(name).defaultPageSize(); }

    int resolution(const QString& name) override
    {
        // Asked anew each time: the queue's driver may be set up again
        // while the program runs.
        if (const int dpi = driverResolution(name); dpi > 0)
            return dpi;
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return 0;
        QPrinter printer(info, QPrinter::HighResolution);
        return printer.resolution();
    }

    bool isPaused(const QString& name) override
    {
        const Destination d(name);
        const char* state = d.dest ? cups().getOption("printer-state", d.dest->num_options, d.dest->options) : nullptr;
        return state && std::atoi(state) == IPP_PSTATE_STOPPED;
    }

    QMarginsF minimumMargins(const QString& name, const QPageSize& paper,
                             QPageLayout::Orientation orientation) override
    {
        if (const DriverSheet* sheet = sheets_.find(name, paper))
            return turned(sheet->margins, orientation);
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return {};
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageSize(paper);
        printer.setPageOrientation(orientation);
        return printer.pageLayout().minimumMargins();
    }

    QSizeF sheetSize(const QString& name, const QPageSize& paper) override
    {
        if (const DriverSheet* sheet = sheets_.find(name, paper))
            return sheet->size;
        return PrinterService::sheetSize(name, paper);
    }

    bool openPrinterSetup() override
    {
        // A program started by its path with no arguments: nothing the user
        // or a printer name supplies reaches a command line.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("system-config-printer"));
        if (!tool.isEmpty() && QProcess::startDetached(tool, {}))
            return true;
        return ShellOpen(QStringLiteral("http://localhost:631/"));
    }

    QString port(const QString& name) override
    {
        // Qt names no device address; the queue's location stands for it,
        // and an address written there loses its user part.
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return {};
        const QString where = info.location();
        const QUrl url(where, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty())
            return url.toString(QUrl::RemoveUserInfo);
        return where;
    }

    int printPage(const PageJob& job, const PagePainter& paint) override
    {
        const WrittenPage page = pages_.writePage(job, paint);
        const int id = page.file.isEmpty() ? 0 : submitJob(page.job, page.file);
        if (!page.file.isEmpty())
            QFile::remove(page.file);
        return id;
    }

    std::unique_ptr<PrintRun> startRun() override { return std::make_unique<SystemRun>(*this, pages_, cupsCounter()); }

    Acceptance acceptance(const QString& name) override { return queueAcceptance(name); }

    std::vector<JobState> jobStates(const QString& printer, const std::vector<int>& jobs) override
    {
        std::vector<JobState> states;
        for (const JobInfo& job : queueJobInfos(printer, jobs))
            states.push_back(job.state);
        return states;
    }

    std::vector<JobInfo> jobInfos(const QString& printer, const std::vector<int>& jobs) override
    {
        return queueJobInfos(printer, jobs);
    }

private:
    DriverSheets sheets_;
    PdfPages pages_{*this};
};

// The run every printer service has unless it makes its own: page by page.
class PageByPageRun : public PrintRun {
public:
    explicit PageByPageRun(PrinterService& printers) : printers_(printers) {}
    void printPage(const PageJob& job, const PagePainter& paint) override
    {
        ids_.push_back(printers_.printPage(job, paint));
    }
    std::vector<int> sent() override { return ids_; }
    std::vector<int> finish(const std::function<bool()>&) override { return ids_; }

private:
    PrinterService& printers_;
    std::vector<int> ids_;
};
} // namespace

void setPrinterService(PrinterService* service) { g_service = service; }

PrinterService& printerService()
{
    static SystemPrinters real;
    return g_service ? *g_service : real;
}

std::unique_ptr<PrintRun> PrinterService::startRun() { return std::make_unique<PageByPageRun>(*this); }

Presence PrinterService::presence(const QString& name)
{
    return printerNames().contains(name) ? Presence::Present : Presence::Absent;
}

std::unique_ptr<PrintRun> systemRun(PrinterService& printers, JobCounter& counter, std::shared_ptr<void> keep)
{
    // The pages' writer lives as long as the run's threads; what the caller
    // keeps for them is let go last.
    struct Writer {
        Writer(PrinterService& printers, std::shared_ptr<void> k) : keep(std::move(k)), pages(printers) {}
        std::shared_ptr<void> keep;
        PdfPages pages;
    };
    const auto writer = std::make_shared<Writer>(printers, std::move(keep));
    return std::make_unique<SystemRun>(printers, writer->pages, counter, writer);
}

PrinterService::Acceptance PrinterService::acceptance(const QString&) { return {}; }

QSizeF PrinterService::sheetSize(const QString&, const QPageSize& paper) { return paper.size(QPageSize::Point); }

PrinterService::PageSetUp PrinterService::pageSetUp(const PageJob& job)
{
    PageSetUp setUp;
    setUp.dpi = resolution(job.printer);
    if (setUp.dpi <= 0)
        return setUp;
    setUp.sheet = sheetSize(job.printer, job.paper);
    setUp.margins = minimumMargins(job.printer, job.paper, job.orientation);
    return setUp;
}

std::vector<JobInfo> PrinterService::jobInfos(const QString& printer, const std::vector<int>& jobs)
{
    std::vector<JobInfo> infos;
    for (const JobState state : jobStates(printer, jobs))
        infos.push_back({state, 0});
    return infos;
}

std::vector<JobState> PrinterService::jobStates(const QString&, const std::vector<int>& jobs)
{
    return std::vector<JobState>(jobs.size(), JobState::Completed);
}

} // namespace platform
