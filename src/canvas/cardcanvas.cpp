#include "canvas/cardcanvas.h"

#include "document/render.h"
#include "platform/units.h"

#include <QKeyEvent>
#include <QPainter>

namespace canvas {

CardCanvas::CardCanvas(doc::CardModel* model, QWidget* parent) : QWidget(parent), model_(model)
{
    setFocusPolicy(Qt::StrongFocus);
    syncToModel();
}

void CardCanvas::syncToModel()
{
    setFixedSize(platform::twipsToPx(model_->CardWidth), platform::twipsToPx(model_->CardHeight));
    update();
}

void CardCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    doc::RenderOptions opts;
    opts.scale = 1.0 / double(platform::TwipsPerPixel);
    opts.selectionMarks = true;
    doc::paintCard(p, *model_, opts);
}

void CardCanvas::keyPressEvent(QKeyEvent* e) { emit keyDown(e->key(), e->modifiers()); }

} // namespace canvas
