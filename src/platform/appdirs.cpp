#include "platform/appdirs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {
namespace {
QString& overridePath()
{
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
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!rel.startsWith(QLatin1Char('/')))
        rel.prepend(QLatin1Char('/'));
    return AppPath() + rel;
}

QString cardFolder()
{
    const QString mine = appFile(QStringLiteral("/mycard"));
    QDir dir;
    if (dir.mkpath(mine) && QFileInfo(mine).isWritable())
        return mine;
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return docs.isEmpty() ? QDir::homePath() : docs;
}

} // namespace platform
