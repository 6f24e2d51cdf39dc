/*
 * Starts a test's child programs so that each dies with the test's process, and waits for them.
 * startChild resolves the program on the PATH and builds its argument vector before forking; the
 * child sets its death signal, points its standard streams at /dev/null and execs. A close-on-exec
 * pipe tells the parent the outcome: end of file means the program runs, an errno means it could
 * not start and the child is reaped. waitForChild polls without blocking.
 */
#include "common/children.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

void dieWithParent(pid_t parent)
{
    // A failed prctl also kills the child, and the getppid check catches a parent that ended
    // before the death signal was set.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent)
        ::raise(SIGKILL);
}

void dieWithTest(QProcess& process)
{
    const pid_t parent = ::getpid();
    // The modifier runs in the child between fork and exec, so the pid must be taken here, in the
    // test's process.
    process.setChildProcessModifier([parent] { dieWithParent(parent); });
}

pid_t startChild(const QString& program, const QStringList& arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return -1;
    // Everything execv needs is built before the fork; `words` owns the bytes the argv pointers
    // point into and must outlive the execv call.
    std::vector<QByteArray> words{QFile::encodeName(path)};
    for (const QString& a : arguments)
        words.push_back(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // The child's end of `started` closes as the program starts; before
    // that the child writes the reason it could not.
    int started[2];
    if (::pipe2(started, O_CLOEXEC) != 0)
        return -1;
    const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t parent = ::getpid();
    // No fork without /dev/null; pid stays -1 and the function returns -1.
    const pid_t pid = null < 0 ? -1 : ::fork();
    if (pid == 0) {
        dieWithParent(parent);
        if (::dup2(null, 0) >= 0 && ::dup2(null, 1) >= 0 && ::dup2(null, 2) >= 0)
            ::execv(argv[0], argv.data());
        // Reached only when a dup2 or execv failed; the errno goes through the pipe and _exit
        // skips the inherited exit handlers.
        const int error = errno;
        (void)!::write(started[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(started[1]);
    if (null >= 0)
        ::close(null);
    int error = 0;
    ssize_t n = 0;
    // The read blocks until the exec closes the pipe (returning 0) or the child writes its errno;
    // a fork failure leaves n at 0.
    if (pid > 0)
        do
            n = ::read(started[0], &error, sizeof error);
        while (n < 0 && errno == EINTR);
    ::close(started[0]);
    // Any bytes read mean the start failed, so the exited child is reaped here rather than left
    // for the test.
    if (pid > 0 && n != 0) {
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

int waitForChild(pid_t pid, int looks)
{
    for (int i = 0; i < looks; ++i) {
        int status = 0;
        // With WNOHANG, 0 means the child still runs; the raw wait status is returned for the test
        // to decode.
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0 && errno != EINTR)
            return -1;
        ::usleep(1000);
    }
    return -1;
}

} // namespace testenv
