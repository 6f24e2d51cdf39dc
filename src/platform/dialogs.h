#pragma once
// File and colour dialogs. The common dialog object of the designer runs
// them through this service so tests can script the answers.
#include <QFont>
#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace platform {

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;  // "description|pattern|description|pattern"
    QString initDir;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // The chosen path, or nothing on cancel.
    virtual std::optional<QString> fileDialog(QWidget* owner, const FileDialogRequest& request) = 0;
    // The chosen colour &H00BBGGRR, or nothing on cancel. Opens on black.
    virtual std::optional<quint32> colorDialog(QWidget* owner) = 0;
    // The chosen font, or nothing on cancel. Opens on `initial`.
    virtual std::optional<QFont> fontDialog(QWidget* owner, const QFont& initial);
};

void setDialogService(DialogService* service); // nullptr: the real dialogs
DialogService& dialogService();

// For tests: answers from queues; an empty queue cancels.
class ScriptedDialogs : public DialogService {
public:
    std::optional<QString> fileDialog(QWidget* owner, const FileDialogRequest& request) override;
    std::optional<quint32> colorDialog(QWidget* owner) override;
    std::optional<QFont> fontDialog(QWidget* owner, const QFont& initial) override;
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<quint32>> colors;
    std::deque<std::optional<QFont>> fonts;
    std::vector<FileDialogRequest> fileRequests;
    int colorRequests = 0;
    std::vector<QFont> fontRequests; // the initial font of each font dialog
};

} // namespace platform
