#pragma once
// Pixels of the card canvas (15 twips each) that twips rectangles touch.
#include "document/render.h"

#include <QRect>
#include <QRegion>
#include <vector>

namespace canvas {

// A twips rectangle as the pixels it touches, a pixel more on every side
// (a card file may place an object anywhere a float reaches: pixel
// arithmetic never overflows).
QRect touchedPixels(const QRectF& twips);

// Screen scale, painting the objects that touch `region` (pixels; every
// object when empty).
doc::RenderOptions screenOptions(const QRegion& region);

// The pixels a set of twips rectangles touch, as a region that stays cheap
// to build and to clip with: the rectangles themselves while they are few
// (at most ExactRects), else the cells they touch of a grid of at most
// GridCells x GridCells cells laid over their bounds.
class ChangedArea {
public:
    static constexpr size_t ExactRects = 32;
    static constexpr int GridCells = 16;
    void add(const QRectF& twips);
    // Something that was at `was` and is at `is`: both places when they
    // differ. Returns whether they differ.
    bool addMove(const QRectF& was, const QRectF& is);
    QRegion region() const;
    // The pixels of every rectangle added, as one rectangle.
    QRect bounds() const { return bounds_; }

private:
    std::vector<QRect> rects_;
    QRect bounds_;
};

} // namespace canvas
