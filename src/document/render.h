#pragma once
// The one card painter: the canvas, the captures, the bitmap export and the
// printed cards all draw the card through paintCard, so what prints is what
// the screen shows.
#include "document/carddocument.h"

#include <QPainter>
#include <QRectF>
#include <functional>
#include <vector>

namespace doc {

struct RenderOptions {
    // Device units of the painter per twip: 1/15 on screen (15 twips per
    // pixel); a printer passes its resolution / 1440.
    double scale = 1.0 / 15.0;
    // Twips rectangles to repaint: an object that paints on none of them is
    // passed over. Empty: every object.
    std::vector<QRectF> areas;
    // Leaves the text (Label) and symbol (Field) objects out: the card's art
    // that text printing lays the printer's own text over.
    bool withoutTexts = false;
    // Cuts the painting at the card's edges. A caller that knows nothing
    // reaches past the card may leave it off: a printed sheet would
    // otherwise repeat the cut in every slot.
    bool clipToCard = true;
};

// What canvas editing shows over the card, in twips: the canvas passes it,
// captures and printing never do.
struct SelectionFeedback {
    std::vector<QRectF> marks; // multi-selection handles, outlined in the highlight colour
    QRectF frame;              // the dotted SelectBox frame; not drawn when empty
    std::vector<QRectF> grips; // the grips shown, filled with gripColor
    quint32 gripColor = 0;
    // Guide lines: rows (horizontal) or columns of dots through the middle of their box.
    struct Guide {
        QRectF box;
        quint32 color = 0;
        bool horizontal = true;
    };
    std::vector<Guide> guides;
};

// Paints the card with the painter's current transform placing its top-left
// corner: the background colour, the background picture (one picture pixel
// per screen pixel, from the top-left, not tiled), then every visible object
// of ZList, bottom first, then `feedback` when given, all clipped to the card.
// The painter's state is restored on return.
void paintCard(QPainter& p, const CardDocument& card, const RenderOptions& opts = {},
               const SelectionFeedback* feedback = nullptr);

// paintCard in pieces, for painting a card a slice of time at a time: the
// background, then the objects in runs, then the feedback paint what
// paintCard paints. Each places and clips the painter as paintCard does and
// restores it on return.
void paintCardBackground(QPainter& p, const CardDocument& card, const RenderOptions& opts = {});
// Paints the objects of objectsInZOrder() from index `first` on (the visible
// ones `opts.areas` wants). `painted`, when given, is increased by one for
// each object painted; after each, `stop` (when given) is asked whether to
// stop there. Returns the index to go on from: the number of objects when
// all are painted.
size_t paintCardObjects(QPainter& p, const CardDocument& card, const RenderOptions& opts, size_t first = 0,
                        const std::function<bool()>& stop = {}, size_t* painted = nullptr);
// Paints `objects` of `card`, in that order, as paintCardObjects paints
// them: for painting some objects over a picture of the others.
void paintCardObjectList(QPainter& p, const CardDocument& card, const RenderOptions& opts,
                         const std::vector<const CardObject*>& objects, size_t* painted = nullptr);
void paintCardFeedback(QPainter& p, const CardDocument& card, const RenderOptions& opts,
                       const SelectionFeedback& feedback);
// Paints the multi-selection's marks `marks` in `colour` (the system
// highlight), as paintCardFeedback paints them: for a painter on a thread
// other than the window's, which does not look up the palette.
void paintCardMarks(QPainter& p, const CardDocument& card, const RenderOptions& opts,
                    const std::vector<QRectF>& marks, const QColor& colour);

// The twips an object may paint on: its box or its ends' box, widened by its pen.
QRectF paintBounds(const CardObject& o);

// The outline box a shape is drawn in, in twips: squares, circles and
// rounded squares use the shorter side, centred in the object's box.
QRectF shapeRect(const CardObject& o);
// Corner radius of the rounded shapes (kinds 4 and 5): a quarter of the
// shorter side of the drawn box.
double shapeCornerRadius(const QRectF& r);

} // namespace doc
