#pragma once
// The per-user settings store: application, section, key, text value.
// An INI file under the user's configuration folder; tests move it with
// setSettingsFolder().
#include <QString>

namespace platform {
inline const QString RegAppName = QStringLiteral("vlmora");

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// The leading whole number of a text ("12abc" -> 12), 0 when it has none;
// *isNumber tells which.
int ValInt(const QString& text, bool* isNumber = nullptr);
// A setting read as a whole number: `defaultValue` when the key is missing,
// otherwise ValInt of the stored text.
int GetSettingInt(const QString& appName, const QString& section, const QString& key, int defaultValue,
                  bool* isNumber = nullptr);

void setSettingsFolder(const QString& folder);
QString settingsFile(const QString& appName);
} // namespace platform
