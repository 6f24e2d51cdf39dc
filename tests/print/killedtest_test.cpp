// What a test starts dies with it, however the test ends: a test process
// killed half-way takes its print service and its helper programs along,
// and the next print service of a test's own sweeps what the killed one
// left, while a test still running keeps its own.
#include "common/children.h"
#include "common/testenv.h"
#include "privatecupsd.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool killedBy(int status, int signal) { return status >= 0 && WIFSIGNALED(status) && WTERMSIG(status) == signal; }

QString standardOutputOf(pid_t pid)
{
    return QFileInfo(QStringLiteral("/proc/%1/fd/1").arg(pid)).symLinkTarget();
}

TEST(KilledTest, WhatItStartedDiesWithItAndTheNextRunSweepsWhatItLeft)
{
    if (getuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("cupsd")).isEmpty())
        GTEST_SKIP() << "a print service of the test's own needs root and cupsd";
    // The killed test's children come to this process as it dies, so that
    // it can wait for them and see what ended them.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto noReaper = qScopeGuard([] { ::prctl(PR_SET_CHILD_SUBREAPER, 0); });

    QProcess killed;
    testenv::dieWithTest(killed);
    killed.start(QStringLiteral(VELMORA_KILLEDTEST), {QStringLiteral(VELMORA_INPLACESAVER), testenv::tempDir()});
    QByteArray said;
    while (!said.contains("ready\n") && killed.waitForReadyRead(-1))
        said += killed.readAllStandardOutput();
    ASSERT_TRUE(said.contains("ready\n")) << said.toStdString() << killed.readAllStandardError().toStdString();
    pid_t cupsd = 0;
    pid_t saver = 0;
    QString folder;
    for (const QByteArray& line : said.split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 3 && words[0] == "cupsd") {
            cupsd = pid_t(words[1].toInt());
            folder = QString::fromLocal8Bit(words[2]);
        } else if (words.size() == 2 && words[0] == "saver") {
            saver = pid_t(words[1].toInt());
        }
    }
    ASSERT_GT(cupsd, 0);
    ASSERT_GT(saver, 0);
    ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    // The service holds nothing of what the test's runner reads.
    EXPECT_EQ(standardOutputOf(cupsd), QStringLiteral("/dev/null"));

    // A service started beside a test still running leaves that test's alone.
    {
        cupstest::PrivateCupsd beside;
        EXPECT_NE(beside.folder(), folder);
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(::kill(cupsd, 0), 0);

    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(-1));
    EXPECT_TRUE(killedBy(testenv::waitForChild(cupsd), SIGKILL));
    EXPECT_TRUE(killedBy(testenv::waitForChild(saver), SIGKILL));
    ASSERT_TRUE(QFileInfo(folder).isDir()); // the killed test had no time to remove it

    // A service still running from what it left, as an older one that did
    // not die with its test: the next service of a test's own ends it and
    // removes the folder.
    const pid_t stray = testenv::startChild(QStringLiteral("cupsd"), {"-f", "-c", folder + QStringLiteral("/cupsd.conf"),
                                                                      "-s", folder + QStringLiteral("/cups-files.conf")});
    ASSERT_GT(stray, 0);
    {
        cupstest::PrivateCupsd next;
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
    EXPECT_TRUE(killedBy(testenv::waitForChild(stray), SIGKILL));
}

} // namespace
