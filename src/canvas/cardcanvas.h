#pragma once
// picSection(0): the card canvas. Paints the card document (background,
// every visible object in stacking order) and the editor's selection
// feedback over it at 15 twips per pixel, and passes its pointer and key
// events on, positions in twips. A pointer event goes to the topmost text,
// symbol, logo or colour block under the pointer (positions then from the
// object's top-left corner), else to the canvas itself; a press keeps all
// events until its release with whoever got it.
#include "canvas/cardeditor.h"

#include <QWidget>
#include <optional>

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
    // The pointer on a card object that takes its own events, in twips from
    // the object's top-left corner.
    void objectMouseDown(doc::ObjRef obj, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);
    void objectMouseMove(doc::ObjRef obj, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, float x,
                         float y);
    void objectMouseUp(doc::ObjRef obj, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    CardEditor* editor_;
    // Who got the press that is not yet released: a null reference for the canvas.
    std::optional<doc::ObjRef> captured_;
    // (x, y) on the card made relative to `obj`'s top-left corner; false when it is gone.
    bool toObject(const doc::ObjRef& obj, float& x, float& y) const;
};
} // namespace canvas
