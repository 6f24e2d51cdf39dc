#pragma once
// The program update behind the update window: the download list, the
// digest check and the swap of the program file. Nothing here asks the user.
#include <QByteArray>
#include <QString>

class QIODevice;

namespace tools {

// One download: the address, the local file it goes to, and whether a
// cached answer must not be used. A list of these replaces the
// comma-separated text, so a comma in a path cannot move a download.
struct DownloadItem {
    QString address;
    QString file;
    bool fresh = true;
};

// The new program file beside `program`: its base name (without its
// extension) and ".e-e", in the same folder.
QString LocalUpdateFile(const QString& program);

// True when `digestFile` (a SHA-256 digest in hexadecimal, as sha256sum
// writes it: the digest first, then anything) names the digest of `bytes`.
bool DigestMatches(const QByteArray& bytes, const QByteArray& digestFile);
// The same for what `file` holds from its current position to its end.
bool DigestMatches(QIODevice& file, const QByteArray& digestFile);

// Puts the downloaded `newFile` in place of `program` in one step: it gets
// the program's permissions (and may be run by its owner), is checked to be
// runnable, and is then renamed over the program. Until that rename the old
// program is untouched; on failure `error` says why and nothing has changed.
bool SwapProgram(const QString& newFile, const QString& program, QString* error);

// Starts, detached, a small POSIX shell script that waits until process
// `pid` has ended and then starts `program` in `folder`. The paths reach the
// script as its arguments, never as part of its text. False when it could
// not be started.
bool RestartAfterExit(qint64 pid, const QString& program, const QString& folder);

} // namespace tools
