#pragma once
// File, colour, font, print and page setup dialogs. The common dialog
// object of the designer runs them through this service so tests can script
// the answers.
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <optional>

class QWidget;

namespace platform {

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString filter;  // "description|pattern|description|pattern"
    QString initDir;
};

// The page range and copies the print dialog opens on and gives back.
struct PrintDialogPages {
    int minPage = 0;
    int maxPage = 0;
    bool pageRange = false; // fromPage..toPage chosen rather than all pages
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
};

class DialogService {
public:
    virtual ~DialogService() = default;
    // The chosen path, or nothing on cancel.
    virtual std::optional<QString> fileDialog(QWidget* owner, const FileDialogRequest& request) = 0;
    // The chosen colour &H00BBGGRR, or nothing on cancel. Opens on
    // `initial` (&H00BBGGRR).
    virtual std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) = 0;
    // The chosen font, or nothing on cancel. Opens on `initial`.
    virtual std::optional<QFont> fontDialog(QWidget* owner, const QFont& initial);
    // What the user confirmed, or nothing on cancel. Opens on `initial`
    // (its from/to only with `pageRange`) for the default printer.
    virtual std::optional<PrintDialogPages> printDialog(QWidget* owner, const PrintDialogPages& initial) = 0;
    // The confirmed paper and margins, or nothing on cancel. Opens on the
    // default printer's page.
    virtual std::optional<QPageLayout> pageSetupDialog(QWidget* owner) = 0;
};

void setDialogService(DialogService* service); // nullptr: the real dialogs
DialogService& dialogService();

} // namespace platform
