#include "canvas/cardcanvas.h"

#include "canvas/hittest.h"
#include "document/render.h"
#include "platform/units.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>
#include <utility>

namespace canvas {

CardCanvas::CardCanvas(CardEditor* editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    syncToModel();
}

void CardCanvas::syncToModel()
{
    setFixedSize(platform::twipsToPx(editor_->card.CardWidth), platform::twipsToPx(editor_->card.CardHeight));
    update();
}

namespace {
constexpr double Px = platform::TwipsPerPixel;

// A twips rectangle as the pixels it touches, a pixel more on every side.
QRect toPixels(const QRectF& r)
{
    return QRect(QPoint(int(std::floor(r.left() / Px)) - 1, int(std::floor(r.top() / Px)) - 1),
                 QPoint(int(std::ceil(r.right() / Px)) + 1, int(std::ceil(r.bottom() / Px)) + 1));
}
} // namespace

void paintCanvas(QPainter& p, const CardEditor& editor, const QRegion& region)
{
    doc::RenderOptions opts;
    opts.scale = 1.0 / Px;
    for (const QRect& r : region)
        opts.areas.emplace_back(r.x() * Px, r.y() * Px, r.width() * Px, r.height() * Px);
    const doc::SelectionFeedback feedback = editor.edit.feedback();
    doc::paintCard(p, editor.card, opts, &feedback);
}

void CardCanvas::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    paintCanvas(p, *editor_, e->region() == QRegion(rect()) ? QRegion() : e->region());
    painted_ = scene();
}

CardCanvas::Scene CardCanvas::scene() const
{
    Scene s;
    for (const doc::CardObject* o : std::as_const(editor_->card).objectsInZOrder()) {
        s.objects.push_back(doc::ObjRef{o->Kind, o->Index});
        s.rects.push_back(o->Visible ? doc::paintBounds(*o) : QRectF());
    }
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

std::optional<QRegion> CardCanvas::dirtyRegion() const
{
    const Scene now = scene();
    if (!painted_ || painted_->objects != now.objects || painted_->rects.size() != now.rects.size() ||
        painted_->gripColor != now.gripColor)
        return std::nullopt;
    QRegion region;
    for (size_t i = 0; i < now.rects.size(); ++i) {
        const QRectF& before = painted_->rects[i];
        const QRectF& after = now.rects[i];
        if (before == after)
            continue;
        if (!before.isEmpty())
            region += toPixels(before);
        if (!after.isEmpty())
            region += toPixels(after);
    }
    return region;
}

void CardCanvas::areaChanged()
{
    if (const std::optional<QRegion> region = dirtyRegion())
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
    if (!captured_)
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
    if (target.isNull())
        emit mouseUp(e->button(), e->modifiers(), x, y);
    else if (toObject(target, x, y))
        emit objectMouseUp(target, e->button(), e->modifiers(), x, y);
}

} // namespace canvas
