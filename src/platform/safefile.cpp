#include "platform/safefile.h"

#include "platform/ioerrors.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool fileIsReadOnly(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    const QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (!(QFile::permissions(path) & anyWrite))
        return true;
    // Refused by the permissions, not by a read-only disk (EROFS) or a missing file.
    errno = 0;
    return ::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno == EACCES;
}

bool copyFile(QFile& from, QFileDevice& to, qint64 limit)
{
    char buf[64 * 1024];
    for (qint64 left = limit < 0 ? std::numeric_limits<qint64>::max() : limit; left > 0;) {
        const qint64 n = from.read(buf, std::min<qint64>(qint64(sizeof buf), left));
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (to.write(buf, n) != n)
            return false;
        left -= n;
    }
    return to.flush();
}

namespace {
QString& keptCopiesOverride()
{
    static QString f;
    return f;
}

InPlaceStepHook g_stepHook = nullptr;

void reached(InPlaceStep step)
{
    if (g_stepHook)
        g_stepHook(step);
}

// Each save in place has a note in the folder of copies: "<copy>.origin".
// The copy is made as "<copy>.part" and takes its own name once it is whole.
const QString OriginSuffix = QStringLiteral(".origin");
const QString PartSuffix = QStringLiteral(".part");

// Where `path` leads, links resolved; the absolute path where nothing is there.
QString realPath(const QString& path)
{
    const QFileInfo info(path);
    const QString real = info.canonicalFilePath();
    return real.isEmpty() ? info.absoluteFilePath() : real;
}

// The file `path` leads to, links followed; none where no regular file is.
std::optional<FileIdentity> identityAt(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{quint64(st.st_dev), quint64(st.st_ino)};
}

// What a note says: the file's path on its first line, then what is known
// of the file, of the save and of the user's answers, a "key=value" a line.
// Its head, what a save's note says before the save writes anything, is the
// path, where the path led, the file itself and what it holds.
struct Note {
    QString original;
    QString real; // where `original` led when the save began
    std::optional<FileIdentity> file; // the file the save wrote (notes of earlier versions: none)
    KeptKind kind = KeptKind::Card;
    qint64 newSize = -1; // the size of the new content, once the copy is whole
    int declined = 0;
    bool opened = false;

    // Where the file was when the save began.
    QString place() const { return real.isEmpty() ? realPath(original) : real; }

    // Whether another file has taken the file's place since (a whole save
    // replaced it there): the copy is spent. A file on another disk there
    // (another drive mounted in the same place) has replaced nothing.
    bool replaced() const
    {
        const std::optional<FileIdentity> there = file ? identityAt(place()) : std::nullopt;
        return there && there->device == file->device && there->inode != file->inode;
    }

    // Whether the note is of the file at `path`: by any name that leads to
    // the file, while the file is still where it was. A note of an earlier
    // version knows only paths: where its path leads now, or led when the
    // save began.
    bool names(const QString& path) const
    {
        if (file)
            return identityAt(path) == file && identityAt(place()) == file;
        const QString other = realPath(path);
        return other == realPath(original) || (!real.isEmpty() && other == real);
    }

    QByteArray head() const
    {
        QByteArray t = original.toUtf8() + '\n';
        if (!real.isEmpty())
            t += "real=" + real.toUtf8() + '\n';
        if (file)
            t += "device=" + QByteArray::number(file->device) + "\ninode=" + QByteArray::number(file->inode) + '\n';
        if (kind == KeptKind::Picture)
            t += "picture=1\n";
        return t;
    }

    QByteArray text() const
    {
        QByteArray t = head();
        if (newSize >= 0)
            t += "size=" + QByteArray::number(newSize) + '\n';
        if (declined > 0)
            t += "declined=" + QByteArray::number(declined) + '\n';
        if (opened)
            t += "opened=1\n";
        return t;
    }

    static Note parse(const QByteArray& text)
    {
        Note n;
        const QList<QByteArray> lines = text.split('\n');
        n.original = QString::fromUtf8(lines.value(0)).trimmed();
        std::optional<quint64> device, inode;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            if (lines[i].startsWith("real=")) {
                n.real = QString::fromUtf8(lines[i].mid(5));
                continue;
            }
            if (lines[i].startsWith("device=") || lines[i].startsWith("inode=")) {
                bool ok = false;
                const quint64 v = lines[i].mid(lines[i].indexOf('=') + 1).trimmed().toULongLong(&ok);
                if (ok)
                    (lines[i].startsWith("device=") ? device : inode) = v;
                continue;
            }
            const QByteArray value = lines[i].mid(lines[i].indexOf('=') + 1).trimmed();
            bool ok = false;
            const qint64 v = value.toLongLong(&ok);
            if (!ok)
                continue;
            if (lines[i].startsWith("size="))
                n.newSize = v;
            else if (lines[i].startsWith("declined="))
                n.declined = int(std::clamp<qint64>(v, 0, 100));
            else if (lines[i].startsWith("opened="))
                n.opened = v != 0;
            else if (lines[i].startsWith("picture="))
                n.kind = v != 0 ? KeptKind::Picture : KeptKind::Card;
        }
        if (device && inode)
            n.file = FileIdentity{*device, *inode};
        return n;
    }
};

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    if (!isWritableTarget(path, nullptr))
        return false;
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The note's own name: the original's name and a unique part, so that the
// user knows the copy in the folder.
QString notePattern(const QString& original)
{
    const QFileInfo info(original);
    QString name = info.completeBaseName().left(100) + QStringLiteral("-XXXXXX");
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix().left(20);
    return QDir(keptCopiesFolder()).filePath(name + OriginSuffix);
}

// Whether `path` still names the open file `f`: a look for leftovers may
// have removed it between its making and its locking.
bool stillNamed(QFile& f)
{
    struct stat st {};
    return ::fstat(f.handle(), &st) == 0 && st.st_nlink > 0;
}

// Adds `line` to the open note, on the disk once this returns.
bool addToNote(QFile& note, const QByteArray& line)
{
    return note.write(line) == line.size() && note.flush() && ::fdatasync(note.handle()) == 0;
}

// A new note for a save of the file `head` names, locked, its head on the disk.
bool makeNote(QTemporaryFile& note, const Note& head)
{
    note.setFileTemplate(notePattern(head.original));
    note.setAutoRemove(false);
    // Where the system makes files without a name, the note gets its name
    // once it is locked and holds its line (asking for the name gives it
    // one). Elsewhere a look for leftovers may take a note made a moment ago
    // for one: the save then stops.
    return note.open() && ::flock(note.handle(), LOCK_EX) == 0 && addToNote(note, head.head()) &&
           !note.fileName().isEmpty() && stillNamed(note);
}

// Puts a whole copy of the file `path` at `copy`, made as "<copy>.part" and
// named `copy` once it is on the disk. The copy is as private as the file:
// it gets none of the permission bits the file lacks.
bool makeCopy(const QString& path, const QString& copy)
{
    QFile old(path);
    struct stat st {};
    if (!old.open(QIODevice::ReadOnly) || ::fstat(old.handle(), &st) != 0)
        return false;
    const QString partName = copy + PartSuffix;
    const int fd = ::open(QFile::encodeName(partName).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                          st.st_mode & 0666);
    QFile part;
    if (fd < 0 || !part.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (!copyFile(old, part, old.size() / 2))
        return false;
    reached(InPlaceStep::CopyHalfMade);
    if (!copyFile(old, part) || ::fdatasync(part.handle()) != 0)
        return false;
    part.close();
    return QFile::rename(partName, copy);
}

// Whether the files `a` and `b` hold the same bytes.
bool sameBytes(const QString& a, const QString& b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    char ba[64 * 1024], bb[sizeof ba];
    for (;;) {
        const qint64 n = fa.read(ba, sizeof ba);
        if (n < 0 || fb.read(bb, n) != n)
            return false;
        if (n == 0)
            return true;
        if (std::memcmp(ba, bb, size_t(n)) != 0)
            return false;
    }
}

// Whether the file a note names is whole although its save did not end: it
// holds the new content the save announced (all of it was written, as
// only its last byte makes it that long), or the copy's bytes (the save
// never touched it, or put it back).
bool fileIsWhole(const Note& note, const QString& copy)
{
    // The file where it was; a note of an earlier version: where its path leads.
    const QString path = note.file ? note.place() : note.original;
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    if (note.newSize >= 0 && file.size() == note.newSize)
        return true;
    return sameBytes(path, copy);
}

// Makes the folder of copies for this user alone (an earlier version made
// it open to all): the copies are of the user's own cards, which other
// users of the machine may not be allowed to read.
void makePrivateFolder(const QString& folder)
{
    QDir().mkpath(QFileInfo(folder).absolutePath());
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) == 0 || errno != EEXIST)
        return;
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077))
        ::chmod(name.constData(), st.st_mode & 0700);
}

void removeCopyAndNote(const QString& copy)
{
    QFile::remove(copy);
    QFile::remove(copy + PartSuffix);
    QFile::remove(copy + OriginSuffix);
}

// A note open and locked, and what it says; `note` is null where the
// note is gone or locked by another: a save of its file still runs, or
// another look or answer has it.
struct LockedNote {
    std::unique_ptr<QFile> note;
    Note said;
};
LockedNote lockNote(const QString& name, QIODevice::OpenMode mode)
{
    auto note = std::make_unique<QFile>(name);
    if (!note->open(mode) || ::flock(note->handle(), LOCK_EX | LOCK_NB) != 0 || !stillNamed(*note))
        return {};
    const Note said = Note::parse(note->read(64 * 1024));
    return {std::move(note), said};
}

QFileInfoList notesInFolder(QDir::SortFlags sort = QDir::NoSort)
{
    return QDir(keptCopiesFolder()).entryInfoList({QLatin1Char('*') + OriginSuffix}, QDir::Files | QDir::Hidden, sort);
}

// Every note in the folder of copies whose save is not running, oldest
// first: `visit` gets its copy's path and what it says, the note locked.
void forEachIdleNote(const std::function<void(const QString& copy, const Note& note)>& visit)
{
    for (const QFileInfo& n : notesInFolder(QDir::Time | QDir::Reversed))
        if (const LockedNote locked = lockNote(n.filePath(), QIODevice::ReadOnly); locked.note)
            visit(n.filePath().chopped(OriginSuffix.size()), locked.said);
}

// The copy an interrupted save of the file at `path` left, by any name of
// the file, while the file is still torn (the oldest, should there be more
// than one), with its note open and locked, and what the note said: a new
// save of the torn file keeps that copy as its own instead of copying the
// torn bytes. Null when there is none.
LockedNote keptCopyOfTornFile(const QString& path)
{
    LockedNote found;
    QDateTime foundTaken;
    for (const QFileInfo& n : notesInFolder()) {
        LockedNote locked = lockNote(n.filePath(), QIODevice::ReadWrite);
        if (!locked.note)
            continue;
        const QString copy = n.filePath().chopped(OriginSuffix.size());
        const QFileInfo copyInfo(copy);
        if (!locked.said.names(path) || !copyInfo.isFile() || fileIsWhole(locked.said, copy))
            continue;
        if (!found.note || copyInfo.lastModified() < foundTaken) {
            found = std::move(locked);
            foundTaken = copyInfo.lastModified();
        }
    }
    return found;
}

// The file at `path` has just been written whole: every copy kept of it by
// a save that did not end is spent. `was` is the file `path` led to before
// (a replace puts a new file there): the copies of that file by any of its
// names go, and so do those of a file that had that place before it on the
// same disk. A note of an earlier version names its file by its paths alone.
void dropCopiesOf(const QString& path, const std::optional<FileIdentity>& was)
{
    const QString real = realPath(path);
    auto spent = [&](const Note& note) {
        if (!note.file)
            return note.names(path);
        if (was && note.file == was)
            return true;
        return note.place() == real && (!was || was->device == note.file->device);
    };
    forEachIdleNote([&](const QString& copy, const Note& note) {
        if (spent(note))
            removeCopyAndNote(copy);
    });
}
} // namespace

QString keptCopiesFolder()
{
    if (!keptCopiesOverride().isEmpty())
        return keptCopiesOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + RegAppName +
           QStringLiteral("/kept-copies");
}

void setKeptCopiesFolder(const QString& folder) { keptCopiesOverride() = folder; }

void setInPlaceStepHook(InPlaceStepHook hook) { g_stepHook = hook; }

bool isWritableTarget(const QString& path, QString* what)
{
    struct stat st {};
    // stat() follows links; a name or a link that leads nowhere is a new file.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return true;
    const char16_t* kind = S_ISDIR(st.st_mode)    ? u"文件夹"
                           : S_ISFIFO(st.st_mode) ? u"管道"
                           : S_ISSOCK(st.st_mode) ? u"套接字"
                           : S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? u"设备"
                                                                        : u"特殊文件";
    if (what)
        *what = QStringLiteral("这不是一个普通文件（是%1）").arg(QString::fromUtf16(kind));
    return false;
}

bool removeRegularFile(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return true;
    return isWritableTarget(path, nullptr) && QFile::remove(path);
}

bool writeInPlaceKeepingCopy(const QString& path, const QString& refusal, qint64 newSize, const ContentWriter& write,
                             QString* error, KeptKind kind)
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    const QString keptFolder = keptCopiesFolder();

    // One save in place of a file at a time, in this program or another
    // copy of it: a second one would copy the file while the first writes
    // it, and offer those torn bytes back as the card before the save. The
    // lock on the file itself is held until this save ends; the kernel
    // drops it with the process. Where it cannot be taken at all (a file
    // system without locks) the save goes on as before.
    QFile busy(path);
    if (busy.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) && ::flock(busy.handle(), LOCK_EX | LOCK_NB) != 0 &&
        errno == EWOULDBLOCK)
        return fail(refusal + QStringLiteral("，文件只能在原处改写，而另一个程序（可能是本程序的另一个窗口）正在改写它；"
                                             "这次没有保存，请等那边保存完后再保存一次"));
    // The file as it is opened for writing (a file system may give a file
    // another inode on its first write).
    std::optional<FileIdentity> file = identityAt(path);
    struct stat opened {};
    if (busy.isOpen() && ::fstat(busy.handle(), &opened) == 0)
        file = FileIdentity{quint64(opened.st_dev), quint64(opened.st_ino)};
    const Note head{QFileInfo(path).absoluteFilePath(), realPath(path), file, kind};
    makePrivateFolder(keptFolder);

    // A file torn by a save that never ended, by this path or another, is
    // not copied again: the copy that save made, of the file whole, stays
    // this save's copy. Its note, locked until this save ends, says the new
    // size once it is on the disk.
    LockedNote found = keptCopyOfTornFile(path);
    QFile* adopted = found.note.get();
    const qint64 adoptedNoteSize = adopted ? adopted->size() : -1;
    // What the note says before the save writes anything.
    const qsizetype headSize = (adopted ? found.said : head).head().size();
    // Otherwise the note first: no copy is ever without one. Its lock, held
    // until it is closed, tells a look for leftovers that this save is
    // running; the kernel drops it with the process.
    QTemporaryFile fresh;
    QFile& note = adopted ? *adopted : fresh;
    bool aside = adopted || makeNote(fresh, head);
    const QString copy = note.fileName().chopped(OriginSuffix.size());
    if (aside && !adopted) {
        syncFolder(keptFolder);
        reached(InPlaceStep::NoteMade);
        aside = makeCopy(path, copy);
        if (aside)
            syncFolder(keptFolder);
    }
    // The size the file will have once the new content is whole, noted
    // before the file is touched; the answers given for an adopted copy
    // were for the save before this one.
    if (aside)
        aside = adopted ? note.seek(note.size()) &&
                              addToNote(note, "size=" + QByteArray::number(newSize) + "\ndeclined=0\nopened=0\n")
                        : addToNote(note, "size=" + QByteArray::number(newSize) + '\n');
    // What a failure before the file is touched leaves: the adopted copy as
    // its note had it, or nothing this save made.
    auto untouched = [&] {
        if (!adopted)
            removeCopyAndNote(copy);
        else if (note.resize(adoptedNoteSize))
            ::fdatasync(note.handle());
    };
    if (!aside) {
        if (note.isOpen())
            untouched();
        return fail(refusal + QStringLiteral("，原文件也无法先备份，没有保存"));
    }
    reached(InPlaceStep::CopyMade);

    // The file itself, from its first byte: the folder takes no new file,
    // whether it says so as a lack of permission (EACCES) or as a refusal
    // of the operation (EPERM: an immutable folder, some network shares).
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly)) {
        const int err = errno;
        untouched();
        return fail(refusal + QStringLiteral("，") + writeFailureText(QStringLiteral("文件也无法写入"), f, err));
    }
    QString why;
    errno = 0;
    bool written = write(f, &why);
    if (!written && why.isEmpty())
        why = writeFailureText(QStringLiteral("写入文件失败"), f, errno);
    if (written) {
        // The new content on the disk before the copy may go.
        errno = 0;
        written = f.flush() && ::fdatasync(f.handle()) == 0;
        if (!written)
            why = writeFailureText(QStringLiteral("写入文件失败"), f, errno);
    }
    f.close();
    if (written) {
        reached(InPlaceStep::FileWritten);
        QFile::remove(copy);
        reached(InPlaceStep::CopyRemoved);
        QFile::remove(note.fileName());
        note.close();
        dropCopiesOf(path, file);
        return true;
    }

    // The old file back from its copy (an adopted copy: the file before the
    // save that tore it). Put back part way it may be as long as the new
    // content: the note says that size no longer.
    QFile from(copy);
    QFile back(path);
    if (note.resize(headSize) && ::fdatasync(note.handle()) == 0 && from.open(QIODevice::ReadOnly) &&
        back.open(QIODevice::WriteOnly | QIODevice::Truncate) && copyFile(from, back) &&
        ::fdatasync(back.handle()) == 0) {
        removeCopyAndNote(copy);
        return fail(why + (adopted ? QStringLiteral("，文件已恢复为上次中断的保存之前的内容")
                                   : QStringLiteral("，原文件已恢复")));
    }
    return fail(why + QStringLiteral("，原文件的副本保存在“%1”").arg(QDir::toNativeSeparators(copy)));
}

bool writeFileReplacing(const QString& path, qint64 newSize, const ContentWriter& write, QString* error, KeptKind kind)
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    const QString folderName = QDir::toNativeSeparators(folder.filePath());
    // A refusal by the permissions (EACCES) or of the operation (EPERM: an
    // immutable folder, the sticky bit, some network shares).
    auto refused = [](int err) { return err == EACCES || err == EPERM; };
    const std::optional<FileIdentity> was = identityAt(path);
    QSaveFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        const int err = errno;
        if (refused(err) && target.isFile())
            return writeInPlaceKeepingCopy(path, QStringLiteral("文件夹“%1”不能写入").arg(folderName), newSize, write,
                                           error, kind);
        if (err == EROFS)
            return fail(QStringLiteral("文件夹“%1”所在的磁盘是只读的，不能写入").arg(folderName));
        if (folder.isDir() && (refused(err) || !folder.isWritable()))
            return fail(QStringLiteral("文件夹“%1”不能写入").arg(folderName));
        return fail(writeFailureText(QStringLiteral("无法创建文件"), f, err));
    }
    QString why;
    errno = 0;
    if (!write(f, &why)) {
        if (why.isEmpty())
            why = writeFailureText(QStringLiteral("写入文件失败"), f, errno);
        f.cancelWriting();
        return fail(why);
    }
    errno = 0;
    if (!f.commit()) {
        // The whole new content was written beside the file, and the folder
        // refused to put it in the file's place: the file itself may still
        // be written where it is.
        const int err = errno;
        if (f.error() == QFileDevice::RenameError && refused(err) && target.isFile() &&
            ::access(QFile::encodeName(path).constData(), W_OK) == 0)
            return writeInPlaceKeepingCopy(path, QStringLiteral("文件夹“%1”不允许替换这个文件").arg(folderName),
                                           newSize, write, error, kind);
        return fail(writeFailureText(QStringLiteral("写入文件失败"), f, err));
    }
    syncFolder(folder.filePath());
    dropCopiesOf(path, was);
    return true;
}

std::vector<KeptCopy> copiesLeftByInterruptedSaves()
{
    std::vector<KeptCopy> found;
    forEachIdleNote([&](const QString& copy, const Note& note) {
        const QFileInfo copyInfo(copy);
        if (!copyInfo.isFile()) {
            // The copy was never finished, or its save had ended.
            removeCopyAndNote(copy);
            return;
        }
        if (note.original.isEmpty())
            return;
        if (note.replaced() || fileIsWhole(note, copy)) {
            removeCopyAndNote(copy);
            return;
        }
        found.push_back(
            {copy, note.original, note.real, note.file, copyInfo.lastModified(), note.declined, note.kind});
    });
    // By when each copy was taken: a note is rewritten by every answer.
    std::stable_sort(found.begin(), found.end(),
                     [](const KeptCopy& a, const KeptCopy& b) { return a.taken < b.taken; });
    return found;
}

// The answers rewrite the note while they hold its lock: a save that keeps
// the copy as its own holds it from before it looks at the note until its
// end, so no answer removes or rewrites a copy a running save relies on.
void keptCopyOpened(const KeptCopy& kept)
{
    LockedNote locked = lockNote(kept.copy + OriginSuffix, QIODevice::ReadOnly);
    if (!locked.note)
        return;
    locked.said.opened = true;
    writeWholeFile(kept.copy + OriginSuffix, locked.said.text());
}

bool keptCopyDeclined(const KeptCopy& kept)
{
    LockedNote locked = lockNote(kept.copy + OriginSuffix, QIODevice::ReadOnly);
    if (!locked.note)
        return false;
    if (++locked.said.declined >= 2) {
        removeCopyAndNote(kept.copy);
        return true;
    }
    writeWholeFile(kept.copy + OriginSuffix, locked.said.text());
    return false;
}

bool keptCopyIsOf(const KeptCopy& kept, const QString& path)
{
    return Note{kept.original, kept.real, kept.file}.names(path);
}

namespace {
class FileReads : public FileReadService {
public:
    qint64 read(QFile& f, char* to, qint64 n) override { return f.read(to, n); }
};
FileReadService* g_reads = nullptr;
} // namespace

void setFileReadService(FileReadService* service) { g_reads = service; }

FileReadService& fileReadService()
{
    static FileReads real;
    return g_reads ? *g_reads : real;
}

bool readFully(QFile& f, char* to, qint64 n, QString* error)
{
    FileReadService& reads = fileReadService();
    while (n > 0) {
        const qint64 got = reads.read(f, to, n);
        if (got < 0) {
            *error = QStringLiteral("读取文件失败（") + f.errorString() + QStringLiteral("）");
            return false;
        }
        if (got == 0) {
            *error = QStringLiteral("文件在读取时变短了（可能正被其他程序改写，或所在的磁盘已断开）");
            return false;
        }
        to += got;
        n -= got;
    }
    return true;
}

} // namespace platform
