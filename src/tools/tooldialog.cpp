/*
 * Gives every tool dialog the same title bar, fixed client size and background, then centres the
 * dialog on each show and draws its separator on each paint.
 */
#include "tools/tooldialog.h"

#include "platform/units.h"
#include "ui/dialogparts.h"
#include "ui/twips.h"

#include <QDialog>

namespace tools {

void setUpToolDialog(QDialog* dialog, const QString& title, int outerWidth, int outerHeight)
{
    dialog->setWindowTitle(title);
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog->setModal(true);
    ui::setBackColour(dialog, ToolDialogBack);
    // The client area of the outer size, less the border.
    dialog->setFixedSize(platform::twipsToPx(outerWidth - 90), platform::twipsToPx(outerHeight - 90));
}

ToolDialog::ToolDialog(QWidget* parent, const QString& title, int outerWidth, int outerHeight, int separatorY)
    : QDialog(parent), separatorY_(separatorY)
{
    setUpToolDialog(this, title, outerWidth, outerHeight);
}

void ToolDialog::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    // The separator is drawn after the base paint so the background does not cover it.
    ui::drawEtchedSeparator(this, separatorY_);
}

void ToolDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    ui::centreOnScreen(this);
}

} // namespace tools
