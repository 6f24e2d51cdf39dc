#pragma once
// picSection(0): the card canvas. Paints the card document (background,
// every visible object in stacking order) and the editor's selection
// feedback over it at 15 twips per pixel, and passes its pointer and key
// events on, positions in twips. The card is kept painted in an image of its
// own, which a paint shows with the feedback over it; what changed is
// painted into the image anew. A card whose paint fits in a frame budget
// shows whole on its first paint; one that does not (tens of thousands of
// objects, hostile files) comes in slices of that budget, the window's
// events handled between them, so that no card holds the window up for
// long. Where many objects moved, what is painted anew is kept to a simple
// region (the cells they touch of a coarse grid), so that a large selection
// moves at the cost of a repaint of the card at most; when the same objects
// move step after step, the card is cut into layers around them (DragLayers)
// so that a step paints them alone. A pointer event goes to the topmost text,
// symbol, logo or colour block under the pointer (positions then from the
// object's top-left corner), else to the canvas itself; a press keeps all
// events until its release with whoever got it, or until a press that starts
// a gesture of its own. Whatever takes the pointer from the card during a
// press (a modal window, a menu, the focus, a release that went elsewhere)
// ends the press there as its release would.
//
// The pictures kept, and when each is made and let go:
// - CardCanvas::image_: the card without the feedback, at the widget's
//   pixel size and ratio. Made and painted whole at the first paint and
//   whenever that size or ratio changes; otherwise kept for the canvas's
//   life and painted anew only where a change lands (passes_, in slices).
// - DragLayers (base and layers): cut at the next paint once the same
//   objects have moved twice running and cutting is worth it
//   (worthCutting); each part is painted where a step first needs it.
//   Dropped by endLayers(): when the press ends (as above) or a key is
//   released, when anything else changes (invalidate), or when the moves
//   have stopped for SettleMs; what was painted from them, and where they
//   may have left the picture inexact, is then painted anew into image_.
// - ChangedArea holds no picture: only the pixels a change touches.
#include "canvas/cardeditor.h"
#include "canvas/changedarea.h"
#include "canvas/draglayers.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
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
    std::optional<QRegion> dirtyRegion() const;
    // The frame budget: the time a paint spends on painting card objects
    // before it shows what it has.
    static constexpr int SliceMs = 40;
    // Objects a paint paints whatever the time (each costs a few ms at most).
    static constexpr size_t MinObjectsPerPaint = 32;
    // What paints measure their time with: milliseconds from any fixed point,
    // never going back. A steady clock unless set (tests set a scripted one).
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    // Changed rectangles beyond this many make the changed area the cells
    // they touch of a grid of at most GridCells x GridCells cells laid over
    // their bounds.
    static constexpr size_t ExactRects = ChangedArea::ExactRects;
    static constexpr int GridCells = ChangedArea::GridCells;
    // Whether the card image holds the whole card as it is now.
    bool complete() const { return passes_.empty(); }
    // How many card objects were painted into the card image so far.
    size_t objectsPainted() const { return objectsPainted_; }
    // How many multi-selection marks were painted so far: each once after
    // it changed, however many paints show it.
    size_t marksPainted() const { return marksPainted_; }
    // Whether the card image is cut for the objects that move (the same
    // objects moved twice running), so that a step paints only them.
    bool layered() const { return layers_ != nullptr; }
    // Moves that end without a release end the layers after this long.
    static constexpr int SettleMs = 400;
    // Objects that stay but are painted anew by a step, from which on the
    // card is cut even where the layered picture can differ by rounding
    // (smoothed edges, text) from the card painted in one go until the
    // gesture ends.
    static constexpr size_t MinStillObjects = 128;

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

private:
    CardEditor* editor_;
    // What the last paint showed: the paint bounds of every object in
    // stacking order (empty when hidden), then the marks, in twips.
    struct Scene {
        std::vector<doc::ObjRef> objects;
        std::vector<QRectF> rects;
        quint32 gripColor = 0;
    };
    // The scene as it is now; without the marks when `marks` is false.
    Scene scene(bool marks = true) const;
    // What changed from `before` to `now`: the pixels the card image must be
    // painted anew in (`objects`, nullopt for all) and those the widget must
    // repaint (`shown`, nullopt for all).
    struct Changes {
        std::optional<QRegion> objects, shown;
        // The objects whose place changed, indices in stacking order (with
        // `objects` only).
        std::vector<size_t> moved;
    };
    static Changes changes(const std::optional<Scene>& before, const Scene& now);
    // The scene the card image was last brought up to.
    std::optional<Scene> painted_;
    // Takes the changes since painted_ into the card image's work; returns
    // where the widget must repaint.
    std::optional<QRegion> takeChanges();
    // The same for the objects alone (a paint shows the marks as they are).
    void takeObjectChanges();
    // Takes the objects' changes into the card image's work: painted from
    // the layers when the same objects moved again, else painted anew.
    void take(const Changes& c, const Scene& now);
    // Whether to cut the card for the objects of `c`: when the layered
    // picture is exact, or when each step would paint many objects anew
    // that do not move.
    bool worthCutting(const Changes& c, const Scene& now) const;

    // The card without the feedback, at the widget's device pixel ratio.
    QImage image_;
    // Parts of the card image to paint anew, oldest first: the background,
    // then the objects in stacking order from `next` on, clipped to `region`.
    struct Pass {
        QRegion region;
        size_t next = 0;
        bool started = false;
    };
    std::vector<Pass> passes_;
    size_t objectsPainted_ = 0;
    // Parts of the card image painted anew that no paint has shown yet.
    QRegion unshown_;
    QTimer more_; // a zero timer: the next slice after the events that wait
    Clock clock_;
    void invalidate(const QRegion& region);

    // The multi-selection's marks, painted into a picture of their own when
    // they change and laid over the card by every paint: a card that comes
    // in slices does not draw thousands of them again in each slice.
    struct Marks {
        std::vector<QRectF> rects; // what the picture shows (twips)
        QRgb colour = 0;           // in this colour
        QImage image;              // transparent but for the marks; the widget's size
        QRect bounds;              // where they are painted (pixels)
    };
    Marks marks_;
    size_t marksPainted_ = 0;
    // Brings the marks' picture up to `rects`.
    void paintMarks(const std::vector<QRectF>& rects);

    // The card cut for the objects moving now (see DragLayers), or null.
    std::unique_ptr<DragLayers> layers_;
    // The objects moved by the last change that moved any: while the card
    // is cut (or to be cut), the objects it is cut for.
    std::vector<size_t> lastMoved_;
    // To paint from the layers, cut first when `cut_` is set.
    QRegion layered_;
    bool cut_ = false;
    QTimer settled_;
    // Painted from layers that can differ from the card painted in one go.
    QRegion inexact_;
    // The gesture is over: the card is painted as usual again, and anew
    // where the layers may have left it inexact.
    void endLayers();
    // Paints what waits for the layers into the card image.
    void paintLayered();
    // Paints passes into the card image, oldest first, until all are done or
    // the frame budget from `start` (clock_) is spent.
    void paintPasses(qint64 start);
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
