#pragma once
// For tests and benchmarks that print on the system's printers.
#include "platform/printers.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <vector>

namespace testenv {

// Waits until none of `jobs` is still waiting or printing in the printer's
// queue, as the printer service in use tells; false when some still are
// after `msecs`.
inline bool waitForPrintJobs(const QString& printer, const std::vector<int>& jobs, int msecs)
{
    const QDeadlineTimer deadline(msecs);
    for (;;) {
        const std::vector<platform::JobState> states = platform::printerService().jobStates(printer, jobs);
        if (std::none_of(states.begin(), states.end(), [](platform::JobState s) {
                return s == platform::JobState::Pending || s == platform::JobState::Printing;
            }))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

} // namespace testenv
