#pragma once
// Why a file operation failed, in words the user reads: the common system
// reasons (a full disk, no permission, a read-only disk) in Chinese, any
// other in the system's own words.
#include <QString>

class QIODevice;

namespace platform {

// The reason for the system error number `err` (an errno value).
QString systemErrorText(int err);

// The reason a write to (or the opening or closing of) `device` failed:
// `errnoAfterWrite`, taken right after the failed call with errno cleared
// before it, or else what the device recorded. A short write (the disk
// filled up part way) records nothing in the device; errno tells.
QString writeErrorText(const QIODevice& device, int errnoAfterWrite);

// `what` failed, with the reason writeErrorText gives in brackets after it
// ("写入文件失败（磁盘空间不足）"); `what` alone when there is no reason.
QString writeFailureText(const QString& what, const QIODevice& device, int errnoAfterWrite);

} // namespace platform
