#pragma once
// Files written so that a failure or a power loss loses nothing, and files
// read whole while another program may change them.
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QFile;
class QFileDevice;
class QIODevice;

namespace platform {

// Makes a rename in `folder` last: the folder's entry for the new file is
// on the disk once this returns (a folder that cannot be synced is left).
void syncFolder(const QString& folder);

// Whether the file `path` is marked read-only: its permissions let nobody
// write it (a mark the program keeps even where the system would let it
// write, as it does for the administrator), or not this user. A file that
// does not exist is not: a save makes it.
bool fileIsReadOnly(const QString& path);

// Copies `from` into `to`, both open, from their positions: the rest of
// `from`, or its next `limit` bytes; false on a short read or write.
bool copyFile(QFile& from, QFileDevice& to, qint64 limit = -1);

// Writes new content: false with the reason in `*why` when it fails.
using ContentWriter = std::function<bool(QIODevice& out, QString* why)>;

// Whether the program may write a file at `path`: true where nothing is
// there yet (a link that leads nowhere included: the file is made where it
// leads) or, links followed, a regular file is. A folder, a device, a pipe
// or a socket is never written over: false with what is there in `*what`
// ("这不是一个普通文件（是管道）"), for the caller to add what it refused.
bool isWritableTarget(const QString& path, QString* what);

// Removes the file `path` when, by the rule of isWritableTarget, it is a
// regular file; anything else there (a pipe, a device, a folder) stays.
// True when nothing is left at `path`.
bool removeRegularFile(const QString& path);

// What a file saved in place holds, kept in the note of its copy: a card
// the designer opens again, or a picture the user is told about.
enum class KeptKind { Card, Picture };

// For a folder that takes no new file, or refuses to replace one, while the
// file `path` in it may be written (the user's own file in a folder of
// someone else's, a colleague's file in a shared folder): the file is
// written in place by `write`, after a copy of the old one has been put
// aside in keptCopiesFolder() and synced, and that copy goes back if the
// writing fails. It keeps its owner and its place on the disk. `write`
// writes the new content from its first byte to its last, `newSize` bytes.
// A file still torn by such a save that never ended (below), by whatever
// path, is not copied: the copy that save left, of the file before it,
// serves this save too. The copy gets none of the permission bits the file
// lacks, in a folder of copies only the user may enter. `refusal` says what
// the folder refused ("文件夹“…”不能写入"); every message starts with it.
//
// One such save of a file runs at a time, in any program that locks it as
// this one does: while one runs, another of the same file is refused at
// once, with the message in `*error`, before it copies or touches anything.
//
// In the folder of copies a note naming the file is made first (locked
// while the save runs), then the copy beside it under a name of its own
// that becomes the note's name without ".origin" once the copy is whole;
// when the save ends the copy goes, then the note. The note names the file
// by the path it was saved by, by where that path led and by the file's
// device and inode, so that every name of the file (a link, a hard link)
// finds the copy. Once the file is written whole, every copy of it that
// earlier saves kept is spent and goes too. A save that never ended (the
// program was killed, the power failed) leaves the note with whatever it
// had made, and copiesLeftByInterruptedSaves() sorts it out at the next
// start. False with the message in `*error` when the file was not written;
// the message says whether the old file was restored or where its copy is.
bool writeInPlaceKeepingCopy(const QString& path, const QString& refusal, qint64 newSize, const ContentWriter& write,
                             QString* error, KeptKind kind = KeptKind::Card);

// Writes the new content, `newSize` bytes, to `path` (a regular file or a
// new one; the caller has refused anything else): through a temporary file
// beside it that replaces it only once the whole content is written, the
// folder synced after. Where the folder takes no new file (the temporary
// file is refused), or takes new files but refuses to replace this one (a
// shared folder with the sticky bit, a share with write but no delete
// right), while the file itself may be written, it is written in place
// keeping a copy (writeInPlaceKeepingCopy). On failure the old file stays
// as it was, and `*error` says why. Once the file is written whole, by
// either way, the copies that saves cut short kept of it (by any name, or
// of the file this one replaced) are spent and go: none of them can be
// offered over the newer content.
bool writeFileReplacing(const QString& path, qint64 newSize, const ContentWriter& write, QString* error,
                        KeptKind kind = KeptKind::Card);

// The steps of a save in place, in order, for tests that stop a save at one
// of them as a kill would. A save that keeps the copy an earlier save of
// the torn file left makes no note and no copy: it starts at CopyMade.
enum class InPlaceStep {
    NoteMade,     // the note naming the file is on the disk, no copy yet
    CopyHalfMade, // half of the old file is in the copy being made
    CopyMade,     // the copy is whole and on the disk; the file is not touched yet
    FileWritten,  // the new content is in the file and on the disk
    CopyRemoved,  // the copy is gone, its note not yet
};
using InPlaceStepHook = void (*)(InPlaceStep);
void setInPlaceStepHook(InPlaceStepHook hook); // nullptr: none

// The user's own folder for those copies, in the user's data folder so that
// it outlives a restart (".../vlmora/kept-copies").
QString keptCopiesFolder();
// Tests: the copies go to `folder` instead (empty: the user's data folder again).
void setKeptCopiesFolder(const QString& folder);

// Which file a path leads to, links followed: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A copy of a file as it was before a save that did not end.
struct KeptCopy {
    QString copy;     // where the copy is
    QString original; // the file whose save was interrupted, by the path it was saved by
    QString real;     // where that path led, links resolved (empty in notes of earlier versions)
    std::optional<FileIdentity> file; // the file itself (none in notes of earlier versions)
    QDateTime taken;  // when the copy was made
    int declined = 0; // how often the user has declined to open it
    KeptKind kind = KeptKind::Card;
};
// Whether `kept` is the copy of the file at `path`, by this or any other
// name of it: a link, a hard link. The file must still be where it was
// saved; a note of an earlier version names it by its paths alone.
bool keptCopyIsOf(const KeptCopy& kept, const QString& path);
// The copies left by saves that did not end while the file may be torn,
// by when each was taken, oldest first; a save still running (in this or
// another instance of the program) is not among them. What such saves left
// that needs nobody's answer is removed on the way: a copy never finished
// and the note whose copy is gone (the file was not touched, or the save
// had ended), a copy whose file is whole (it holds the new content the
// save announced, or the copy's own bytes), and a copy whose file another
// has replaced where it was (a whole save put a new file there).
std::vector<KeptCopy> copiesLeftByInterruptedSaves();
// The user's answers to the offer of a copy. Each takes the lock of the
// copy's note first: while a save of the file holds it (it keeps the copy
// as its own), the answer changes nothing, and the copy stays.
// The user opened the copy: it stays until its file is saved again.
void keptCopyOpened(const KeptCopy& kept);
// The user declined to open the copy: it is offered again, and the second
// refusal removes it. True when it was removed.
bool keptCopyDeclined(const KeptCopy& kept);

// Reads `n` bytes of `f` to `to`. A file that ends before them has been
// cut short since its size was taken (another program writes it, or its
// drive went away): false with the message in `*error`.
bool readFully(QFile& f, char* to, qint64 n, QString* error);

// The reads of readFully. Tests install reads of their own, to change a
// file while it is read as another program may.
class FileReadService {
public:
    virtual ~FileReadService() = default;
    // Up to `n` bytes of the open file `f` into `to`, as QFile::read reads them.
    virtual qint64 read(QFile& f, char* to, qint64 n) = 0;
};
void setFileReadService(FileReadService* service); // nullptr: the files as they are
FileReadService& fileReadService();

} // namespace platform
