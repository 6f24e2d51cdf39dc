/*
 * Opens help pages: OpenHelp asks the platform shell to open the path, and only when its callback
 * reports failure shows the page in a HelpWindow, a dialog around a text browser. A window that is
 * a direct child of the owner is reused; without an owner, each call builds a window that deletes
 * itself on close.
 */
#include "designer/helpwindow.h"

#include "platform/shell.h"

#include <QCoreApplication>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace designer {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("帮助"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    browser_->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 560);
}

void HelpWindow::showPage(const QString& path)
{
    browser_->setSource(QUrl::fromLocalFile(path));
    // The fixed title stays when the page has no title of its own.
    if (!browser_->documentTitle().isEmpty())
        setWindowTitle(browser_->documentTitle());
}

namespace {
void ShowHelpWindow(const QString& path, QWidget* owner)
{
    auto* window = owner ? owner->findChild<HelpWindow*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new HelpWindow(owner);
        if (!owner)
            window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->showPage(path);
    window->show();
    window->raise();
    window->activateWindow();
}
} // namespace

void OpenHelp(const QString& path, QWidget* owner)
{
    // Without an owner, the application object is the context passed to openChecked.
    QObject* context = owner ? static_cast<QObject*>(owner) : QCoreApplication::instance();
    platform::shellService().openChecked(path, context, [path, owner](bool opened) {
        if (!opened)
            ShowHelpWindow(path, owner);
    });
}

} // namespace designer
