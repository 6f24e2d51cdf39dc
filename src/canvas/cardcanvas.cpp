#include "canvas/cardcanvas.h"

#include "canvas/hittest.h"
#include "document/render.h"
#include "platform/units.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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

void CardCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    doc::RenderOptions opts;
    opts.scale = 1.0 / double(platform::TwipsPerPixel);
    const doc::SelectionFeedback feedback = editor_->edit.feedback();
    doc::paintCard(p, editor_->card, opts, &feedback);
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
