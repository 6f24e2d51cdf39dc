#include "canvas/cardpictures.h"

#include "document/render.h"
#include "platform/units.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>

namespace canvas {

namespace {
constexpr double Px = platform::TwipsPerPixel;

qint64 steadyMs()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}
} // namespace

CardPictures::CardPictures(const CardEditor& editor, std::function<void(const QRegion&)> repaint)
    : editor_(editor), repaint_(std::move(repaint)), clock_(steadyMs)
{
    // Moves that stop without a release (the keys of the window, a
    // program's own) end the layers once they have stopped a while.
    settled_.setSingleShot(true);
    settled_.setInterval(SettleMs);
    QObject::connect(&settled_, &QTimer::timeout, &settled_, [this] { endLayers(); });
}

void CardPictures::setClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(steadyMs); }

void CardPictures::setSize(const QSize& size) { rect_ = QRect(QPoint(0, 0), size); }

void CardPictures::cardChanged()
{
    painted_ = scene();
    follow();
    invalidate(rect_);
}

void CardPictures::follow()
{
    const doc::CardDocument& card = editor_.card;
    for (size_t k = 0; k < std::size(doc::ObjectKinds); ++k) {
        const doc::ControlArray& array = *card.array(doc::ObjectKinds[k]);
        places_[k] = array.writeCount();
        placeOf_[k].clear();
    }
    zList_ = card.ZList;
    follows_ = painted_ && card.ZList.size() <= size_t(doc::MaxCardObjects);
    if (!follows_)
        return;
    const auto slot = [this](const doc::ObjRef& ref) -> int* {
        for (size_t k = 0; k < std::size(doc::ObjectKinds); ++k)
            if (doc::ObjectKinds[k] == ref.Kind) {
                std::vector<int>& places = placeOf_[k];
                if (ref.Index < 0)
                    return nullptr;
                if (size_t(ref.Index) >= places.size())
                    places.resize(size_t(ref.Index) + 1, Unlisted);
                return &places[size_t(ref.Index)];
            }
        return nullptr;
    };
    const std::vector<doc::ObjRef>& objects = painted_->objects;
    for (size_t i = 0; i < objects.size() && follows_; ++i) {
        int* at = slot(objects[i]);
        follows_ = at && *at == Unlisted;
        if (follows_)
            *at = int(i);
    }
    for (const doc::ZEntry& z : card.ZList)
        if (int* at = slot(z.ref()); at && *at == Unlisted)
            *at = Unloaded;
}

bool CardPictures::writtenPlaces(std::vector<size_t>& out)
{
    const doc::CardDocument& card = editor_.card;
    bool known = follows_ && painted_;
    std::vector<int> written;
    for (size_t k = 0; k < std::size(doc::ObjectKinds); ++k) {
        const doc::ControlArray& array = *card.array(doc::ObjectKinds[k]);
        const quint64 now = array.writeCount();
        if (known && now != places_[k]) {
            written.clear();
            known = array.writtenSince(places_[k], written);
            const std::vector<int>& places = placeOf_[k];
            for (size_t i = 0; known && i < written.size(); ++i) {
                const int index = written[i];
                const int at = index >= 0 && size_t(index) < places.size() ? places[size_t(index)] : Unlisted;
                // An object that came or went changes what the scene lists.
                if (at == Unloaded)
                    known = !array.isLoaded(index);
                else if (at >= 0)
                    known = array.isLoaded(index);
                if (known && at >= 0)
                    out.push_back(size_t(at));
            }
        }
        places_[k] = now;
    }
    if (!known || !doc::sameZList(card.ZList, zList_))
        return false;
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

CardPictures::Changes CardPictures::objectChanges()
{
    Changes c;
    std::vector<size_t> written;
    ChangedArea area;
    const auto compare = [&](size_t i, const QRectF& is) {
        QRectF& was = painted_->rects[i];
        if (!area.addMove(was, is))
            return;
        c.moved.push_back(i);
        was = is;
    };
    if (writtenPlaces(written)) {
        // Only the objects written may have moved.
        for (size_t i : written) {
            const doc::CardObject* o = editor_.card.object(painted_->objects[i]);
            compare(i, o && o->Visible ? doc::paintBounds(*o) : QRectF());
        }
        c.objects = area.region();
        return c;
    }
    const Scene now = scene(false);
    if (!painted_ || painted_->objects != now.objects) {
        painted_ = scene();
        follow();
        return c;
    }
    for (size_t i = 0; i < now.objects.size(); ++i)
        compare(i, now.rects[i]);
    follow();
    c.objects = area.region();
    return c;
}

void CardPictures::endLayers()
{
    const QRegion again = layered_ + inexact_;
    layers_.reset();
    cut_ = false;
    layered_ = QRegion();
    inexact_ = QRegion();
    lastMoved_.clear();
    settled_.stop();
    if (again.isEmpty())
        return;
    invalidate(again);
    repaint_(again);
}

bool CardPictures::worthCutting(const Changes& c, const Scene& now) const
{
    // With nothing shown above the moving objects, the layered picture is
    // the card painted in one go.
    const size_t lowest = c.moved.front();
    bool above = false;
    for (size_t i = lowest + 1; i < now.objects.size() && !above; ++i)
        above = !now.rects[i].isEmpty() && !std::binary_search(c.moved.begin(), c.moved.end(), i);
    if (!above)
        return true;
    // Else only where each step repaints many objects that stay.
    size_t still = 0;
    for (size_t i = 0; i < now.objects.size() && still < MinStillObjects; ++i)
        if (!now.rects[i].isEmpty() && !std::binary_search(c.moved.begin(), c.moved.end(), i) &&
            c.objects->intersects(touchedPixels(now.rects[i])))
            ++still;
    return still >= MinStillObjects;
}

void CardPictures::take(const Changes& c)
{
    if (!c.objects) {
        invalidate(rect_);
        return;
    }
    if (c.moved.empty())
        return;
    // The same objects moving on: painted from the layers, the card cut
    // for them (lastMoved_) first when they moved twice running.
    const bool carried = (layers_ || cut_) &&
                         std::includes(lastMoved_.begin(), lastMoved_.end(), c.moved.begin(), c.moved.end());
    const bool again =
        !layers_ && !cut_ && passes_.empty() && c.moved == lastMoved_ && worthCutting(c, *painted_);
    if (carried || again) {
        cut_ = cut_ || again;
        layered_ += *c.objects & rect_;
        settled_.start();
        return;
    }
    invalidate(*c.objects);
    lastMoved_ = c.moved;
}

void CardPictures::paintLayered()
{
    if (cut_) {
        cut_ = false;
        layers_ = DragLayers::cut(editor_.card, lastMoved_, image_);
        if (!layers_) {
            // Too much to cut (the check costs little): painted as usual.
            const QRegion r = layered_;
            layered_ = QRegion();
            invalidate(r);
            return;
        }
    }
    if (!layers_ || layered_.isEmpty())
        return;
    QPainter p(&image_);
    objectsPainted_ += layers_->paint(p, editor_.card, layered_);
    unshown_ += layered_;
    if (!layers_->exact())
        inexact_ += layered_;
    layered_ = QRegion();
    // The moves have stopped once none came for a while after the last one
    // showed: a step that paints long (the first from the layers of a
    // large card) does not end the layers it has just painted.
    settled_.start();
}

void CardPictures::invalidate(const QRegion& region)
{
    const QRegion r = region & rect_;
    if (r.isEmpty())
        return;
    // Painted as usual from now on: what waits for the layers, and where
    // they may have left the picture inexact, is painted anew with it.
    if (layers_ || cut_)
        endLayers();
    // A pass that `r` covers starts again with it. Others go on as they are,
    // clipped as they began (a changed clip changes antialiased edges): the
    // new pass comes after them and paints `r` over with the card as it is.
    std::erase_if(passes_, [&r](const Pass& pass) { return (pass.region - r).isEmpty(); });
    if (!passes_.empty() && !passes_.back().started)
        passes_.back().region += r;
    else
        passes_.push_back(Pass{r});
}

void CardPictures::paintPasses(qint64 start)
{
    const size_t count = painted_ ? painted_->objects.size() : 0;
    // However long a paint takes (a busy machine, the first use of a font),
    // a card of a few objects always comes whole.
    const size_t first = objectsPainted_;
    const auto spent = [&] {
        return objectsPainted_ - first >= MinObjectsPerPaint && clock_() - start >= SliceMs;
    };
    QPainter p(&image_);
    while (!passes_.empty()) {
        Pass& pass = passes_.front();
        // A pass over the whole card paints as paintCard alone does.
        const bool whole = pass.region == QRegion(rect_);
        const doc::RenderOptions opts = screenOptions(whole ? QRegion() : pass.region);
        if (whole)
            p.setClipping(false);
        else
            p.setClipRegion(pass.region);
        if (!pass.started) {
            doc::paintCardBackground(p, editor_.card, opts);
            pass.started = true;
        }
        pass.next = doc::paintCardObjects(p, editor_.card, opts, pass.next, spent, &objectsPainted_);
        unshown_ += pass.region;
        if (pass.next < count)
            return;
        passes_.erase(passes_.begin());
        if (spent())
            return;
    }
}

void CardPictures::bringUp(qreal ratio)
{
    const qint64 start = clock_();
    const QSize pixels(int(std::ceil(rect_.width() * ratio)), int(std::ceil(rect_.height() * ratio)));
    if (image_.size() != pixels || image_.devicePixelRatio() != ratio) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio);
        passes_.clear();
        invalidate(rect_);
    }
    takeObjectChanges();
    // The marks first, beside the card objects when there are many: the
    // pictures are painted apart and the card is only read meanwhile.
    std::thread marks = paintMarks(editor_.edit.SelMarks);
    paintLayered();
    paintPasses(start);
    if (marks.joinable())
        marks.join();
}

void CardPictures::draw(QPainter& p) const
{
    const doc::CardDocument& card = editor_.card;
    const doc::RenderOptions opts = screenOptions(QRegion());
    p.save();
    p.scale(opts.scale, opts.scale);
    p.setClipRect(QRectF(0, 0, card.CardWidth, card.CardHeight), Qt::IntersectClip);
    p.resetTransform();
    p.drawImage(QPointF(0, 0), image_);
    p.restore();
    if (!marks_.bounds.isEmpty()) {
        const qreal ratio = marks_.image.devicePixelRatio();
        p.drawImage(QRectF(marks_.bounds), marks_.image,
                    QRectF(QPointF(marks_.bounds.topLeft()) * ratio, QSizeF(marks_.bounds.size()) * ratio));
    }
}

void CardPictures::shown(const QRegion& region) { unshown_ -= region; }

QRegion CardPictures::toShow() const
{
    QRegion region = unshown_;
    for (const Pass& pass : passes_)
        region += pass.region;
    return region;
}

std::thread CardPictures::paintMarks(const std::vector<QRectF>& rects)
{
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    const QRgb colour = highlight.rgba();
    if (rects.empty()) {
        marks_ = Marks{};
        return {};
    }
    const bool sameImage =
        marks_.image.size() == image_.size() && marks_.image.devicePixelRatio() == image_.devicePixelRatio();
    if (sameImage && marks_.colour == colour && marks_.rects == rects)
        return {};
    if (sameImage) {
        QPainter clear(&marks_.image);
        clear.setCompositionMode(QPainter::CompositionMode_Source);
        clear.fillRect(marks_.bounds, Qt::transparent);
    } else {
        marks_.image = QImage(image_.size(), QImage::Format_ARGB32_Premultiplied);
        marks_.image.setDevicePixelRatio(image_.devicePixelRatio());
        marks_.image.fill(Qt::transparent);
    }
    // Their outlines reach half a pixel past their rectangles.
    QRectF reach;
    for (const QRectF& r : rects)
        reach |= r.normalized();
    marks_.bounds = touchedPixels(reach) & rect_;
    marks_.colour = colour;
    marks_.rects = rects;
    marksPainted_ += marks_.rects.size();
    const auto paint = [this, highlight, opts = screenOptions(QRegion())] {
        QPainter p(&marks_.image);
        doc::paintCardMarks(p, editor_.card, opts, marks_.rects, highlight);
    };
    if (rects.size() < MarksOnThread) {
        paint();
        return {};
    }
    return std::thread(paint);
}

CardPictures::Scene CardPictures::scene(bool marks) const
{
    Scene s;
    const std::vector<const doc::CardObject*> objects = std::as_const(editor_.card).objectsInZOrder();
    s.objects.reserve(objects.size());
    s.rects.reserve(objects.size());
    for (const doc::CardObject* o : objects) {
        s.objects.push_back(doc::ObjRef{o->Kind, o->Index});
        s.rects.push_back(o->Visible ? doc::paintBounds(*o) : QRectF());
    }
    if (marks)
        appendMarks(s);
    return s;
}

void CardPictures::appendMarks(Scene& s) const
{
    appendOwnMarks(s.rects);
    const std::vector<QRectF>& selMarks = editor_.edit.SelMarks;
    s.rects.insert(s.rects.end(), selMarks.begin(), selMarks.end());
    s.gripColor = editor_.edit.GripColor;
}

void CardPictures::appendOwnMarks(std::vector<QRectF>& rects) const
{
    static_assert(std::tuple_size_v<decltype(EditingState::Grip)> + 4 + 2 == OwnMarks);
    // The marks, each in a place of its own whether shown or not.
    const doc::SelectionFeedback f = editor_.edit.feedback(false);
    for (const GripBox& g : editor_.edit.Grip)
        rects.push_back(g.Visible ? QRectF(g.Left, g.Top, GripSize, GripSize) : QRectF());
    const QRectF r = f.frame;
    if (r.isEmpty()) {
        rects.insert(rects.end(), 4, QRectF());
    } else {
        // The dotted frame is only its edges.
        rects.emplace_back(r.left(), r.top(), r.width(), Px);
        rects.emplace_back(r.left(), r.bottom() - Px, r.width(), Px);
        rects.emplace_back(r.left(), r.top(), Px, r.height());
        rects.emplace_back(r.right() - Px, r.top(), Px, r.height());
    }
    for (size_t k = 0; k < 2; ++k)
        rects.push_back(k < f.guides.size() ? f.guides[k].box : QRectF());
}

QRegion CardPictures::shownRegion(const QRegion& objects, const QRectF* wasOwn, const QRectF* isOwn,
                                  const QRectF* was, const QRectF* is, size_t selMarks)
{
    // The window's own marks one by one, and the multi-selection's while few
    // moved; past that, only their bounds are worked out, and the canvas
    // shows anew all that the objects and the marks touch in one rectangle:
    // laying the pictures down again costs little, going over thousands of
    // marks one by one does not.
    ChangedArea marks;
    for (size_t i = 0; i < OwnMarks; ++i)
        marks.addMove(wasOwn[i], isOwn[i]);
    QRect bounds;
    size_t moved = 0;
    for (size_t i = 0; i < selMarks; ++i) {
        if (was[i] == is[i])
            continue;
        if (++moved <= FewMarks) {
            marks.addMove(was[i], is[i]);
            continue;
        }
        for (const QRectF* r : {&was[i], &is[i]})
            if (!r->isEmpty())
                bounds |= touchedPixels(*r);
    }
    if (moved <= FewMarks)
        return objects + marks.region();
    return QRegion(objects.boundingRect() | marks.bounds() | bounds);
}

CardPictures::Changes CardPictures::changes(const std::optional<Scene>& before, const Scene& now)
{
    if (!before || before->objects != now.objects)
        return {};
    Changes c;
    ChangedArea objects;
    const size_t count = now.objects.size();
    for (size_t i = 0; i < count; ++i)
        if (objects.addMove(before->rects[i], now.rects[i]))
            c.moved.push_back(i);
    c.objects = objects.region();
    if (before->rects.size() == now.rects.size() && now.rects.size() >= count + OwnMarks &&
        before->gripColor == now.gripColor) {
        const QRectF* was = before->rects.data() + count;
        const QRectF* is = now.rects.data() + count;
        c.shown = shownRegion(*c.objects, was, is, was + OwnMarks, is + OwnMarks, now.rects.size() - count - OwnMarks);
    }
    return c;
}

std::optional<QRegion> CardPictures::dirtyRegion() const { return changes(painted_, scene()).shown; }

std::optional<QRegion> CardPictures::takeChanges()
{
    Changes c = objectChanges();
    take(c);
    if (!c.objects)
        return std::nullopt;
    // The marks, after the objects: the window's own, then the
    // multi-selection's taken from the editor as they are (thousands of them
    // are not copied twice).
    std::vector<QRectF> own;
    appendOwnMarks(own);
    const std::vector<QRectF>& selMarks = editor_.edit.SelMarks;
    std::vector<QRectF>& rects = painted_->rects;
    const size_t from = painted_->objects.size();
    const quint32 gripColor = editor_.edit.GripColor;
    if (rects.size() - from == OwnMarks + selMarks.size() && painted_->gripColor == gripColor) {
        const QRectF* was = rects.data() + from;
        c.shown = shownRegion(*c.objects, was, own.data(), was + OwnMarks, selMarks.data(), selMarks.size());
    }
    rects.resize(from + OwnMarks + selMarks.size());
    std::copy(own.begin(), own.end(), rects.begin() + std::ptrdiff_t(from));
    std::copy(selMarks.begin(), selMarks.end(), rects.begin() + std::ptrdiff_t(from + OwnMarks));
    painted_->gripColor = gripColor;
    return c.shown;
}

void CardPictures::takeObjectChanges() { take(objectChanges()); }

} // namespace canvas
