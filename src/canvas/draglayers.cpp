#include "canvas/draglayers.h"

#include "canvas/changedarea.h"
#include "document/render.h"

#include <algorithm>

namespace canvas {

namespace {
// The objects `refs` names, those loaded, in that order: looked up each
// time, so that a step costs what it paints, not the card.
std::vector<const doc::CardObject*> pick(const doc::CardDocument& card, const std::vector<doc::ObjRef>& refs)
{
    std::vector<const doc::CardObject*> out;
    out.reserve(refs.size());
    for (const doc::ObjRef& ref : refs)
        if (const doc::CardObject* o = card.object(ref))
            out.push_back(o);
    return out;
}
} // namespace

std::unique_ptr<DragLayers> DragLayers::cut(const doc::CardDocument& card, const std::vector<size_t>& moving,
                                            const QImage& like)
{
    const std::vector<const doc::CardObject*> objects = card.objectsInZOrder();
    if (moving.empty() || moving.back() >= objects.size() || like.isNull())
        return nullptr;
    std::unique_ptr<DragLayers> d(new DragLayers);
    for (size_t z = 0; z < moving.front(); ++z)
        d->below_.push_back(z);
    // Moving objects with nothing shown between them share a segment.
    for (size_t next = 0; next < moving.size();) {
        Segment segment;
        std::vector<size_t> over;
        while (next < moving.size() && over.empty()) {
            segment.moving.push_back(moving[next]);
            const size_t end = ++next < moving.size() ? moving[next] : objects.size();
            for (size_t z = segment.moving.back() + 1; z < end; ++z)
                if (objects[z]->Visible)
                    over.push_back(z);
        }
        if (!over.empty()) {
            segment.layer = std::make_unique<Layer>();
            segment.layer->objects = std::move(over);
            ++d->layers_;
        }
        d->segments_.push_back(std::move(segment));
    }
    // Beyond the most layers the card's size allows, the smallest are
    // painted by each step: each joins the objects under it and those over
    // it up to the next layer.
    const qint64 layerPixels = std::max<qint64>(1, qint64(like.width()) * like.height());
    const size_t most = size_t(std::min<qint64>(qint64(MaxLayers), MaxLayerPixels / layerPixels));
    if (d->layers_ > most) {
        std::vector<size_t> layered;
        for (size_t i = 0; i < d->segments_.size(); ++i)
            if (d->segments_[i].layer)
                layered.push_back(i);
        std::stable_sort(layered.begin(), layered.end(), [&d](size_t a, size_t b) {
            return d->segments_[a].layer->objects.size() < d->segments_[b].layer->objects.size();
        });
        layered.resize(d->layers_ - most);
        // From the top down, so that the segments still to fold keep their places.
        std::sort(layered.rbegin(), layered.rend());
        for (size_t i : layered) {
            Segment& s = d->segments_[i];
            s.moving.insert(s.moving.end(), s.layer->objects.begin(), s.layer->objects.end());
            s.layer.reset();
            if (i + 1 < d->segments_.size()) {
                Segment& next = d->segments_[i + 1];
                s.moving.insert(s.moving.end(), next.moving.begin(), next.moving.end());
                s.layer = std::move(next.layer);
                d->segments_.erase(d->segments_.begin() + std::ptrdiff_t(i + 1));
            }
        }
        d->layers_ = most;
    }

    // The pictures are painted where a step first needs them.
    const auto blank = [&like](QImage::Format format) {
        QImage image(like.size(), format);
        image.setDevicePixelRatio(like.devicePixelRatio());
        return image;
    };
    d->base_ = blank(QImage::Format_RGB32);
    const auto refs = [&objects](const std::vector<size_t>& at) {
        std::vector<doc::ObjRef> out;
        out.reserve(at.size());
        for (size_t z : at)
            out.push_back(doc::ObjRef{objects[z]->Kind, objects[z]->Index});
        return out;
    };
    d->belowRefs_ = refs(d->below_);
    for (Segment& s : d->segments_) {
        s.movingRefs = refs(s.moving);
        if (!s.layer)
            continue;
        s.layer->refs = refs(s.layer->objects);
        s.layer->image = blank(QImage::Format_ARGB32_Premultiplied);
        ChangedArea occupied;
        for (size_t z : s.layer->objects)
            occupied.add(doc::paintBounds(*objects[z]));
        s.layer->occupied = occupied.region();
    }
    return d;
}

void DragLayers::paintStill(const doc::CardDocument& card, const QRegion& region)
{
    const doc::RenderOptions opts = screenOptions(region);
    {
        QPainter p(&base_);
        p.setClipRegion(region);
        doc::paintCardBackground(p, card, opts);
        doc::paintCardObjectList(p, card, opts, pick(card, belowRefs_));
    }
    for (Segment& s : segments_) {
        if (!s.layer)
            continue;
        const QRegion where = region & s.layer->occupied;
        if (where.isEmpty())
            continue;
        QPainter p(&s.layer->image);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : where)
            p.fillRect(r, Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.setClipRegion(where);
        doc::paintCardObjectList(p, card, screenOptions(where), pick(card, s.layer->refs));
    }
}

size_t DragLayers::paint(QPainter& p, const doc::CardDocument& card, const QRegion& region)
{
    if (QRegion needed = region - painted_; !needed.isEmpty()) {
        // Past the first step, some way around what is needed now, so that
        // the next steps find it painted.
        if (!painted_.isEmpty()) {
            QRegion around;
            for (const QRect& r : needed)
                around += r.adjusted(-PaintAhead, -PaintAhead, PaintAhead, PaintAhead);
            needed = (around & QRect(QPoint(0, 0), base_.deviceIndependentSize().toSize())) - painted_;
        }
        paintStill(card, needed);
        painted_ += needed;
    }
    const qreal dpr = base_.devicePixelRatio();
    // An image of the card's size laid on the picture where `where` says,
    // pixel for pixel.
    const auto lay = [&p, dpr](const QImage& image, const QRegion& where) {
        for (const QRect& r : where)
            p.drawImage(QRectF(r), image, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    };
    const doc::RenderOptions opts = screenOptions(region);
    size_t painted = 0;
    p.save();
    p.setClipping(false);
    lay(base_, region);
    for (const Segment& s : segments_) {
        p.setClipRegion(region);
        doc::paintCardObjectList(p, card, opts, pick(card, s.movingRefs), &painted);
        p.setClipping(false);
        if (s.layer)
            lay(s.layer->image, region & s.layer->occupied);
    }
    p.restore();
    return painted;
}

} // namespace canvas
