#include "canvas/cardcanvas.h"

#include "platform/units.h"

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
    p.fillRect(rect(), platform::toQColor(model_->CardBackColor));
}

} // namespace canvas
