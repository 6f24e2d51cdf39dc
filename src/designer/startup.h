#pragma once
// Start-up of the program: the window title prefix, the designer window and
// the tips window.
#include <QString>

namespace designer { class frmDesign; }

// "【VelmoraV" & major & "." & minor & "】" of a version "major.minor[.patch]".
QString MakeAppTitle(const QString& version);
// Whether "Options"/"YesNOTops" asks for the tips window at start-up.
bool TipsAtStartup();
// Sets AppTitle, shows the designer window maximised and, when the setting
// asks for it, the tips window modally over it as soon as the event loop
// runs. The window deletes itself when it closes.
designer::frmDesign* Main();
