/*
 * Provides an event dispatcher with a clock of its own and a thread that runs it. Each
 * processEvents call polls the registered socket notifiers and a wake eventfd, moves the clock on
 * by PassMs, fires every due timer, and then delivers posted events. wakeUp and interrupt write to
 * the eventfd so that a sleeping poll returns. SlowLoopThread installs the dispatcher before
 * starting its thread, moves an anchor object there, and runs work through that object with a
 * blocking queued call.
 */
#include "common/slowloop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QList>
#include <QSocketNotifier>
#include <QTimerEvent>
#include <algorithm>
#include <atomic>
#include <vector>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <cerrno>

namespace testenv {
namespace {

// One pass: the sockets that are ready, then every timer due once the pass's
// minute has gone by, earliest first, then the calls queued meanwhile.
class SlowLoop final : public QAbstractEventDispatcher {
public:
    // A non-blocking eventfd counter: each write adds one, and a single read empties it.
    SlowLoop() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~SlowLoop() override { ::close(wake_); }

    bool processEvents(QEventLoop::ProcessEventsFlags flags) override
    {
        // The flag is reset on every pass, so only an interrupt that arrives during this pass's
        // poll ends the pass early.
        interrupted_ = false;
        emit awake();
        // A loop with timers never sleeps: its clock moves on to them.
        const bool sleep = (flags & QEventLoop::WaitForMoreEvents) && timers_.isEmpty();
        std::vector<pollfd> fds;
        // A copy, so that handlers which add or remove notifiers cannot shift `polled[i]` away
        // from `fds[i]`; the wake fd is always last.
        const QList<QSocketNotifier*> polled = notifiers_;
        for (QSocketNotifier* n : polled)
            fds.push_back({int(n->socket()), eventsOf(n->type()), 0});
        fds.push_back({wake_, POLLIN, 0});
        if (sleep)
            emit aboutToBlock();
        // Poll is retried when a signal interrupts it.
        while (::poll(fds.data(), fds.size(), sleep ? -1 : 0) < 0 && errno == EINTR) {
        }
        // The eventfd is drained so an old wake-up does not cut the next sleeping poll short.
        if (fds.back().revents & POLLIN) {
            eventfd_t drained;
            ::eventfd_read(wake_, &drained);
        }
        // An interrupted pass returns false without handling sockets, timers or posted events.
        if (interrupted_)
            return false;
        bool handled = false;
        for (qsizetype i = 0; i < polled.size(); ++i) {
            const short ready = fds[size_t(i)].revents;
            QSocketNotifier* n = polled[i];
            // Hang-up and error count as readable, and error as writable, because poll reports
            // them even when not asked for.
            const short wanted = n->type() == QSocketNotifier::Read    ? POLLIN | POLLHUP | POLLERR
                                 : n->type() == QSocketNotifier::Write ? POLLOUT | POLLERR
                                                                       : POLLPRI;
            // An earlier notifier's handler may have ended this one.
            if (!(ready & wanted) || !notifiers_.contains(n))
                continue;
            QEvent activated(QEvent::SockAct);
            QCoreApplication::sendEvent(n, &activated);
            handled = true;
        }
        // A minute per pass, whatever real time passed, so any timer of a minute or less fires on
        // every pass.
        now_ += PassMs;
        handled = runDueTimers() || handled;
        // Posted events, including those posted by this pass's timers, are delivered after the
        // timers.
        QCoreApplication::sendPostedEvents();
        return handled;
    }

    void registerSocketNotifier(QSocketNotifier* n) override { notifiers_.append(n); }
    void unregisterSocketNotifier(QSocketNotifier* n) override { notifiers_.removeAll(n); }

    void registerTimer(int id, qint64 interval, Qt::TimerType type, QObject* object) override
    {
        // Due counts from the loop's clock: a 500 ms timer started at 120000 is due at 120500 and
        // fires once the clock reaches 180000.
        timers_.append({id, interval, type, object, now_ + interval});
    }
    bool unregisterTimer(int id) override
    {
        return timers_.removeIf([id](const Timer& t) { return t.id == id; }) > 0;
    }
    bool unregisterTimers(QObject* object) override
    {
        return timers_.removeIf([object](const Timer& t) { return t.object == object; }) > 0;
    }
    QList<TimerInfo> registeredTimers(QObject* object) const override
    {
        QList<TimerInfo> found;
        for (const Timer& t : timers_)
            if (t.object == object)
                found.append(TimerInfo(t.id, int(t.interval), t.type));
        return found;
    }
    int remainingTime(int id) override
    {
        for (const Timer& t : timers_)
            if (t.id == id)
                return int(std::max<qint64>(0, t.due - now_));
        return -1;
    }

    void wakeUp() override { ::eventfd_write(wake_, 1); }
    void interrupt() override
    {
        interrupted_ = true;
        wakeUp();
    }

private:
    static constexpr qint64 PassMs = 60000;

    struct Timer {
        int id;
        qint64 interval;
        Qt::TimerType type;
        QObject* object;
        qint64 due;
    };

    static short eventsOf(QSocketNotifier::Type type)
    {
        return type == QSocketNotifier::Read ? POLLIN : type == QSocketNotifier::Write ? POLLOUT : POLLPRI;
    }

    // The timers due now, each once, earliest first; one started by another
    // waits for the next pass.
    bool runDueTimers()
    {
        QList<Timer> due;
        for (const Timer& t : timers_)
            if (t.due <= now_)
                due.append(t);
        // The stable sort keeps registration order among timers due at the same time.
        std::stable_sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) { return a.due < b.due; });
        for (const Timer& t : due) {
            // The live entry is looked up by id and object, because an earlier timer's handler may
            // have stopped this one.
            auto it = std::find_if(timers_.begin(), timers_.end(),
                                   [&t](const Timer& r) { return r.id == t.id && r.object == t.object; });
            if (it == timers_.end())
                continue; // stopped by an earlier one
            // The timer is rescheduled from the current clock before its event is sent, so it
            // fires once per pass however many intervals went by.
            it->due = now_ + it->interval;
            QTimerEvent fired(t.id);
            QCoreApplication::sendEvent(t.object, &fired);
        }
        // True when any timer was due, even if every one of them was stopped before firing.
        return !due.isEmpty();
    }

    const int wake_;
    std::atomic<bool> interrupted_{false};
    QList<QSocketNotifier*> notifiers_;
    QList<Timer> timers_;
    qint64 now_ = 0;
};

} // namespace

// The dispatcher must be set before start(). The anchor is created here and then moved, so that
// later queued calls run on the thread.
SlowLoopThread::SlowLoopThread() : anchor_(new QObject)
{
    thread_.setEventDispatcher(new SlowLoop);
    anchor_->moveToThread(&thread_);
    thread_.start();
}

SlowLoopThread::~SlowLoopThread()
{
    // The anchor belongs to the thread, so it is deleted there through deleteLater instead of
    // directly.
    anchor_->deleteLater();
    thread_.quit();
    thread_.wait();
}

void SlowLoopThread::run(const std::function<void()>& work)
{
    // Work runs in the thread's loop while the caller blocks until it returns; calling this from
    // that thread itself would deadlock.
    QMetaObject::invokeMethod(anchor_, work, Qt::BlockingQueuedConnection);
}

} // namespace testenv
