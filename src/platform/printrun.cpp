#include "platform/printrun.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QUuid>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include <memory>

namespace platform::printsystem {

void whileAnswering(const std::function<void()>& work, const std::function<void(std::function<void()>)>& start)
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

namespace {

// A name no other job has, to find a job again by.
QString newJobName() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// A page on its way: its job, once made, and its file, once written.
struct Page {
    PageJob job;
    size_t slot = 0;       // its place in the run
    bool twoStep = false;  // its job is made before its page is sent
    JobCounter::Made made; // the job made while the page was painted
    QString name;          // the name the last job asked for it was made under
    QString file;
    int halfMade = 0; // a job made for it whose document never arrived: cancelled before it goes again
    // The name of a job asked for it that the service did not answer: it
    // may have made it all the same, and it is cancelled before the page
    // goes again.
    QString unansweredName;
    // A job whose document was on its way when the service stopped
    // answering: once it answers, the job says whether it got it whole or
    // waits for it for good (then it is cancelled and the page goes again).
    int unconfirmed = 0;
};

// Waits until `done`, the windows answering when on the main thread;
// false when `giveUp` said so first.
bool waitUntil(const std::function<bool()>& done, const std::function<bool()>& giveUp)
{
    const QCoreApplication* app = QCoreApplication::instance();
    const bool answering = app && QThread::currentThread() == app->thread();
    while (!done()) {
        if (giveUp && giveUp())
            return false;
        if (answering) {
            QEventLoop pause;
            QTimer::singleShot(20, &pause, &QEventLoop::quit);
            pause.exec();
        } else {
            QThread::msleep(20);
        }
    }
    return true;
}

} // namespace

struct SystemRun::Shared {
    Shared(PrinterService& p, PdfPages& w, JobCounter& c, std::shared_ptr<void> k)
        : printers(p), pages(w), counter(c), keep(std::move(k))
    {
    }
    PrinterService& printers;
    PdfPages& pages;
    JobCounter& counter;
    std::shared_ptr<void> keep;

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::function<void()>> sends; // for the sending thread: jobs to make, pages to send
    std::deque<std::function<void()>> tasks; // pages for the painting thread
    std::vector<int> ids;                    // each page's job, 0 until it is sent
    std::vector<bool> settled;               // sent or refused
    std::vector<size_t> unconfirmed;         // pages whose hand-over the print system did not confirm
    std::vector<size_t> unanswered;          // pages not sent because the print service did not answer
    std::vector<std::shared_ptr<Page>> held; // pages the print service did not answer for
    // Each printer's set-up for a paper and an orientation, as the print
    // service told it; a set-up it did not tell is marked, not kept.
    struct SetUp {
        bool told = false;
        PrinterService::PageSetUp printer;
    };
    std::map<QString, SetUp> setUps;
    int underway = 0;                        // sending tasks posted and not yet done
    long current = -1;                       // the page the sending thread hands over now
    bool closed = false;
    bool abandoned = false; // given up: pages still waiting are not sent
    bool senderDone = false;

    void post(std::deque<std::function<void()>>& queue, std::function<void()> work)
    {
        const std::lock_guard lock(mutex);
        if (&queue == &sends)
            ++underway;
        queue.push_back(std::move(work));
        wake.notify_all();
    }

    // Does what is posted to `queue`, in order, until the run is closed
    // and nothing is left.
    void work(std::deque<std::function<void()>>& queue)
    {
        for (;;) {
            std::function<void()> next;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return closed || !queue.empty(); });
                if (queue.empty())
                    break;
                next = std::move(queue.front());
                queue.pop_front();
            }
            next();
            if (&queue == &sends) {
                const std::lock_guard lock(mutex);
                --underway;
            }
        }
        if (&queue == &sends) {
            const std::lock_guard lock(mutex);
            senderDone = true;
        }
    }

    // The page's end in this run: its job (0: not sent), its file gone.
    void settle(const Page& page, int id, bool unconfirmedPage = false)
    {
        if (!page.file.isEmpty())
            QFile::remove(page.file);
        const std::lock_guard lock(mutex);
        ids[page.slot] = id;
        settled[page.slot] = true;
        if (unconfirmedPage)
            unconfirmed.push_back(page.slot);
    }

    static QString setUpKey(const PageJob& job)
    {
        return job.printer + QLatin1Char('\n') + job.paper.key() + QLatin1Char('\n')
               + QString::number(int(job.orientation));
    }

    // The printer's set-up for the job, asked of the print service unless
    // it told it already (`told` once it has).
    SetUp setUp(const PageJob& job)
    {
        const QString key = setUpKey(job);
        if (std::optional<SetUp> known = setUpOf(job); known && known->told)
            return *known;
        const PrinterService::PageSetUp asked = printers.pageSetUp(job);
        if (asked.dpi > 0)
            pages.makeWriter();
        const std::lock_guard lock(mutex);
        SetUp& known = setUps[key];
        if (!known.told) {
            known.told = asked.dpi > 0;
            known.printer = asked;
        }
        return known;
    }

    // The set-up a question found for the job: none when no question asked.
    std::optional<SetUp> setUpOf(const PageJob& job)
    {
        const std::lock_guard lock(mutex);
        const auto known = setUps.find(setUpKey(job));
        if (known == setUps.end())
            return std::nullopt;
        return known->second;
    }

    bool givenUp()
    {
        const std::lock_guard lock(mutex);
        return abandoned;
    }

    // Keeps the page to go again; a run given up sends it no more.
    void hold(const std::shared_ptr<Page>& page)
    {
        {
            const std::lock_guard lock(mutex);
            if (!abandoned) {
                held.push_back(page);
                return;
            }
        }
        settle(*page, page->unconfirmed, page->unconfirmed > 0);
    }

    // Hands the page over, on the sending thread.
    void handOver(const std::shared_ptr<Page>& page)
    {
        const PageJob& job = page->job;
        JobCounter::Made made = std::exchange(page->made, {});
        {
            const std::lock_guard lock(mutex);
            current = long(page->slot);
        }
        const auto done = [&] {
            const std::lock_guard lock(mutex);
            current = -1;
        };
        if (page->unconfirmed > 0 && !givenUp()) {
            const int id = page->unconfirmed;
            switch (counter.documentOf(job, id)) {
            case JobCounter::Documents::NoAnswer:
                done();
                hold(page);
                return;
            case JobCounter::Documents::Whole:
                done();
                settle(*page, id);
                return;
            case JobCounter::Documents::Unknown:
                done();
                settle(*page, id, true);
                return;
            case JobCounter::Documents::Missing:
                page->unconfirmed = 0;
                page->halfMade = id;
                break;
            }
        }
        if (page->halfMade > 0) {
            if (!counter.cancel(job, page->halfMade)) {
                done();
                hold(page);
                return;
            }
            page->halfMade = 0;
        }
        if (!page->unansweredName.isEmpty()) {
            if (!counter.cancelNamed(job, page->unansweredName)) {
                done();
                hold(page);
                return;
            }
            page->unansweredName.clear();
        }
        if (givenUp() || page->file.isEmpty()) {
            if (made.id > 0)
                counter.cancel(job, made.id);
            else if (!made.answered)
                counter.cancelNamed(job, page->name);
            done();
            settle(*page, page->unconfirmed, page->unconfirmed > 0);
            return;
        }
        if (page->twoStep) {
            if (made.id <= 0 && made.answered)
                made = counter.create(job, page->name = newJobName());
            if (made.id <= 0) {
                done();
                if (made.answered) {
                    settle(*page, 0);
                } else {
                    page->unansweredName = page->name;
                    hold(page);
                }
                return;
            }
            const Handover handover = counter.send(job, made.id, page->file);
            done();
            switch (handover) {
            case Handover::Sent: settle(*page, made.id); break;
            case Handover::Unconfirmed:
                page->unconfirmed = made.id;
                hold(page);
                break;
            case Handover::Refused: settle(*page, 0); break;
            case Handover::Unanswered:
                page->halfMade = made.id;
                hold(page);
                break;
            }
            return;
        }
        const JobCounter::Made submitted = counter.submit(job, page->file);
        done();
        if (submitted.id > 0 || submitted.answered)
            settle(*page, submitted.id);
        else
            hold(page);
    }
};

SystemRun::SystemRun(PrinterService& printers, PdfPages& pages, JobCounter& counter, std::shared_ptr<void> keep)
    : shared_(std::make_shared<Shared>(printers, pages, counter, std::move(keep))),
      sender_([s = shared_] { s->work(s->sends); }), painter_([s = shared_] { s->work(s->tasks); })
{
}

SystemRun::~SystemRun() { finish(); }

void SystemRun::printPage(const PageJob& job, const PagePainter& paint)
{
    Shared& s = *shared_;
    const auto page = std::make_shared<Page>();
    page->job = job;
    {
        const std::lock_guard lock(s.mutex);
        page->slot = s.ids.size();
        s.ids.push_back(0);
        s.settled.push_back(false);
    }
    // The print system takes longer to make a job than to take in its
    // page: the page's job is made while the page is painted (where
    // the print system's library can), else the page goes in one step.
    page->twoStep = s.counter.twoStep();
    if (page->twoStep)
        s.post(s.sends, [page, &s] {
            if (!s.givenUp())
                page->made = s.counter.create(page->job, page->name = newJobName());
        });
    // The page is painted and written on the painting thread, while the
    // windows answer; it asks the print service nothing. Its printer's
    // set-up is what the run's set-up question found; a page no question
    // set up asks it here first. A set-up the service did not tell leaves
    // the page unwritten.
    PdfPages::PageSetup setup;
    whileAnswering(
        [&] {
            const std::optional<Shared::SetUp> known = s.setUpOf(job);
            setup = PdfPages::setUpPage(job, (known ? *known : s.setUp(job)).printer);
            s.pages.write(setup, paint);
        },
        [&s](std::function<void()> work) { s.post(s.tasks, std::move(work)); });
    page->file = setup.written.file;
    s.post(s.sends, [page, &s] { s.handOver(page); });
}

std::vector<int> SystemRun::sent()
{
    const std::lock_guard lock(shared_->mutex);
    const auto end = std::find(shared_->settled.begin(), shared_->settled.end(), false);
    return {shared_->ids.begin(), shared_->ids.begin() + (end - shared_->settled.begin())};
}

bool SystemRun::busy()
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->underway > 0;
}

int SystemRun::held()
{
    const std::lock_guard lock(shared_->mutex);
    return int(shared_->held.size());
}

void SystemRun::resend()
{
    Shared& s = *shared_;
    s.post(s.sends, [&s] {
        std::vector<std::shared_ptr<Page>> again;
        {
            const std::lock_guard lock(s.mutex);
            again.swap(s.held);
        }
        for (const std::shared_ptr<Page>& page : again)
            s.handOver(page);
    });
}

std::function<bool()> SystemRun::setUpQuestion(const PageJob& job)
{
    if (const std::optional<Shared::SetUp> known = shared_->setUpOf(job); known && known->told)
        return {};
    // The question holds the run's shared part: it may end after the run.
    return [s = shared_, job] { return s->setUp(job).told; };
}

std::vector<size_t> SystemRun::unconfirmed()
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->unconfirmed;
}

std::vector<size_t> SystemRun::unanswered()
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->unanswered;
}

std::vector<int> SystemRun::finish(const std::function<bool()>& giveUp)
{
    Shared& s = *shared_;
    if (!finished_) {
        finished_ = true;
        {
            const std::lock_guard lock(s.mutex);
            s.closed = true;
            s.wake.notify_all();
        }
        if (painter_.joinable())
            painter_.join(); // no page is under way: it only has to wake
        // The last page may still be on its way: the windows answer
        // meanwhile.
        const bool ended = waitUntil(
            [&s] {
                const std::lock_guard lock(s.mutex);
                return s.senderDone;
            },
            giveUp);
        std::vector<std::shared_ptr<Page>> left;
        {
            const std::lock_guard lock(s.mutex);
            // A held page whose job may have its document stays that job's.
            for (const std::shared_ptr<Page>& page : s.held)
                if (page->unconfirmed > 0) {
                    s.ids[page->slot] = page->unconfirmed;
                    s.settled[page->slot] = true;
                    s.unconfirmed.push_back(page->slot);
                }
            if (!ended) {
                s.abandoned = true;
                if (s.current >= 0)
                    s.unconfirmed.push_back(size_t(s.current));
                for (size_t i = 0; i < s.settled.size(); ++i)
                    if (!s.settled[i] && long(i) != s.current)
                        s.unanswered.push_back(i);
            } else {
                for (const std::shared_ptr<Page>& page : s.held)
                    if (page->unconfirmed <= 0)
                        s.unanswered.push_back(page->slot);
            }
            left.swap(s.held);
        }
        if (ended)
            sender_.join();
        else
            sender_.detach();
        for (const std::shared_ptr<Page>& page : left)
            if (!page->file.isEmpty())
                QFile::remove(page->file);
    }
    const std::lock_guard lock(s.mutex);
    return s.ids;
}

} // namespace platform::printsystem
