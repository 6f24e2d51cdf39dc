#include "platform/printers.h"

#include "platform/modules.h"
#include "platform/safefile.h"
#include "platform/shell.h"
#include "platform/units.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <cups/cups.h>
#include <cups/ppd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace platform {
namespace {
PrinterService* g_service = nullptr;

// The CUPS functions the jobs use. The library is loaded on the first
// printer query or job, not when the program starts: it brings the TLS,
// Kerberos and DNS-SD libraries with it. All null when it cannot be loaded.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct Cups {
    template <typename F> static F* function(const char* name) { return libraryFunction<F>("cups", "2", name); }
    decltype(&cupsGetPPD) getPPD = function<decltype(cupsGetPPD)>("cupsGetPPD");
    decltype(&ppdOpenFile) openPPD = function<decltype(ppdOpenFile)>("ppdOpenFile");
    decltype(&ppdClose) closePPD = function<decltype(ppdClose)>("ppdClose");
    decltype(&cupsPrintFile) printFile = function<decltype(cupsPrintFile)>("cupsPrintFile");
    // A job made first and its document sent later.
    decltype(&cupsCreateJob) createJob = function<decltype(cupsCreateJob)>("cupsCreateJob");
    decltype(&cupsStartDocument) startDocument = function<decltype(cupsStartDocument)>("cupsStartDocument");
    decltype(&cupsWriteRequestData) writeData = function<decltype(cupsWriteRequestData)>("cupsWriteRequestData");
    decltype(&cupsFinishDocument) finishDocument = function<decltype(cupsFinishDocument)>("cupsFinishDocument");
    decltype(&cupsCancelJob2) cancelJob = function<decltype(cupsCancelJob2)>("cupsCancelJob2");
    decltype(&cupsLastError) lastError = function<decltype(cupsLastError)>("cupsLastError");
    // The queue as a destination: its state and its driver's defaults.
    decltype(&cupsGetNamedDest) getDest = function<decltype(cupsGetNamedDest)>("cupsGetNamedDest");
    decltype(&cupsFreeDests) freeDests = function<decltype(cupsFreeDests)>("cupsFreeDests");
    decltype(&cupsGetOption) getOption = function<decltype(cupsGetOption)>("cupsGetOption");
    decltype(&cupsCopyDestInfo) copyDestInfo = function<decltype(cupsCopyDestInfo)>("cupsCopyDestInfo");
    decltype(&cupsFreeDestInfo) freeDestInfo = function<decltype(cupsFreeDestInfo)>("cupsFreeDestInfo");
    decltype(&cupsFindDestDefault) findDestDefault = function<decltype(cupsFindDestDefault)>("cupsFindDestDefault");
    decltype(&ippGetResolution) resolutionOf = function<decltype(ippGetResolution)>("ippGetResolution");
    // A request of the program's own: the jobs of a run.
    decltype(&httpAssembleURIf) assembleUri = function<decltype(httpAssembleURIf)>("httpAssembleURIf");
    decltype(&ippPort) port = function<decltype(ippPort)>("ippPort");
    decltype(&cupsUser) user = function<decltype(cupsUser)>("cupsUser");
    decltype(&ippNewRequest) newRequest = function<decltype(ippNewRequest)>("ippNewRequest");
    decltype(&ippAddString) addString = function<decltype(ippAddString)>("ippAddString");
    decltype(&ippAddStrings) addStrings = function<decltype(ippAddStrings)>("ippAddStrings");
    decltype(&ippAddInteger) addInteger = function<decltype(ippAddInteger)>("ippAddInteger");
    decltype(&cupsDoRequest) doRequest = function<decltype(cupsDoRequest)>("cupsDoRequest");
    decltype(&ippFirstAttribute) firstAttribute = function<decltype(ippFirstAttribute)>("ippFirstAttribute");
    decltype(&ippNextAttribute) nextAttribute = function<decltype(ippNextAttribute)>("ippNextAttribute");
    decltype(&ippGetName) nameOf = function<decltype(ippGetName)>("ippGetName");
    decltype(&ippGetGroupTag) groupOf = function<decltype(ippGetGroupTag)>("ippGetGroupTag");
    decltype(&ippGetInteger) integerOf = function<decltype(ippGetInteger)>("ippGetInteger");
    decltype(&ippDelete) deleteIpp = function<decltype(ippDelete)>("ippDelete");
    bool loaded() const { return getPPD && openPPD && closePPD && printFile && lastError; }
    bool twoStepLoaded() const { return createJob && startDocument && writeData && finishDocument && cancelJob; }
    bool requestsLoaded() const
    {
        return assembleUri && port && user && newRequest && addString && addStrings && addInteger && doRequest
               && firstAttribute && nextAttribute && nameOf && groupOf && integerOf && deleteIpp;
    }
    bool destLoaded() const
    {
        return getDest && freeDests && getOption && copyDestInfo && freeDestInfo && findDestDefault && resolutionOf;
    }
};
#pragma GCC diagnostic pop

const Cups& cups()
{
    static const Cups c;
    return c;
}

// A sheet as the printer's driver describes it, in points: its size and
// the margins it cannot print on, for portrait.
struct DriverSheet {
    QSizeF size;
    QMarginsF margins;
};

// The margins of a portrait sheet on the same sheet turned a quarter: the
// portrait left edge becomes the landscape bottom.
QMarginsF turned(const QMarginsF& m, QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Portrait ? m : QMarginsF(m.top(), m.right(), m.bottom(), m.left());
}

// The queue's name as CUPS knows it, without an instance ("name/instance").
QByteArray queueName(const QString& printer) { return printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit(); }

// Every paper of the printer's driver description (PPD) by its key. Qt
// lists a paper close to a standard size as that standard size (B5 (JIS)
// as 516 x 729 points where the driver's sheet is 518 x 727); the print
// system would then centre Qt's page on the real sheet and shift every
// card. Empty for a printer without a driver description.
std::map<QString, DriverSheet> readDriverSheets(const QString& printer)
{
    std::map<QString, DriverSheet> sheets;
    const QByteArray name = queueName(printer);
    const Cups& c = cups();
    const char* file = c.loaded() ? c.getPPD(name.constData()) : nullptr;
    if (!file)
        return sheets;
    const QByteArray path(file);
    if (ppd_file_t* ppd = c.openPPD(path.constData())) {
        for (int i = 0; i < ppd->num_sizes; ++i) {
            const ppd_size_t& s = ppd->sizes[i];
            if (s.width <= 0 || s.length <= 0)
                continue;
            const QMarginsF m(s.left, s.length - s.top, s.width - s.right, s.bottom);
            sheets[QString::fromUtf8(s.name)] = DriverSheet{QSizeF(s.width, s.length), m};
        }
        c.closePPD(ppd);
    }
    ::unlink(path.constData());
    return sheets;
}

// The queue as CUPS describes it, freed when it goes.
struct Destination {
    cups_dest_t* dest = nullptr;
    explicit Destination(const QString& printer)
    {
        if (cups().destLoaded())
            dest = cups().getDest(CUPS_HTTP_DEFAULT, queueName(printer).constData(), nullptr);
    }
    ~Destination()
    {
        if (dest)
            cups().freeDests(1, dest);
    }
    Destination(const Destination&) = delete;
    Destination& operator=(const Destination&) = delete;
};

// The resolution the queue's driver prints at when a job names none (its
// "Resolution" default, as the print system gives it), the smaller of its
// two axes in dots per inch; 0 when the print system names none.
int driverResolution(const QString& printer)
{
    const Destination d(printer);
    if (!d.dest)
        return 0;
    const Cups& c = cups();
    cups_dinfo_t* info = c.copyDestInfo(CUPS_HTTP_DEFAULT, d.dest);
    if (!info)
        return 0;
    int dpi = 0;
    if (ipp_attribute_t* found = c.findDestDefault(CUPS_HTTP_DEFAULT, d.dest, info, "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = c.resolutionOf(found, 0, &y, &units);
        const double perInch = units == IPP_RES_PER_CM ? 2.54 : 1.0;
        if (x > 0 && y > 0)
            dpi = int(std::lround(std::min(x, y) * perInch));
    }
    c.freeDestInfo(info);
    return dpi;
}

// The options of a page's job, as Qt's own print engine sets them: the
// paper by the driver's name for it, one side, the turn for landscape.
class JobOptions {
public:
    explicit JobOptions(const PageJob& job) : media_(job.paper.key().toLocal8Bit())
    {
        list_.push_back({mediaName_, media_.data()});
        list_.push_back({sidesName_, oneSided_});
        if (job.orientation == QPageLayout::Landscape)
            list_.push_back({landscape_, none_});
    }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;
    int size() const { return int(list_.size()); }
    cups_option_t* data() { return list_.data(); }

private:
    char mediaName_[6] = "media", sidesName_[6] = "sides", oneSided_[10] = "one-sided", landscape_[10] = "landscape",
         none_[1] = "";
    QByteArray media_;
    std::vector<cups_option_t> list_;
};

// Hands a PDF file to CUPS as one job. The job's number, 0 when CUPS did
// not take it.
int submitJob(const PageJob& job, const QString& file)
{
    if (!cups().loaded())
        return 0;
    JobOptions options(job);
    return cups().printFile(queueName(job.printer).constData(), QFile::encodeName(file).constData(),
                            job.title.toUtf8().constData(), options.size(), options.data());
}

// Makes the job a page of `job` goes into, before the page is written;
// sendDocument sends the page. The job's number, 0 when CUPS did not take
// it.
int createJob(const PageJob& job)
{
    JobOptions options(job);
    return cups().createJob(CUPS_HTTP_DEFAULT, queueName(job.printer).constData(), job.title.toUtf8().constData(),
                            options.size(), options.data());
}

// Sends the PDF `file` as the one document of the job `id` that
// createJob made for `job`. False, and the job cancelled, when the
// document did not arrive whole (or there is none).
bool sendDocument(const PageJob& job, int id, const QString& file)
{
    const Cups& c = cups();
    const QByteArray name = queueName(job.printer);
    QFile f(file);
    bool sent = !file.isEmpty() && f.open(QIODevice::ReadOnly)
                && c.startDocument(CUPS_HTTP_DEFAULT, name.constData(), id, job.title.toUtf8().constData(),
                                   CUPS_FORMAT_AUTO, 1)
                       == HTTP_STATUS_CONTINUE;
    char buffer[65536];
    for (qint64 n = 0; sent && (n = f.read(buffer, sizeof buffer)) != 0;)
        sent = n > 0 && c.writeData(CUPS_HTTP_DEFAULT, buffer, size_t(n)) == HTTP_STATUS_CONTINUE;
    if (!file.isEmpty() && f.isOpen()) // a document begun is ended, whole or not
        sent = c.finishDocument(CUPS_HTTP_DEFAULT, name.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE && sent;
    if (!sent)
        c.cancelJob(CUPS_HTTP_DEFAULT, name.constData(), id, 0);
    return sent;
}

// A page written and waiting to be sent.
struct WrittenPage {
    PageJob job;
    QString file; // empty: the page could not be written
};

// A request about the printer's queue, as this program's user, or null
// when the queue's address cannot be made. cupsDoRequest frees it.
ipp_t* queueRequest(ipp_op_t operation, const QString& printer)
{
    const Cups& c = cups();
    char uri[HTTP_MAX_URI];
    if (c.assembleUri(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", c.port(), "/printers/%s",
                      queueName(printer).constData())
        < HTTP_URI_STATUS_OK)
        return nullptr;
    ipp_t* request = c.newRequest(operation);
    c.addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    c.addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, c.user());
    return request;
}

class SystemPrinters : public PrinterService {
public:
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    bool hasPrinter(const QString& name) override
    {
        // One short question about the queue costs a fraction of listing
        // every printer with all it offers; the list still decides when the
        // queue is not found that way.
        const Cups& c = cups();
        if (c.loaded() && c.requestsLoaded()) {
            if (ipp_t* request = queueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, name)) {
                c.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                            "printer-state");
                c.deleteIpp(c.doRequest(CUPS_HTTP_DEFAULT, request, "/")); // frees the request
                if (c.lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
                    return true;
            }
        }
        return PrinterService::hasPrinter(name);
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
        if (const DriverSheet* sheet = driverSheet(name, paper))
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
        const WrittenPage page = writePage(job, paint);
        const int id = page.file.isEmpty() ? 0 : submitJob(page.job, page.file);
        if (!page.file.isEmpty())
            QFile::remove(page.file);
        return id;
    }

    std::unique_ptr<PrintRun> startRun() override;

    std::vector<JobState> jobStates(const QString& printer, const std::vector<int>& jobs) override
    {
        const Cups& c = cups();
        if (!c.loaded() || !c.requestsLoaded())
            return std::vector<JobState>(jobs.size(), JobState::Gone);
        std::vector<JobState> states(jobs.size(), JobState::Gone);
        if (jobs.empty())
            return states;
        // Only the jobs from the oldest asked for on, and of each only its
        // number and state: a queue keeps the history of every job it
        // printed, and listing it whole costs more than painting a sheet.
        ipp_t* request = queueRequest(IPP_OP_GET_JOBS, printer);
        if (!request)
            return std::vector<JobState>(jobs.size(), JobState::Pending);
        c.addString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        c.addInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id",
                     std::max(1, *std::min_element(jobs.begin(), jobs.end())));
        static const char* const wanted[] = {"job-id", "job-state"};
        c.addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr, wanted);
        ipp_t* answer = c.doRequest(CUPS_HTTP_DEFAULT, request, "/"); // frees the request
        const ipp_status_t status = c.lastError();
        if (!answer || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
            c.deleteIpp(answer);
            // A queue that no longer exists took its jobs with it; any
            // other failure to ask says nothing about them yet.
            if (status != IPP_STATUS_ERROR_NOT_FOUND)
                std::fill(states.begin(), states.end(), JobState::Pending);
            return states;
        }
        // Each job is a group of its own: its number and its state.
        const auto record = [&](int id, int state) {
            const auto at = std::find(jobs.begin(), jobs.end(), id);
            if (id <= 0 || state <= 0 || at == jobs.end())
                return;
            JobState& s = states[size_t(at - jobs.begin())];
            switch (ipp_jstate_t(state)) {
            case IPP_JSTATE_COMPLETED: s = JobState::Completed; break;
            case IPP_JSTATE_CANCELED:
            case IPP_JSTATE_ABORTED: s = JobState::Failed; break;
            case IPP_JSTATE_PROCESSING: s = JobState::Printing; break;
            default: s = JobState::Pending; break;
            }
        };
        int id = 0, state = 0;
        for (ipp_attribute_t* a = c.firstAttribute(answer); a; a = c.nextAttribute(answer)) {
            const char* name = c.nameOf(a);
            if (!name) { // the end of a group
                record(id, state);
                id = state = 0;
            } else if (c.groupOf(a) == IPP_TAG_JOB && std::strcmp(name, "job-id") == 0) {
                id = c.integerOf(a, 0);
            } else if (c.groupOf(a) == IPP_TAG_JOB && std::strcmp(name, "job-state") == 0) {
                state = c.integerOf(a, 0);
            }
        }
        record(id, state);
        c.deleteIpp(answer);
        return states;
    }

    // The page as a PDF of the driver's own sheet, in a file of its own
    // that the caller removes once it has been sent. The page is set up
    // here, on the caller's thread; `write` paints and writes it, on
    // whichever thread calls it.
    WrittenPage writePage(const PageJob& job, const PagePainter& paint)
    {
        PageSetup page = setUpPage(job, resolution(job.printer));
        write(page, paint);
        return page.written;
    }

    // What writing a page needs to know of its printer, asked before the
    // page is painted, and the file it goes to.
    struct PageSetup {
        WrittenPage written;
        QString file;
        int dpi = 0;
        QPageLayout layout;
    };

    // `dpi` is the printer's resolution.
    PageSetup setUpPage(const PageJob& job, int dpi)
    {
        PageSetup page{WrittenPage{job, QString()}, QString(), dpi, QPageLayout()};
        if (page.dpi <= 0)
            return page;
        const DriverSheet* sheet = driverSheet(job.printer, job.paper);
        const QSizeF size = sheet ? sheet->size : job.paper.size(QPageSize::Point);
        const QMarginsF margins = minimumMargins(job.printer, job.paper, job.orientation);
        // The origin is the corner of the printable area: margins no wider
        // than the printer needs.
        page.layout = QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                  job.orientation, margins, QPageLayout::Point, QMarginsF());
        QTemporaryFile file(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX.pdf"));
        file.setAutoRemove(false);
        if (!file.open())
            return page;
        file.close();
        // The writer opens the file again by its name: the regular file made here only.
        if (!isWritableTarget(file.fileName(), nullptr))
            file.remove();
        else
            page.file = file.fileName();
        return page;
    }

    void write(PageSetup& page, const PagePainter& paint)
    {
        if (page.file.isEmpty())
            return;
        const PageJob& job = page.written.job;
        const std::lock_guard lock(writing_);
        QPrinter& pdf = pdfWriter();
        pdf.setOutputFileName(page.file);
        pdf.setDocName(job.title);
        pdf.setColorMode(job.colour ? QPrinter::Color : QPrinter::GrayScale);
        pdf.setResolution(page.dpi);
        pdf.setPageLayout(page.layout);
        QPainter p;
        bool written = p.begin(&pdf);
        if (written) {
            p.scale(page.dpi / TwipsPerInch, page.dpi / TwipsPerInch);
            paint(p, page.dpi);
            written = p.end();
        }
        if (written)
            page.written.file = page.file;
        else
            QFile::remove(page.file);
    }

private:
    const DriverSheet* driverSheet(const QString& printer, const QPageSize& paper)
    {
        auto known = sheets_.find(printer);
        if (known == sheets_.end())
            known = sheets_.emplace(printer, readDriverSheets(printer)).first;
        const auto sheet = known->second.find(paper.key());
        return sheet == known->second.end() ? nullptr : &sheet->second;
    }

    // One PDF writer for every page: building a printer per page costs
    // more than the page.
    QPrinter& pdfWriter()
    {
        if (!pdf_) {
            pdf_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
            pdf_->setOutputFormat(QPrinter::PdfFormat);
            pdf_->setCreator(QStringLiteral("Velmora"));
        }
        return *pdf_;
    }

    std::map<QString, std::map<QString, DriverSheet>> sheets_;
    std::mutex writing_; // one page at a time through the writer
    std::unique_ptr<QPrinter> pdf_;
};

// Runs `work` on another thread while the calling thread, when it is the
// program's main thread, goes on handling its events: the windows answer
// while a large page is painted and written. Events `work` posts to the
// main thread are handled before this returns. `start` hands the work to
// the thread that does it; without it the work has a thread of its own.
void whileAnswering(const std::function<void()>& work,
                    const std::function<void(std::function<void()>)>& start = {})
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    const auto job = [&] {
        work();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        // The last the working thread touches of this call's: it returns
        // as soon as it is told.
        const std::lock_guard lock(mutex);
        done = true;
        finished.notify_all();
    };
    std::thread own;
    if (start)
        start(job);
    else
        own = std::thread(job);
    loop.exec();
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return done; });
    lock.unlock();
    if (own.joinable())
        own.join();
}

// A run on the system's printers: every page is painted and written on one
// thread of the run's own while the caller's windows answer, and sent by
// another, so the next page is being painted while the last one travels to
// the print system. A page's painter is called on the painting thread; its
// fonts and the caches they fill on that thread stay warm for the whole run.
class SystemRun : public PrintRun {
public:
    explicit SystemRun(SystemPrinters& printers)
        : printers_(printers), sender_([this] { work(sends_); }), painter_([this] { work(tasks_); })
    {
    }
    ~SystemRun() override { finish(); }

    void printPage(const PageJob& job, const PagePainter& paint) override
    {
        // Each printer's resolution is asked once a run.
        auto dpi = dpi_.find(job.printer);
        if (dpi == dpi_.end())
            dpi = dpi_.emplace(job.printer, printers_.resolution(job.printer)).first;
        SystemPrinters::PageSetup page = printers_.setUpPage(job, dpi->second);
        // The print system takes longer to make a job than to take in its
        // page: the page's job is made while the page is painted (where
        // the print system's library can), else the page goes in one step.
        const auto out = std::make_shared<Outgoing>();
        out->job = job;
        out->made = !page.file.isEmpty() && cups().loaded() && cups().twoStepLoaded();
        if (out->made)
            post(sends_, [out] { out->id = createJob(out->job); });
        whileAnswering([&] { printers_.write(page, paint); },
                       [this](std::function<void()> work) { post(tasks_, std::move(work)); });
        out->file = page.written.file;
        post(sends_, [this, out] {
            int id = 0;
            if (out->made)
                id = out->id > 0 && sendDocument(out->job, out->id, out->file) ? out->id : 0;
            else if (!out->file.isEmpty())
                id = submitJob(out->job, out->file);
            if (!out->file.isEmpty())
                QFile::remove(out->file);
            const std::lock_guard lock(mutex_);
            ids_.push_back(id);
        });
    }

    std::vector<int> sent() override
    {
        const std::lock_guard lock(mutex_);
        return ids_;
    }

    std::vector<int> finish() override
    {
        {
            const std::lock_guard lock(mutex_);
            closed_ = true;
            wake_.notify_all();
        }
        if (painter_.joinable())
            painter_.join(); // no page is under way: it only has to wake
        // The last page may still be on its way: the windows answer meanwhile.
        if (sender_.joinable())
            whileAnswering([this] { sender_.join(); });
        return ids_;
    }

private:
    // A page on its way: its job, once made, and its file, once written.
    struct Outgoing {
        PageJob job;
        bool made = false; // its job is made before its page is sent
        int id = 0;
        QString file;
    };

    void post(std::deque<std::function<void()>>& queue, std::function<void()> work)
    {
        const std::lock_guard lock(mutex_);
        queue.push_back(std::move(work));
        wake_.notify_all();
    }

    // Waits for the next of `queue` and takes it; false once the run is
    // closed and nothing is left.
    template <typename T> bool take(std::deque<T>& queue, T& next)
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return closed_ || !queue.empty(); });
        if (queue.empty())
            return false;
        next = std::move(queue.front());
        queue.pop_front();
        return true;
    }

    // Does what is posted to `queue`, in order, until the run is closed.
    void work(std::deque<std::function<void()>>& queue)
    {
        std::function<void()> next;
        while (take(queue, next))
            next();
    }

    SystemPrinters& printers_;
    std::map<QString, int> dpi_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> sends_; // for the sending thread: jobs to make, pages to send
    std::deque<std::function<void()>> tasks_; // pages for the painting thread
    std::vector<int> ids_;
    bool closed_ = false;
    std::thread sender_;
    std::thread painter_;
};

std::unique_ptr<PrintRun> SystemPrinters::startRun() { return std::make_unique<SystemRun>(*this); }

// The run every printer service has unless it makes its own: page by page.
class PageByPageRun : public PrintRun {
public:
    explicit PageByPageRun(PrinterService& printers) : printers_(printers) {}
    void printPage(const PageJob& job, const PagePainter& paint) override
    {
        ids_.push_back(printers_.printPage(job, paint));
    }
    std::vector<int> sent() override { return ids_; }
    std::vector<int> finish() override { return ids_; }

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

bool PrinterService::hasPrinter(const QString& name) { return printerNames().contains(name); }

std::vector<JobState> PrinterService::jobStates(const QString&, const std::vector<int>& jobs)
{
    return std::vector<JobState>(jobs.size(), JobState::Completed);
}

} // namespace platform
