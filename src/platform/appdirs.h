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
// Where file dialogs for the user's own cards start: the program folder's
// "mycard", created on first use, or the documents folder when the program
// folder cannot be written.
QString cardFolder();
} // namespace platform
