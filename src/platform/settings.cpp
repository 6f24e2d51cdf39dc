#include "platform/settings.h"

#include "platform/ioerrors.h"
#include "platform/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <map>
#include <memory>

namespace platform {
namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}

// The open settings files, by application: each read from its file once.
std::map<QString, std::unique_ptr<QSettings>>& stores()
{
    static std::map<QString, std::unique_ptr<QSettings>> s;
    return s;
}

QSettings& store(const QString& appName)
{
    auto& s = stores()[appName];
    if (!s)
        s = std::make_unique<QSettings>(settingsFile(appName), QSettings::IniFormat);
    return *s;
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

void tellWriteFailed(const QString& file, int err)
{
    if (failureTold())
        return;
    failureTold() = true;
    QString why = err != 0 ? systemErrorText(err) : QStringLiteral("文件或文件夹不能写入");
    MsgBox(QStringLiteral("设置无法保存到“%1”（%2）。\n本次所做的设置在下次启动程序时将会丢失。")
               .arg(QDir::toNativeSeparators(file), why),
           vbOKOnly | vbExclamation, QStringLiteral("提示"));
}
} // namespace

void setSettingsFolder(const QString& folder)
{
    folderOverride() = folder;
    reloadSettings();
}

void reloadSettings() { stores().clear(); }

void rereadSettings(const QString& appName)
{
    // Nothing is waiting to be written (every write syncs at once): sync
    // reads the file again when it has changed since.
    store(appName).sync();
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
    const QVariant v = store(appName).value(escapeName(section) + QLatin1Char('/') + escapeName(key));
    if (!v.isValid())
        return defaultValue;
    return v.toString();
}

bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    const QString file = settingsFile(appName);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings& s = store(appName);
    s.setValue(escapeName(section) + QLatin1Char('/') + escapeName(key), value);
    errno = 0;
    s.sync();
    const int err = errno;
    if (s.status() == QSettings::NoError) {
        failureTold() = false;
        return true;
    }
    // QSettings keeps its first error: the next use starts from the file again.
    stores().erase(appName);
    tellWriteFailed(file, err);
    return false;
}

int ValInt(const QString& raw, bool* isNumber)
{
    const QString text = raw.trimmed();
    qsizetype end = 0;
    if (end < text.size() && (text[end] == QLatin1Char('-') || text[end] == QLatin1Char('+')))
        ++end;
    const qsizetype digitsStart = end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128 && end - digitsStart < 9)
        ++end;
    const bool ok = end > digitsStart;
    if (isNumber)
        *isNumber = ok;
    return ok ? text.left(end).toInt() : 0;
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
