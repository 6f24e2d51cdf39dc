#pragma once
// For tests and benchmarks that print on the system's printers.
#include "platform/printers.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

namespace testenv {

// The printer service in use when it was made (the system's printers)
// answering every question: a test or benchmark overrides what it watches.
// It never opens the desktop's printer set-up.
struct ForwardingPrinters : platform::PrinterService {
    platform::PrinterService& real = platform::printerService();

    QStringList printerNames() override { return real.printerNames(); }
    platform::Presence presence(const QString& name) override { return real.presence(name); }
    QString defaultPrinterName() override { return real.defaultPrinterName(); }
    bool isAvailable(const QString& name) override { return real.isAvailable(name); }
    bool isPaused(const QString& name) override { return real.isPaused(name); }
    std::vector<QPageSize> papers(const QString& name) override { return real.papers(name); }
    QPageSize defaultPaper(const QString& name) override { return real.defaultPaper(name); }
    int resolution(const QString& name) override { return real.resolution(name); }
    QSizeF sheetSize(const QString& name, const QPageSize& paper) override { return real.sheetSize(name, paper); }
    PageSetUp pageSetUp(const platform::PageJob& job) override { return real.pageSetUp(job); }
    QMarginsF minimumMargins(const QString& name, const QPageSize& paper, QPageLayout::Orientation o) override
    {
        return real.minimumMargins(name, paper, o);
    }
    bool openPrinterSetup() override { return false; }
    QString port(const QString& name) override { return real.port(name); }
    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        return real.printPage(job, paint);
    }
    std::unique_ptr<platform::PrintRun> startRun() override { return real.startRun(); }
    std::vector<platform::JobState> jobStates(const QString& printer, const std::vector<int>& ids) override
    {
        return real.jobStates(printer, ids);
    }
    Acceptance acceptance(const QString& name) override { return real.acceptance(name); }
};

// A run handing every page to another run.
struct ForwardingRun : platform::PrintRun {
    std::unique_ptr<platform::PrintRun> inner;
    explicit ForwardingRun(std::unique_ptr<platform::PrintRun> to) : inner(std::move(to)) {}
    void printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        inner->printPage(job, paint);
    }
    std::vector<int> sent() override { return inner->sent(); }
    bool busy() override { return inner->busy(); }
    int held() override { return inner->held(); }
    void resend() override { inner->resend(); }
    std::function<bool()> setUpQuestion(const platform::PageJob& job) override { return inner->setUpQuestion(job); }
    std::vector<int> finish(const std::function<bool()>& giveUp) override { return inner->finish(giveUp); }
    std::vector<size_t> unconfirmed() override { return inner->unconfirmed(); }
    std::vector<size_t> unanswered() override { return inner->unanswered(); }
};

// Waits until none of `jobs` is still waiting or printing in the printer's
// queue, as the printer service in use tells; false when some still are
// after `msecs`.
inline bool waitForPrintJobs(const QString& printer, const std::vector<int>& jobs, int msecs)
{
    const QDeadlineTimer deadline(msecs);
    for (;;) {
        const std::vector<platform::JobState> states = platform::printerService().jobStates(printer, jobs);
        if (std::none_of(states.begin(), states.end(), [](platform::JobState s) {
                return s == platform::JobState::Pending || s == platform::JobState::Printing;
            }))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

} // namespace testenv
