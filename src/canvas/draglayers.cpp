#include "canvas/draglayers.h"

#include "canvas/changedarea.h"
#include "document/render.h"

#include <algorithm>

namespace canvas {

std::unique_ptr<DragLayers> DragLayers::cut(const doc::CardDocument& card, const std::vector<size_t>& moving,
                                            const QImage& like)
{
    const std::vector<const doc::CardObject*> objects = card.objectsInZOrder();
    if (moving.empty() || objects.size() > MaxObjects || moving.back() >= objects.size() || like.isNull())
        return nullptr;
    std::unique_ptr<DragLayers> d(new DragLayers);
    d->moving_ = moving;

    // The segments first, each with the still objects over it; moving
    // objects with nothing shown between them share one.
    std::vector<std::vector<const doc::CardObject*>> still;
    for (size_t next = 0; next < moving.size();) {
        Segment segment;
        std::vector<const doc::CardObject*> over;
        while (next < moving.size() && over.empty()) {
            segment.moving.push_back(moving[next]);
            const size_t end = ++next < moving.size() ? moving[next] : objects.size();
            for (size_t z = segment.moving.back() + 1; z < end; ++z)
                if (objects[z]->Visible)
                    over.push_back(objects[z]);
        }
        d->layers_ += over.empty() ? 0 : 1;
        d->segments_.push_back(std::move(segment));
        still.push_back(std::move(over));
    }
    if (d->layers_ > MaxLayers || qint64(d->layers_) * like.width() * like.height() > MaxLayerPixels)
        return nullptr;

    const doc::RenderOptions all = screenOptions(QRegion());
    const auto blank = [&like](QImage::Format format) {
        QImage image(like.size(), format);
        image.setDevicePixelRatio(like.devicePixelRatio());
        return image;
    };
    d->base_ = blank(QImage::Format_RGB32);
    {
        QPainter p(&d->base_);
        doc::paintCardBackground(p, card, all);
        const std::vector<const doc::CardObject*> below(objects.begin(),
                                                        objects.begin() + ptrdiff_t(moving.front()));
        doc::paintCardObjectList(p, card, all, below);
    }
    for (size_t i = 0; i < still.size(); ++i) {
        if (still[i].empty())
            continue;
        auto layer = std::make_unique<Layer>();
        layer->image = blank(QImage::Format_ARGB32_Premultiplied);
        layer->image.fill(Qt::transparent);
        QPainter p(&layer->image);
        doc::paintCardObjectList(p, card, all, still[i]);
        ChangedArea occupied;
        for (const doc::CardObject* o : still[i])
            occupied.add(doc::paintBounds(*o));
        layer->occupied = occupied.region();
        d->segments_[i].layer = std::move(layer);
    }
    return d;
}

bool DragLayers::carries(const std::vector<size_t>& changed) const
{
    return std::includes(moving_.begin(), moving_.end(), changed.begin(), changed.end());
}

size_t DragLayers::paint(QPainter& p, const doc::CardDocument& card, const QRegion& region) const
{
    const std::vector<const doc::CardObject*> objects = card.objectsInZOrder();
    const qreal dpr = base_.devicePixelRatio();
    // An image of the card's size laid on the picture where `where` says,
    // pixel for pixel.
    const auto lay = [&p, dpr](const QImage& image, const QRegion& where) {
        for (const QRect& r : where)
            p.drawImage(QRectF(r), image, QRectF(r.x() * dpr, r.y() * dpr, r.width() * dpr, r.height() * dpr));
    };
    const doc::RenderOptions opts = screenOptions(region);
    size_t painted = 0;
    std::vector<const doc::CardObject*> shown;
    p.save();
    p.setClipping(false);
    lay(base_, region);
    for (const Segment& s : segments_) {
        shown.clear();
        for (size_t z : s.moving)
            if (z < objects.size())
                shown.push_back(objects[z]);
        p.setClipRegion(region);
        doc::paintCardObjectList(p, card, opts, shown, &painted);
        p.setClipping(false);
        if (s.layer)
            lay(s.layer->image, region & s.layer->occupied);
    }
    p.restore();
    return painted;
}

} // namespace canvas
