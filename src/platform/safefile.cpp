#include "platform/safefile.h"

#include "platform/ioerrors.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>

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

bool copyFile(QFile& from, QFileDevice& to)
{
    char buf[64 * 1024];
    for (;;) {
        const qint64 n = from.read(buf, sizeof buf);
        if (n < 0)
            return false;
        if (n == 0)
            return to.flush();
        if (to.write(buf, n) != n)
            return false;
    }
}

namespace {
QString& keptCopiesOverride()
{
    static QString f;
    return f;
}

// Beside each copy, a small file naming the file it was taken from: a copy
// with one is a copy that a save still needs.
const QString OriginSuffix = QStringLiteral(".origin");

bool writeWholeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
}

// The copy's own name: the original's name and a unique part, so that the
// user knows it in the folder.
QString copyPattern(const QString& original)
{
    const QFileInfo info(original);
    QString name = info.completeBaseName().left(100) + QStringLiteral("-XXXXXX");
    if (!info.suffix().isEmpty())
        name += QLatin1Char('.') + info.suffix().left(20);
    return QDir(keptCopiesFolder()).filePath(name);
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

bool writeInPlaceKeepingCopy(const QString& path, const QString& folder, const ContentWriter& write,
                             QString* error)
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    const QString folderText = QStringLiteral("文件夹“%1”不能写入").arg(QDir::toNativeSeparators(folder));
    const QString keptFolder = keptCopiesFolder();
    QDir().mkpath(keptFolder);
    QTemporaryFile aside(copyPattern(path));
    QFile old(path);
    // The lock, held until the copy is closed, tells a later look for copies
    // that this save is still running; the kernel drops it with the process.
    if (!aside.open() || ::flock(aside.handle(), LOCK_EX) != 0 || !old.open(QIODevice::ReadOnly)
        || !copyFile(old, aside) || ::fdatasync(aside.handle()) != 0
        || !writeWholeFile(aside.fileName() + OriginSuffix, QFileInfo(path).absoluteFilePath().toUtf8()))
        return fail(folderText + QStringLiteral("，原文件也无法先备份，没有保存"));
    old.close();
    syncFolder(keptFolder);
    const QString marker = aside.fileName() + OriginSuffix;
    auto removeCopy = [&] {
        QFile::remove(marker);
        aside.remove();
    };

    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        const int err = errno;
        removeCopy();
        return fail(folderText + QStringLiteral("，") + writeFailureText(QStringLiteral("文件也无法写入"), f, err));
    }
    QString why;
    bool written = write(f, &why);
    if (written) {
        // The new content on the disk before the copy may go.
        errno = 0;
        written = f.flush() && ::fdatasync(f.handle()) == 0 && f.commit();
        if (!written)
            why = writeFailureText(QStringLiteral("写入文件失败"), f, errno);
    }
    if (!written)
        f.cancelWriting();
    if (written) {
        removeCopy();
        return true;
    }

    // The old file back from its copy.
    QFile back(path);
    if (aside.seek(0) && back.open(QIODevice::WriteOnly | QIODevice::Truncate) && copyFile(aside, back)
        && ::fdatasync(back.handle()) == 0) {
        removeCopy();
        return fail(why + QStringLiteral("，原文件已恢复"));
    }
    aside.setAutoRemove(false);
    return fail(why + QStringLiteral("，原文件的副本保存在“%1”").arg(QDir::toNativeSeparators(aside.fileName())));
}

std::vector<KeptCopy> copiesLeftByInterruptedSaves()
{
    std::vector<KeptCopy> found;
    const QDir dir(keptCopiesFolder());
    const QFileInfoList markers =
        dir.entryInfoList({QLatin1Char('*') + OriginSuffix}, QDir::Files | QDir::Hidden, QDir::Time | QDir::Reversed);
    for (const QFileInfo& m : markers) {
        KeptCopy kept;
        kept.copy = m.filePath().chopped(OriginSuffix.size());
        const QFileInfo copyInfo(kept.copy);
        if (!copyInfo.isFile())
            continue;
        QFile copy(kept.copy);
        if (!copy.open(QIODevice::ReadOnly))
            continue;
        if (::flock(copy.handle(), LOCK_EX | LOCK_NB) != 0)
            continue; // its save is still running
        QFile origin(m.filePath());
        if (!origin.open(QIODevice::ReadOnly))
            continue;
        kept.original = QString::fromUtf8(origin.read(64 * 1024)).trimmed();
        kept.taken = copyInfo.lastModified();
        if (!kept.original.isEmpty())
            found.push_back(std::move(kept));
    }
    return found;
}

void forgetKeptCopy(const KeptCopy& kept) { QFile::remove(kept.copy + OriginSuffix); }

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
