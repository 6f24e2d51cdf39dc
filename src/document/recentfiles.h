#pragma once
// The recent-file ring: nine slots "File0".."File8" of the settings section
// "ZJDKFile", the newest in slot "FirstFile", older ones after it, wrapping
// from 8 to 0. The File menu shows it as a list, newest first.
#include <QString>
#include <QStringList>

namespace doc {
inline const QString RecentKey = QStringLiteral("ZJDKFile");
inline constexpr int RecentSlots = 9;
inline constexpr int NotListed = 10;

// "FirstFile" as a slot 0..8 (anything else is brought into that range).
int recentFirstSlot();
// The listed paths, newest first: the non-empty slots from FirstFile on,
// up to the first empty one, at most nine.
QStringList recentFiles();
// Makes `path` the newest entry in the slot before the newest (the oldest
// entry's slot once the ring is full). Blank paths are ignored.
void AddRecentFile(const QString& path);
// Position 0..8 of `path` in `listed` (exact comparison), or NotListed.
int FindRecentFile(const QStringList& listed, const QString& path);
// Moves the entry at list position fIndex (1..8) to the top.
void UpdateRecentFiles(int fIndex);
} // namespace doc
