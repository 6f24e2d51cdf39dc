#pragma once
// The program folder (where the executable and its files lie) and the
// folders below it that the program reads or offers in its dialogs.
#include <QString>

namespace platform {
// The program folder, without a trailing separator.
QString AppPath();
void setAppPath(const QString& folder); // tests point it at a temporary copy
// A fixed sub-path of the program folder ("/mycard", "/TIPOFDAY.TXT").
QString appFile(const QString& relative);
// Where file dialogs for the user's own cards and bitmaps start, created on
// first use: the program folder's "mycard" where the program folder is the
// program's own (an installed copy), or the documents folder when it cannot
// be written. A program folder inside a build tree (a folder above it holds
// "CMakeCache.txt") is no place for the user's cards, which a clean or a
// rebuild would delete: those go to "mycard" in the user's documents folder.
QString cardFolder();
// Whether `folder` lies inside a CMake build tree.
bool inBuildTree(const QString& folder);
} // namespace platform
