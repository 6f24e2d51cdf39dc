/*
 * Resolves the program folder, which setAppPath can override, the paths built on it, and where the
 * user's cards start.
 */
#include "platform/appdirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {
QString& overridePath()
{
    // Empty means no override.
    static QString p;
    return p;
}
} // namespace

QString AppPath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QCoreApplication::applicationDirPath();
}

void setAppPath(const QString& folder) { overridePath() = QDir::cleanPath(folder); }

QString appFile(const QString& relative)
{
    QString rel = relative;
    // "mycard" and "\mycard" both give AppPath() + "/mycard".
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!rel.startsWith(QLatin1Char('/')))
        rel.prepend(QLatin1Char('/'));
    return AppPath() + rel;
}

bool inBuildTree(const QString& folder)
{
    // Walks up from the absolute path until a folder holds CMakeCache.txt or cdUp fails at the
    // root.
    for (QDir dir(QFileInfo(folder).absoluteFilePath());;) {
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return true;
        if (!dir.cdUp())
            return false;
    }
}

QString cardFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    const QString mine = inBuildTree(AppPath()) ? docs + QStringLiteral("/mycard") : appFile(QStringLiteral("/mycard"));
    // A folder that cannot be made or written gives way to the documents folder, or home.
    if (QDir().mkpath(mine) && QFileInfo(mine).isWritable())
        return mine;
    return docs;
}

} // namespace platform
