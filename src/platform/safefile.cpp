#include "platform/safefile.h"

#include "platform/ioerrors.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cerrno>

#include <fcntl.h>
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

bool writeInPlaceKeepingCopy(const QString& path, const QString& folder, const ContentWriter& write,
                             QString* error)
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    const QString folderText = QStringLiteral("文件夹“%1”不能写入").arg(QDir::toNativeSeparators(folder));
    QTemporaryFile aside(QDir(QDir::tempPath()).filePath(QStringLiteral("velmora-XXXXXX.kvx")));
    QFile old(path);
    if (!aside.open() || !old.open(QIODevice::ReadOnly) || !copyFile(old, aside)
        || ::fdatasync(aside.handle()) != 0)
        return fail(folderText + QStringLiteral("，原文件也无法先备份，没有保存"));
    old.close();

    QSaveFile f(path);
    f.setDirectWriteFallback(true);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly))
        return fail(folderText + QStringLiteral("，") + writeFailureText(QStringLiteral("文件也无法写入"), f, errno));
    QString why;
    bool written = write(f, &why);
    if (written) {
        errno = 0;
        written = f.commit();
        if (!written)
            why = writeFailureText(QStringLiteral("写入文件失败"), f, errno);
    } else {
        f.cancelWriting();
    }
    if (written)
        return true;

    // The old file back from its copy.
    QFile back(path);
    if (aside.seek(0) && back.open(QIODevice::WriteOnly | QIODevice::Truncate) && copyFile(aside, back)
        && ::fdatasync(back.handle()) == 0)
        return fail(why + QStringLiteral("，原文件已恢复"));
    aside.setAutoRemove(false);
    return fail(why + QStringLiteral("，原文件的副本保存在“%1”").arg(QDir::toNativeSeparators(aside.fileName())));
}

bool readFully(QFile& f, char* to, qint64 n, QString* error)
{
    while (n > 0) {
        const qint64 got = f.read(to, n);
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
