#include "common/doubles.h"

#include "platform/picturelimits.h"
#include "platform/units.h"

#include <QDialog>
#include <QIODevice>
#include <QPainter>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace testenv {
namespace {

// A camera that shows one picture.
class StillCamera : public platform::Camera {
public:
    explicit StillCamera(QImage picture) : picture_(std::move(picture)) {}
    // One format, named after the picture's size: a 40 x 30 picture gives "40 × 30". Choosing a
    // format changes nothing.
    QStringList formats() const override
    {
        return {QStringLiteral("%1 × %2").arg(picture_.width()).arg(picture_.height())};
    }
    int format() const override { return 0; }
    void setFormat(int) override {}
    void setPreview(bool on) override
    {
        // The still frame is handed over once, at the moment preview is turned on, and only if a
        // frame handler is set; turning preview off does nothing.
        if (on && onFrame)
            onFrame(picture_);
    }
    QImage frame() const override { return picture_; }

private:
    QImage picture_;
};

// The next scripted answer; an empty queue cancels.
template <class T>
std::optional<T> nextAnswer(std::deque<std::optional<T>>& queue)
{
    // Each queued answer is used once, and a queued nullopt cancels just as an empty queue does.
    if (queue.empty())
        return std::nullopt;
    std::optional<T> a = std::move(queue.front());
    queue.pop_front();
    return a;
}

} // namespace

int ScriptedPrompts::ask(QWidget*, const QString& prompt, int buttons, const QString& title)
{
    // The question is recorded before `whileAsking` runs, so the callback can read it through
    // `asked.back()`; scripted answers are recorded too.
    asked.push_back({prompt, buttons, title});
    if (whileAsking)
        whileAsking(asked.back());
    if (answers.empty()) {
        // The low four bits pick the button set. An OK-only question with nothing queued is
        // answered OK, not `fallback`, because OK is the only answer such a question can have.
        const int kind = buttons & 0x0F;
        if (kind == platform::vbOKOnly)
            return platform::vbOK;
        return fallback;
    }
    int a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::fileDialog(QWidget*, const platform::FileDialogRequest& request)
{
    fileRequests.push_back(request);
    return nextAnswer(files);
}

std::optional<quint32> ScriptedDialogs::colorDialog(QWidget*, quint32 initial)
{
    ++colorRequests;
    colorInitials.push_back(initial);
    return nextAnswer(colors);
}

std::optional<QFont> ScriptedDialogs::fontDialog(QWidget*, const QFont& initial)
{
    fontRequests.push_back(initial);
    return nextAnswer(fonts);
}

std::optional<platform::PrintDialogPages> ScriptedDialogs::printDialog(QWidget*,
                                                                       const platform::PrintDialogPages& initial)
{
    printRequests.push_back(initial);
    return nextAnswer(prints);
}

std::optional<QPageLayout> ScriptedDialogs::pageSetupDialog(QWidget*)
{
    ++pageSetupRequests;
    return nextAnswer(pageSetups);
}

int ScriptedModals::run(QDialog& dialog)
{
    shown << QString::fromLatin1(dialog.metaObject()->className());
    // Shown as exec() shows it: modal, with no result yet.
    const bool wasShowModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.setResult(0);
    dialog.show();
    // A queued handler is used once; after that, `fallback` applies. An empty handler leaves the
    // dialog untouched.
    Handler handler = fallback;
    if (!handlers.empty()) {
        handler = std::move(handlers.front());
        handlers.pop_front();
    }
    if (handler)
        handler(dialog);
    // A handler that accepted or rejected has already hidden the dialog. Otherwise reject() closes
    // it, and together with the earlier setResult(0), an untouched dialog returns 0.
    if (dialog.isVisible())
        dialog.reject();
    dialog.setAttribute(Qt::WA_ShowModal, wasShowModal);
    return dialog.result();
}

QImage ScriptedClipboard::image(QSize* refusedSize) const
{
    // A picture whose size fails sidesFitCard comes back null, and its size goes into
    // `refusedSize` when the caller passed one.
    if (!platform::sidesFitCard(held.size())) {
        if (refusedSize)
            *refusedSize = held.size();
        return {};
    }
    return held;
}

std::unique_ptr<platform::Camera> ScriptedCameras::open(int index)
{
    // The index is checked against `names`, so with no names nothing opens. A failing index is not
    // counted in `opened`.
    if (index < 0 || index >= names.size() || failing.contains(index))
        return nullptr;
    ++opened;
    return std::make_unique<StillCamera>(picture);
}

void ScriptedNetwork::fetch(const QString& address, const platform::FetchRules& rules, QObject* context,
                            Progress progress, Done done)
{
    Q_UNUSED(progress);
    fetched << address;
    // This is a copy, so the test's `answer` stays the same for every later fetch.
    platform::WebResult r = answer;
    if (r.address.isEmpty())
        r.address = address;
    // An answer that is not ok and names no fault is reported as Failed, which is why the default
    // answer is a failure.
    if (!r.ok && r.fault == platform::WebFault::None)
        r.fault = platform::WebFault::Failed;
    // With a sink, the body goes to the sink, and `size` tells how many bytes were written, while
    // `body` comes back empty.
    if (r.ok && rules.sink) {
        rules.sink->write(r.body);
        r.size = r.body.size();
        r.body.clear();
    }
    // With a context and no delay, `done` runs on the next turn of the context's event loop and is
    // dropped if the context is destroyed first; `r` is captured by value.
    QTimer::singleShot(0, context, [done, r] { done(r); });
}

const ScriptedPrinters::Printer* ScriptedPrinters::find(const QString& name) const
{
    // The first printer with a matching name wins, so a later printer with the same name is never
    // found.
    for (const Printer& p : printers)
        if (p.name == name)
            return &p;
    return nullptr;
}

QStringList ScriptedPrinters::printerNames()
{
    QStringList names;
    for (const Printer& p : printers)
        if (answering)
            names << p.name;
    return names;
}

platform::Presence ScriptedPrinters::presence(const QString& name)
{
    if (!answering)
        return platform::Presence::NoAnswer;
    return find(name) ? platform::Presence::Present : platform::Presence::Absent;
}

bool ScriptedPrinters::isAvailable(const QString& name)
{
    const Printer* p = find(name);
    // A paused printer exists but counts as not available; unlike these checks, papers,
    // defaultPaper, resolution and port ignore `answering`.
    return answering && p && p->available && !p->paused;
}

bool ScriptedPrinters::isPaused(const QString& name)
{
    const Printer* p = find(name);
    return answering && p && p->paused;
}

std::vector<QPageSize> ScriptedPrinters::papers(const QString& name)
{
    const Printer* p = find(name);
    return p ? p->papers : std::vector<QPageSize>{};
}

QPageSize ScriptedPrinters::defaultPaper(const QString& name)
{
    const Printer* p = find(name);
    return p ? p->defaultPaper : QPageSize();
}

int ScriptedPrinters::resolution(const QString& name)
{
    const Printer* p = find(name);
    return p ? p->dpi : 0;
}

QMarginsF ScriptedPrinters::minimumMargins(const QString& name, const QPageSize&, QPageLayout::Orientation orientation)
{
    const Printer* p = find(name);
    if (!p)
        return {};
    const QMarginsF m = p->margins;
    // Turned a quarter: the portrait left edge becomes the landscape bottom.
    return orientation == QPageLayout::Portrait ? m : QMarginsF(m.top(), m.right(), m.bottom(), m.left());
}

QString ScriptedPrinters::port(const QString& name)
{
    const Printer* p = find(name);
    // RemoveUserInfo drops any user name and password from the port's URL.
    return p ? QUrl(p->port).toString(QUrl::RemoveUserInfo) : QString();
}

int ScriptedPrinters::printPage(const platform::PageJob& job, const platform::PagePainter& paint)
{
    const Printer* printer = find(job.printer);
    if (!printer || !printer->available || !answering)
        return 0;
    // The paper is measured in points and turned for landscape; the minimum margins are then taken
    // off, and the rest is scaled to pixels. Example: A4 portrait is 595 x 842 points, so with no
    // margins at 144 dpi the picture is 1190 x 1684. The max(1, …) keeps the picture non-empty
    // when the margins cover the paper.
    QSizeF size = job.paper.size(QPageSize::Point);
    if (job.orientation == QPageLayout::Landscape)
        size.transpose();
    const QMarginsF m = minimumMargins(job.printer, job.paper, job.orientation);
    const double w = size.width() - m.left() - m.right(), h = size.height() - m.top() - m.bottom();
    QImage page(std::max(1, int(w * renderDpi / 72.0)), std::max(1, int(h * renderDpi / 72.0)), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        // After this scale, `paint` draws in twips: at 72 dpi, one pixel is 20 twips.
        p.scale(renderDpi / platform::TwipsPerInch, renderDpi / platform::TwipsPerInch);
        paint(p, renderDpi);
    }
    jobs.push_back(Job{job, page});
    // The job number is the count after the push, so the first job is 1, and 0 stays free to mean
    // failure.
    return int(jobs.size());
}

std::vector<platform::JobState> ScriptedPrinters::jobStates(const QString&, const std::vector<int>& ids)
{
    ++stateQueries;
    // While not answering, every job is Pending, whatever `states` holds.
    if (!answering)
        return std::vector<platform::JobState>(ids.size(), platform::JobState::Pending);
    std::vector<platform::JobState> result;
    for (int id : ids) {
        const auto known = states.find(id);
        result.push_back(known != states.end() ? known->second : finalState);
    }
    return result;
}

std::unique_ptr<platform::PrintRun> ScriptedPrinters::startRun()
{
    // Holds a reference to the ScriptedPrinters, which therefore must outlive the run. Each page's
    // number, including 0 for a page that failed, is kept in order, and finish ignores its give-up
    // test and returns at once.
    struct Run : platform::PrintRun {
        ScriptedPrinters& printers;
        std::vector<int> ids;
        explicit Run(ScriptedPrinters& p) : printers(p) {}
        void printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
        {
            ids.push_back(printers.printPage(job, paint));
        }
        std::vector<int> sent() override { return ids; }
        std::vector<int> finish(const std::function<bool()>&) override { return ids; }
        std::vector<size_t> unconfirmed() override
        {
            std::vector<size_t> found;
            // Gives indexes into `ids`, not job numbers, for pages that got a real job (number
            // above 0) listed in `unconfirmedJobs`.
            for (size_t i = 0; i < ids.size(); ++i)
                if (ids[i] > 0 && std::count(printers.unconfirmedJobs.begin(), printers.unconfirmedJobs.end(), ids[i]))
                    found.push_back(i);
            return found;
        }
    };
    return std::make_unique<Run>(*this);
}

} // namespace testenv
