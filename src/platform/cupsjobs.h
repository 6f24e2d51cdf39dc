#pragma once
// A page's job handed to CUPS (inside platform only): in one step, or made
// first and its document sent later.
#include "platform/printers.h"

#include <QString>

namespace platform::printsystem {

// Hands a PDF file to CUPS as one job. The job's number, 0 when CUPS did
// not take it.
int submitJob(const PageJob& job, const QString& file);

// True when the library can make a job first and send its document later.
bool twoStepJobs();

// Makes the job a page of `job` goes into, before the page is written;
// sendDocument sends the page. The job's number, 0 when CUPS did not take
// it.
int createJob(const PageJob& job);

// What became of a document sent to its job.
enum class Handover {
    Sent,        // the print system took it whole, or its job is past cancelling
    Refused,     // it did not arrive whole (or there is none), and its job is cancelled
    Unconfirmed, // the service stopped answering once it had begun, and its job could not be cancelled: it may print
};

// Sends the PDF `file` as the one document of the job `id` that
// createJob made for `job`; a document that does not arrive whole has its
// job cancelled.
Handover sendDocument(const PageJob& job, int id, const QString& file);

} // namespace platform::printsystem
