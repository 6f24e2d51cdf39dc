#include "tools/update.h"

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
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".e-e"));
}

bool DigestMatches(const QByteArray& bytes, const QByteArray& digestFile)
{
    const QList<QByteArray> words = digestFile.simplified().split(' ');
    const QByteArray expected = words.value(0).toLower();
    if (expected.size() != 64)
        return false;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() == expected;
}

bool SwapProgram(const QString& newFile, const QString& program, QString* error)
{
    const QFileInfo old(program);
    QFile::Permissions perms = old.exists() ? old.permissions()
                                            : QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner |
                                                                 QFile::ReadGroup | QFile::ReadOther);
    perms |= QFile::ExeOwner | QFile::ExeUser;
    if (!QFile::setPermissions(newFile, perms)) {
        *error = QStringLiteral("无法设置新程序文件的权限: ") + newFile;
        return false;
    }
    const QFileInfo fresh(newFile);
    if (!fresh.isFile() || fresh.size() == 0 || !fresh.isExecutable()) {
        *error = QStringLiteral("新程序文件不能运行: ") + newFile;
        return false;
    }
    std::error_code ec;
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
    static const QString script =
        QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done; cd \"$3\" && exec \"$2\"");
    return QProcess::startDetached(QStringLiteral("/bin/sh"),
                                   {QStringLiteral("-c"), script, QStringLiteral("sh"), QString::number(pid),
                                    program, folder},
                                   folder);
}

} // namespace tools
