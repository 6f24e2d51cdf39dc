/*
 * Paints the card model into a white image at one pixel per TwipsPerPixel twips, independent of
 * the screen.
 */
#include "canvas/capture.h"

#include "document/render.h"
#include "platform/units.h"

#include <QPainter>

namespace canvas {

QImage captureCard(const doc::CardDocument& m)
{
    // Each side is at least one pixel, so a card of zero width or height still gives an image.
    const int w = std::max(1, platform::twipsToPx(m.CardWidth));
    const int h = std::max(1, platform::twipsToPx(m.CardHeight));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc::RenderOptions opts;
    opts.scale = 1.0 / double(platform::TwipsPerPixel);
    doc::paintCard(p, m, opts);
    p.end();
    return img;
}

} // namespace canvas
