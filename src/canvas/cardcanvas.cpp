#include "canvas/cardcanvas.h"

#include "document/render.h"
#include "platform/units.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace canvas {

CardCanvas::CardCanvas(CardEditor* editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setFocusPolicy(Qt::StrongFocus);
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

void CardCanvas::mousePressEvent(QMouseEvent* e)
{
    emit mouseDown(e->button(), e->modifiers(), twipsX(e), twipsY(e));
}

void CardCanvas::mouseMoveEvent(QMouseEvent* e)
{
    emit mouseMove(e->buttons(), e->modifiers(), twipsX(e), twipsY(e));
}

void CardCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    emit mouseUp(e->button(), e->modifiers(), twipsX(e), twipsY(e));
}

} // namespace canvas
