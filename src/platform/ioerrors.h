#pragma once
// Why a file operation failed, in words the user reads: the common system
// reasons (a full disk, no permission, a read-only disk) in Chinese, any
// other in the system's own words.
#include <QString>

class QIODevice;

namespace platform {

// The reason for the system error number `err` (an errno value).
QString systemErrorText(int err);

// The reason a write to `device` failed. A file records the system's error
// for a write that fails outright, but a short write (the disk filled up
// part way) sets none: then `errnoAfterWrite`, taken right after the
// write, tells.
QString writeErrorText(const QIODevice& device, int errnoAfterWrite);

} // namespace platform
