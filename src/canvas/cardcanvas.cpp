#include "canvas/cardcanvas.h"

#include "canvas/hittest.h"
#include "document/render.h"
#include "platform/units.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QElapsedTimer>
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
    connect(&more_, &QTimer::timeout, this, [this] {
        QRegion region = unshown_;
        for (const Pass& pass : passes_)
            region += pass.region;
        update(region);
    });
    syncToModel();
}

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

namespace {
constexpr double Px = platform::TwipsPerPixel;

// A whole pixel coordinate as an int, held where pixel arithmetic cannot
// overflow (a card file may place an object anywhere a float reaches).
int pixel(double px)
{
    constexpr double Far = 1 << 28;
    return px == px ? int(std::clamp(px, -Far, Far)) : 0;
}

// A twips rectangle as the pixels it touches, a pixel more on every side.
QRect toPixels(const QRectF& r)
{
    return QRect(QPoint(pixel(std::floor(r.left() / Px)) - 1, pixel(std::floor(r.top() / Px)) - 1),
                 QPoint(pixel(std::ceil(r.right() / Px)) + 1, pixel(std::ceil(r.bottom() / Px)) + 1));
}
} // namespace

namespace {
// Screen scale, painting the objects that touch `region` (all when empty).
doc::RenderOptions screenOptions(const QRegion& region)
{
    doc::RenderOptions opts;
    opts.scale = 1.0 / Px;
    for (const QRect& r : region)
        opts.areas.emplace_back(r.x() * Px, r.y() * Px, r.width() * Px, r.height() * Px);
    return opts;
}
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
    paintPasses(start);

    // The card image, through the card's own clip, then the feedback.
    QPainter p(this);
    const doc::CardDocument& card = editor_->card;
    const doc::RenderOptions opts = screenOptions(QRegion());
    p.save();
    p.scale(opts.scale, opts.scale);
    p.setClipRect(QRectF(0, 0, card.CardWidth, card.CardHeight), Qt::IntersectClip);
    p.resetTransform();
    p.drawImage(QPointF(0, 0), image_);
    p.restore();
    doc::paintCardFeedback(p, card, opts, editor_->edit.feedback());

    unshown_ -= e->region();
    if (!passes_.empty() || !unshown_.isEmpty())
        more_.start();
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

namespace {
// The pixels a set of changed twips rectangles touch (a pixel more on every
// side), as a region that stays cheap to build and to clip with: the
// rectangles themselves while they are few, else the cells they touch of a
// grid laid over their bounds.
class ChangedArea {
public:
    void add(const QRectF& twips)
    {
        if (twips.isEmpty())
            return;
        const QRect r = toPixels(twips);
        rects_.push_back(r);
        bounds_ |= r;
    }
    QRegion region() const
    {
        QRegion exact;
        if (rects_.size() <= CardCanvas::ExactRects) {
            for (const QRect& r : rects_)
                exact += r;
            return exact;
        }
        const int cw = (bounds_.width() + CardCanvas::GridCells - 1) / CardCanvas::GridCells;
        const int ch = (bounds_.height() + CardCanvas::GridCells - 1) / CardCanvas::GridCells;
        const int cols = (bounds_.width() + cw - 1) / cw, rows = (bounds_.height() + ch - 1) / ch;
        std::vector<char> touched(size_t(cols) * size_t(rows));
        for (const QRect& r : rects_) {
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
                bands.emplace_back(bounds_.left() + from * cw, top, (x - from) * cw, ch);
            }
        }
        QRegion cells;
        cells.setRects(bands.data(), int(bands.size()));
        return cells;
    }

private:
    std::vector<QRect> rects_;
    QRect bounds_;
};
} // namespace

CardCanvas::Changes CardCanvas::changes(const std::optional<Scene>& before, const Scene& now)
{
    if (!before || before->objects != now.objects)
        return {};
    const auto changed = [&](size_t from, size_t to, ChangedArea& area) {
        for (size_t i = from; i < to; ++i) {
            const QRectF& was = before->rects[i];
            const QRectF& is = now.rects[i];
            if (was == is)
                continue;
            area.add(was);
            area.add(is);
        }
    };
    ChangedArea objects;
    changed(0, now.objects.size(), objects);
    Changes c;
    c.objects = objects.region();
    if (before->rects.size() == now.rects.size() && before->gripColor == now.gripColor) {
        ChangedArea marks;
        changed(now.objects.size(), now.rects.size(), marks);
        c.shown = *c.objects + marks.region();
    }
    return c;
}

std::optional<QRegion> CardCanvas::dirtyRegion() const { return changes(painted_, scene()).shown; }

std::optional<QRegion> CardCanvas::takeChanges()
{
    Scene now = scene();
    const Changes c = changes(painted_, now);
    invalidate(c.objects ? *c.objects : QRegion(rect()));
    painted_ = std::move(now);
    return c.shown;
}

void CardCanvas::takeObjectChanges()
{
    const Scene now = scene(false);
    const Changes c = changes(painted_, now);
    if (!c.objects) {
        invalidate(rect());
        painted_ = scene();
        return;
    }
    invalidate(*c.objects);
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

void CardCanvas::mousePressEvent(QMouseEvent* e)
{
    float x = twipsX(e), y = twipsY(e);
    // A press with no other button held starts a gesture of its own: a
    // capture left from a press whose release never came here (a menu or a
    // dialog took it) ends now.
    if (!captured_ || e->buttons() == e->button())
        captured_ = eventTargetAt(*editor_, x, y);
    const doc::ObjRef target = *captured_;
    if (target.isNull())
        emit mouseDown(e->button(), e->modifiers(), x, y);
    else if (toObject(target, x, y))
        emit objectMouseDown(target, e->button(), e->modifiers(), x, y);
}

void CardCanvas::mouseMoveEvent(QMouseEvent* e)
{
    float x = twipsX(e), y = twipsY(e);
    const doc::ObjRef target = captured_ ? *captured_ : eventTargetAt(*editor_, x, y);
    if (target.isNull())
        emit mouseMove(e->buttons(), e->modifiers(), x, y);
    else if (toObject(target, x, y))
        emit objectMouseMove(target, e->buttons(), e->modifiers(), x, y);
}

void CardCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    float x = twipsX(e), y = twipsY(e);
    const doc::ObjRef target = captured_ ? *captured_ : eventTargetAt(*editor_, x, y);
    if (e->buttons() == Qt::NoButton)
        captured_.reset();
    // The release of an object that went during the press still ends its
    // gesture; the position is then the card's.
    if (target.isNull()) {
        emit mouseUp(e->button(), e->modifiers(), x, y);
    } else {
        toObject(target, x, y);
        emit objectMouseUp(target, e->button(), e->modifiers(), x, y);
    }
}

void CardCanvas::endCapture() { captured_.reset(); }

} // namespace canvas
