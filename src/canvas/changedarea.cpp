/*
 * Turns twips rectangles into the pixels they touch and builds a paint region from them. add()
 * widens each rectangle to whole pixels plus a one-pixel margin, and keeps both the list and its
 * union. region() returns the exact union while the rectangles are few; past that it returns a
 * coarse grid of touched cells packed into bands. screenOptions() turns such a region back into
 * twips areas for the renderer at screen scale.
 */
#include "canvas/changedarea.h"

#include "platform/units.h"

#include <algorithm>
#include <cmath>

namespace canvas {

namespace {
constexpr double Px = platform::TwipsPerPixel;

// A whole pixel coordinate as an int, held where pixel arithmetic cannot
// overflow.
int pixel(double px)
{
    constexpr double Far = 1 << 28;
    // NaN fails px == px and maps to 0. Infinities and huge values clamp to ±2^28, which leaves
    // the ±1 margins and width sums room inside int.
    return px == px ? int(std::clamp(px, -Far, Far)) : 0;
}
} // namespace

QRect touchedPixels(const QRectF& r)
{
    // Floor and ceil widen to whole pixels, then one pixel more on each side. With 15 twips a
    // pixel, twips 20..40 give pixels 1..3, so the inclusive rect spans 0..4.
    return QRect(QPoint(pixel(std::floor(r.left() / Px)) - 1, pixel(std::floor(r.top() / Px)) - 1),
                 QPoint(pixel(std::ceil(r.right() / Px)) + 1, pixel(std::ceil(r.bottom() / Px)) + 1));
}

doc::RenderOptions screenOptions(const QRegion& region)
{
    doc::RenderOptions opts;
    opts.scale = 1.0 / Px;
    for (const QRect& r : region)
        opts.areas.emplace_back(r.x() * Px, r.y() * Px, r.width() * Px, r.height() * Px);
    return opts;
}

bool ChangedArea::addMove(const QRectF& was, const QRectF& is)
{
    if (was == is)
        return false;
    add(was);
    add(is);
    return true;
}

void ChangedArea::add(const QRectF& twips)
{
    // A rectangle with zero or negative width or height adds nothing, so it never grows bounds_.
    if (twips.isEmpty())
        return;
    const QRect r = touchedPixels(twips);
    rects_.push_back(r);
    bounds_ |= r;
}

QRegion ChangedArea::region() const
{
    QRegion exact;
    if (rects_.size() <= ExactRects) {
        for (const QRect& r : rects_)
            exact += r;
        return exact;
    }
    // Cell sizes round up so that at most GridCells columns and rows cover bounds_. For example, a
    // width of 100 gives cw 7 and cols 15.
    const int cw = (bounds_.width() + GridCells - 1) / GridCells;
    const int ch = (bounds_.height() + GridCells - 1) / GridCells;
    const int cols = (bounds_.width() + cw - 1) / cw, rows = (bounds_.height() + ch - 1) / ch;
    std::vector<char> touched(size_t(cols) * size_t(rows));
    for (const QRect& r : rects_) {
        // Every rect lies inside bounds_, its union, so these cell indices stay within the grid.
        const int c0 = (r.left() - bounds_.left()) / cw, c1 = (r.right() - bounds_.left()) / cw;
        const int r0 = (r.top() - bounds_.top()) / ch, r1 = (r.bottom() - bounds_.top()) / ch;
        for (int y = r0; y <= r1; ++y)
            std::fill_n(touched.begin() + ptrdiff_t(y) * cols + c0, c1 - c0 + 1, char(1));
    }
    // Bands of whole cell rows, rows touched alike joined, each band its
    // runs of touched cells left to right: the banded form QRegion keeps.
    std::vector<QRect> bands;
    size_t bandStart = 0;
    const auto sameRow = [&](int a, int b) {
        return std::equal(touched.begin() + ptrdiff_t(a) * cols, touched.begin() + ptrdiff_t(a + 1) * cols,
                          touched.begin() + ptrdiff_t(b) * cols);
    };
    for (int y = 0; y < rows; ++y) {
        const int top = bounds_.top() + y * ch;
        // A row touched exactly like the one above stretches the current band's rects down instead
        // of starting new ones, which keeps the rect count low.
        if (y > 0 && sameRow(y - 1, y)) {
            for (size_t i = bandStart; i < bands.size(); ++i)
                bands[i].setBottom(top + ch - 1);
            continue;
        }
        bandStart = bands.size();
        for (int x = 0; x < cols;) {
            if (!touched[size_t(y) * size_t(cols) + size_t(x)]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < cols && touched[size_t(y) * size_t(cols) + size_t(x)])
                ++x;
            // Cells are whole cw x ch blocks, so the region can reach a little past bounds_ on the
            // right and bottom.
            bands.emplace_back(bounds_.left() + from * cw, top, (x - from) * cw, ch);
        }
    }
    QRegion cells;
    cells.setRects(bands.data(), int(bands.size()));
    return cells;
}

} // namespace canvas
