#pragma once
// picSection(0): the card canvas. Paints the card document (background,
// every visible object in stacking order) and the editor's selection
// feedback over it at 15 twips per pixel, and passes its pointer and key
// events on, positions in twips.
#include "canvas/cardeditor.h"

#include <QWidget>

namespace canvas {
class CardCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CardCanvas(CardEditor* editor, QWidget* parent = nullptr);
    CardEditor* editor() const { return editor_; }
    // Sizes the widget to the card (CardWidth x CardHeight twips) and repaints.
    void syncToModel();

signals:
    // A key was pressed while the card has the keyboard focus.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    // The pointer on the card, in twips from its top-left corner.
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);
    void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, float x, float y);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CardEditor* editor_;
};
} // namespace canvas
