// Help through the desktop's real opener: a stand-in xdg-open on the search
// path records what it is given and ends with the status the case chooses.
// When it fails, or there is none, the page shows in the program's own help
// window; when it succeeds, nothing more shows.
#include "designer/frmdesign.h"
#include "designer/helpwindow.h"

#include "common/testenv.h"
#include "platform/appdirs.h"
#include "platform/shell.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using designer::frmDesign;

namespace {

// The desktop's own shell, counting the ends of the opener it runs.
class CountingShell : public platform::ShellService {
public:
    explicit CountingShell(platform::ShellService& desktop) : desktop_(desktop) {}
    bool open(const QString& target) override { return desktop_.open(target); }
    void openChecked(const QString& target, QObject* context, std::function<void(bool)> done) override
    {
        desktop_.openChecked(target, context, [this, done](bool opened) {
            done(opened);
            ++ended;
        });
    }
    int ended = 0;

private:
    platform::ShellService& desktop_;
};

TEST(DesignerHelp, OwnWindowWhenTheOpenerFailsOrIsMissing)
{
    platform::setShellService(nullptr);
    CountingShell shell(platform::shellService());
    platform::setShellService(&shell);
    const QByteArray path = qgetenv("PATH");
    const QString bin = testenv::tempDir();
    const QString opener = bin + QStringLiteral("/xdg-open");
    const QString log = bin + QStringLiteral("/opened");
    const QString help = platform::appFile(QStringLiteral("/help.html"));
    const struct {
        const char* name;
        const char* status; // of the opener; nullptr: there is none
        bool window;
    } cases[] = {
        {"the opener fails", "3", true},
        {"the opener opens the page", "0", false},
        {"no opener", nullptr, true},
    };
    qputenv("PATH", QFile::encodeName(bin));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(log);
        QFile::remove(opener);
        if (c.status) {
            ASSERT_TRUE(testenv::writeFile(opener, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '") +
                                                       QFile::encodeName(log) + "'\nexit " + c.status + "\n"));
            QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        frmDesign w;
        const int ended = shell.ended;
        w.bzzt->trigger();
        if (c.status) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(log); }, testenv::WaitMs));
            EXPECT_TRUE(QTest::qWaitFor([&] { return QString::fromLocal8Bit(testenv::readFile(log)) == help + QLatin1Char('\n'); },
                                        testenv::WaitMs));
        }
        if (c.window) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.findChildren<designer::HelpWindow*>().size() == 1; }, testenv::WaitMs));
            designer::HelpWindow* window = w.findChildren<designer::HelpWindow*>()[0];
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("新建、打开和保存")));
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return shell.ended > ended; }, testenv::WaitMs)); // the opener's end has been seen
            EXPECT_TRUE(w.findChildren<designer::HelpWindow*>().isEmpty());
        }
    }
    qputenv("PATH", path);
    platform::setShellService(&testenv::shell());
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

} // namespace
