#pragma once
// Test support: every test program runs with a QApplication on the offscreen
// platform, its settings and program folder in a fresh temporary folder,
// and scripted message boxes, file/colour dialogs and shell.
#include "platform/dialogs.h"
#include "platform/prompts.h"
#include "platform/shell.h"

#include <QString>

namespace testenv {
platform::ScriptedPrompts& prompts();
platform::ScriptedDialogs& dialogs();
platform::RecordingShell& shell();
// A fresh temporary folder for this test (removed at exit).
QString tempDir();
// Program folder of the test run: a fresh copy of assets/.
QString programDir();
// Forgets scripted answers and records, and empties the settings file.
void reset();
} // namespace testenv
