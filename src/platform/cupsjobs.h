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

// Sends the PDF `file` as the one document of the job `id` that
// createJob made for `job`. False, and the job cancelled, when the
// document did not arrive whole (or there is none).
bool sendDocument(const PageJob& job, int id, const QString& file);

} // namespace platform::printsystem
