#include "platform/modal.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

namespace platform {
namespace {
ModalService* g_service = nullptr;

class ExecModal : public ModalService {
public:
    int run(QDialog& dialog) override { return dialog.exec(); }
};
} // namespace

void setModalService(ModalService* service) { g_service = service; }

namespace {
// By order, then by number: a number grows with each watch.
std::map<std::pair<ModalWatch, int>, std::function<void()>>& watchers()
{
    static std::map<std::pair<ModalWatch, int>, std::function<void()>> all;
    return all;
}
} // namespace

int watchModalWindows(ModalWatch order, std::function<void()> before)
{
    static int last = 0;
    watchers().emplace(std::pair{order, ++last}, std::move(before));
    return last;
}

void unwatchModalWindows(int id)
{
    std::erase_if(watchers(), [id](const auto& w) { return w.first.second == id; });
}

void modalWindowOpening()
{
    // A watcher may remove itself or another: each is told from a copy.
    std::vector<std::function<void()>> now;
    for (const auto& [key, before] : watchers())
        now.push_back(before);
    for (const std::function<void()>& before : now)
        before();
}

ModalService& modalService()
{
    static ExecModal real;
    return g_service ? *g_service : real;
}

int execModal(QDialog& dialog)
{
    modalWindowOpening();
    // The window the dialog was opened over takes the keyboard back: without
    // a window manager to hand it back, keys pressed after the dialog closed
    // would reach no window. That window (and the dialog with it) may be gone
    // by then, when a command run from the dialog ended the program.
    const QPointer<QWidget> owner = dialog.parentWidget() ? dialog.parentWidget()->window() : nullptr;
    const int result = modalService().run(dialog);
    if (owner && owner->isVisible())
        owner->activateWindow();
    return result;
}

} // namespace platform
