#include "platform/printrun.h"

#include "platform/cupsjobs.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>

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

SystemRun::SystemRun(PrinterService& printers, PdfPages& pages)
    : printers_(printers), pages_(pages), sender_([this] { work(sends_); }), painter_([this] { work(tasks_); })
{
}

SystemRun::~SystemRun() { finish(); }

void SystemRun::printPage(const PageJob& job, const PagePainter& paint)
{
    // Each printer's resolution is asked once a run.
    auto dpi = dpi_.find(job.printer);
    if (dpi == dpi_.end())
        dpi = dpi_.emplace(job.printer, printers_.resolution(job.printer)).first;
    PdfPages::PageSetup page = pages_.setUpPage(job, dpi->second);
    // The print system takes longer to make a job than to take in its
    // page: the page's job is made while the page is painted (where
    // the print system's library can), else the page goes in one step.
    const auto out = std::make_shared<Outgoing>();
    out->job = job;
    out->made = !page.file.isEmpty() && twoStepJobs();
    if (out->made)
        post(sends_, [out] { out->id = createJob(out->job); });
    whileAnswering([&] { pages_.write(page, paint); },
                   [this](std::function<void()> work) { post(tasks_, std::move(work)); });
    out->file = page.written.file;
    post(sends_, [this, out] {
        int id = 0;
        Handover handover = Handover::Refused;
        if (out->made && out->id > 0)
            handover = sendDocument(out->job, out->id, out->file);
        if (handover != Handover::Refused)
            id = out->id;
        else if (!out->made && !out->file.isEmpty())
            id = submitJob(out->job, out->file);
        if (!out->file.isEmpty())
            QFile::remove(out->file);
        const std::lock_guard lock(mutex_);
        ids_.push_back(id);
        if (handover == Handover::Unconfirmed)
            unconfirmed_.push_back(id);
    });
}

std::vector<int> SystemRun::sent()
{
    const std::lock_guard lock(mutex_);
    return ids_;
}

std::vector<int> SystemRun::unconfirmed()
{
    const std::lock_guard lock(mutex_);
    return unconfirmed_;
}

std::vector<int> SystemRun::finish()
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

void SystemRun::post(std::deque<std::function<void()>>& queue, std::function<void()> work)
{
    const std::lock_guard lock(mutex_);
    queue.push_back(std::move(work));
    wake_.notify_all();
}

bool SystemRun::take(std::deque<std::function<void()>>& queue, std::function<void()>& next)
{
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [&] { return closed_ || !queue.empty(); });
    if (queue.empty())
        return false;
    next = std::move(queue.front());
    queue.pop_front();
    return true;
}

void SystemRun::work(std::deque<std::function<void()>>& queue)
{
    std::function<void()> next;
    while (take(queue, next))
        next();
}

} // namespace platform::printsystem
