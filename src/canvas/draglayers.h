#pragma once
// The card cut at the objects a gesture moves, so that each of its steps
// repaints the changed area without painting the objects that stay: the
// base (the background and the still objects below the lowest moving one)
// and, above each moving object, the still objects up to the next moving
// one in a transparent layer of their own. A step copies the base, paints
// the moving objects where they are now and lays the layers over them, in
// stacking order.
//
// A layer laid over the picture can differ from its objects painted on it
// by rounding, where smoothed edges of the layer's own objects overlap; the
// canvas paints those areas anew once the gesture ends. With no still
// object above a moving one there is no layer, and the step's picture is
// the card painted in one go.
//
// Layers beyond the most the card's size allows (MaxLayers, MaxLayerPixels)
// are not kept: the still objects of the smallest layers are painted by
// each step with the moving ones, so that a step's cost grows with the
// group and the card without a step up where a limit is passed.
#include "document/carddocument.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <memory>
#include <vector>

namespace canvas {

class DragLayers {
public:
    // The most layers kept, and the most pixels they hold together.
    static constexpr size_t MaxLayers = 64;
    static constexpr qint64 MaxLayerPixels = qint64(16) << 20;
    // Pixels painted ahead around what a step needs of the layers.
    static constexpr int PaintAhead = 16;

    // The card cut for `moving` (ascending indices into
    // card.objectsInZOrder()), at the size and pixel ratio of `like`;
    // nullptr for no moving object.
    static std::unique_ptr<DragLayers> cut(const doc::CardDocument& card, const std::vector<size_t>& moving,
                                           const QImage& like);

    // Whether a step's picture is the card painted in one go.
    bool exact() const { return layers_ == 0; }
    // Paints `region` (pixels) of the card as it is now onto `p`, a painter
    // on an image like the one the card was cut at; returns how many
    // objects it painted over the base and under the layers (the moving
    // ones, and the still ones no layer holds). The base and the layers are painted where
    // a step first needs them, so that no step paints more than a step
    // before the cut did.
    size_t paint(QPainter& p, const doc::CardDocument& card, const QRegion& region);

private:
    // The still objects between two moving ones (indices in stacking
    // order), their picture and where they paint.
    // (Each list of objects twice: as the cut finds them, places in
    // stacking order, and as a step looks them up, by reference.)
    struct Layer {
        std::vector<size_t> objects;
        std::vector<doc::ObjRef> refs;
        QImage image;
        QRegion occupied;
    };
    // In stacking order: objects each step paints (moving ones, with the
    // still ones between them that no layer holds), and the layer over them.
    struct Segment {
        std::vector<size_t> moving;
        std::vector<doc::ObjRef> movingRefs;
        std::unique_ptr<Layer> layer;
    };
    std::vector<size_t> below_; // the still objects under the lowest moving one
    std::vector<doc::ObjRef> belowRefs_;
    QImage base_;
    std::vector<Segment> segments_;
    size_t layers_ = 0;
    // Where the base and the layers are painted.
    QRegion painted_;
    void paintStill(const doc::CardDocument& card, const QRegion& region);
};

} // namespace canvas
