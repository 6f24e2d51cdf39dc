/*
 * Turns system error numbers and device errors into Chinese reasons for the common cases, falling
 * back to the system's own wording.
 */
#include "platform/ioerrors.h"

#include <QFileDevice>

#include <cerrno>

namespace platform {
namespace {

struct Reason {
    int err;
    const char16_t* text;
};
constexpr Reason Reasons[] = {
    {ENOSPC, u"磁盘空间不足"},
    {EDQUOT, u"超出磁盘配额"},
    {EFBIG, u"文件太大"},
    {EIO, u"磁盘读写错误"},
    {EROFS, u"磁盘是只读的"},
    {EACCES, u"没有访问权限"},
    {EPERM, u"没有访问权限"},
    {ENOENT, u"文件或文件夹不存在"},
    {ENOTDIR, u"路径中有一项不是文件夹"},
    {EISDIR, u"这是一个文件夹"},
    {ENAMETOOLONG, u"文件名太长"},
    {EMFILE, u"打开的文件太多"},
    {ENFILE, u"打开的文件太多"},
    {ENOMEM, u"内存不足"},
};

} // namespace

QString systemErrorText(int err)
{
    for (const Reason& r : Reasons)
        if (r.err == err)
            return QString::fromUtf16(r.text);
    // An unlisted number keeps the system's text; zero gives an empty reason.
    return err ? qt_error_string(err) : QString();
}

QString writeErrorText(const QIODevice& device, int errnoAfterWrite)
{
    if (errnoAfterWrite)
        return systemErrorText(errnoAfterWrite);
    const auto* f = qobject_cast<const QFileDevice*>(&device);
    if (f && f->error() != QFileDevice::NoError) {
        // Qt words the system's reason itself; put the common ones in Chinese.
        const QString said = f->errorString();
        for (const Reason& r : Reasons)
            if (said == qt_error_string(r.err))
                return QString::fromUtf16(r.text);
        return said;
    }
    // With neither errno nor a device error, only a short write remains.
    return QStringLiteral("写入的字节数不足");
}

QString writeFailureText(const QString& what, const QIODevice& device, int errnoAfterWrite)
{
    const QString reason = writeErrorText(device, errnoAfterWrite);
    return reason.isEmpty() ? what : what + QStringLiteral("（") + reason + QStringLiteral("）");
}

} // namespace platform
