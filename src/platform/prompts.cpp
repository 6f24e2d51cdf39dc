/*
 * Questions go through a replaceable prompt service: MsgBox calls modalWindowOpening, then asks
 * the service promptService picks, either the one given to setPromptService or a built-in one
 * showing a QMessageBox. The built-in service turns the icon and button bits into a box with
 * Chinese-labelled buttons and roles, and returns the answer paired with the clicked button. A
 * dismissal returns vbCancel, or vbOK when the box has OK alone.
 */
#include "platform/prompts.h"

#include "platform/modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace platform {
namespace {
// Null until setPromptService installs a service; promptService then falls back to the message-box
// service.
PromptService* g_service = nullptr;

// A message box that tells a dismissal (Escape, the close box) from a
// button. Left to itself a Yes/No box takes Escape and the close box for 否.
class DismissableBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Set by Escape or by a close with no button clicked; ask then ignores clickedButton and
    // returns the dismissal answer.
    bool dismissed = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        // Handled before the base class sees the key, so Escape never picks a reject-role button;
        // reject() ends exec().
        if (e->matches(QKeySequence::Cancel)) {
            dismissed = true;
            reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override
    {
        // A close that follows a click keeps that click's answer; only a close with no button
        // clicked counts as dismissal.
        if (!clickedButton())
            dismissed = true;
        QMessageBox::closeEvent(e);
    }
};

class MessageBoxPrompts : public PromptService {
public:
    int ask(QWidget* owner, const QString& prompt, int buttons, const QString& title) override
    {
        DismissableBox box(owner);
        box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
        box.setText(prompt);
        if (buttons & msgSelectableText) {
            box.setTextFormat(Qt::PlainText);
            box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
        // Only the 0xF0 bits choose the icon: vbYesNo | vbQuestion = 36 gives 32 here and 4 below,
        // and msgSelectableText lies outside both masks.
        switch (buttons & 0xF0) {
        case vbCritical: box.setIcon(QMessageBox::Critical); break;
        case vbQuestion: box.setIcon(QMessageBox::Question); break;
        case vbExclamation: box.setIcon(QMessageBox::Warning); break;
        case vbInformation: box.setIcon(QMessageBox::Information); break;
        default: break;
        }
        struct B { int answer; const char* text; QMessageBox::ButtonRole role; };
        std::vector<B> list;
        switch (buttons & 0x0F) {
        case vbOKCancel: list = {{vbOK, "确定", QMessageBox::AcceptRole}, {vbCancel, "取消", QMessageBox::RejectRole}}; break;
        case vbAbortRetryIgnore:
            list = {{vbAbort, "中止(&A)", QMessageBox::RejectRole}, {vbRetry, "重试(&R)", QMessageBox::AcceptRole},
                    {vbIgnore, "忽略(&I)", QMessageBox::ActionRole}};
            break;
        case vbYesNoCancel:
            list = {{vbYes, "是(&Y)", QMessageBox::YesRole}, {vbNo, "否(&N)", QMessageBox::NoRole},
                    {vbCancel, "取消", QMessageBox::RejectRole}};
            break;
        case vbYesNo: list = {{vbYes, "是(&Y)", QMessageBox::YesRole}, {vbNo, "否(&N)", QMessageBox::NoRole}}; break;
        case vbRetryCancel: list = {{vbRetry, "重试(&R)", QMessageBox::AcceptRole}, {vbCancel, "取消", QMessageBox::RejectRole}}; break;
        // Any unknown button value, vbOKOnly included, gets a single OK button.
        default: list = {{vbOK, "确定", QMessageBox::AcceptRole}}; break;
        }
        std::vector<std::pair<QAbstractButton*, int>> made;
        for (const B& b : list)
            made.emplace_back(box.addButton(QString::fromUtf8(b.text), b.role), b.answer);
        box.exec();
        if (!box.dismissed)
            for (auto& [btn, answer] : made)
                if (box.clickedButton() == btn)
                    return answer;
        // Closed with Esc or the window button: no answer was given.
        return (buttons & 0x0F) == vbOKOnly ? vbOK : vbCancel;
    }
};
} // namespace

void setPromptService(PromptService* service) { g_service = service; }

PromptService& promptService()
{
    // Built on first use and kept until the program ends.
    static MessageBoxPrompts real;
    return g_service ? *g_service : real;
}

int MsgBox(const QString& prompt, int buttons, const QString& title, QWidget* owner)
{
    modalWindowOpening();
    return promptService().ask(owner, prompt, buttons, title);
}

} // namespace platform
