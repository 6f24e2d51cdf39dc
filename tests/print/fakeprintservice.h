#pragma once
// A print service of the tests' own under the system's run: the run paints,
// writes and hands over its pages as it does on CUPS, and this service
// makes the jobs, takes their documents, cancels them and tells their
// states. A test stops it, starts it again (keeping its jobs, as CUPS does,
// or forgetting them, as after a crash), or makes it hang, at any request.
#include "common/doubles.h"
#include "platform/printers.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace printtest {

class FakePrintService : public testenv::ScriptedPrinters, public platform::JobCounter {
public:
    enum class Request { Presence, Create, Send, Cancel, States, Documents };
    struct Job {
        bool document = false; // its document arrived whole
        bool cancelled = false;
        qint64 created = 0;    // when it was made, by the service's clock
        QString name;          // the name it was made under
    };

    // Runs before each request, with the service's lock held: the test may
    // stop or start the service here (`answering`, restart()).
    std::function<void(Request, int count)> onRequest;
    std::map<int, Job> known;   // the jobs the running service knows
    std::vector<int> documents; // every document that arrived whole, by its job, in order
    std::vector<int> cancels;   // every job cancelled, in order
    int nextId = 1;
    std::map<Request, int> requests;
    // While set, a question about the jobs' states does not answer until
    // release() (or half a minute has passed: a window that never answers
    // then fails its test rather than hanging it).
    bool hangOnStates = false;
    std::atomic<bool> hanging = false; // a question hangs now (the test reads it while it does)
    // Set as the service stops during a Send: it stops while the document
    // is on its way, so the run cannot tell whether it arrived (it did not).
    bool stopsMidDocument = false;
    // Set as the service stops during a Create: it makes the job, but its
    // answer never reaches the run.
    bool losesCreateAnswer = false;
    std::function<void()> onHang;     // runs as a question begins to hang, on its thread

    // A question never outlives what it asks: the service ends once every
    // question inside it has its answer and every run it started has ended
    // its threads, a run given up on included.
    ~FakePrintService() override { endQuestions(); }
    FakePrintService() = default;
    FakePrintService(const FakePrintService&) = delete;
    FakePrintService& operator=(const FakePrintService&) = delete;

    // The service starts again: without `keep`, it has forgotten its jobs
    // and numbers new ones from 1 again.
    void restart(bool keep)
    {
        if (!keep) {
            known.clear();
            nextId = 1;
        }
        answering = true;
    }

    // Releases a hanging question and waits until every question under way
    // and every run's threads have ended; the hooks run no more (what they
    // see may be gone). A service whose overrides use members of its own
    // calls it as it ends.
    void endQuestions()
    {
        {
            const std::lock_guard serving(serving_);
            onRequest = {};
            onHang = {};
            onSetUp = {};
        }
        std::unique_lock lock(mutex_);
        released_ = true;
        wake_.notify_all();
        wake_.wait(lock, [&] { return inside_ == 0 && runs_ == 0; });
    }

    void release()
    {
        const std::lock_guard lock(mutex_);
        released_ = true;
        wake_.notify_all();
    }

    platform::Presence presence(const QString& name) override
    {
        const Inside in(*this, Request::Presence);
        return ScriptedPrinters::presence(name);
    }

    std::vector<platform::JobState> jobStates(const QString&, const std::vector<int>& ids) override
    {
        Inside in(*this, Request::States);
        if (hangOnStates) {
            hanging = true;
            if (onHang)
                onHang();
            in.lock.unlock();
            {
                std::unique_lock wait(mutex_);
                wake_.wait_for(wait, std::chrono::seconds(30), [&] { return released_; });
            }
            in.lock.lock();
            hanging = false;
        }
        std::vector<platform::JobState> states;
        for (const int id : ids) {
            const auto job = known.find(id);
            if (!answering)
                states.push_back(platform::JobState::Pending);
            else if (job == known.end())
                states.push_back(platform::JobState::Gone);
            else if (job->second.cancelled)
                states.push_back(platform::JobState::Failed);
            else
                states.push_back(job->second.document ? finalState : platform::JobState::Pending);
        }
        return states;
    }

    std::vector<platform::JobInfo> jobInfos(const QString& printer, const std::vector<int>& ids) override
    {
        const Asked asked(*this); // to its last line, not only while jobStates answers
        const std::vector<platform::JobState> states = jobStates(printer, ids);
        const std::lock_guard lock(serving_); // the same request: no hook runs again
        std::vector<platform::JobInfo> infos;
        for (size_t i = 0; i < ids.size(); ++i) {
            const auto job = known.find(ids[i]);
            infos.push_back({states[i], answering && job != known.end() ? job->second.created : 0});
        }
        return infos;
    }

    std::unique_ptr<platform::PrintRun> startRun() override
    {
        {
            const std::lock_guard lock(mutex_);
            ++runs_;
        }
        // Held by the run's threads for as long as they may ask this service.
        std::shared_ptr<void> asking(nullptr, [this](void*) {
            const std::lock_guard lock(mutex_);
            --runs_;
            wake_.notify_all();
        });
        return platform::systemRun(*this, *this, std::move(asking));
    }

    bool twoStep() override { return true; }

    Made create(const platform::PageJob&, const QString& name) override
    {
        const Inside in(*this, Request::Create);
        if (!answering && !std::exchange(losesCreateAnswer, false))
            return {0, false};
        known[nextId] = Job{false, false, ++clock_, name};
        const int id = nextId++;
        return answering ? Made{id, true} : Made{0, false};
    }

    platform::Handover send(const platform::PageJob&, int id, const QString& file) override
    {
        const Inside in(*this, Request::Send);
        if (!answering)
            return std::exchange(stopsMidDocument, false) ? platform::Handover::Unconfirmed
                                                          : platform::Handover::Unanswered;
        const auto job = known.find(id);
        if (job == known.end() || job->second.cancelled || !QFile::exists(file))
            return platform::Handover::Refused;
        job->second.document = true;
        documents.push_back(id);
        return platform::Handover::Sent;
    }

    Documents documentOf(const platform::PageJob&, int id) override
    {
        const Inside in(*this, Request::Documents);
        if (!answering)
            return Documents::NoAnswer;
        const auto job = known.find(id);
        if (job == known.end())
            return Documents::Unknown;
        return job->second.document || job->second.cancelled ? Documents::Whole : Documents::Missing;
    }
    Made submit(const platform::PageJob&, const QString&) override { return {0, true}; }

    bool cancel(const platform::PageJob&, int id) override
    {
        const Inside in(*this, Request::Cancel);
        if (!answering)
            return false;
        if (const auto job = known.find(id); job != known.end() && !job->second.document) {
            job->second.cancelled = true;
            cancels.push_back(id);
        }
        return true;
    }

    bool cancelNamed(const platform::PageJob&, const QString& name) override
    {
        const Inside in(*this, Request::Cancel);
        if (!answering)
            return false;
        for (auto& [id, job] : known)
            if (job.name == name && !job.document && !job.cancelled) {
                job.cancelled = true;
                cancels.push_back(id);
            }
        return true;
    }

    // The questions that set a page up (the printer's resolution, its
    // sheet, its margins), asked by the run as one question. Each is
    // counted; `onSetUp` runs before it, on the question's thread. While
    // `hangOnSetUp` names it, it does not answer until release() (or the
    // service's end, or half a minute). A stopped service tells no
    // resolution.
    enum class SetUp { Resolution, Sheet, Margins };
    std::function<void(SetUp, int count)> onSetUp;
    std::optional<SetUp> hangOnSetUp;
    std::atomic<bool> setUpHanging{false};

    PageSetUp pageSetUp(const platform::PageJob& job) override
    {
        const Asked in(*this);
        return PrinterService::pageSetUp(job);
    }
    int resolution(const QString& name) override
    {
        setUpAsked(SetUp::Resolution);
        const std::lock_guard lock(serving_);
        return answering ? ScriptedPrinters::resolution(name) : 0;
    }
    QSizeF sheetSize(const QString& name, const QPageSize& paper) override
    {
        setUpAsked(SetUp::Sheet);
        return ScriptedPrinters::sheetSize(name, paper);
    }
    QMarginsF minimumMargins(const QString& name, const QPageSize& paper,
                             QPageLayout::Orientation orientation) override
    {
        setUpAsked(SetUp::Margins);
        return ScriptedPrinters::minimumMargins(name, paper, orientation);
    }
    int setUpRequests(SetUp which)
    {
        const std::lock_guard lock(serving_);
        return setUps_[which];
    }

    // Does not answer until release() (or the service's end, or half a
    // minute): for a test's own question that hangs, on its thread.
    void hangUntilReleased()
    {
        const Asked in(*this);
        std::unique_lock wait(mutex_);
        wake_.wait_for(wait, std::chrono::seconds(30), [&] { return released_; });
    }

private:
    void setUpAsked(SetUp which)
    {
        {
            const std::lock_guard lock(serving_);
            const int n = ++setUps_[which];
            if (onSetUp)
                onSetUp(which, n);
        }
        if (hangOnSetUp != which)
            return;
        setUpHanging = true;
        hangUntilReleased();
        setUpHanging = false;
    }
    std::map<SetUp, int> setUps_;

    // A question under way: the service does not end before it returns.
    struct Asked {
        FakePrintService& service;
        explicit Asked(FakePrintService& s) : service(s)
        {
            const std::lock_guard count(s.mutex_);
            ++s.inside_;
        }
        ~Asked()
        {
            const std::lock_guard count(service.mutex_);
            --service.inside_;
            service.wake_.notify_all();
        }
        Asked(const Asked&) = delete;
        Asked& operator=(const Asked&) = delete;
    };
    // A request: counted, one at a time, after the test's hook. The lock is
    // let go before the count (members end in reverse order): the last
    // thing the question does to the service.
    struct Inside {
        Asked asked;
        std::unique_lock<std::recursive_mutex> lock;
        Inside(FakePrintService& s, Request r) : asked(s), lock(s.serving_)
        {
            const int n = ++s.requests[r];
            if (s.onRequest)
                s.onRequest(r, n);
        }
    };
    std::recursive_mutex serving_; // one request at a time, as the test's hooks expect
    std::mutex mutex_;
    std::condition_variable wake_;
    int inside_ = 0; // questions under way
    int runs_ = 0;   // runs whose threads may still ask
    bool released_ = false;
    qint64 clock_ = 0;
};

} // namespace printtest
