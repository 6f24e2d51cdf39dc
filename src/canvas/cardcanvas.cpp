#include "canvas/cardcanvas.h"

#include "canvas/hittest.h"
#include "document/render.h"
#include "platform/modal.h"
#include "platform/units.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <utility>

namespace canvas {

namespace {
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

CardCanvas::CardCanvas(CardEditor* editor, QWidget* parent) : QWidget(parent), editor_(editor), clock_(steadyMs)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    more_.setSingleShot(true);
    more_.setInterval(0);
    // Moves that stop without a release (the keys of the window, a
    // program's own) end the layers once they have stopped a while.
    settled_.setSingleShot(true);
    settled_.setInterval(SettleMs);
    connect(&settled_, &QTimer::timeout, this, &CardCanvas::endLayers);
    connect(&more_, &QTimer::timeout, this, [this] {
        QRegion region = unshown_;
        for (const Pass& pass : passes_)
            region += pass.region;
        update(region);
    });
    // A modal window takes the pointer: a drag does not go on under it.
    modalWatch_ = platform::watchModalWindows([this] { endGesture(); });
    syncToModel();
}

CardCanvas::~CardCanvas() { platform::unwatchModalWindows(modalWatch_); }

void CardCanvas::setClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(steadyMs); }

void CardCanvas::syncToModel()
{
    setFixedSize(platform::twipsToPx(editor_->card.CardWidth), platform::twipsToPx(editor_->card.CardHeight));
    cardChanged();
}

void CardCanvas::cardChanged()
{
    painted_ = scene();
    invalidate(rect());
    update();
}

void CardCanvas::endLayers()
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
    update(again);
}

bool CardCanvas::worthCutting(const Changes& c, const Scene& now) const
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

void CardCanvas::take(const Changes& c, const Scene& now)
{
    if (!c.objects) {
        invalidate(rect());
        return;
    }
    if (c.moved.empty())
        return;
    // The same objects moving on: painted from the layers, the card cut
    // for them (lastMoved_) first when they moved twice running.
    const bool carried = (layers_ || cut_) &&
                         std::includes(lastMoved_.begin(), lastMoved_.end(), c.moved.begin(), c.moved.end());
    const bool again =
        !layers_ && !cut_ && passes_.empty() && c.moved == lastMoved_ && worthCutting(c, now);
    if (carried || again) {
        cut_ = cut_ || again;
        layered_ += *c.objects & rect();
        settled_.start();
        return;
    }
    invalidate(*c.objects);
    lastMoved_ = c.moved;
}

void CardCanvas::paintLayered()
{
    if (cut_) {
        cut_ = false;
        layers_ = DragLayers::cut(editor_->card, lastMoved_, image_);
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
    objectsPainted_ += layers_->paint(p, editor_->card, layered_);
    unshown_ += layered_;
    if (!layers_->exact())
        inexact_ += layered_;
    layered_ = QRegion();
}

namespace {
constexpr double Px = platform::TwipsPerPixel;
} // namespace

void paintCanvas(QPainter& p, const CardEditor& editor, const QRegion& region)
{
    const doc::SelectionFeedback feedback = editor.edit.feedback();
    doc::paintCard(p, editor.card, screenOptions(region), &feedback);
}

void CardCanvas::invalidate(const QRegion& region)
{
    const QRegion r = region & rect();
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

void CardCanvas::paintPasses(qint64 start)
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
        const bool whole = pass.region == QRegion(rect());
        const doc::RenderOptions opts = screenOptions(whole ? QRegion() : pass.region);
        if (whole)
            p.setClipping(false);
        else
            p.setClipRegion(pass.region);
        if (!pass.started) {
            doc::paintCardBackground(p, editor_->card, opts);
            pass.started = true;
        }
        pass.next = doc::paintCardObjects(p, editor_->card, opts, pass.next, spent, &objectsPainted_);
        unshown_ += pass.region;
        if (pass.next < count)
            return;
        passes_.erase(passes_.begin());
        if (spent())
            return;
    }
}

void CardCanvas::paintEvent(QPaintEvent* e)
{
    const qint64 start = clock_();
    const qreal dpr = devicePixelRatioF();
    const QSize pixels(int(std::ceil(width() * dpr)), int(std::ceil(height() * dpr)));
    if (image_.size() != pixels || image_.devicePixelRatio() != dpr) {
        image_ = QImage(pixels, QImage::Format_RGB32);
        image_.setDevicePixelRatio(dpr);
        passes_.clear();
        invalidate(rect());
    }
    takeObjectChanges();
    // The marks first: the time they take is taken from the slice's budget.
    paintMarks(editor_->edit.SelMarks);
    paintLayered();
    paintPasses(start);

    // The card image, through the card's own clip, then the feedback, the
    // marks' picture first as the marks come first.
    QPainter p(this);
    const doc::CardDocument& card = editor_->card;
    const doc::RenderOptions opts = screenOptions(QRegion());
    p.save();
    p.scale(opts.scale, opts.scale);
    p.setClipRect(QRectF(0, 0, card.CardWidth, card.CardHeight), Qt::IntersectClip);
    p.resetTransform();
    p.drawImage(QPointF(0, 0), image_);
    p.restore();
    if (!marks_.bounds.isEmpty())
        p.drawImage(QRectF(marks_.bounds), marks_.image,
                    QRectF(QPointF(marks_.bounds.topLeft()) * dpr, QSizeF(marks_.bounds.size()) * dpr));
    doc::paintCardFeedback(p, card, opts, editor_->edit.feedback(false));

    unshown_ -= e->region();
    if (!passes_.empty() || !unshown_.isEmpty())
        more_.start();
}

void CardCanvas::paintMarks(const std::vector<QRectF>& rects)
{
    const QRgb colour = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight).rgba();
    if (rects.empty()) {
        marks_ = Marks{};
        return;
    }
    const bool sameImage =
        marks_.image.size() == image_.size() && marks_.image.devicePixelRatio() == image_.devicePixelRatio();
    if (sameImage && marks_.colour == colour && marks_.rects == rects)
        return;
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
    const QRect pixels(QPoint(int(std::floor(reach.left() / Px)) - 1, int(std::floor(reach.top() / Px)) - 1),
                       QPoint(int(std::ceil(reach.right() / Px)) + 1, int(std::ceil(reach.bottom() / Px)) + 1));
    marks_.bounds = pixels & rect();
    marks_.colour = colour;
    marks_.rects = rects;
    doc::SelectionFeedback f;
    f.marks = marks_.rects;
    QPainter p(&marks_.image);
    doc::paintCardFeedback(p, editor_->card, screenOptions(QRegion()), f);
    marksPainted_ += marks_.rects.size();
}

CardCanvas::Scene CardCanvas::scene(bool marks) const
{
    Scene s;
    const std::vector<const doc::CardObject*> objects = std::as_const(editor_->card).objectsInZOrder();
    s.objects.reserve(objects.size());
    s.rects.reserve(objects.size());
    for (const doc::CardObject* o : objects) {
        s.objects.push_back(doc::ObjRef{o->Kind, o->Index});
        s.rects.push_back(o->Visible ? doc::paintBounds(*o) : QRectF());
    }
    if (!marks)
        return s;
    // The marks, each in a place of its own whether shown or not.
    const doc::SelectionFeedback f = editor_->edit.feedback();
    for (const GripBox& g : editor_->edit.Grip)
        s.rects.push_back(g.Visible ? QRectF(g.Left, g.Top, GripSize, GripSize) : QRectF());
    const QRectF r = f.frame;
    if (r.isEmpty()) {
        s.rects.insert(s.rects.end(), 4, QRectF());
    } else {
        // The dotted frame is only its edges.
        s.rects.emplace_back(r.left(), r.top(), r.width(), Px);
        s.rects.emplace_back(r.left(), r.bottom() - Px, r.width(), Px);
        s.rects.emplace_back(r.left(), r.top(), Px, r.height());
        s.rects.emplace_back(r.right() - Px, r.top(), Px, r.height());
    }
    for (size_t k = 0; k < 2; ++k)
        s.rects.push_back(k < f.guides.size() ? f.guides[k].box : QRectF());
    s.rects.insert(s.rects.end(), f.marks.begin(), f.marks.end());
    s.gripColor = f.gripColor;
    return s;
}

CardCanvas::Changes CardCanvas::changes(const std::optional<Scene>& before, const Scene& now)
{
    if (!before || before->objects != now.objects)
        return {};
    Changes c;
    const auto changed = [&](size_t from, size_t to, ChangedArea& area, std::vector<size_t>* which) {
        for (size_t i = from; i < to; ++i) {
            const QRectF& was = before->rects[i];
            const QRectF& is = now.rects[i];
            if (was == is)
                continue;
            area.add(was);
            area.add(is);
            if (which)
                which->push_back(i);
        }
    };
    ChangedArea objects;
    changed(0, now.objects.size(), objects, &c.moved);
    c.objects = objects.region();
    if (before->rects.size() == now.rects.size() && before->gripColor == now.gripColor) {
        ChangedArea marks;
        changed(now.objects.size(), now.rects.size(), marks, nullptr);
        c.shown = *c.objects + marks.region();
    }
    return c;
}

std::optional<QRegion> CardCanvas::dirtyRegion() const { return changes(painted_, scene()).shown; }

std::optional<QRegion> CardCanvas::takeChanges()
{
    Scene now = scene();
    const Changes c = changes(painted_, now);
    take(c, now);
    painted_ = std::move(now);
    return c.shown;
}

void CardCanvas::takeObjectChanges()
{
    const Scene now = scene(false);
    const Changes c = changes(painted_, now);
    take(c, now);
    if (!c.objects) {
        painted_ = scene();
        return;
    }
    std::copy(now.rects.begin(), now.rects.end(), painted_->rects.begin());
}

void CardCanvas::areaChanged()
{
    if (const std::optional<QRegion> region = takeChanges())
        update(*region);
    else
        update();
}

void CardCanvas::keyPressEvent(QKeyEvent* e) { emit keyDown(e->key(), e->modifiers()); }

void CardCanvas::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat())
        endLayers();
    QWidget::keyReleaseEvent(e);
}

namespace {
// Pointer positions are whole pixels converted to twips.
float twipsX(const QMouseEvent* e) { return platform::pxToTwips(e->position().toPoint().x()); }
float twipsY(const QMouseEvent* e) { return platform::pxToTwips(e->position().toPoint().y()); }
} // namespace

bool CardCanvas::toObject(const doc::ObjRef& obj, float& x, float& y) const
{
    const doc::CardObject* o = editor_->card.object(obj);
    if (!o)
        return false;
    x -= o->Left;
    y -= o->Top;
    return true;
}

void CardCanvas::track(const QMouseEvent* e, float& x, float& y)
{
    x = twipsX(e);
    y = twipsY(e);
    lastX_ = x;
    lastY_ = y;
    lastMods_ = e->modifiers();
}

void CardCanvas::mousePressEvent(QMouseEvent* e)
{
    float x, y;
    track(e, x, y);
    // A press with no other button held starts a gesture of its own: a
    // capture left from a press whose release never came here (a menu or a
    // dialog took it) ends now.
    const bool fresh = e->buttons() == e->button();
    if (fresh)
        ended_ = false;
    else if (ended_)
        return;
    if (!captured_ || fresh) {
        captured_ = eventTargetAt(*editor_, x, y);
        pressed_ = e->button();
    }
    const doc::ObjRef target = *captured_;
    if (target.isNull())
        emit mouseDown(e->button(), e->modifiers(), x, y);
    else if (toObject(target, x, y))
        emit objectMouseDown(target, e->button(), e->modifiers(), x, y);
}

void CardCanvas::mouseMoveEvent(QMouseEvent* e)
{
    float x, y;
    // No button held while a press is: its release went elsewhere.
    if (captured_ && e->buttons() == Qt::NoButton)
        endGesture();
    track(e, x, y);
    if (ended_) {
        if (e->buttons() != Qt::NoButton)
            return;
        ended_ = false;
    }
    const doc::ObjRef target = captured_ ? *captured_ : eventTargetAt(*editor_, x, y);
    if (target.isNull())
        emit mouseMove(e->buttons(), e->modifiers(), x, y);
    else if (toObject(target, x, y))
        emit objectMouseMove(target, e->buttons(), e->modifiers(), x, y);
}

void CardCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    float x, y;
    track(e, x, y);
    if (ended_) {
        // The release of a press that was ended already.
        if (e->buttons() == Qt::NoButton)
            ended_ = false;
        return;
    }
    const doc::ObjRef target = captured_ ? *captured_ : eventTargetAt(*editor_, x, y);
    if (e->buttons() == Qt::NoButton) {
        captured_.reset();
        endLayers();
    }
    // The release of an object that went during the press still ends its
    // gesture; the position is then the card's.
    if (target.isNull()) {
        emit mouseUp(e->button(), e->modifiers(), x, y);
    } else {
        toObject(target, x, y);
        emit objectMouseUp(target, e->button(), e->modifiers(), x, y);
    }
}

void CardCanvas::focusOutEvent(QFocusEvent* e)
{
    // A menu or another window took the keyboard and with it the pointer.
    endGesture();
    QWidget::focusOutEvent(e);
}

void CardCanvas::endCapture()
{
    captured_.reset();
    endLayers();
}

void CardCanvas::endGesture()
{
    if (!captured_ || ending_)
        return;
    const doc::ObjRef target = *captured_;
    endCapture();
    if (pressed_ != Qt::LeftButton && pressed_ != Qt::MiddleButton)
        return;
    ended_ = true;
    ending_ = true;
    float x = lastX_, y = lastY_;
    if (target.isNull()) {
        emit mouseUp(pressed_, lastMods_, x, y);
    } else {
        toObject(target, x, y);
        emit objectMouseUp(target, pressed_, lastMods_, x, y);
    }
    ending_ = false;
}

} // namespace canvas
