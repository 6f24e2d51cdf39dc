#pragma once
// Files written so that a failure or a power loss loses nothing, and files
// read whole while another program may change them.
#include <QString>

#include <functional>

class QFile;
class QFileDevice;
class QIODevice;

namespace platform {

// Makes a rename in `folder` last: the folder's entry for the new file is
// on the disk once this returns (a folder that cannot be synced is left).
void syncFolder(const QString& folder);

// Whether the file `path` is marked read-only: its permissions let nobody
// write it (a mark the program keeps even where the system would let it
// write, as it does for the administrator), or not this user.
bool fileIsReadOnly(const QString& path);

// Copies the whole of `from` into `to`, both open; false on a short read or write.
bool copyFile(QFile& from, QFileDevice& to);

// Writes new content: false with the reason in `*why` when it fails.
using ContentWriter = std::function<bool(QIODevice& out, QString* why)>;

// For a folder that takes no new file while the file `path` in it may be
// written (the user's own file in a folder of someone else's): the file is
// written in place by `write`, after a copy of the old one has been put
// aside and synced, and that copy goes back if the writing fails. False
// with the message in `*error` when the file was not written; the message
// says whether the old file was restored or where its copy is.
bool writeInPlaceKeepingCopy(const QString& path, const QString& folder, const ContentWriter& write,
                             QString* error);

// Reads `n` bytes of `f` to `to`. A file that ends before them has been
// cut short since its size was taken (another program writes it, or its
// drive went away): false with the message in `*error`.
bool readFully(QFile& f, char* to, qint64 n, QString* error);

} // namespace platform
