/*
 * Two drawing and placement helpers that dialogs call directly, holding no state: one centres a
 * window on its screen, the other paints a two-line etched rule from inside a paint event.
 */
#include "ui/dialogparts.h"

#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace ui {

void centreOnScreen(QWidget* window)
{
    // A window with no screen is left where it is; the frame geometry counts the title bar, so the
    // whole window is centred within the screen's available area.
    if (const QScreen* s = window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

void drawEtchedSeparator(QWidget* window, int y)
{
    // The painter opens on the window itself, so this only works while the window is handling its
    // paint event.
    QPainter p(window);
    p.setPen(window->palette().color(QPalette::Disabled, QPalette::Text));
    p.drawLine(0, y, window->width(), y);
    p.setPen(window->palette().color(QPalette::Light));
    p.drawLine(0, y + 1, window->width(), y + 1);
}

} // namespace ui
