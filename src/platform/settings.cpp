#include "platform/settings.h"

#include "platform/ioerrors.h"
#include "platform/prompts.h"
#include "platform/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <map>
#include <memory>
#include <optional>

namespace platform {
namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}

// The largest settings file read: the program writes a few kilobytes (the
// options, the recent files, a section a printer).
constexpr qint64 MaxSettingsFileBytes = qint64(1024) * 1024;

// The settings of one application: its file, read once, or, where that
// name holds something other than a regular file (a pipe would block the
// start for ever, a device would be read without end) or a file far larger
// than the program writes, nothing. What was set in this run and could not
// be written is kept beside it, for this run alone.
struct Store {
    std::unique_ptr<QSettings> file;
    std::map<QString, QString> thisRun;
};

// Why the settings file `file` cannot be read, or nothing when it can.
std::optional<QString> unreadable(const QString& file)
{
    QString what;
    if (!isWritableTarget(file, &what))
        return what;
    const QFileInfo info(file);
    if (info.exists() && info.size() > MaxSettingsFileBytes)
        return QStringLiteral("文件有 %1 MB，远大于本程序写的设置文件（只有几 KB），不是本程序的设置文件")
            .arg(QLocale::c().toString(double(info.size()) / (1024 * 1024), 'f', 1));
    return std::nullopt;
}

// The number of the first line of `text` that no INI file holds: not a
// section, a "key=value", a comment or a blank line (a value ending in a
// backslash goes on in the next line); 0 when there is none.
int firstForeignLine(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    bool continued = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i].trimmed();
        if (i == 0 && line.startsWith("\xEF\xBB\xBF"))
            line = line.mid(3).trimmed();
        const bool wasContinued = continued;
        continued = line.endsWith('\\') && (wasContinued || line.contains('='));
        if (wasContinued || line.isEmpty() || line.startsWith(';') || line.contains('=') ||
            (line.startsWith('[') && line.contains(']')))
            continue;
        return int(i + 1);
    }
    return 0;
}

// Why the settings file `file`, read as far as it goes, is not this
// program's to write, or nothing when it may be: a file of lines no INI
// file holds (a note, a list of accounts) that a link or a mistake put
// there. A link to a settings file is written through (the link stays), as
// where the settings are kept with the user's other configuration files.
std::optional<QString> foreign(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const int line = firstForeignLine(f.read(MaxSettingsFileBytes));
    if (line == 0)
        return std::nullopt;
    const QFileInfo info(file);
    const QString where = info.isSymLink()
                              ? QStringLiteral("它是指向“%1”的链接，那个文件")
                                    .arg(QDir::toNativeSeparators(info.canonicalFilePath()))
                              : QStringLiteral("文件");
    return QStringLiteral("%1的第 %2 行不是设置，不是本程序的设置文件，没有改写它").arg(where).arg(line);
}

// Why the settings file `file` cannot be written, or nothing when it can:
// the file itself, or the lock file beside it that every write takes (a
// pipe there would hold the write for ever). Either marked read-only stays
// as it is, for the administrator too, as card files and bitmaps do, and
// so does a file that is not the program's.
std::optional<QString> unwritable(const QString& file)
{
    if (std::optional<QString> why = unreadable(file))
        return why;
    if (fileIsReadOnly(file))
        return QStringLiteral("文件是只读的");
    if (std::optional<QString> why = foreign(file))
        return why;
    const QString lock = file + QStringLiteral(".lock");
    QString what;
    if (!isWritableTarget(lock, &what))
        return QStringLiteral("锁文件“%1”：%2").arg(QDir::toNativeSeparators(lock), what);
    if (fileIsReadOnly(lock))
        return QStringLiteral("锁文件“%1”是只读的").arg(QDir::toNativeSeparators(lock));
    return std::nullopt;
}

// The open settings stores, by application.
std::map<QString, Store>& stores()
{
    static std::map<QString, Store> s;
    return s;
}

void tellUnusable(const QString& file, const QString& what);

Store& store(const QString& appName)
{
    auto found = stores().find(appName);
    if (found != stores().end())
        return found->second;
    Store& s = stores()[appName];
    const QString file = settingsFile(appName);
    if (const std::optional<QString> why = unreadable(file)) {
        tellUnusable(file, *why);
        return s;
    }
    // Read as far as it goes. A line QSettings cannot read at all (no
    // section, no key) makes the file one that is not the program's, which
    // no write replaces; a damaged key the next write leaves out.
    s.file = std::make_unique<QSettings>(file, QSettings::IniFormat);
    return s;
}

// A section or key name must not open a sub-group of the INI file.
QString escapeName(QString s)
{
    s.replace(QLatin1Char('%'), QLatin1String("%25"));
    s.replace(QLatin1Char('/'), QLatin1String("%2F"));
    s.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return s;
}

// Whether the user has been told that settings are not being saved; told
// again only after a write has succeeded since.
bool& failureTold()
{
    static bool told = false;
    return told;
}

// Tells the user `text` unless `told` says it has been told already.
void tellOnce(bool& told, const QString& text)
{
    if (told)
        return;
    told = true;
    MsgBox(text, vbOKOnly | vbExclamation, QStringLiteral("提示"));
}

void tellWriteFailed(const QString& file, const QString& why)
{
    tellOnce(failureTold(), QStringLiteral("设置无法保存到“%1”（%2）。\n本次所做的设置在下次启动程序时将会丢失。")
                 .arg(QDir::toNativeSeparators(file), why));
}

void tellUnusable(const QString& file, const QString& what)
{
    tellOnce(failureTold(), QStringLiteral("设置文件“%1”不能使用：%2。\n程序将使用默认设置，本次所做的设置不会被保存。")
                 .arg(QDir::toNativeSeparators(file), what));
}

// Why the settings file could not be written. The error number QSettings
// leaves behind is the last one of all its steps, failed or not: only the
// reasons that belong to a failed write are taken from it.
QString writeFailureReason(const QString& file, int err)
{
    const QFileInfo folder(QFileInfo(file).absolutePath());
    if (folder.exists() && !folder.isDir())
        return QStringLiteral("“%1”是一个文件，不是文件夹").arg(QDir::toNativeSeparators(folder.filePath()));
    switch (err) {
    case ENOSPC:
    case EDQUOT:
    case EROFS:
    case EACCES:
    case EPERM:
    case EIO:
        return systemErrorText(err);
    default:
        return QStringLiteral("文件或文件夹不能写入");
    }
}
} // namespace

void setSettingsFolder(const QString& folder)
{
    folderOverride() = folder;
    reloadSettings();
}

void reloadSettings()
{
    // As at a new start: read again, and a failure told again.
    stores().clear();
    failureTold() = false;
}

void rereadSettings(const QString& appName)
{
    // Nothing is waiting to be written (every write syncs at once): sync
    // reads the file again when it has changed since, if it is still a
    // file that can be read without waiting.
    Store& s = store(appName);
    if (s.file && !unreadable(settingsFile(appName)))
        s.file->sync();
}

QString settingsFile(const QString& appName)
{
    QString base = folderOverride();
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/") + appName;
    return base + QLatin1String("/") + appName + QLatin1String(".ini");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    const QString name = escapeName(section) + QLatin1Char('/') + escapeName(key);
    Store& s = store(appName);
    if (const auto found = s.thisRun.find(name); found != s.thisRun.end())
        return found->second;
    if (!s.file)
        return defaultValue;
    const QVariant v = s.file->value(name);
    if (!v.isValid())
        return defaultValue;
    return v.toString();
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    const QString file = settingsFile(appName);
    const QString name = escapeName(section) + QLatin1Char('/') + escapeName(key);
    Store* s = &store(appName);
    // Never through a link onto a device or a pipe, nor over a folder or a
    // file that is no settings file: the file is replaced by a new one on
    // every write. What cannot be written stays for this run.
    if (const std::optional<QString> why = unwritable(file)) {
        s->thisRun[name] = value;
        // Told already when the file could not be read at all.
        if (s->file)
            tellWriteFailed(file, *why);
        return false;
    }
    if (!s->file)
        s->file = std::make_unique<QSettings>(file, QSettings::IniFormat);
    // The file can be written again: it gets what was set meanwhile.
    for (const auto& [k, v] : s->thisRun)
        s->file->setValue(k, v);
    s->thisRun.clear();
    QDir().mkpath(QFileInfo(file).absolutePath());
    s->file->setValue(name, value);
    errno = 0;
    s->file->sync();
    const int err = errno;
    bool written = s->file->status() == QSettings::NoError;
    if (s->file->status() == QSettings::FormatError) {
        // The file was damaged when it was read, and QSettings keeps telling
        // that: a write that succeeded has replaced it with a sound one,
        // which only reading it again shows.
        stores().erase(appName);
        const Store& again = store(appName);
        written = again.file && again.file->status() == QSettings::NoError &&
                  again.file->value(name).toString() == value;
    }
    if (written) {
        failureTold() = false;
        return true;
    }
    // QSettings keeps its first error: the next use starts from the file again.
    stores().erase(appName);
    tellWriteFailed(file, writeFailureReason(file, err));
    return false;
}

std::optional<double> wholeNumber(const QString& text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace platform
