#pragma once
// The per-user settings store: application, section, key, text value.
// An INI file under the user's configuration folder; tests move it with
// setSettingsFolder().
//
// The file is read once, at the first use in a run, and kept; each write
// goes to the file at once. A write that does not reach the file (a full
// disk, a file or folder that cannot be written) is told to the user, once
// until a write succeeds again, and the call returns false.
//
// Preference<T> is a setting of one type and range, read and written where
// it is used.
#include <QString>

#include <optional>
#include <type_traits>

namespace platform {
inline const QString RegAppName = QStringLiteral("vlmora");

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
// The leading whole number of a text ("12abc" -> 12), 0 when it has none;
// *isNumber tells which.
int ValInt(const QString& text, bool* isNumber = nullptr);
// A setting read as a whole number: `defaultValue` when the key is missing,
// otherwise ValInt of the stored text.
int GetSettingInt(const QString& appName, const QString& section, const QString& key, int defaultValue,
                  bool* isNumber = nullptr);

// The whole text of a setting as a number ("045" is 45; "12abc", "" and
// "abc" are none).
std::optional<double> wholeNumber(const QString& text);

// A number setting of the program (application RegAppName) and the range
// its reader accepts: whole numbers for an integral T. stored() is nothing
// when the key is missing, its text is not wholly a number, or the number
// lies outside [min, max]; the reader then keeps what it had.
template <typename T> class Preference {
public:
    Preference(QString section, QString key, T min, T max)
        : section_(std::move(section)), key_(std::move(key)), min_(min), max_(max)
    {
    }
    std::optional<T> stored() const
    {
        const std::optional<double> v = wholeNumber(text());
        if (!v || !(*v >= double(min_) && *v <= double(max_)))
            return std::nullopt;
        if constexpr (std::is_integral_v<T>) {
            if (*v != double(T(*v)))
                return std::nullopt;
        }
        return T(*v);
    }
    T value(T otherwise) const { return stored().value_or(otherwise); }
    // The stored text as it is (null when the key is missing).
    QString text() const { return GetSetting(RegAppName, section_, key_); }
    bool set(T v) const { return SaveSetting(RegAppName, section_, key_, QString::number(v)); }

private:
    QString section_, key_;
    T min_, max_;
};

void setSettingsFolder(const QString& folder);
QString settingsFile(const QString& appName);
// Tests: the file is read again at the next use (they change it behind the store).
void reloadSettings();
} // namespace platform
