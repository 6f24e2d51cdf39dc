#pragma once
// The installed printers: their names, papers, resolution and unprintable
// margins, and the desktop's printer set-up. The print window and the print
// command ask through this service so tests can script the printers; the
// real service asks the system's print system (CUPS) through Qt.
//
// Nothing here changes a printer's own settings: the paper and orientation
// the user chooses belong to this program's print jobs only.
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

// One print job of one page: where it goes and how the printer is set up.
struct PageJob {
    QString printer;
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool colour = false;    // false: monochrome
    QString title;          // the job's name in the print queue
};

// Paints the page: the painter's unit is one twip, its origin the top-left
// corner of the printable area; dpi is the printer's resolution for the job.
using PagePainter = std::function<void(QPainter& p, int dpi)>;

// What has become of a print job in the print system.
enum class JobState {
    Pending,   // waiting or held
    Printing,  // being printed
    Completed, // printed
    Failed,    // aborted by the print system or cancelled
    Gone,      // the print system knows it no more (its queue was removed)
};

// Whether the print system has a printer, as far as it answers.
enum class Presence {
    Present,
    Absent,   // the print system answers without it
    NoAnswer, // the print service does not answer (stopped, or starting again)
};

// A print run: pages handed in one after another, each its own job, sent in
// the order given.
class PrintRun {
public:
    virtual ~PrintRun() = default;
    // Paints the page now (the painter as for printPage); it may reach the
    // printer later.
    virtual void printPage(const PageJob& job, const PagePainter& paint) = 0;
    // The job numbers of the pages sent so far, in the order they were
    // handed in, 0 for each that did not reach its printer; pages still on
    // their way are not among them. Does not wait.
    virtual std::vector<int> sent() = 0;
    // Waits until every page has been sent: the job numbers in the order
    // the pages were handed in, 0 for each page that did not reach its
    // printer.
    virtual std::vector<int> finish() = 0;
    // The job numbers among those sent whose hand-over the print system did
    // not confirm: it stopped answering once the page had gone out, and the
    // job could not be cancelled, so it may print. Does not wait.
    virtual std::vector<int> unconfirmed() { return {}; }
};

class PrinterService {
public:
    virtual ~PrinterService() = default;
    // Every installed printer's name, in the system's order.
    virtual QStringList printerNames() = 0;
    // Whether the printer is installed; by default, whether printerNames
    // lists it.
    virtual Presence presence(const QString& name);
    // The system's default printer; empty when there is none.
    virtual QString defaultPrinterName() = 0;
    // True when the printer exists and is not in an error state, so a job
    // can be sent to it.
    virtual bool isAvailable(const QString& name) = 0;
    // True when the printer's queue is paused (stopped in the print
    // system): it keeps the jobs it is given until someone resumes it.
    virtual bool isPaused(const QString& name) = 0;
    // The papers the printer offers, in its own order.
    virtual std::vector<QPageSize> papers(const QString& name) = 0;
    // The paper the printer uses when a job names none (invalid when unknown).
    virtual QPageSize defaultPaper(const QString& name) = 0;
    // Dots per inch of this program's print jobs on the printer: the
    // resolution its driver prints at by default (0 when unknown).
    virtual int resolution(const QString& name) = 0;
    // What the printer cannot print on at each edge of the paper in the
    // orientation, in points.
    virtual QMarginsF minimumMargins(const QString& name, const QPageSize& paper,
                                     QPageLayout::Orientation orientation) = 0;
    // Opens the desktop's printer set-up: the printer settings program when
    // installed, else the print system's own web page on this machine. True
    // when something was started.
    virtual bool openPrinterSetup() = 0;
    // Where the printer is attached, for people to read: the device address
    // without any user name or password it may carry.
    virtual QString port(const QString& name) = 0;
    // Prints one job of one page on the printer's own sheet of the paper
    // (its exact size, not a standard size near it). Gives the job's number
    // in the printer's queue, or 0 when the job did not reach the printer.
    virtual int printPage(const PageJob& job, const PagePainter& paint) = 0;
    // A run of pages on these printers; by default each page is printed as
    // printPage prints it, before the next is painted.
    virtual std::unique_ptr<PrintRun> startRun();
    // What has become of each of `jobs` (numbers printPage or a run gave) on
    // the printer, in the same order. By default every job counts as
    // printed: a service that cannot follow its jobs reports no loss.
    virtual std::vector<JobState> jobStates(const QString& printer, const std::vector<int>& jobs);
};

void setPrinterService(PrinterService* service); // nullptr: the system's printers
PrinterService& printerService();

} // namespace platform
