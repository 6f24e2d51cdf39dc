#include "platform/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {
QString& folderOverride()
{
    static QString f;
    return f;
}

// A section or key name must not open a sub-group of the INI file.
QString escapeName(QString s)
{
    s.replace(QLatin1Char('%'), QLatin1String("%25"));
    s.replace(QLatin1Char('/'), QLatin1String("%2F"));
    s.replace(QLatin1Char('\\'), QLatin1String("%5C"));
    return s;
}
} // namespace

void setSettingsFolder(const QString& folder) { folderOverride() = folder; }

QString settingsFile(const QString& appName)
{
    QString base = folderOverride();
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1String("/") + appName;
    return base + QLatin1String("/") + appName + QLatin1String(".ini");
}

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings s(settingsFile(appName), QSettings::IniFormat);
    s.beginGroup(escapeName(section));
    QVariant v = s.value(escapeName(key));
    if (!v.isValid())
        return defaultValue;
    return v.toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value)
{
    QDir().mkpath(QFileInfo(settingsFile(appName)).absolutePath());
    QSettings s(settingsFile(appName), QSettings::IniFormat);
    s.beginGroup(escapeName(section));
    s.setValue(escapeName(key), value);
    s.endGroup();
    s.sync();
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

int GetSettingInt(const QString& appName, const QString& section, const QString& key, int defaultValue,
                  bool* isNumber)
{
    const QString text = GetSetting(appName, section, key);
    if (text.isNull()) {
        if (isNumber)
            *isNumber = true;
        return defaultValue;
    }
    return ValInt(text, isNumber);
}

} // namespace platform
