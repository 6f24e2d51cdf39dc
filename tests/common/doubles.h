#pragma once
// Doubles of the platform's services for tests: each stands where the real
// service would, answers from what a test scripted and records what the
// program asked. testenv installs one of each before every test.
#include "platform/camera.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/network.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "platform/shell.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace testenv {

// Answers from a queue (then `fallback`), and a record of what was asked.
class ScriptedPrompts : public platform::PromptService {
public:
    struct Asked { QString prompt; int buttons; QString title; };
    int ask(QWidget* owner, const QString& prompt, int buttons, const QString& title) override;
    void answer(int a) { answers.push_back(a); }
    // Runs while each question is open, before it is answered.
    std::function<void(const Asked&)> whileAsking;
    std::deque<int> answers;
    int fallback = platform::vbCancel;
    std::vector<Asked> asked;
};

// Answers from queues; an empty queue cancels.
class ScriptedDialogs : public platform::DialogService {
public:
    std::optional<QString> fileDialog(QWidget* owner, const platform::FileDialogRequest& request) override;
    std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) override;
    std::optional<QFont> fontDialog(QWidget* owner, const QFont& initial) override;
    std::optional<platform::PrintDialogPages> printDialog(QWidget* owner,
                                                          const platform::PrintDialogPages& initial) override;
    std::optional<QPageLayout> pageSetupDialog(QWidget* owner) override;
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<quint32>> colors;
    std::deque<std::optional<QFont>> fonts;
    std::deque<std::optional<platform::PrintDialogPages>> prints;
    std::deque<std::optional<QPageLayout>> pageSetups;
    std::vector<platform::FileDialogRequest> fileRequests;
    int colorRequests = 0;
    std::vector<quint32> colorInitials; // the colour each colour dialog opened on
    std::vector<QFont> fontRequests; // the initial font of each font dialog
    std::vector<platform::PrintDialogPages> printRequests; // what each print dialog opened on
    int pageSetupRequests = 0;
};

// Each dialog is shown modally, without an event loop of its own, and
// handed to the next queued handler (then to `fallback`), which works its
// controls. A dialog still open afterwards is rejected, as if closed with
// Esc. Records the class name of every dialog run.
class ScriptedModals : public platform::ModalService {
public:
    using Handler = std::function<void(QDialog&)>;
    int run(QDialog& dialog) override;
    void onNext(Handler handler) { handlers.push_back(std::move(handler)); }
    std::deque<Handler> handlers;
    Handler fallback; // empty: the dialog is rejected untouched
    QStringList shown;
};

// Keeps the last picture put on it.
class ScriptedClipboard : public platform::ClipboardService {
public:
    void setImage(const QImage& picture) override
    {
        held = picture;
        ++writes;
    }
    QImage image(QSize* refusedSize = nullptr) const override;
    QImage held;
    int writes = 0;
};

// Records what it was asked to open.
class RecordingShell : public platform::ShellService {
public:
    bool open(const QString& target) override { opened << target; return handled; }
    QStringList opened;
    bool handled = true; // false: as a desktop with no program for the target
};

// Hands out `picture` and counts the grabs.
class ScriptedScreen : public platform::ScreenService {
public:
    QImage grab() override
    {
        ++grabs;
        return picture;
    }
    QImage picture;
    int grabs = 0;
};

// `names` are the cameras; each opened camera holds `picture` as its frame,
// and an index in `failing` does not open.
class ScriptedCameras : public platform::CameraService {
public:
    QStringList cameras() override { return names; }
    std::unique_ptr<platform::Camera> open(int index) override;
    QStringList names;
    QImage picture;
    QList<int> failing;
    int opened = 0;
};

// No network. Every fetch is recorded and ends on the next turn of the
// event loop with `answer` (a failure unless a test sets one), its address
// the one fetched unless the answer names another.
class ScriptedNetwork : public platform::NetworkService {
public:
    using NetworkService::fetch;
    void fetch(const QString& address, const platform::FetchRules& rules, QObject* context, Progress progress,
               Done done) override;
    QStringList fetched;
    platform::WebResult answer;
};

// Printers described by hand.
class ScriptedPrinters : public platform::PrinterService {
public:
    struct Printer {
        QString name;
        bool available = true;
        bool paused = false; // takes jobs and keeps them; not available to choose
        std::vector<QPageSize> papers;
        QPageSize defaultPaper;
        int dpi = 600;
        QMarginsF margins; // points, for portrait; landscape turns them
        QString port;
    };
    // While the print service does not answer (`answering` false) it lists
    // no printer, takes no page, tells no job's state (each pending, as the
    // system's printers tell then) and the presence of every printer is
    // NoAnswer.
    QStringList printerNames() override;
    platform::Presence presence(const QString& name) override;
    QString defaultPrinterName() override { return defaultName; }
    bool isAvailable(const QString& name) override;
    bool isPaused(const QString& name) override;
    std::vector<QPageSize> papers(const QString& name) override;
    QPageSize defaultPaper(const QString& name) override;
    int resolution(const QString& name) override;
    QMarginsF minimumMargins(const QString& name, const QPageSize& paper,
                             QPageLayout::Orientation orientation) override;
    bool openPrinterSetup() override { ++setupsOpened; return true; }
    QString port(const QString& name) override;
    // Records the job and paints its page into a picture of the printable
    // area at renderDpi; fails (0) for a printer that is not there or not
    // available (a paused one takes the job).
    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override;
    // A job's state from `states` by its number, else `finalState`; every
    // question is counted in `stateQueries`.
    std::vector<platform::JobState> jobStates(const QString& printer, const std::vector<int>& jobs) override;
    // Each page as printPage prints it; the jobs listed in
    // `unconfirmedJobs` count as sent without the print system's word.
    std::unique_ptr<platform::PrintRun> startRun() override;

    struct Job {
        platform::PageJob setup;
        QImage page; // the printable area at renderDpi
    };
    std::vector<Printer> printers;
    QString defaultName;
    int setupsOpened = 0;
    int renderDpi = 72;
    std::vector<Job> jobs;
    std::map<int, platform::JobState> states;
    platform::JobState finalState = platform::JobState::Completed;
    int stateQueries = 0;
    bool answering = true;
    std::vector<int> unconfirmedJobs;

private:
    const Printer* find(const QString& name) const;
};

} // namespace testenv
