// The print window's printing: the copies of a run, the waits for a print
// service that does not answer and for the printer to end their jobs, the
// question that stops the run or a wait, each sheet, the card's picture
// for picture output, and the calibration page.
#include "print/form2.h"

#include "platform/modal.h"
#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/units.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "print/frmabout2.h"
#include "ui/coolbutton.h"
#include "ui/picbox.h"
#include "ui/progressbar.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPainter>
#include <QThread>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

namespace print {

namespace {

// A job the print system has not brought to its end yet.
bool stillOpen(platform::JobState s) { return s == platform::JobState::Pending || s == platform::JobState::Printing; }

// "3、4、7": numbers as a list reads them.
QString listed(const std::vector<int>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts.join(QStringLiteral("、"));
}

// What became of the copies of a run, for the message at its end.
struct RunEnd {
    int copies = 0;
    std::vector<int> jobs; // each copy handed in: its job, 0 when it did not reach the printer
    std::vector<platform::JobState> states;
    std::vector<bool> cutOff;      // printing when its queue went away
    std::vector<bool> unconfirmed; // handed over without the print service's word
    std::vector<bool> unanswered;  // not sent because the print service did not answer
    bool stopped = false;          // the run ended before every copy was handed in
    bool gone = false;             // the printer went away
    bool silentStop = false;       // the print service did not answer, and the run stopped for it
    bool silentNow = false;        // the print service does not answer at the end
    bool paused = false;
    platform::PrinterService::Acceptance acceptance;
    QString printer;
};

// What the end of a run tells: how far a stopped run got, the copies that
// did not print (refused when handed over, or aborted or cancelled in the
// print system afterwards; a queue that no longer takes jobs is named with
// its reason) and the jobs the printer had not yet finished when the window
// stopped waiting, on a paused printer what resumes them; for a run whose
// printer went away, how many copies printed, how many did not and which
// were printing as it went and may have printed. A print service that did
// not answer is named: the run it stopped, the copies it never took, and the
// copies it never confirmed or forgot on starting again, which may have
// printed. The counts add up to the copies asked for: the copies to print
// again are those that did not print. Empty when every copy printed.
QString RunReport(const RunEnd& end)
{
    using platform::JobState;
    const int copies = end.copies;
    const QString& printer = end.printer;
    const QString mayHavePrintedLine =
        QStringLiteral("\n第 %1 份%2，可能已经打印出来，请查看后再决定是否补打。");
    const auto flagged = [](const std::vector<bool>& flags, size_t i) { return i < flags.size() && flags[i]; };
    if (end.gone) {
        const auto printed = int(std::count(end.states.begin(), end.states.end(), JobState::Completed));
        std::vector<int> mayHavePrinted;
        for (size_t i = 0; i < end.cutOff.size(); ++i)
            if (end.cutOff[i] && end.states[i] != JobState::Completed)
                mayHavePrinted.push_back(int(i) + 1);
        const int lost = copies - printed - int(mayHavePrinted.size());
        QString text = QStringLiteral("打印机%1已不存在，打印已停止：%2 份中打印了 %3 份")
                           .arg(printer)
                           .arg(copies)
                           .arg(printed);
        text += lost > 0 ? QStringLiteral("，%1 份没有送到打印机！请选择其他打印机补打这些份数。").arg(lost)
                         : QStringLiteral("。");
        if (!mayHavePrinted.empty())
            text += mayHavePrintedLine.arg(listed(mayHavePrinted), QStringLiteral("在打印机被删除时正在打印"));
        return text;
    }
    const std::vector<int>& jobs = end.jobs;
    std::vector<int> pendingCopies, pendingJobs, unknown, forgotten;
    int refused = 0, silent = 0, sent = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        sent += jobs[i] > 0;
        const JobState state = i < end.states.size() ? end.states[i] : JobState::Pending;
        if (jobs[i] <= 0) {
            if (flagged(end.unconfirmed, i)) // on its way when the run gave up on the service
                unknown.push_back(int(i) + 1);
            else if (flagged(end.unanswered, i))
                ++silent;
            else
                ++refused;
        } else if (state == JobState::Failed) {
            ++refused;
        } else if (state == JobState::Gone) {
            // Handed over, then forgotten by a print service that started
            // again: nobody can say whether it printed.
            forgotten.push_back(int(i) + 1);
        } else if (stillOpen(state)) {
            // A copy the print service never confirmed, while it still does
            // not answer: no one can say whether it printed.
            if (end.silentNow && flagged(end.unconfirmed, i)) {
                unknown.push_back(int(i) + 1);
                continue;
            }
            pendingCopies.push_back(int(i) + 1);
            pendingJobs.push_back(jobs[i]);
        }
    }
    // Copies never handed in because the print service did not answer are
    // copies to print again; those a stop asked for left out are not.
    if (end.silentStop)
        silent += copies - int(jobs.size());
    const QString silence = QStringLiteral("打印服务没有响应");
    QStringList lines;
    if (end.stopped)
        lines << (end.silentStop ? silence + QStringLiteral("，") : QString())
                     + QStringLiteral("打印已停止：%1 份中送出了 %2 份。").arg(copies).arg(sent);
    else if (end.silentNow && (!pendingCopies.empty() || !unknown.empty() || silent > 0))
        lines << silence + QStringLiteral("。");
    if (refused > 0 && !end.acceptance.accepting)
        lines << QStringLiteral("打印机%1不再接受打印作业%2\n%3 份中有 %4 份没有送到打印机！请在该打印机恢复接受作业后补打这些份数。")
                     .arg(printer,
                          end.acceptance.reason.isEmpty() ? QStringLiteral("！")
                                                          : QStringLiteral("：%1。").arg(end.acceptance.reason))
                     .arg(copies)
                     .arg(refused);
    else if (refused > 0)
        lines << QStringLiteral("%1 份中有 %2 份没有送到打印机%3！请检查打印机后补打这些份数。")
                     .arg(copies)
                     .arg(refused)
                     .arg(printer);
    if (silent > 0)
        lines << QStringLiteral("%1 份中有 %2 份因打印服务没有响应没有送出！请在打印服务恢复后补打这些份数。")
                     .arg(copies)
                     .arg(silent);
    if (!pendingCopies.empty() && end.paused)
        lines << QStringLiteral("打印机%3已暂停！第 %1 份（打印作业 %2）还在它的打印队列中，请在打印机设置中恢复该打印机。")
                     .arg(listed(pendingCopies), listed(pendingJobs), printer);
    else if (!pendingCopies.empty())
        lines << QStringLiteral("第 %1 份（打印作业 %2）打印机还没有打印完，请稍后到打印机%3的打印队列中查看。")
                     .arg(listed(pendingCopies), listed(pendingJobs), printer);
    QString text = lines.join(QLatin1Char('\n'));
    if (!unknown.empty())
        text += mayHavePrintedLine.arg(listed(unknown), QStringLiteral("送出时打印服务没有回应"));
    if (!forgotten.empty())
        text += mayHavePrintedLine.arg(listed(forgotten), QStringLiteral("已经送出，但打印服务重新启动后已查不到"));
    return text.startsWith(QLatin1Char('\n')) ? text.mid(1) : text;
}

} // namespace

qint64 Form2::now() const { return Clock ? Clock() : QDeadlineTimer::current().deadline(); }

void Form2::showProgress(int percent)
{
    PrintPercent = percent;
    notice_.clear();
    Picture2_1->show();
    QImage bar(Picture2_1->size(), QImage::Format_RGB32);
    ui::DrawProgressBar(bar, PrintPercent);
    Picture2_1->setPicture(bar);
    Picture2_1->repaint();
}

void Form2::showWaiting(const QString& text)
{
    notice_ = text;
    Picture2_1->show();
    QImage bar(Picture2_1->size(), QImage::Format_RGB32);
    bar.fill(Qt::white);
    {
        QPainter p(&bar);
        p.setFont(platform::cardFont(QStringLiteral("宋体"), 9.75));
        p.setPen(platform::toQColor(0xC00000));
        p.drawText(QRectF(bar.rect()), Qt::AlignCenter, text);
    }
    Picture2_1->setPicture(bar);
    Picture2_1->repaint();
}

Form2::RunSetup Form2::TakeRunSetup()
{
    const PrintSession& S = session_;
    RunSetup setup;
    setup.options = sheetOptions();
    setup.job = platform::PageJob{S.Printer.DeviceName, S.Printer.Paper, orientation(), setup.options.colour, JobTitle};
    setup.Image1 = Picture1_0->Image1;
    setup.Rows = S.layout.Rows;
    setup.Cols = S.layout.Cols;
    if (!setup.options.textMode)
        setup.card = printPicture();
    return setup;
}

std::vector<std::pair<QWidget*, bool>> Form2::lockForRun()
{
    std::vector<QWidget*> controls = layoutControls();
    controls.insert(controls.end(), Check1.begin(), Check1.end());
    controls.insert(controls.end(), Option1.begin(), Option1.end());
    std::vector<std::pair<QWidget*, bool>> held;
    for (QWidget* w : controls)
        held.emplace_back(w, !w->testAttribute(Qt::WA_ForceDisabled));
    ycframe(false);
    for (QWidget* w : controls)
        w->setEnabled(false);
    return held;
}

void Form2::unlockAfterRun(const std::vector<std::pair<QWidget*, bool>>& held)
{
    for (const auto& [w, enabled] : held)
        w->setEnabled(enabled);
}

void Form2::PrintCopies()
{
    // One run at a time: Enter in the copies box during a run does nothing.
    if (printing_)
        return;
    // Picture mode prints the card's picture: without one nothing is sent.
    if (!sheetOptions().textMode && printPicture().isNull()) {
        platform::MsgBox(NoCardPictureMessage, platform::vbExclamation, PaperTitle, this);
        return;
    }
    printing_ = true;
    stopAsked_ = false;
    stopWaiting_ = false;
    closeAfterRun_ = false;
    silentSince_ = -1;
    PrintPercent = 0;
    // Every copy prints what the window showed when the run started: the
    // controls that would change it rest until the run ends, and then come
    // back as they were (single-card printing keeps the layout locked).
    const RunSetup setup = TakeRunSetup();
    const std::vector<std::pair<QWidget*, bool>> held = lockForRun();
    const int copies = platform::ValInt(Text2->text());
    const QString& printer = setup.job.printer;
    RunEnd end;
    end.copies = copies;
    end.printer = printer;
    // Each sheet is painted here and travels to the printer while the next
    // one is painted. The window answers between sheets and while a large
    // sheet is painted; a stop asked for meanwhile ends the run after the
    // sheet under way. Each copy is followed from its hand-over on: a
    // printer removed meanwhile takes the jobs it finished with it.
    const std::unique_ptr<platform::PrintRun> run = platform::printerService().startRun();
    FollowedJobs followed;
    for (int done = 1; done <= copies; ++done) {
        // A printer that is gone gets no more sheets; a print service that
        // does not answer (starting again) is waited for a while.
        // The sheet's set-up is asked of the service as any question is.
        platform::Presence presence = waitForService(printer, *run);
        if (presence == platform::Presence::Present)
            presence = setUpSheet(printer, *run, setup.job);
        if (presence != platform::Presence::Present) {
            end.stopped = true;
            end.gone = presence == platform::Presence::Absent;
            // A stop the user asked for is the user's, whatever the service did.
            end.silentStop = presence == platform::Presence::NoAnswer && !stopAsked_;
            break;
        }
        if (!PrintSheet(*run, setup, done, copies)) {
            end.stopped = true;
            break;
        }
        askJobStates(printer, run->sent(), followed, stopAsked_);
        Picture2_1->show();
        QApplication::processEvents();
        // While the service is silent the bar goes on saying so.
        if (silentSince_ < 0)
            showProgress(PrintPercentOf(done, copies));
        if (stopAsked_ && done < copies) {
            end.stopped = true;
            break;
        }
    }
    // The copies the print service did not take while it did not answer
    // go again once it answers.
    if (!end.stopped && !stopAsked_) {
        const platform::Presence presence = handOverHeld(printer, *run);
        end.gone = presence == platform::Presence::Absent;
        end.silentStop = presence == platform::Presence::NoAnswer && !stopAsked_;
        end.stopped = presence != platform::Presence::Present;
    }
    // A stop, or a print service silent for the whole wait, leaves a page
    // still on its way to the service a second's grace.
    qint64 stopSeen = -1;
    const auto giveUp = [&] {
        if (!stopAsked_ && !end.silentStop)
            return false;
        if (stopSeen < 0)
            stopSeen = now();
        return now() - stopSeen >= StopGraceMs;
    };
    end.jobs = run->finish(giveUp);
    followed.unconfirmed.assign(end.jobs.size(), false);
    end.unanswered.assign(end.jobs.size(), false);
    for (const size_t i : run->unconfirmed())
        if (i < end.jobs.size())
            followed.unconfirmed[i] = true;
    for (const size_t i : run->unanswered())
        if (i < end.jobs.size())
            end.unanswered[i] = true;
    // Every copy the print system took is followed to its end; a run
    // stopped while the print service hangs, or because it was silent for
    // the whole wait, is not kept waiting for it again.
    if (!end.silentStop && !(stopAsked_ && serviceHangs()))
        followJobs(printer, end.jobs, followed);
    // A queue removed once every copy was handed over took them with it;
    // a print service that does not answer now cannot tell of them. A
    // service that hangs is not asked again.
    platform::PrinterService* printers = &platform::printerService();
    const bool never = false;
    platform::Presence presence = platform::Presence::Absent;
    if (!end.gone)
        presence = serviceHangs() ? platform::Presence::NoAnswer : askPresence(printer, never);
    end.gone = presence == platform::Presence::Absent;
    end.silentNow = presence == platform::Presence::NoAnswer;
    // Only what the message needs is asked: whether the queue is paused
    // while copies wait in it, and why it refused copies, unless it told
    // that as it first refused one.
    bool refused = false, pending = false;
    for (size_t i = 0; i < end.jobs.size(); ++i) {
        const bool unanswered = end.unanswered[i] || followed.unconfirmed[i];
        refused = refused || (end.jobs[i] <= 0 && !unanswered)
                  || (i < followed.states.size() && followed.states[i] == platform::JobState::Failed);
        pending = pending || (end.jobs[i] > 0 && (i >= followed.states.size() || stillOpen(followed.states[i])));
    }
    if (presence == platform::Presence::Present) {
        if (pending)
            end.paused =
                askService<bool>([printers, printer] { return printers->isPaused(printer); }, never).value_or(false);
        if (followed.refusalKnown())
            end.acceptance = *followed.refusal;
        else if (refused)
            end.acceptance = askAcceptance(printer, never).value_or(platform::PrinterService::Acceptance{});
    }
    end.states = followed.states;
    end.cutOff = followed.cutOff;
    end.unconfirmed = followed.unconfirmed;
    Picture2_1->hide();
    Picture2_0->update();
    unlockAfterRun(held);
    printing_ = false;
    const QString report = RunReport(end);
    if (!report.isEmpty()) {
        const bool trouble = end.gone || end.silentStop || end.silentNow || report.contains(QLatin1Char('\n'))
                             || !end.stopped;
        platform::MsgBox(report, trouble ? platform::vbExclamation : platform::vbInformation, PaperTitle, this);
    }
    if (closeAfterRun_)
        close();
}

bool Form2::askJobStates(const QString& printer, const std::vector<int>& jobs, FollowedJobs& followed,
                         const bool& stop)
{
    using platform::JobState;
    std::vector<JobState>& states = followed.states;
    states.resize(jobs.size(), JobState::Pending);
    followed.cutOff.resize(jobs.size(), false);
    std::vector<size_t> asked; // copies whose job has not come to its end yet
    std::vector<int> ids;
    bool refusedNow = false;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!stillOpen(states[i]))
            continue;
        if (jobs[i] > 0) {
            asked.push_back(i);
            ids.push_back(jobs[i]);
        } else {
            states[i] = JobState::Failed; // refused when handed over
            refusedNow = true;
        }
    }
    // A queue that starts refusing jobs says why as it refuses the first:
    // the print service may put another message in its place later.
    if (refusedNow && !followed.refusalKnown())
        followed.refusal = askAcceptance(printer, stop);
    if (asked.empty())
        return false;
    platform::PrinterService* printers = &platform::printerService();
    const std::optional<std::vector<platform::JobInfo>> found = askService<std::vector<platform::JobInfo>>(
        [printers, printer, ids] { return printers->jobInfos(printer, ids); }, stop);
    if (!found)
        return true; // no answer: nothing has changed as far as the window knows
    followed.created.resize(jobs.size(), 0);
    bool pending = false;
    for (size_t k = 0; k < asked.size(); ++k) {
        JobState& s = states[asked[k]];
        const platform::JobInfo job = k < found->size() ? (*found)[k] : platform::JobInfo{};
        JobState now = job.state;
        // The job of that number is the copy's only while it is the job
        // made then: a service that started afresh gives the numbers of
        // the jobs it forgot to new ones.
        qint64& created = followed.created[asked[k]];
        if (job.created != 0 && created == 0)
            created = job.created;
        else if (job.created != 0 && job.created != created)
            now = JobState::Gone;
        // A job printing when its queue went away may have come out whole.
        if (now == JobState::Gone && s == JobState::Printing)
            followed.cutOff[asked[k]] = true;
        s = now;
        pending = pending || stillOpen(s);
    }
    return pending;
}

void Form2::followJobs(const QString& printer, const std::vector<int>& jobs, FollowedJobs& followed)
{
    waiting_ = true;
    waitAnswering([&] { return askJobStates(printer, jobs, followed, stopWaiting_); }, QStringLiteral("等待打印机…"),
                  stopWaiting_);
    waiting_ = false;
}

platform::Presence Form2::askPresence(const QString& printer, const bool& stop)
{
    platform::PrinterService* printers = &platform::printerService();
    const qint64 asked = now();
    const platform::Presence presence =
        askService<platform::Presence>([printers, printer] { return printers->presence(printer); }, stop)
            .value_or(platform::Presence::NoAnswer);
    if (presence == platform::Presence::NoAnswer)
        serviceSilent(asked);
    else
        serviceHeard();
    return presence;
}

std::optional<platform::PrinterService::Acceptance> Form2::askAcceptance(const QString& printer, const bool& stop)
{
    platform::PrinterService* printers = &platform::printerService();
    return askService<platform::PrinterService::Acceptance>([printers, printer] { return printers->acceptance(printer); },
                                                            stop);
}

platform::Presence Form2::waitForService(const QString& printer, platform::PrintRun& run, qint64 since)
{
    platform::Presence presence = askPresence(printer, stopAsked_);
    if (presence == platform::Presence::NoAnswer && !stopAsked_)
        waitAnswering([&] { return (presence = askPresence(printer, stopAsked_)) == platform::Presence::NoAnswer; },
                      QStringLiteral("等待打印服务…"), stopAsked_, since >= 0 ? since : silentSince_);
    if (presence == platform::Presence::Present && run.held() > 0)
        run.resend();
    return presence;
}

platform::Presence Form2::setUpSheet(const QString& printer, platform::PrintRun& run, const platform::PageJob& job)
{
    for (bool again = false;; again = true) {
        const std::function<bool()> question = run.setUpQuestion(job);
        if (!question)
            return platform::Presence::Present; // known: nothing to ask
        const qint64 asked = now();
        const std::optional<bool> told = askService<bool>(question, stopAsked_);
        if (told && *told) {
            serviceHeard();
            return platform::Presence::Present;
        }
        if (!told || stopAsked_)
            return platform::Presence::NoAnswer;
        // The service answered just now and still did not tell it: the
        // printer has no set-up, and the sheet goes as it is (refused).
        if (again)
            return platform::Presence::Present;
        // A service that cannot tell it now is waited for, and asked again.
        serviceSilent(asked);
        if (const platform::Presence presence = waitForService(printer, run);
            presence != platform::Presence::Present)
            return presence;
    }
}

platform::Presence Form2::handOverHeld(const QString& printer, platform::PrintRun& run)
{
    // One wait in all, from the service's first silence if it was silent
    // already: a service that answers the window but not the hand-over
    // does not keep the run going for ever.
    const qint64 since = silentSince_ >= 0 ? silentSince_ : now();
    for (;;) {
        // A hand-over under way is a question to the service like any
        // other: one that takes longer than the notice is its silence.
        const qint64 began = now();
        bool noticed = false;
        waitAnswering(
            [&] {
                if (!run.busy())
                    return false;
                if (now() - began >= SilenceNoticeMs) {
                    serviceSilent(began);
                    if (!noticed)
                        showWaiting(QStringLiteral("等待打印服务…"));
                    noticed = true;
                }
                return !silentTooLong();
            },
            QString(), stopAsked_, since, std::min(JobPollMs, 20));
        if (stopAsked_ || (!run.busy() && run.held() == 0))
            return platform::Presence::Present;
        if (silentTooLong() || now() - since >= JobWaitMs)
            return platform::Presence::NoAnswer;
        if (const platform::Presence presence = waitForService(printer, run);
            presence != platform::Presence::Present)
            return presence;
    }
}

void Form2::serviceSilent(qint64 since)
{
    if (silentSince_ < 0 || since < silentSince_)
        silentSince_ = since;
}

void Form2::serviceHeard() { silentSince_ = -1; }

bool Form2::silentTooLong() { return silentSince_ >= 0 && now() - silentSince_ >= JobWaitMs; }

void Form2::waitAnswering(const std::function<bool()>& ask, const QString& waiting, const bool& stop, qint64 since,
                          int pauseMs)
{
    if (since < 0)
        since = now();
    if (pauseMs < 0)
        pauseMs = JobPollMs;
    bool shown = false;
    while (ask() && !stop && now() - since < JobWaitMs) {
        if (!shown && !waiting.isEmpty()) {
            showWaiting(waiting);
            shown = true;
        }
        // The window goes on answering while the printer works.
        QEventLoop pause;
        QTimer::singleShot(std::max(0, pauseMs), &pause, &QEventLoop::quit);
        pause.exec();
        if (stop)
            break;
    }
}

// A question to the print service on a thread of its own: the window waits
// for it answering, and can leave it to end on its own.
struct Form2::ServiceQuestion {
    std::mutex mutex;
    bool done = false;
    bool waitedFor = true; // someone waits: wake the window when done
    QAbstractEventDispatcher* window = nullptr;
};

bool Form2::askService(std::function<void()> question, const bool& stop)
{
    // One question at a time: one left unanswered is waited for first. A
    // service silent for the run's whole wait is asked nothing more.
    if (unanswered_ && !waitForAnswer(unanswered_, stop))
        return false;
    if (silentTooLong())
        return false;
    unanswered_.reset();
    const auto asked = std::make_shared<ServiceQuestion>();
    asked->window = QAbstractEventDispatcher::instance(thread());
    std::thread([asked, question = std::move(question)] {
        question();
        const std::lock_guard lock(asked->mutex);
        asked->done = true;
        if (asked->waitedFor && asked->window)
            asked->window->wakeUp();
    }).detach();
    if (waitForAnswer(asked, stop))
        return true;
    unanswered_ = asked;
    return false;
}

template <typename T> std::optional<T> Form2::askService(std::function<T()> question, const bool& stop)
{
    // The answer lives as long as the question, which may outlive the call.
    const auto answer = std::make_shared<std::optional<T>>();
    if (!askService([answer, question = std::move(question)] { *answer = question(); }, stop))
        return std::nullopt;
    return *answer;
}

bool Form2::waitForAnswer(const std::shared_ptr<ServiceQuestion>& question, const bool& stop)
{
    // A question unanswered for a few seconds is the service's silence:
    // the window says so, and gives up once the service has been silent
    // for the run's one wait; a stop leaves it StopGraceMs, so a service
    // that does answer is still heard. The window's clock measures both.
    const qint64 asked = now();
    qint64 stopSeen = -1;
    bool silent = false;
    QTimer tick; // looks at the clock and the stop now and then
    tick.start(100);
    for (;;) {
        {
            const std::lock_guard lock(question->mutex);
            if (question->done) {
                if (silent)
                    serviceHeard(); // it answered after all
                return true;
            }
        }
        const qint64 t = now();
        if (stop && stopSeen < 0)
            stopSeen = t;
        if (!silent && t - asked >= SilenceNoticeMs) {
            silent = true;
            serviceSilent(asked);
            if (printing_)
                showWaiting(QStringLiteral("等待打印服务…"));
        }
        const bool givenUp = (stopSeen >= 0 && t - stopSeen >= StopGraceMs) || silentTooLong();
        {
            const std::lock_guard lock(question->mutex);
            if (question->done)
                continue;
            question->waitedFor = !givenUp;
            if (givenUp)
                return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
}

bool Form2::serviceHangs()
{
    if (!unanswered_)
        return false;
    const std::lock_guard lock(unanswered_->mutex);
    return !unanswered_->done;
}

bool Form2::askToStop(bool closing)
{
    if (asking_)
        return false;
    if (waiting_ ? stopWaiting_ : stopAsked_)
        return true;
    QString question = waiting_ ? QStringLiteral("各份都已送出，正在等待打印机打印完。要不再等待")
                                : QStringLiteral("正在打印。要在这一张打印完后停止打印");
    question += closing ? QStringLiteral("并关闭窗口吗？") : QStringLiteral("吗？");
    asking_ = true;
    const bool stop = platform::MsgBox(question, platform::vbYesNo | platform::vbQuestion, PaperTitle, this)
                      == platform::vbYes;
    asking_ = false;
    if (stop)
        (waiting_ ? stopWaiting_ : stopAsked_) = true;
    return stop;
}

bool Form2::PrintSheet(platform::PrintRun& run, const RunSetup& setup, int copy, int copies)
{
    SheetContent sheet;
    sheet.Image1 = &setup.Image1;
    sheet.Rows = setup.Rows;
    sheet.Cols = setup.Cols;
    const SheetOptions& options = setup.options;
    // A sheet without a card is never sent.
    if (PrintedSlots(sheet, options).empty())
        return false;
    sheet.card = setup.card;
    sheet.cardWidth = snapshots_.Width;
    sheet.cardHeight = snapshots_.Height;
    sheet.document = &card_;
    // A sheet of many cards shows its progress and lets the window answer
    // while it is painted. A printer may paint the page on a thread of its
    // own while the window answers: the progress then reaches the window as
    // an event of its own.
    const SheetProgress progress = [this, copy, copies](size_t painted, size_t total) {
        const double share = (double(copy - 1) + double(painted) / double(std::max<size_t>(1, total))) / copies;
        const int percent = platform::roundHalfUpToInt(share * 100.0);
        if (QThread::currentThread() != thread()) {
            QMetaObject::invokeMethod(this, [this, percent] { showProgress(percent); }, Qt::QueuedConnection);
            return;
        }
        showProgress(percent);
        QApplication::processEvents();
    };
    run.printPage(setup.job, [&](QPainter& p, int dpi) { CardRenders += PaintSheet(p, dpi, sheet, options, progress); });
    return true;
}

const QImage& Form2::printPicture()
{
    // Rendered when picture mode first prints, then kept for the window's
    // life: straight, and flipped once mirror printing asks for it.
    const bool mirrored = ticked(4);
    QImage& picture = mirrored ? mirroredPicture_ : straightPicture_;
    if (picture.isNull()) {
        if (straightPicture_.isNull())
            straightPicture_ = PrintPicture(card_, snapshots_.Width, snapshots_.Height);
        if (mirrored)
            mirroredPicture_ = straightPicture_.mirrored(true, false);
    }
    return picture;
}

void Form2::calibrate()
{
    const QString question = CalibrationQuestion(combo2->currentText());
    if (platform::MsgBox(QString(question).remove(QLatin1Char('\r')), platform::vbOKCancel, QStringLiteral("打印校验页"),
                         this)
        != platform::vbOK) {
        parkFocus();
        return;
    }
    const PrintSession& S = session_;
    CalibrationPage page;
    page.printer = combo1_0->currentText();
    page.port = platform::printerService().port(S.Printer.DeviceName);
    page.paper = combo2->currentText();
    page.portrait = Option2[0]->isChecked();
    page.dateTime = GetDateTimeText();
    const platform::PageJob job{S.Printer.DeviceName, S.Printer.Paper, orientation(), false, JobTitle};
    if (!platform::printerService().printPage(job, [&](QPainter& p, int dpi) { PaintCalibrationPage(p, dpi, page); })) {
        // Nothing to measure: the window for the values does not open.
        platform::MsgBox(QStringLiteral("校准页没有打印出来！请检查打印机") + page.printer + QStringLiteral("后再试。"),
                         platform::vbInformation, PaperTitle, this);
        parkFocus();
        return;
    }
    frmAbout2 values(session_, this);
    platform::execModal(values);
}

} // namespace print
