/*
 * Supports the self-update. LocalUpdateFile names where the download waits, and DigestMatches
 * checks it against a published SHA-256 digest file. SwapProgram renames the new file over the
 * program in one step, and RestartAfterExit starts a shell that waits for a process to end and
 * then starts the program.
 */
#include "tools/update.h"

#include "platform/safefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <filesystem>
#include <system_error>

namespace tools {

QString LocalUpdateFile(const QString& program)
{
    const QFileInfo info(program);
    // Only the last suffix is dropped: /opt/app/a.b.c gives /opt/app/a.b.e-e, and
    // /opt/app/designer gives /opt/app/designer.e-e.
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".e-e"));
}

namespace {
// The digest a digest file names: its first word, 64 hexadecimal digits; empty otherwise.
QByteArray namedDigest(const QByteArray& digestFile)
{
    // simplified collapses whitespace and newlines, so "DIGEST  name\n" yields DIGEST; toLower
    // matches the lowercase output of toHex. Only the length is checked, and a word that is not
    // hexadecimal can never match.
    const QByteArray expected = digestFile.simplified().split(' ').value(0).toLower();
    return expected.size() == 64 ? expected : QByteArray();
}
} // namespace

bool DigestMatches(const QByteArray& bytes, const QByteArray& digestFile)
{
    const QByteArray expected = namedDigest(digestFile);
    return !expected.isEmpty() && QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() == expected;
}

bool DigestMatches(QIODevice& file, const QByteArray& digestFile)
{
    const QByteArray expected = namedDigest(digestFile);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Because of the short-circuit, the device is read only when the digest file is usable;
    // addData reads from the device's current position to its end.
    return !expected.isEmpty() && hash.addData(&file) && hash.result().toHex() == expected;
}

bool SwapProgram(const QString& newFile, const QString& program, QString* error)
{
    // The new program takes the place of a regular file only (links
    // followed), never that of a pipe, a device or a folder.
    QString what;
    if (!platform::isWritableTarget(program, &what)) {
        *error = what + QStringLiteral(": ") + program;
        return false;
    }
    const QFileInfo old(program);
    // The new file takes the old program's permissions; when there is no old program it gets owner
    // read-write and read for group and others, and the owner execute bit is always added.
    QFile::Permissions perms = old.exists() ? old.permissions()
                                            : QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ReadGroup | QFile::ReadOther);
    perms |= QFile::ExeOwner | QFile::ExeUser;
    if (!QFile::setPermissions(newFile, perms)) {
        *error = QStringLiteral("无法设置新程序文件的权限: ") + newFile;
        return false;
    }
    const QFileInfo fresh(newFile);
    // The new file is checked after its permissions are set, so an empty or non-executable file
    // never replaces the program.
    if (!fresh.isFile() || fresh.size() == 0 || !fresh.isExecutable()) {
        *error = QStringLiteral("新程序文件不能运行: ") + newFile;
        return false;
    }
    std::error_code ec;
    // A single rename replaces the program in one step; when it fails, the program file stays as
    // it was and the new file stays where it is.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(newFile).toStdString()),
                            std::filesystem::path(QFile::encodeName(program).toStdString()), ec);
    if (ec) {
        *error = QString::fromLocal8Bit(ec.message()) + QStringLiteral(": ") + program;
        return false;
    }
    return true;
}

bool RestartAfterExit(qint64 pid, const QString& program, const QString& folder)
{
    // $1 is the process id, $2 the program and $3 the folder, and "sh" fills $0. The shell polls
    // every 0.2 seconds while kill -0 still finds the process, then changes folder and execs the
    // program.
    static const QString script =
        QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; cd \"$3\" && exec \"$2\"");
    // The result says only whether the shell started, not whether the program later runs.
    return QProcess::startDetached(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"), script, QStringLiteral("sh"), QString::number(pid),
                                    program, folder},
                                   folder);
}

} // namespace tools
