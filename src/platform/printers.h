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
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace platform {

class PrinterService;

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

// A job as the print system tells of it: its state, and when the print
// service made it (seconds as the service counts them; 0 when it does not
// say). A service that started afresh may give the number of a job it
// forgot to another job, made at another time.
struct JobInfo {
    JobState state = JobState::Pending;
    qint64 created = 0;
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
    // handed in, 0 for each that did not reach its printer; it ends before
    // the first page still on its way or held. Does not wait.
    virtual std::vector<int> sent() = 0;
    // True while a page handed in is still on its way: neither sent, nor
    // refused, nor held. Does not wait.
    virtual bool busy() { return false; }
    // How many pages the print service did not take because it did not
    // answer: each is held, and nothing of it prints, until resend hands
    // it over again. Does not wait.
    virtual int held() { return 0; }
    // Hands the held pages over again, in order, once the print service
    // answers; a job the run made for one of them whose document never
    // arrived is cancelled first. Does not wait.
    virtual void resend() {}
    // The question that sets a page of `job` up: what the page needs to
    // know of its printer, asked of the print service. It may run on any
    // thread and outlive the run (it holds what it needs); true once the
    // set-up is known. The run keeps only a set-up the service told: a
    // service that did not answer is asked again by the next question.
    // Empty when nothing is left to ask. A page whose set-up no question
    // asked is set up as it is painted.
    virtual std::function<bool()> setUpQuestion(const PageJob& job)
    {
        (void)job;
        return {};
    }
    // Waits until every page has been sent, the windows answering: the
    // job numbers in the order the pages were handed in, 0 for each page
    // that did not reach its printer (a held page among them). Once
    // `giveUp` says so (a stop while the print service does not answer)
    // it waits no more: a page still waiting is not sent, and the one on
    // its way may print or not (unconfirmed).
    virtual std::vector<int> finish(const std::function<bool()>& giveUp = {}) = 0;
    // The pages (by their place in the run, from 0) that may print though
    // the print system never confirmed it: it stopped answering once the
    // page had gone out, and the job could not be cancelled. Does not wait.
    virtual std::vector<size_t> unconfirmed() { return {}; }
    // The pages (by their place in the run) that were not sent because the
    // print service did not answer: held when the run finished, or still
    // waiting when it was given up. Does not wait.
    virtual std::vector<size_t> unanswered() { return {}; }
};

// What became of a page's document handed to its job.
enum class Handover {
    Sent,        // the print system took it whole, or its job is past cancelling
    Refused,     // the print system answered and did not take it; its job is cancelled
    Unanswered,  // the service did not answer and nothing of it prints: it never began, or its job is cancelled
    Unconfirmed, // the service stopped answering once it had begun, and its job could not be cancelled: it may print
};

// The print system's side of a run on the system's printers: where a
// page's job is made, its document sent, and a job of the run's whose
// document never arrived cancelled. The system's printers hand over to
// CUPS; tests stop, restart and hang a print service of their own here.
class JobCounter {
public:
    virtual ~JobCounter() = default;
    struct Made {
        int id = 0;           // the job's number, 0: no job
        bool answered = true; // false: the print service did not answer
    };
    // True when a job can be made first and its document sent later.
    virtual bool twoStep() = 0;
    // Makes the job a page goes into, before the page is written, under
    // `name` (new for each job): a job the service made but whose answer
    // never came is found again by it.
    virtual Made create(const PageJob& job, const QString& name) = 0;
    // Cancels the job made under `name` for `job`, if the service made one:
    // false only when the service did not answer.
    virtual bool cancelNamed(const PageJob& job, const QString& name)
    {
        (void)job;
        (void)name;
        return true;
    }
    // Sends the PDF `file` as the one document of the job `id` made for
    // `job`.
    virtual Handover send(const PageJob& job, int id, const QString& file) = 0;
    // Hands the PDF `file` over as one job, in one step.
    virtual Made submit(const PageJob& job, const QString& file) = 0;
    // Cancels the job `id` of `job`'s printer: false only when the print
    // service did not answer (a job it no longer knows, or has ended,
    // needs no cancelling).
    virtual bool cancel(const PageJob& job, int id) = 0;
    // Whether the job `id` of `job`'s printer holds its document: a job
    // whose document was on its way when the service stopped answering
    // either got it whole or waits for it for good. Unknown where the
    // service cannot tell.
    enum class Documents { Whole, Missing, NoAnswer, Unknown };
    virtual Documents documentOf(const PageJob& job, int id)
    {
        (void)job;
        (void)id;
        return Documents::Unknown;
    }
};

// A run as the system's printers make one: each page written as a PDF of
// the printer's sheet on a thread of the run's own while the caller's
// windows answer, and handed over at `counter` on another. A run given up
// leaves its last question to the print service to end on its own: the
// run's threads hold `keep` until they have ended, and `printers` and
// `counter` live at least as long as it (or for the whole program).
std::unique_ptr<PrintRun> systemRun(PrinterService& printers, JobCounter& counter, std::shared_ptr<void> keep = {});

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
    // Whether the printer's queue takes new jobs; when it does not, the
    // reason its administrator gave, if any. By default every queue takes
    // them, as does one of a print service that does not answer.
    struct Acceptance {
        bool accepting = true;
        QString reason;
    };
    virtual Acceptance acceptance(const QString& name);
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
    // The printer's own sheet of the paper in points, portrait: its
    // driver's exact size where it names one (a paper close to a standard
    // size is listed as that size), else the paper's.
    virtual QSizeF sheetSize(const QString& name, const QPageSize& paper);
    // What painting a page of `job` needs to know of its printer, asked of
    // the print service: its resolution (0: the service did not tell it),
    // and, once that is known, its sheet and unprintable margins for the
    // job's paper and orientation.
    struct PageSetUp {
        int dpi = 0;
        QSizeF sheet;      // points, portrait
        QMarginsF margins; // points, in the job's orientation
    };
    virtual PageSetUp pageSetUp(const PageJob& job);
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
    // The same, each with when its job was made; by default the states
    // jobStates tells, without a time.
    virtual std::vector<JobInfo> jobInfos(const QString& printer, const std::vector<int>& jobs);
};

void setPrinterService(PrinterService* service); // nullptr: the system's printers
PrinterService& printerService();

} // namespace platform
