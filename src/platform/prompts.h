#pragma once
// Message boxes. Every question the program asks goes through MsgBox so
// tests can answer it; the real service shows a QMessageBox.
#include <QString>

class QWidget;

namespace platform {
// Buttons and icons, combined with |, and the answers, as the old toolkit numbered them.
enum MsgButtons : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    // The program's own: the text can be selected and copied (an address
    // the user is to open by hand), and shows as written.
    msgSelectableText = 0x10000,
};
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual int ask(QWidget* owner, const QString& prompt, int buttons, const QString& title) = 0;
};

// Shows a message box and returns the answer. `title` empty: the program's title.
// Escape or the close box answer vbCancel, whatever the buttons (vbOK for a
// box with OK alone): a question dismissed so is not answered 否.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString(), QWidget* owner = nullptr);

void setPromptService(PromptService* service); // nullptr: the real message boxes
PromptService& promptService();
} // namespace platform
