/*
 * A flat toolbar button drawn by hand. At rest it shows a gradient face; when hovered, pressed or
 * checked it shows a rounded highlight; when disabled it shows a flat grey face. The icon and
 * caption are centred together as one block. Each button keeps the index it was made with and
 * emits that index on every mouse move over it. makeCoolButton builds a button, names it "cool"
 * plus its index, and places it in twips.
 */
#include "ui/coolbutton.h"

#include "platform/fonts.h"
#include "platform/units.h"
#include "ui/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace ui {

const QColor CoolButton::DisabledFace(0xEC, 0xEC, 0xEC);
const QColor CoolButton::DisabledFrame(0xB4, 0xB4, 0xB4);
const QColor CoolButton::DisabledText(0x80, 0x80, 0x80);

CoolButton::CoolButton(int index, QWidget* parent) : QAbstractButton(parent), index_(index)
{
    // Mouse tracking makes mouseMoveEvent fire even with no button held, so mouseMoved reports
    // plain hovering. NoFocus keeps a click from taking focus away from the widget that has it.
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setFont(platform::cardFont(QStringLiteral("宋体"), 9));
    setIconSize(QSize(16, 16));
}

QSize CoolButton::sizeHint() const { return QSize(27, 25); }

void CoolButton::mouseMoveEvent(QMouseEvent* e)
{
    emit mouseMoved(index_);
    QAbstractButton::mouseMoveEvent(e);
}

void CoolButton::enterEvent(QEnterEvent* e)
{
    // hover_ feeds the active state in paintEvent, and update schedules the repaint that shows or
    // removes the highlight.
    hover_ = true;
    update();
    QAbstractButton::enterEvent(e);
}

void CoolButton::leaveEvent(QEvent* e)
{
    hover_ = false;
    update();
    QAbstractButton::leaveEvent(e);
}

void CoolButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is inset by half a pixel so that the one-pixel antialiased frame falls on pixel
    // centres instead of spreading across two pixels.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor back = platform::toQColor(BackColor);
    const QColor grad = platform::toQColor(GradientColor);
    const bool active = isEnabled() && (hover_ || isDown() || isChecked());
    if (!isEnabled()) {
        // A button that cannot be pressed: a flat grey face without the
        // gradient, in a grey frame, so that it does not look live.
        p.setBrush(DisabledFace);
        p.setPen(DisabledFrame);
        p.drawRect(box);
    } else if (active) {
        QColor h = platform::toQColor(HoverColor);
        // A pressed or checked button uses a darker highlight (factor 115) than hover alone, so
        // the two states look different.
        if (isDown() || isChecked())
            h = h.darker(115);
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, h.lighter(125));
        g.setColorAt(1, h);
        p.setBrush(g);
        p.setPen(h.darker(140));
        p.drawRoundedRect(box, 3, 3);
    } else {
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, back);
        g.setColorAt(1, grad);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawRect(box);
    }

    // Icon and caption, centred together; the caption's "&" marks its
    // underlined access key (Alt+letter clicks the button) and is not drawn.
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    const QPixmap pm = icon().isNull() ? QPixmap() : icon().pixmap(iconSize(), devicePixelRatioF(), mode);
    const QString caption = text();
    const QFontMetrics fm(font());
    const int capW = caption.isEmpty() ? 0 : fm.size(Qt::TextShowMnemonic, caption).width();
    const int iconW = pm.isNull() ? 0 : iconSize().width();
    const int gap = (iconW && capW) ? 3 : 0;
    // Icon, gap and caption are centred as one block. For example, a 27-pixel-wide button with
    // only a 16-pixel icon starts the block at x = (27 - 16) / 2 = 5.
    int x = (width() - (iconW + gap + capW)) / 2;
    // While the button is held down, its content moves one pixel right and down.
    const QPoint shift = isDown() ? QPoint(1, 1) : QPoint(0, 0);
    if (iconW) {
        p.drawPixmap(QPoint(x, (height() - iconSize().height()) / 2) + shift, pm);
        x += iconW + gap;
    }
    if (capW) {
        const QRect at(QPoint(x, 0) + shift, QSize(capW + 1, height()));
        const int flags = Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic;
        if (!isEnabled()) { // etched: grey over a white shadow
            p.setPen(Qt::white);
            p.drawText(at.translated(1, 1), flags, caption);
        }
        p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : DisabledText);
        p.drawText(at, flags, caption);
    }
}

CoolButton* makeCoolButton(int index, QWidget* parent, float left, float top, float width, float height,
                           const QString& tip, const QString& caption)
{
    auto* b = new CoolButton(index, parent);
    // The object name "cool" plus the index matches the index that mouseMoved reports.
    b->setObjectName(QStringLiteral("cool%1").arg(index));
    setTwGeometry(b, left, top, width, height);
    b->setToolTip(tip);
    b->setText(caption);
    return b;
}

} // namespace ui
