#pragma once
// What a test starts dies with it, however the test ends (a failed
// assertion, a crash, a kill, the test runner's time limit): a program a
// test starts is killed as the test's process ends, so that nothing of a
// test goes on running, holding the runner's output or a folder of its own.
#include <QString>
#include <QStringList>

#include <sys/types.h>

class QProcess;

namespace testenv {

// For a child between fork and exec (it calls nothing a child of a
// threaded process may not): the child gets SIGKILL as the thread that
// forked it ends, or at once when `parent`, the test's pid taken before
// the fork, has already gone. Start children from the test's main thread:
// the signal follows the forking thread, not the process.
void dieWithParent(pid_t parent);

// The program `process` starts (not detached) dies with the test.
void dieWithTest(QProcess& process);

// Starts `program` (found on the PATH) with `arguments` in a child that
// dies with the test, its standard input and output /dev/null; returns
// once the program runs (its pid) or could not be started (-1). The test
// waits for the child with waitForChild.
pid_t startChild(const QString& program, const QStringList& arguments);

// Waits until the child `pid` of this process has ended and gives its
// wait status, or -1 when it has not after `looks` looks a millisecond
// apart (a bound that only a child that never ends reaches).
int waitForChild(pid_t pid, int looks = 60000);

} // namespace testenv
