/*
 * Implements the colour panels' small controls and the pictures they show. The picture boxes turn
 * mouse presses into callbacks: a click for swatches and picture buttons, a pixel position for
 * palette boxes. The samples paint themselves from public colour and border fields that callers
 * set and then refresh. The pipette, double arrow and pick pointer are painted at run time rather
 * than loaded from files.
 */
#include "format/panelcontrols.h"

#include "platform/units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace format {

void ClickBox::mousePressEvent(QMouseEvent* e)
{
    // Only a left press arms the click; the base handler still sees every press.
    pressed_ = e->button() == Qt::LeftButton;
    ui::PicBox::mousePressEvent(e);
}

void ClickBox::mouseReleaseEvent(QMouseEvent* e)
{
    // A click needs the armed left press and a left release still inside the box, so dragging off
    // the box cancels it. The release is not passed on to the base class.
    const bool click = pressed_ && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint());
    pressed_ = false;
    if (click && onClick)
        onClick();
}

void PaletteBox::mousePressEvent(QMouseEvent* e)
{
    // The position is in widget pixels. Since the palette box is sized to its bitmap, it is also
    // the bitmap pixel. Any button reports, and the base press handler is not called.
    const QPoint at = e->position().toPoint();
    if (onPress)
        onPress(at.x(), at.y());
}

ShapeSample::ShapeSample(QWidget* parent, Look look, quint32 colour) : QWidget(parent), look_(look)
{
    (look == Outline ? BorderColor : BackColor) = colour;
}

void ShapeSample::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Only the oval is antialiased, so the rectangles keep sharp pixel edges.
    p.setRenderHint(QPainter::Antialiasing, look_ == Oval);
    switch (look_) {
    case Oval:
        p.setPen(QPen(platform::toQColor(0x00FBDBC4), 1));
        p.setBrush(platform::toQColor(BackColor));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    case Outline: {
        QPen pen(platform::toQColor(BorderColor), BorderWidth);
        pen.setStyle(BorderStyle == doc::BorderNone ? Qt::NoPen : Qt::SolidLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Insets by half the pen width so the whole stroke lies inside the widget. For example,
        // width 2 insets 1 pixel on each side.
        const qreal half = BorderWidth / 2.0;
        p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
        break;
    }
    case Filled:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(platform::toQColor(BackColor));
        // Shrunk by one pixel at the right and bottom so the 1-pixel frame's far edges fall inside
        // the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    }
}

QImage pipettePicture()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The bulb at the top right, the glass tube down to the tip at the lower left.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    p.drawEllipse(QRectF(9.5, 0.5, 6, 6));
    p.setPen(QPen(QColor(160, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 5.5), QPointF(3, 13));
    p.setPen(QPen(QColor(255, 80, 80), 1));
    p.drawLine(QPointF(3, 13), QPointF(1, 15));
    return img;
}

QImage doubleArrowPicture()
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 64, 200));
    for (int x0 : {1, 8}) {
        // Two triangles, each 7 wide, start at x 1 and x 8. Each spans y 3 to 13 with its point at
        // y 8, so the second begins where the first one's point ends.
        const QPointF tri[] = {QPointF(x0, 3), QPointF(x0 + 7, 8), QPointF(x0, 13)};
        p.drawPolygon(tri, 3);
    }
    return img;
}

QCursor pickCursor()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    // The yellow cross is drawn before antialiasing is switched on, so its lines stay one sharp
    // pixel wide.
    p.setPen(QPen(Qt::yellow, 1));
    p.drawLine(0, 16, 31, 16);
    p.drawLine(16, 0, 16, 31);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(16, 16), 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
    p.end();
    // The hot spot at 16,16 is the crosshair's centre, where the pick reads its colour.
    return QCursor(pm, 16, 16);
}

} // namespace format
