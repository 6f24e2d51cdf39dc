#pragma once
// The program's own IPP requests about a queue and their answers (inside
// platform only): one short question where the library's calls would list
// every printer or every job the queue ever printed.
#include "platform/printers.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::printsystem {

// Whether the print system answers that it has the queue: Absent also when
// the question cannot be asked (no library, no address).
Presence queuePresence(const QString& printer);

// Whether the queue takes new jobs, and the reason it gives when it does
// not; a queue of a service that does not answer counts as taking them.
PrinterService::Acceptance queueAcceptance(const QString& printer);

// What has become of each of `jobs` in the printer's queue, in the same
// order, and when each was made (as PrinterService::jobInfos tells).
std::vector<JobInfo> queueJobInfos(const QString& printer, const std::vector<int>& jobs);

// The UUID a job made under `name` has: CUPS keeps one the job was made
// with.
QByteArray jobUuid(const QString& name);

// The job of this program's user still to print in the printer's queue
// whose UUID is `uuid`: id 0 when there is none (or the question cannot be
// asked), not answered when the service did not answer.
JobCounter::Made queueJobMadeAs(const QString& printer, const QByteArray& uuid);

// Whether the job `id` in the printer's queue holds its document.
JobCounter::Documents queueJobDocuments(const QString& printer, int id);

} // namespace platform::printsystem
