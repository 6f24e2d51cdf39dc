#pragma once
// The program's own modal windows (the card size dialog, the tips window,
// ...) run through execModal, so tests can work a dialog's controls while
// it shows instead of answering it from inside its event loop.
#include <functional>

class QDialog;

namespace platform {

class ModalService {
public:
    virtual ~ModalService() = default;
    // Shows `dialog` modally until it closes and gives its result code.
    virtual int run(QDialog& dialog) = 0;
};

// Runs a dialog modally: QDialog::Accepted, Rejected or the code it was
// closed with. The window it was opened over is active again afterwards.
int execModal(QDialog& dialog);

void setModalService(ModalService* service); // nullptr: QDialog::exec
ModalService& modalService();

// Who hears first that a modal window opens: what holds the pointer lets
// go of it (a drag ends as at its release), then what tells the window
// what the event changed so far, the release included.
enum class ModalWatch : int { ReleasesPointer = 0, TellsWindow = 1 };

// Told before each modal window of the program opens, real or scripted:
// its own dialogs (execModal), message boxes (MsgBox) and the standard
// dialogs (ui::dlgss), in the order of `order`, then of watching. What
// holds the pointer lets go of it then, as the window will take the pointer
// and the keys. `watch` gives the number that `unwatch` takes; a watcher
// may run code that opens no window.
int watchModalWindows(ModalWatch order, std::function<void()> before);
void unwatchModalWindows(int id);
void modalWindowOpening();

} // namespace platform
