#pragma once
// A run on the system's printers (inside platform only): pages painted on
// one thread and sent on another while the caller's windows answer.
#include "platform/pdfpages.h"
#include "platform/printers.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::printsystem {

// Runs `work` on another thread while the calling thread, when it is the
// program's main thread, goes on handling its events: the windows answer
// while a large page is painted and written. Events `work` posts to the
// main thread are handled before this returns. `start` hands the work to
// the thread that does it; without it the work has a thread of its own.
void whileAnswering(const std::function<void()>& work,
                    const std::function<void(std::function<void()>)>& start = {});

// A run on the system's printers: every page is painted and written on one
// thread of the run's own while the caller's windows answer, and sent by
// another, so the next page is being painted while the last one travels to
// the print system. A page's painter is called on the painting thread; its
// fonts and the caches they fill on that thread stay warm for the whole run.
class SystemRun : public PrintRun {
public:
    // `printers` gives each printer's resolution, `pages` writes the pages.
    SystemRun(PrinterService& printers, PdfPages& pages);
    ~SystemRun() override;

    void printPage(const PageJob& job, const PagePainter& paint) override;
    std::vector<int> sent() override;
    std::vector<int> finish() override;
    std::vector<int> unconfirmed() override;

private:
    // A page on its way: its job, once made, and its file, once written.
    struct Outgoing {
        PageJob job;
        bool made = false; // its job is made before its page is sent
        int id = 0;
        QString file;
    };

    void post(std::deque<std::function<void()>>& queue, std::function<void()> work);
    // Waits for the next of `queue` and takes it; false once the run is
    // closed and nothing is left.
    bool take(std::deque<std::function<void()>>& queue, std::function<void()>& next);
    // Does what is posted to `queue`, in order, until the run is closed.
    void work(std::deque<std::function<void()>>& queue);

    PrinterService& printers_;
    PdfPages& pages_;
    std::map<QString, int> dpi_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> sends_; // for the sending thread: jobs to make, pages to send
    std::deque<std::function<void()>> tasks_; // pages for the painting thread
    std::vector<int> ids_;
    std::vector<int> unconfirmed_; // jobs among ids_ whose hand-over the print system did not confirm
    bool closed_ = false;
    std::thread sender_;
    std::thread painter_;
};

} // namespace platform::printsystem
