#pragma once
// picSection(0): the card canvas. Paints the card document (background,
// every visible object in stacking order) and the editor's selection
// feedback over it at 15 twips per pixel, and passes its pointer and key
// events on, positions in twips. A pointer event goes to the topmost text,
// symbol, logo or colour block under the pointer (positions then from the
// object's top-left corner), else to the canvas itself; a press keeps all
// events until its release with whoever got it.
#include "canvas/cardeditor.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <optional>
#include <vector>

namespace canvas {
// Paints the card and the editor's feedback at 15 twips per pixel, only the
// objects that touch `region` (pixels) when it is not empty; the painter's
// clip keeps the rest of the picture.
void paintCanvas(QPainter& p, const CardEditor& editor, const QRegion& region);

class CardCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CardCanvas(CardEditor* editor, QWidget* parent = nullptr);
    CardEditor* editor() const { return editor_; }
    // Sizes the widget to the card (CardWidth x CardHeight twips) and repaints.
    void syncToModel();
    // Only positions, sizes, visibility or the selection marks changed since
    // the last paint: repaints where they were and where they are now.
    void areaChanged();
    // Where areaChanged repaints, in pixels; nullopt when all must be.
    std::optional<QRegion> dirtyRegion() const;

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
    // What the last paint showed: the paint bounds of every object in
    // stacking order (empty when hidden), then the marks, in twips.
    struct Scene {
        std::vector<doc::ObjRef> objects;
        std::vector<QRectF> rects;
        quint32 gripColor = 0;
    };
    Scene scene() const;
    std::optional<Scene> painted_;
    // Who got the press that is not yet released: a null reference for the canvas.
    std::optional<doc::ObjRef> captured_;
    // (x, y) on the card made relative to `obj`'s top-left corner; false when it is gone.
    bool toObject(const doc::ObjRef& obj, float& x, float& y) const;
};
} // namespace canvas
