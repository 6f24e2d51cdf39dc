#include "format/palettes.h"

#include <QColor>
#include <QPainter>
#include <array>

namespace format {
namespace {
constexpr int W = 123, H = 93;

// A palette of cells: `cols` x `rows` colours from `colour(col, row)`, 1-pixel grey grid.
template <class F>
QImage cells(int cols, int rows, F colour)
{
    QImage img(W, H, QImage::Format_RGB888);
    img.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&img);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int x0 = 1 + c * (W - 1) / cols, x1 = 1 + (c + 1) * (W - 1) / cols - 1;
            const int y0 = 1 + r * (H - 1) / rows, y1 = 1 + (r + 1) * (H - 1) / rows - 1;
            p.fillRect(QRect(x0, y0, x1 - x0, y1 - y0), colour(c, r));
        }
    return img;
}
} // namespace

QImage PaletteBitmap(int number)
{
    switch (number) {
    case 1: { // hue across, from white through the pure colour to black downwards
        QImage img(W, H, QImage::Format_RGB888);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const int hue = x * 359 / (W - 1);
                const double t = double(y) / (H - 1);
                QColor c;
                if (t < 0.5)
                    c = QColor::fromHsl(hue, 255, int(255 - t * 2 * 128));
                else
                    c = QColor::fromHsl(hue, 255, int(127 * (1 - t) * 2));
                img.setPixelColor(x, y, c);
            }
        // A grey scale along the right edge.
        for (int y = 0; y < H; ++y)
            for (int x = W - 8; x < W; ++x)
                img.setPixelColor(x, y, QColor::fromRgb(255 - y * 255 / (H - 1), 255 - y * 255 / (H - 1),
                                                        255 - y * 255 / (H - 1)));
        return img;
    }
    case 2: // the web-safe colours in 12 x 9 cells (a selection of the 216)
        return cells(12, 9, [](int c, int r) {
            const int level[6] = {0, 51, 102, 153, 204, 255};
            const int idx = (r * 12 + c) * 2;
            return QColor(level[(idx / 36) % 6], level[(idx / 6) % 6], level[idx % 6]);
        });
    case 3: // greys on the first row, then pastels and soft tones
        return cells(10, 8, [](int c, int r) {
            if (r == 0)
                return QColor::fromRgb(255 - c * 255 / 9, 255 - c * 255 / 9, 255 - c * 255 / 9);
            return QColor::fromHsl(c * 36, 60 + r * 20, 235 - r * 20);
        });
    case 4: // warm tones: reds, oranges, yellows, browns
        return cells(10, 8, [](int c, int r) {
            const int hue = c * 6; // 0..54
            return QColor::fromHsl(hue, 255 - r * 15, 230 - r * 25);
        });
    case 5: // cool tones: greens, blues, purples
        return cells(10, 8, [](int c, int r) {
            const int hue = 120 + c * 16; // 120..264
            return QColor::fromHsl(hue, 255 - r * 15, 230 - r * 25);
        });
    default: return QImage();
    }
}

} // namespace format
