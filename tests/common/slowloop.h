#pragma once
// A thread of a test's own whose event loop is as slow as a loaded machine's
// at its worst: every pass takes longer than any timer a test starts, so the
// timers that fell due meanwhile all run in one go, and before the calls
// queued during that pass. The loop keeps a clock of its own that moves a
// minute a pass: nothing in it waits for real time, and it does the same on
// any machine. Objects made by `run` live on the thread and are served by
// that loop (a WebServer, say).
#include <QThread>
#include <functional>

namespace testenv {

class SlowLoopThread {
public:
    SlowLoopThread();  // starts the thread
    ~SlowLoopThread(); // ends it, once what `run` made there is gone
    SlowLoopThread(const SlowLoopThread&) = delete;
    SlowLoopThread& operator=(const SlowLoopThread&) = delete;

    // Runs `work` on the thread and returns once it has run.
    void run(const std::function<void()>& work);

private:
    QThread thread_;
    QObject* anchor_; // lives on the thread: `run`'s calls go to it
};

} // namespace testenv
