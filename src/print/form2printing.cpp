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

namespace print {

namespace {

// "3、4、7": numbers as a list reads them.
QString listed(const std::vector<int>& numbers)
{
    QStringList texts;
    for (int n : numbers)
        texts << QString::number(n);
    return texts.join(QStringLiteral("、"));
}

// What the end of a run tells: how far a stopped run got, the copies that
// did not print (refused when handed over, or aborted, cancelled or lost
// in the print system afterwards) and the jobs the printer had not yet
// finished when the window stopped waiting, on a paused printer what
// resumes them; for a run whose printer went away, how many copies printed,
// how many did not and which were printing as it went and may have
// printed. A print service that did not answer is named: the run it
// stopped (`silentStop`), or at the end (`silentNow`) the copies it never
// confirmed, which may have printed. Empty when every copy asked for
// printed.
QString RunReport(int copies, const std::vector<int>& jobs, const std::vector<platform::JobState>& states,
                  const std::vector<bool>& cutOff, const std::vector<bool>& unconfirmed, bool stopped, bool gone,
                  bool silentStop, bool silentNow, bool paused, const QString& printer)
{
    using platform::JobState;
    const QString mayHavePrintedLine =
        QStringLiteral("\n第 %1 份%2，可能已经打印出来，请查看后再决定是否补打。");
    if (gone) {
        const auto printed = int(std::count(states.begin(), states.end(), JobState::Completed));
        std::vector<int> mayHavePrinted;
        for (size_t i = 0; i < cutOff.size(); ++i)
            if (cutOff[i] && states[i] != JobState::Completed)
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
    std::vector<int> pendingCopies, pendingJobs, unknown;
    int lost = 0, sent = 0;
    for (size_t i = 0; i < jobs.size(); ++i) {
        sent += jobs[i] > 0;
        if (jobs[i] <= 0 || states[i] == JobState::Failed || states[i] == JobState::Gone) {
            ++lost;
        } else if (states[i] == JobState::Pending || states[i] == JobState::Printing) {
            // A copy the print service never confirmed, while it still does
            // not answer: no one can say whether it printed.
            if (silentNow && i < unconfirmed.size() && unconfirmed[i]) {
                unknown.push_back(int(i) + 1);
                continue;
            }
            pendingCopies.push_back(int(i) + 1);
            pendingJobs.push_back(jobs[i]);
        }
    }
    const QString silence = QStringLiteral("打印服务没有响应");
    QStringList lines;
    if (stopped)
        lines << (silentStop ? silence + QStringLiteral("，") : QString())
                     + QStringLiteral("打印已停止：%1 份中送出了 %2 份。").arg(copies).arg(sent);
    else if (silentNow && (!pendingCopies.empty() || !unknown.empty()))
        lines << silence + QStringLiteral("。");
    if (lost > 0)
        lines << QStringLiteral("%1 份中有 %2 份没有送到打印机%3！请检查打印机后补打这些份数。")
                     .arg(jobs.size())
                     .arg(lost)
                     .arg(printer);
    if (!pendingCopies.empty() && paused)
        lines << QStringLiteral("打印机%3已暂停！第 %1 份（打印作业 %2）还在它的打印队列中，请在打印机设置中恢复该打印机。")
                     .arg(listed(pendingCopies), listed(pendingJobs), printer);
    else if (!pendingCopies.empty())
        lines << QStringLiteral("第 %1 份（打印作业 %2）打印机还没有打印完，请稍后到打印机%3的打印队列中查看。")
                     .arg(listed(pendingCopies), listed(pendingJobs), printer);
    QString text = lines.join(QLatin1Char('\n'));
    if (!unknown.empty())
        text += mayHavePrintedLine.arg(listed(unknown), QStringLiteral("送出时打印服务没有回应"));
    return text;
}

} // namespace

qint64 Form2::now() const { return Clock ? Clock() : QDeadlineTimer::current().deadline(); }

void Form2::showProgress(int percent)
{
    PrintPercent = percent;
    Picture2_1->show();
    QImage bar(Picture2_1->size(), QImage::Format_RGB32);
    ui::DrawProgressBar(bar, PrintPercent);
    Picture2_1->setPicture(bar);
    Picture2_1->repaint();
}

void Form2::showWaiting(const QString& text)
{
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
    PrintPercent = 0;
    // Every copy prints what the window showed when the run started: the
    // controls that would change it rest until the run ends, and then come
    // back as they were (single-card printing keeps the layout locked).
    const RunSetup setup = TakeRunSetup();
    const std::vector<std::pair<QWidget*, bool>> held = lockForRun();
    const int copies = platform::ValInt(Text2->text());
    const QString& printer = setup.job.printer;
    bool stopped = false, gone = false, silentStop = false;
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
        if (const platform::Presence presence = waitForService(printer); presence != platform::Presence::Present) {
            stopped = true;
            gone = presence == platform::Presence::Absent;
            silentStop = presence == platform::Presence::NoAnswer;
            break;
        }
        if (!PrintSheet(*run, setup, done, copies)) {
            stopped = true;
            break;
        }
        askJobStates(printer, run->sent(), followed);
        Picture2_1->show();
        QApplication::processEvents();
        showProgress(PrintPercentOf(done, copies));
        if (stopAsked_ && done < copies) {
            stopped = true;
            break;
        }
    }
    const std::vector<int> jobs = run->finish();
    followed.unconfirmed.assign(jobs.size(), false);
    for (const int id : run->unconfirmed())
        if (const auto at = std::find(jobs.begin(), jobs.end(), id); id > 0 && at != jobs.end())
            followed.unconfirmed[size_t(at - jobs.begin())] = true;
    // Every copy the print system took is followed to its end.
    followJobs(printer, jobs, followed);
    Picture2_1->hide();
    Picture2_0->update();
    unlockAfterRun(held);
    printing_ = false;
    // A queue removed once every copy was handed over took them with it;
    // a print service that does not answer now cannot tell of them.
    platform::PrinterService& printers = platform::printerService();
    const platform::Presence presence = gone ? platform::Presence::Absent : printers.presence(printer);
    gone = presence == platform::Presence::Absent;
    const bool silentNow = presence == platform::Presence::NoAnswer;
    const QString report =
        RunReport(copies, jobs, followed.states, followed.cutOff, followed.unconfirmed, stopped, gone, silentStop,
                  silentNow, !gone && !silentNow && printers.isPaused(printer), printer);
    if (!report.isEmpty()) {
        const bool trouble = gone || silentStop || silentNow || report.contains(QLatin1Char('\n')) || !stopped;
        platform::MsgBox(report, trouble ? platform::vbExclamation : platform::vbInformation, PaperTitle, this);
    }
    if (closeAfterRun_)
        close();
}

bool Form2::askJobStates(const QString& printer, const std::vector<int>& jobs, FollowedJobs& followed)
{
    using platform::JobState;
    std::vector<JobState>& states = followed.states;
    states.resize(jobs.size(), JobState::Pending);
    followed.cutOff.resize(jobs.size(), false);
    const auto open = [](JobState s) { return s == JobState::Pending || s == JobState::Printing; };
    std::vector<size_t> asked; // copies whose job has not come to its end yet
    std::vector<int> ids;
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (!open(states[i]))
            continue;
        if (jobs[i] > 0) {
            asked.push_back(i);
            ids.push_back(jobs[i]);
        } else {
            states[i] = JobState::Failed; // refused when handed over
        }
    }
    if (asked.empty())
        return false;
    const std::vector<JobState> found = platform::printerService().jobStates(printer, ids);
    bool pending = false;
    for (size_t k = 0; k < asked.size(); ++k) {
        JobState& s = states[asked[k]];
        const JobState now = k < found.size() ? found[k] : JobState::Pending;
        // A job printing when its queue went away may have come out whole.
        if (now == JobState::Gone && s == JobState::Printing)
            followed.cutOff[asked[k]] = true;
        s = now;
        pending = pending || open(s);
    }
    return pending;
}

void Form2::followJobs(const QString& printer, const std::vector<int>& jobs, FollowedJobs& followed)
{
    waiting_ = true;
    waitAnswering([&] { return askJobStates(printer, jobs, followed); }, QStringLiteral("等待打印机…"), stopWaiting_);
    waiting_ = false;
}

platform::Presence Form2::waitForService(const QString& printer)
{
    platform::PrinterService& printers = platform::printerService();
    platform::Presence presence = printers.presence(printer);
    if (presence == platform::Presence::NoAnswer)
        waitAnswering([&] { return (presence = printers.presence(printer)) == platform::Presence::NoAnswer; },
                      QStringLiteral("等待打印服务…"), stopAsked_);
    return presence;
}

void Form2::waitAnswering(const std::function<bool()>& ask, const QString& waiting, const bool& stop)
{
    const qint64 since = now();
    bool shown = false;
    while (ask() && !stop && now() - since < JobWaitMs) {
        if (!shown) {
            showWaiting(waiting);
            shown = true;
        }
        // The window goes on answering while the printer works.
        QEventLoop pause;
        QTimer::singleShot(std::max(0, JobPollMs), &pause, &QEventLoop::quit);
        pause.exec();
        if (stop)
            break;
    }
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
