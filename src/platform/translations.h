#pragma once
// Qt's own texts (the buttons and labels of the file, colour, font and
// print dialogs, standard message box buttons) in simplified Chinese.
namespace platform {
// Loads Qt's zh_CN catalogue into the running application. False when the
// system has none (the dialogs then stay in English).
bool installQtTranslations();
} // namespace platform
