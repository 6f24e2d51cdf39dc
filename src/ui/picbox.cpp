/*
 * Three small widgets paint themselves. PicBox fills its back colour and draws a picture, either
 * set directly or made lazily by a stored function on first paint or read. RoundShape paints a
 * rounded bordered rectangle, and ToolBarLine2 paints a vertical separator whose ends are
 * recomputed in twips on each resize. The last two let mouse events pass through.
 */
#include "ui/picbox.h"

#include "ui/twips.h"
#include "platform/units.h"

#include <QPainter>
#include <utility>

namespace ui {

PicBox::PicBox(QWidget* parent, quint32 backColor) : QWidget(parent), backColor_(backColor) {}

void PicBox::setBackColor(quint32 c)
{
    backColor_ = c;
    update();
}

const QImage& PicBox::Picture() const
{
    makePicture();
    return picture_;
}

void PicBox::setPicture(const QImage& img)
{
    // Dropping any pending draw keeps a later paint from replacing this picture with an older
    // deferred one.
    draw_ = nullptr;
    picture_ = img;
    update();
}

void PicBox::setPictureLater(std::function<QImage()> draw)
{
    draw_ = std::move(draw);
    update();
}

void PicBox::makePicture() const
{
    if (draw_)
        picture_ = std::exchange(draw_, nullptr)();
}

void PicBox::paintEvent(QPaintEvent*)
{
    makePicture();
    QPainter p(this);
    p.fillRect(rect(), platform::toQColor(backColor_));
    if (!picture_.isNull())
        p.drawImage(0, 0, picture_);
}

RoundShape::RoundShape(QWidget* parent, quint32 backColor, quint32 borderColor)
    : QWidget(parent), backColor_(backColor), borderColor_(borderColor)
{
    // Clicks reach the widgets beneath the shape.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(platform::toQColor(borderColor_), 1));
    p.setBrush(platform::toQColor(backColor_));
    // The radius is 15% of the shorter side, so a 40×20 shape gets 3 px corners; the half-pixel
    // inset keeps the 1 px pen inside the widget.
    const qreal r = std::min(width(), height()) * 0.15;
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

ToolBarLine2::ToolBarLine2(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ToolBarLine2::UserControl_Resize()
{
    y1_ = 20;
    y2_ = twHeight(this) - 20;
}

void ToolBarLine2::resizeEvent(QResizeEvent*)
{
    UserControl_Resize();
}

void ToolBarLine2::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int x = platform::twipsToPx(30);
    const int top = platform::twipsToPx(y1_);
    const int bottom = platform::twipsToPx(y2_);
    // A control 40 twips tall or less has no line length, so nothing is drawn.
    if (bottom <= top)
        return;
    // LineV_LFT(0): window colour, 1 pixel; LineV_RGT(0): &H00DF996F, 2 pixels, just right of it.
    p.fillRect(QRect(x, top, 1, bottom - top), platform::toQColor(0x80000005u));
    p.fillRect(QRect(x + 1, top, 2, bottom - top), platform::toQColor(0x00DF996Fu));
}

} // namespace ui
