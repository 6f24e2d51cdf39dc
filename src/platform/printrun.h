#pragma once
// A run on the system's printers (inside platform only): pages painted on
// one thread and sent on another while the caller's windows answer.
#include "platform/pdfpages.h"
#include "platform/printers.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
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

// A run on the system's printers: every page is set up, painted and
// written on one thread of the run's own while the caller's windows
// answer, and handed over at the counter by another, so the next page is
// being painted while the last one travels to the print system. A page's
// painter is called on the painting thread; its fonts and the caches they
// fill on that thread stay warm for the whole run.
//
// A page the print service did not take because it did not answer is
// held, its file kept, until resend; a job made for it whose document
// never arrived is cancelled before it goes again, so no page prints
// twice. What the threads share lives as long as the last of them: a run
// given up while the print service hangs leaves its sending thread to end
// on its own once the service answers.
class SystemRun : public PrintRun {
public:
    // `printers` gives each printer's resolution and margins, `pages`
    // writes the pages, `counter` takes them; `keep` is held for as long
    // as the run's threads need what it owns.
    SystemRun(PrinterService& printers, PdfPages& pages, JobCounter& counter, std::shared_ptr<void> keep = {});
    ~SystemRun() override;
    SystemRun(const SystemRun&) = delete;
    SystemRun& operator=(const SystemRun&) = delete;

    void printPage(const PageJob& job, const PagePainter& paint) override;
    std::vector<int> sent() override;
    bool busy() override;
    int held() override;
    void resend() override;
    std::function<bool()> setUpQuestion(const PageJob& job) override;
    std::vector<int> finish(const std::function<bool()>& giveUp = {}) override;
    std::vector<size_t> unconfirmed() override;
    std::vector<size_t> unanswered() override;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
    std::thread sender_;
    std::thread painter_;
    bool finished_ = false;
};

} // namespace platform::printsystem
