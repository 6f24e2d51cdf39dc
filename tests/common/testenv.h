#pragma once
// Test support: every test program runs with a QApplication on the offscreen
// platform, its settings and program folder in a fresh temporary folder,
// and scripted message boxes, modal windows, file/colour/print dialogs,
// clipboard, shell and network.
#include "common/doubles.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

#include <sys/types.h>

#include <linux/capability.h>

class QDialog;
class QWidget;

namespace testenv {
// How long a test waits for what another process, a server or a timer is
// sure to do: long enough that a slow or loaded machine only makes the test
// slower, never fails it. Only a hang reaches it.
inline constexpr int WaitMs = 60000;

ScriptedPrompts& prompts();
ScriptedDialogs& dialogs();
ScriptedModals& modals(); // unanswered dialogs are rejected
ScriptedClipboard& clipboard();
RecordingShell& shell();
ScriptedScreen& screen(); // a null picture: the desktop allows no grab
ScriptedCameras& cameras(); // none: the machine has no camera
ScriptedNetwork& network(); // no network: every fetch fails
// A fresh temporary folder for this test (removed at exit).
QString tempDir();
// Program folder of the test run: a fresh copy of assets/.
QString programDir();
// The whole content of a file (empty when it cannot be read).
QByteArray readFile(const QString& path);
// Writes `bytes` as the whole file; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& bytes);
// Types `text` into `w` as a Chinese input method in full-width mode
// gives it: the first character by a key press that carries it and names
// no key, the rest committed at once.
void typeAsInputMethod(QWidget* w, const QString& text);
// Forgets scripted answers and records, and empties the settings file.
void reset();
// Waits until the event loop has run everything queued before the call: the
// scripted network's answers, queued calls and zero-time timers. A test that
// asserts nothing happened waits for this rather than for a fixed time.
bool loopTurned();

// The program's own message boxes instead of the scripted answers while
// the object lives.
class RealMessageBoxes {
public:
    RealMessageBoxes() { platform::setPromptService(nullptr); }
    ~RealMessageBoxes() { platform::setPromptService(&prompts()); }
    RealMessageBoxes(const RealMessageBoxes&) = delete;
    RealMessageBoxes& operator=(const RealMessageBoxes&) = delete;
};

// How a user ends the next message box that shows (with RealMessageBoxes).
// Runs `act` on the next modal dialog once it is up: looks every 20 ms, and
// gives up after 250 looks, so a dialog that never comes ends the looking.
void whenModal(std::function<void(QDialog*)> act, int triesLeft = 250);

enum class BoxEnd { Escape, CloseBox, Click };
// Ends the next message box that shows, once it is up (Click: the button
// whose caption without its access key is `button`, "否"); its text goes to
// `*text` when given.
void endNextMessageBox(BoxEnd how, QString* text = nullptr, const QString& button = QString());

// A small tmpfs of `size` bytes ("64k") on a fresh folder while the object
// lives, so that a full or read-only disk is tested for real. Only root may
// mount: elsewhere path() is empty and the test skips.
class ScratchDisk {
public:
    explicit ScratchDisk(const char* size, bool readOnly = false);
    ~ScratchDisk();
    ScratchDisk(const ScratchDisk&) = delete;
    ScratchDisk& operator=(const ScratchDisk&) = delete;
    QString path() const { return path_; }

private:
    QString path_;
};

// While it lives, this thread writes only where the files' modes let it, as
// a user does: root's override of them is dropped from its effective
// capabilities. ok() is false where that cannot be done.
class NoOverride {
public:
    NoOverride();
    ~NoOverride();
    NoOverride(const NoOverride&) = delete;
    NoOverride& operator=(const NoOverride&) = delete;
    bool ok() const { return ok_; }

private:
    __user_cap_header_struct head_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct before_[2]{};
    bool ok_ = false;
    bool dropped_ = false;
};

// A folder shared as an office share is made (mode 1777: everyone makes
// files in it, only a file's owner may replace or remove one), inside a
// folder every user may pass through, and a folder of kept copies that
// the user `nobody` owns, which the program uses while this lives. Files
// the test makes there belong to root, the colleague; AsNobody then acts as
// the user. path() is empty where it cannot be made (not root).
class SharedFolder {
public:
    SharedFolder();
    ~SharedFolder();
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;
    QString path() const { return path_; }

private:
    QString root_, path_, keptBefore_;
};

// While it lives, the program runs as the user `nobody`: its real and
// effective user and group ids and its groups, and so none of root's
// capabilities; root's come back after. ok() is false where they cannot be
// switched (not root).
class AsNobody {
public:
    AsNobody();
    ~AsNobody();
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
    bool ok() const { return ok_; }

private:
    std::vector<gid_t> groups_;
    bool wasRoot_ = false;
    bool ok_ = false;
};
} // namespace testenv

// Texts in a failed expectation read as text, not as the bytes they hold.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
