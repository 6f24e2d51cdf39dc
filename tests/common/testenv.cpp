/*
 * Sets up the whole test run. main starts gtest and, unless tests are only being listed, creates a
 * QApplication on the offscreen platform. It then registers an Environment that makes one
 * temporary root holding the settings folder, the kept-copies folder and a copied program folder,
 * and hands the scripted doubles to the platform. A listener calls reset before each test, so the
 * function-local doubles and the settings start empty. The remaining helpers hand out numbered
 * folders under the root, wait for modal dialogs through polling timers, and provide RAII guards
 * that mount a tmpfs, drop file-override capabilities, build a shared folder or switch to nobody
 * and back.
 */
#include "common/testenv.h"

#include "platform/appdirs.h"
#include "platform/fonts.h"
#include "platform/safefile.h"
#include "platform/settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testenv {
namespace {
// Created in Environment::SetUp and deleted in TearDown; tempDir and programDir dereference it, so
// they work only between those two calls.
QTemporaryDir* g_root = nullptr;
// Never cleared by reset, so folder names stay unique over the whole run: the first tempDir call
// gives t1, the next t2, and so on.
int g_counter = 0;

// Directories are made and files copied; QFile::copy does not overwrite, so a file already at the
// target keeps its content, and failures of mkpath or copy are ignored.
void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        // Relative paths keep the tree's shape: from/a/b.png lands at to/a/b.png.
        const QString rel = QDir(from).relativeFilePath(src);
        if (it.fileInfo().isDir())
            QDir().mkpath(to + QLatin1Char('/') + rel);
        else
            QFile::copy(src, to + QLatin1Char('/') + rel);
    }
}
} // namespace

// The single-shot timer fires only while an event loop runs, so the caller arms this before the
// call that opens the dialog and blocks in that dialog's own loop. A modal widget that is not a
// QDialog counts as none and uses up a try, and when the tries run out act is never called.
void whenModal(std::function<void(QDialog*)> act, int triesLeft)
{
    QTimer::singleShot(20, [act, triesLeft] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            act(d);
            return;
        }
        if (triesLeft > 0)
            whenModal(act, triesLeft - 1);
    });
}

// The first QDialog found is the one used: if it is not a QMessageBox, nothing happens and no
// further look is made.
void endNextMessageBox(BoxEnd how, QString* text, const QString& button)
{
    whenModal([how, text, button](QDialog* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        if (!box)
            return;
        if (text)
            *text = box->text();
        switch (how) {
        case BoxEnd::Escape:
            // Where a user's key goes: the box's focused button, which passes it on.
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Escape);
            break;
        case BoxEnd::CloseBox: box->close(); break;
        case BoxEnd::Click:
            // Removing "(&" lets a caption such as "否(&N)" become "否N)" and match button "否" by
            // prefix; only the first match is clicked, and when none matches the box stays open.
            for (QAbstractButton* b : box->buttons())
                if (b->text().remove(QStringLiteral("(&")).startsWith(button)) {
                    b->click();
                    break;
                }
            break;
        }
    });
}

// Each accessor hands out one object for the whole run, so the pointers given to the platform in
// SetUp stay valid; reset refills these objects by assignment rather than replacing them.
ScriptedPrompts& prompts()
{
    static ScriptedPrompts p;
    return p;
}
ScriptedDialogs& dialogs()
{
    static ScriptedDialogs d;
    return d;
}
ScriptedModals& modals()
{
    static ScriptedModals m;
    return m;
}
ScriptedClipboard& clipboard()
{
    static ScriptedClipboard c;
    return c;
}
ScriptedNetwork& network()
{
    static ScriptedNetwork n;
    return n;
}

RecordingShell& shell()
{
    static RecordingShell s;
    return s;
}

ScriptedCameras& cameras()
{
    static ScriptedCameras c;
    return c;
}

ScriptedScreen& screen()
{
    static ScriptedScreen s;
    return s;
}

QString tempDir()
{
    // With root /tmp/x, the third call gives /tmp/x/t3; the folder goes when the root is deleted
    // in TearDown.
    const QString d = g_root->path() + QStringLiteral("/t%1").arg(++g_counter);
    QDir().mkpath(d);
    return d;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // WriteOnly truncates an existing file; a short write returns false, leaving whatever part was
    // written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Both key events carry key code 0 and the first character as text; the rest goes as one commit
// string with no preedit. For "你好吗": press and release with "你", then commit "好吗"; a single
// character sends only the key events.
void typeAsInputMethod(QWidget* w, const QString& text)
{
    if (text.isEmpty())
        return;
    const QString first = text.left(1);
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, first);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, first);
    QApplication::sendEvent(w, &release);
    if (text.size() > 1) {
        QInputMethodEvent commit;
        commit.setCommitString(text.mid(1));
        QApplication::sendEvent(w, &commit);
    }
}

// A zero-time timer is queued behind everything already posted, so its firing means those ran;
// qWaitFor gives up after its default timeout and then returns false.
bool loopTurned()
{
    bool turned = false;
    QObject context;
    // Tying the timer to `context` drops it when this frame ends, so a late firing never writes to
    // the dead `turned`.
    QTimer::singleShot(0, &context, [&turned] { turned = true; });
    return QTest::qWaitFor([&turned] { return turned; });
}

QString programDir() { return g_root->path() + QStringLiteral("/program"); }

// A failed mount also leaves path_ empty, so the destructor unmounts only what this object
// mounted; the folder itself stays under the root.
ScratchDisk::ScratchDisk(const char* size, bool readOnly)
{
    if (geteuid() != 0)
        return;
    const QString dir = tempDir();
    const QByteArray options = QByteArray("size=") + size;
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                options.constData()) == 0)
        path_ = dir;
}

ScratchDisk::~ScratchDisk()
{
    // MNT_DETACH lets the unmount succeed even while the test still holds files open on the disk.
    if (!path_.isEmpty())
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

// A non-root thread has no override to drop, so ok_ is true with nothing changed. capget fills
// both 32-bit words of before_, which the destructor puts back whole.
NoOverride::NoOverride()
{
    if (geteuid() != 0) {
        ok_ = true;
        return;
    }
    if (syscall(SYS_capget, &head_, before_) != 0)
        return;
    __user_cap_data_struct now[2];
    std::memcpy(now, before_, sizeof now);
    // All three capability numbers are below 32, so they sit in the first word; only the effective
    // set changes, and the permitted set still allows raising them again.
    now[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    ok_ = syscall(SYS_capset, &head_, now) == 0;
    // dropped_ is set only when capset succeeded, so the destructor restores only a change it
    // made.
    dropped_ = ok_;
}

NoOverride::~NoOverride()
{
    if (dropped_)
        syscall(SYS_capset, &head_, before_);
}

namespace {
constexpr uid_t NobodyUid = 65534;
constexpr gid_t NobodyGid = 65534;
} // namespace

// Any failing step returns with path_ empty but root_ set, so the destructor still removes the
// partial tree and leaves the kept-copies setting alone.
SharedFolder::SharedFolder()
{
    if (geteuid() != 0)
        return;
    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/velmora-shared-XXXXXX"));
    // Without this, `base` would delete the folder at the end of the constructor; the destructor
    // removes root_ instead.
    base.setAutoRemove(false);
    if (!base.isValid())
        return;
    root_ = base.path();
    const QString shared = root_ + QStringLiteral("/共享");
    const QString kept = root_ + QStringLiteral("/kept-copies");
    // 0711 lets every user pass through root_ without listing it; the kept folder belongs to
    // nobody with 0700, so only that user, or root with its override, gets in. The && chain stops
    // at the first failure.
    const bool made = ::chmod(QFile::encodeName(root_).constData(), 0711) == 0 && QDir().mkpath(shared) &&
                      ::chmod(QFile::encodeName(shared).constData(), 01777) == 0 && QDir().mkpath(kept) &&
                      ::chown(QFile::encodeName(kept).constData(), NobodyUid, NobodyGid) == 0 &&
                      ::chmod(QFile::encodeName(kept).constData(), 0700) == 0;
    if (!made)
        return;
    path_ = shared;
    keptBefore_ = platform::keptCopiesFolder();
    platform::setKeptCopiesFolder(kept);
}

SharedFolder::~SharedFolder()
{
    if (!path_.isEmpty())
        platform::setKeptCopiesFolder(keptBefore_);
    if (!root_.isEmpty())
        QDir(root_).removeRecursively();
}

// The groups are saved for the destructor; groups and gid change before the uid, since once the
// uid leaves 0 the process may no longer change them.
AsNobody::AsNobody()
{
    if (geteuid() != 0)
        return;
    wasRoot_ = true;
    const int n = ::getgroups(0, nullptr);
    // A negative count sizes the vector to zero before the check below rejects it.
    groups_.resize(size_t(std::max(n, 0)));
    if (n < 0 || ::getgroups(n, groups_.data()) != n) {
        groups_.clear();
        wasRoot_ = false;
        return;
    }
    // The saved ids stay root's, so that root's come back.
    const gid_t nobodyGroups[] = {NobodyGid};
    // A failure here leaves wasRoot_ true and ok_ false, so the destructor still restores whatever
    // was changed.
    if (::setgroups(1, nobodyGroups) != 0 || ::setresgid(NobodyGid, NobodyGid, 0) != 0)
        return;
    ok_ = ::setresuid(NobodyUid, NobodyUid, 0) == 0;
}

// The uid comes back first, because setting gids and groups needs root again; aborting beats
// running later tests with mixed ids.
AsNobody::~AsNobody()
{
    if (!wasRoot_)
        return;
    // geteuid is still 0 when the constructor's setresuid never ran, and then the call is skipped.
    if (geteuid() != 0 && ::setresuid(0, 0, 0) != 0)
        std::abort();
    if (::setresgid(0, 0, 0) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0)
        std::abort();
}

// Assigning fresh doubles empties their scripts and records; the network double is handed to the
// platform again after its assignment.
void reset()
{
    prompts() = ScriptedPrompts{};
    dialogs() = ScriptedDialogs{};
    modals() = ScriptedModals{};
    clipboard() = ScriptedClipboard{};
    shell() = RecordingShell{};
    network() = ScriptedNetwork{};
    platform::setNetworkService(&network());
    screen() = ScriptedScreen{};
    cameras() = ScriptedCameras{};
    // The settings file is removed and then reloaded, so that no value from an earlier test
    // survives in the loaded settings.
    QFile::remove(platform::settingsFile(platform::RegAppName));
    platform::reloadSettings();
    QDir(platform::keptCopiesFolder()).removeRecursively();
}

class Environment : public ::testing::Environment {
public:
    // Runs once before the first test; the settings and kept-copies folders point into the root,
    // and the assets are copied before setAppPath names their folder.
    void SetUp() override
    {
        g_root = new QTemporaryDir();
        platform::setSettingsFolder(g_root->path() + QStringLiteral("/config"));
        platform::setKeptCopiesFolder(g_root->path() + QStringLiteral("/kept-copies"));
        copyTree(QStringLiteral(VELMORA_SOURCE_DIR "/assets"), programDir());
        platform::setAppPath(programDir());
        platform::setPromptService(&prompts());
        platform::setDialogService(&dialogs());
        platform::setModalService(&modals());
        platform::setClipboardService(&clipboard());
        platform::setShellService(&shell());
        platform::setNetworkService(&network());
        platform::setScreenService(&screen());
        platform::setCameraService(&cameras());
    }
    void TearDown() override
    {
        // Deleting the QTemporaryDir removes its whole tree, including every tempDir folder and
        // the program copy.
        delete g_root;
        g_root = nullptr;
    }
};

// Every test starts from the same state.
class ResetListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { reset(); }
};
} // namespace testenv

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // ctest lists the tests before every run, under a time limit of its own:
    // the list needs no application and no fonts, so it comes at once
    // however busy the machine is.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Offscreen needs no display; it must be set before the QApplication below reads the platform.
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Qt's own event dispatcher rather than glib's: the leak checker of this
    // toolchain (LLVM 14) can stop with a fatal error reading the dynamic
    // thread-local storage glib leaves on the main thread.
    qputenv("QT_NO_GLIB", QByteArrayLiteral("1"));
    // Widgets and font substitutions need the application, which lives until RUN_ALL_TESTS
    // returns; gtest owns the environment and the listener added below.
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    ::testing::AddGlobalTestEnvironment(new testenv::Environment);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testenv::ResetListener);
    return RUN_ALL_TESTS();
}
