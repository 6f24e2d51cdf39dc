#include "tools/tooldialog.h"

#include "platform/units.h"
#include "ui/twips.h"

#include <QDialog>
#include <QPainter>
#include <QScreen>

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

void centreOnScreen(QWidget* window)
{
    if (const QScreen* s = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void drawEtchedSeparator(QWidget* window, int y)
{
    QPainter p(window);
    p.setPen(window->palette().color(QPalette::Disabled, QPalette::Text));
    p.drawLine(0, y, window->width(), y);
    p.setPen(window->palette().color(QPalette::Light));
    p.drawLine(0, y + 1, window->width(), y + 1);
}

ToolDialog::ToolDialog(QWidget* parent, const QString& title, int outerWidth, int outerHeight, int separatorY)
    : QDialog(parent), separatorY_(separatorY)
{
    setUpToolDialog(this, title, outerWidth, outerHeight);
}

void ToolDialog::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    drawEtchedSeparator(this, separatorY_);
}

void ToolDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    centreOnScreen(this);
}

} // namespace tools
