#pragma once
// The program's own help viewer: shows the help page when the desktop has
// no program to open it with or its opener fails.
#include <QDialog>

class QTextBrowser;

namespace designer {

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Loads the page at `path` (links inside it are followed in the window).
    void showPage(const QString& path);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

// Opens the help page with the desktop's viewer, or, where the desktop has
// none or its opener fails, in the program's own window (one per `owner`,
// shown again on later calls).
void OpenHelp(const QString& path, QWidget* owner);

} // namespace designer
