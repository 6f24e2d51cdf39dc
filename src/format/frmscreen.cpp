/*
 * Shows a still capture of the screen and hands a mouse press to onPick as the colour under the
 * pointer, and Esc to onCancel.
 */
#include "format/frmscreen.h"

#include "format/colortargets.h"
#include "format/panelcontrols.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace format {

frmScreen::frmScreen(const QImage& capture)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      picture_(capture)
{
    setObjectName(QStringLiteral("frmScreen"));
    // Closing the window does not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setCursor(pickCursor());
    // Strong focus lets the window receive the key presses that Esc relies on.
    setFocusPolicy(Qt::StrongFocus);
}

quint32 frmScreen::colourAt(QPoint at) const
{
    if (picture_.isNull())
        return 0;
    // Window points are logical, so they are scaled by the capture's device pixel ratio and
    // clamped to the image's edges. For example, point (10,5) at ratio 2 reads pixel (20,10).
    const qreal dpr = picture_.devicePixelRatio() > 0 ? picture_.devicePixelRatio() : 1.0;
    const int x = std::clamp(int(at.x() * dpr), 0, picture_.width() - 1);
    const int y = std::clamp(int(at.y() * dpr), 0, picture_.height() - 1);
    return paletteColour(picture_.pixel(x, y));
}

void frmScreen::Picture1_MouseDown(QPoint at)
{
    if (onPick)
        onPick(colourAt(at));
}

void frmScreen::Form_KeyDown(int KeyCode)
{
    if (KeyCode == Qt::Key_Escape && onCancel)
        onCancel();
}

void frmScreen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawImage(QPoint(0, 0), picture_);
}

void frmScreen::mousePressEvent(QMouseEvent* e) { Picture1_MouseDown(e->position().toPoint()); }

void frmScreen::keyPressEvent(QKeyEvent* e) { Form_KeyDown(e->key()); }

} // namespace format
