#pragma once
// picSection(0): the card canvas. Paints the card document (background,
// every visible object in stacking order) and the editor's selection
// feedback over it at 15 twips per pixel, and passes its pointer and key
// events on, positions in twips. What it shows of the card comes from the
// pictures it keeps (CardPictures: the card painted in an image of its own,
// in slices of a frame budget, anew only where a change lands), with the
// feedback over them. A pointer event goes to the topmost text, symbol,
// logo or colour block under the pointer (positions then from the object's
// top-left corner), else to the canvas itself; a press keeps all events
// until its release with whoever got it, or until a press that starts a
// gesture of its own. Whatever takes the pointer from the card during a
// press (a modal window, a menu, the focus, a release that went elsewhere)
// ends the press there as its release would, and lets the pictures drop
// the layers cut for its moves.
#include "canvas/cardeditor.h"
#include "canvas/cardpictures.h"

#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>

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
    // Anything of the card may have changed: repaints all of it.
    void cardChanged();
    // Only positions, sizes, visibility or the selection marks changed since
    // the last paint: repaints where they were and where they are now; marks
    // alone are shown over the card image as it is.
    void areaChanged();
    // The press in progress is over (a menu or a dialog took its release):
    // the next event goes to whoever is under the pointer.
    void endCapture();
    // Ends the left or middle press in progress as its release would (the
    // gesture's undo step kept, the card marked changed), when something
    // takes the pointer from the card: a modal window opening (the canvas
    // watches them itself), a menu, the focus going elsewhere, a move that
    // comes with no button held (its release went to another window). What
    // is left of that press (moves with a button held, its release) is
    // dropped. A right press (the object menu's) is only let go of.
    void endGesture();
    // Whether the canvas is running a release of its own (endGesture):
    // what the release does must leave the keyboard focus where it is.
    bool endingGesture() const { return ending_; }
    ~CardCanvas() override;
    // Where areaChanged repaints, in pixels; nullopt when all must be.
    std::optional<QRegion> dirtyRegion() const { return pictures_.dirtyRegion(); }
    // What paints measure their time with (see CardPictures).
    using Clock = CardPictures::Clock;
    void setClock(Clock clock) { pictures_.setClock(std::move(clock)); }
    // The pictures' state and counts, as CardPictures tells them.
    bool complete() const { return pictures_.complete(); }
    size_t objectsPainted() const { return pictures_.objectsPainted(); }
    size_t marksPainted() const { return pictures_.marksPainted(); }
    bool layered() const { return pictures_.layered(); }
    // Their budget and limits (see CardPictures and ChangedArea).
    static constexpr int SliceMs = CardPictures::SliceMs;
    static constexpr size_t MinObjectsPerPaint = CardPictures::MinObjectsPerPaint;
    static constexpr int SettleMs = CardPictures::SettleMs;
    static constexpr size_t MinStillObjects = CardPictures::MinStillObjects;
    static constexpr size_t ExactRects = ChangedArea::ExactRects;
    static constexpr int GridCells = ChangedArea::GridCells;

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
    // Also for an object that went during the press (positions then on the card).
    void objectMouseUp(doc::ObjRef obj, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, float x, float y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    CardEditor* editor_;
    // The card's pictures that paints show.
    CardPictures pictures_;
    QTimer more_; // a zero timer: the next slice after the events that wait
    // Who got the press that is not yet released: a null reference for the canvas.
    std::optional<doc::ObjRef> captured_;
    // The button of that press, and the pointer (twips on the card) and
    // keys at its last event.
    Qt::MouseButton pressed_ = Qt::NoButton;
    float lastX_ = 0, lastY_ = 0;
    Qt::KeyboardModifiers lastMods_;
    // A press ended by endGesture whose buttons are still held.
    bool ended_ = false;
    bool ending_ = false;
    int modalWatch_ = 0;
    // Keeps the pointer and keys of `e` and gives its place on the card.
    void track(const QMouseEvent* e, float& x, float& y);
    // (x, y) on the card made relative to `obj`'s top-left corner; false when it is gone.
    bool toObject(const doc::ObjRef& obj, float& x, float& y) const;
};
} // namespace canvas
