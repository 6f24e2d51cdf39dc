#pragma once
// A page's job handed to CUPS (inside platform only): in one step, or made
// first and its document sent later.
#include "platform/printers.h"

#include <QString>

namespace platform::printsystem {

// Hands a PDF file to CUPS as one job. The job's number, 0 when CUPS did
// not take it.
int submitJob(const PageJob& job, const QString& file);

// The print system's side of a run on the system's printers: each page's
// job made first and its document sent later where the library can, else
// handed over in one step; a document that does not arrive whole has its
// job cancelled.
JobCounter& cupsCounter();

} // namespace platform::printsystem
