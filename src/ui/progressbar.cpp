/*
 * Renders a percentage bar into an image owned by the caller, redrawing the whole image on each
 * call.
 */
#include "ui/progressbar.h"

#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/units.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace ui {

void DrawProgressBar(QImage& box, double percent, quint32 penColor)
{
    box.fill(Qt::white);
    // The text is not clamped, so 0.4 shows "%" and 120 shows "120%", while the bar stops at the
    // full width.
    const int shown = platform::roundHalfAwayToInt(percent); // "###"
    const QString s = (shown == 0 ? QString() : QString::number(shown)) + QLatin1Char('%');
    QPainter p(&box);
    const QColor pen = platform::toQColor(penColor);
    p.setFont(platform::cardFont(QStringLiteral("宋体"), 9.75));
    const QRectF all(0, 0, box.width(), box.height());
    // A 200 px box at 37.4% gets a bar 74.8 px wide, labelled "37%".
    const QRectF bar(0, 0, box.width() * std::clamp(percent, 0.0, 100.0) / 100.0, box.height());
    p.setPen(pen);
    p.drawText(all, Qt::AlignCenter, s);
    p.fillRect(bar, pen);
    // The text is drawn twice, in the pen colour and then in white clipped to the bar, so it stays
    // readable on both sides of the bar's edge.
    p.setClipRect(bar);
    p.setPen(Qt::white);
    p.drawText(all, Qt::AlignCenter, s);
}

} // namespace ui
