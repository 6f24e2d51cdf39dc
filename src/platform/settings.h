#pragma once
// The per-user settings store: application, section, key, text value.
// An INI file under the user's configuration folder; tests move it with
// setSettingsFolder().
//
// The file is read once, at the first use in a run, and kept; each write
// goes to the file at once. Settings that other running copies of the
// program change too are read again with rereadSettings() before use. A
// write that does not reach the file (a full disk, a file or folder that
// cannot be written, the file or its lock file marked read-only, which stays
// so for the administrator too, something other than a regular file where
// the lock file beside it goes) is told to the user, once until a write succeeds
// again, and the call returns false; the value holds for this run. Only a
// regular file (links followed) of a size the program writes is read or
// replaced: where the name holds a pipe, a device, a folder or a file of
// megabytes, the program starts with the usual values, says once that the
// file cannot be used, leaves it as it is and keeps what is set in this run
// only. A file of lines that are not all settings (sections, "key=value",
// comments, blank lines; a link to a note, say) is not the program's: it is
// read as far as it goes and never rewritten, as a read-only one. A file of
// settings with a damaged key is read as far as it goes; the next write
// leaves that key out.
//
// Preference<T> is a setting of one type and range, declared once with its
// section and key and read and written through that declaration;
// Preference<QString> is a text setting.
#include "platform/numbers.h"

#include <QString>

#include <optional>
#include <type_traits>

namespace platform {
inline const QString RegAppName = QStringLiteral("vlmora");

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = QString());
bool SaveSetting(const QString& appName, const QString& section, const QString& key, const QString& value);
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
    // The leading whole number of the stored text, as some keys have always
    // been read ("3abc" is 3): `missing` when the key is missing,
    // `notANumber` when the text does not begin with a number. The range does
    // not apply.
    T leading(T missing, T notANumber) const
        requires std::is_integral_v<T>
    {
        const QString t = text();
        if (t.isNull())
            return missing;
        bool isNumber = false;
        const int v = ValInt(t, &isNumber);
        return isNumber ? T(v) : notANumber;
    }
    // The stored text as it is (null when the key is missing).
    QString text() const { return GetSetting(RegAppName, section_, key_); }
    bool set(T v) const { return setText(QString::number(v)); }
    // Stores a number in a form of its own (a fixed format, "0"/"1").
    bool setText(const QString& v) const { return SaveSetting(RegAppName, section_, key_, v); }

private:
    QString section_, key_;
    T min_, max_;
};

template <> class Preference<QString> {
public:
    Preference(QString section, QString key) : section_(std::move(section)), key_(std::move(key)) {}
    // The stored text, `otherwise` when the key is missing.
    QString value(const QString& otherwise = QString()) const
    {
        return GetSetting(RegAppName, section_, key_, otherwise);
    }
    bool set(const QString& v) const { return SaveSetting(RegAppName, section_, key_, v); }

private:
    QString section_, key_;
};

// Takes in what other programs (another running copy) wrote to the
// settings file of `appName` since this program last read or wrote it.
void rereadSettings(const QString& appName);

void setSettingsFolder(const QString& folder);
QString settingsFile(const QString& appName);
// Tests: the file is read again at the next use (they change it behind the
// store), as at a new start.
void reloadSettings();
} // namespace platform
