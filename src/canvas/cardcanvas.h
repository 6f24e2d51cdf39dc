#pragma once
// picSection(0): the card canvas. Paints the card model (background, every
// visible object in stacking order, then grips and selection marks) at 15
// twips per pixel. Canvas editing adds its pointer and key handling here.
#include "document/cardmodel.h"

#include <QWidget>

namespace canvas {
class CardCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CardCanvas(doc::CardModel* model, QWidget* parent = nullptr);
    doc::CardModel* model() const { return model_; }
    // Sizes the widget to the card (CardWidth x CardHeight twips) and repaints.
    void syncToModel();

signals:
    // A key was pressed while the card has the keyboard focus.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    doc::CardModel* model_;
};
} // namespace canvas
