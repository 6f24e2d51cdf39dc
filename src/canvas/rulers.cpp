/*
 * Draws the millimetre rulers beside the card. rulerTicks lists one tick per whole millimetre of
 * the ruler's length, shifted by an offset. DrawRuler paints them into an image whose painter is
 * scaled to millimetres, so ticks are drawn in mm while labels switch back to pixels.
 */
#include "canvas/rulers.h"

#include "platform/units.h"

#include <QPainter>

namespace canvas {
namespace {
// Pixels per millimetre, derived from the twip units both are given in.
constexpr double PxPerMm = platform::TwipsPerMm / platform::TwipsPerPixel;
const QColor Blue(0, 0, 255), Red(255, 0, 0);
} // namespace

std::vector<RulerTick> rulerTicks(double lengthMm, double offsetMm)
{
    std::vector<RulerTick> ticks;
    int counter = 0;
    // Both ends are included: a 25.5 mm ruler gets ticks 0 to 25, 26 of them.
    for (int i = 0; i <= lengthMm; ++i) {
        RulerTick t;
        t.at = i + offsetMm;
        // Only every tenth tick gets a number, counting 0, 1, 2; DrawRuler colours and labels a
        // tick when its number is not negative.
        if (i % 10 == 0) {
            t.length = 4;
            t.number = counter++;
        } else {
            t.length = i % 5 == 0 ? 2 : 1;
        }
        ticks.push_back(t);
    }
    return ticks;
}

QImage DrawRuler(bool horizontal, int widthPx, int heightPx, double thicknessMm, const QFont& font)
{
    QImage img(std::max(1, widthPx), std::max(1, heightPx), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setFont(font);
    p.scale(PxPerMm, PxPerMm); // millimetres
    p.setRenderHint(QPainter::Antialiasing, false);
    const auto text = [&](double x, double y, const QString& s) {
        p.save();
        p.scale(1 / PxPerMm, 1 / PxPerMm); // text in pixels, its top-left corner at (x, y) mm
        p.setPen(Blue);
        p.drawText(QPointF(x * PxPerMm, y * PxPerMm + QFontMetricsF(font).ascent()), s);
        p.restore();
    };
    if (horizontal) {
        text(0, 0, QStringLiteral("  mm"));
        const double H = heightPx / PxPerMm;
        for (const RulerTick& t : rulerTicks(widthPx / PxPerMm, HorizontalRulerOffsetMm)) {
            // A pen width of 0 draws one pixel whatever the mm scale; ticks rise from the ruler's
            // bottom edge.
            p.setPen(QPen(t.number >= 0 ? Red : Qt::black, 0));
            p.drawLine(QPointF(t.at, H), QPointF(t.at, H - t.length));
            if (t.number >= 0)
                text(t.at, H - t.length, QStringLiteral(" ") + QString::number(t.number));
        }
    } else {
        const double W = thicknessMm;
        for (const RulerTick& t : rulerTicks(heightPx / PxPerMm, VerticalRulerOffsetMm)) {
            p.setPen(QPen(t.number >= 0 ? Red : Qt::black, 0));
            p.drawLine(QPointF(W, t.at), QPointF(W - t.length, t.at));
            if (t.number >= 0)
                text(W - t.length, t.at, QStringLiteral("   ") + QString::number(t.number));
        }
    }
    return img;
}

} // namespace canvas
