#pragma once
// The pictures the card canvas shows: the card painted in an image of its
// own (without the editor's feedback), the multi-selection's marks in a
// picture of theirs, and while the same objects keep moving the card cut
// into layers around them (DragLayers). The canvas asks them to come up to
// date at each paint and lays them down with the feedback over them; what
// changed (ChangedArea) is painted anew into them. A card whose paint fits
// in a frame budget comes whole at its first paint; one that does not (tens
// of thousands of objects, hostile files) comes in slices of that budget,
// the window's events handled between them, so that no card holds the
// window up for long. Where many objects moved, what is painted anew is kept
// to a simple region (the cells they touch of a coarse grid), so that a
// large selection moves at the cost of a repaint of the card at most; when
// the same objects move step after step, the card is cut into layers around
// them so that a step paints them alone.
//
// The pictures kept, and when each is made and let go:
// - image_: the card without the feedback, at the canvas's pixel size and
//   ratio. Made and painted whole at the first paint and whenever that size
//   or ratio changes; otherwise kept for the canvas's life and painted anew
//   only where a change lands (passes_, in slices).
// - marks_: the multi-selection's marks, transparent elsewhere, at the
//   size and ratio of image_. Painted at a paint when the marks, their
//   colour or image_'s size or ratio changed; dropped when the selection
//   has no marks.
// - DragLayers (base and layers): cut at the next paint once the same
//   objects have moved twice running and cutting is worth it
//   (worthCutting); each part is painted where a step first needs it.
//   Dropped by endLayers(): when the press ends or a key is released (the
//   canvas tells), when anything else changes (invalidate), or when the
//   moves have stopped for SettleMs; what was painted from them, and where
//   they may have left the picture inexact, is then painted anew into
//   image_.
// - ChangedArea holds no picture: only the pixels a change touches.
#include "canvas/cardeditor.h"
#include "canvas/changedarea.h"
#include "canvas/draglayers.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace canvas {

class CardPictures {
public:
    // `repaint` is told where the canvas must show the pictures anew when
    // they change outside a paint (the layers let go once the moves settled).
    CardPictures(const CardEditor& editor, std::function<void(const QRegion&)> repaint);
    CardPictures(const CardPictures&) = delete;
    CardPictures& operator=(const CardPictures&) = delete;

    // The frame budget: the time a paint spends on painting card objects
    // before it shows what it has.
    static constexpr int SliceMs = 40;
    // Objects a paint paints whatever the time (each costs a few ms at most).
    static constexpr size_t MinObjectsPerPaint = 32;
    // Moves that end without a release end the layers after this long.
    static constexpr int SettleMs = 400;
    // Objects that stay but are painted anew by a step, from which on the
    // card is cut even where the layered picture can differ by rounding
    // (smoothed edges, text) from the card painted in one go until the
    // gesture ends.
    static constexpr size_t MinStillObjects = 128;

    // What paints measure their time with: milliseconds from any fixed point,
    // never going back. A steady clock unless set (tests set a scripted one).
    using Clock = std::function<qint64()>;
    void setClock(Clock clock);
    // The card's size in pixels (the canvas's).
    void setSize(const QSize& size);

    // Anything of the card may have changed: all of it is painted anew.
    void cardChanged();
    // Takes in what moved, was resized, shown or hidden since the last paint
    // and the marks; returns where the canvas must repaint (nullopt for all).
    std::optional<QRegion> takeChanges();
    // Where takeChanges would have the canvas repaint, taking nothing.
    std::optional<QRegion> dirtyRegion() const;
    // The gesture is over: the card is painted as usual again, and anew
    // where the layers may have left it inexact.
    void endLayers();

    // A paint: brings the pictures up to the card at `ratio` (device pixels
    // a pixel), painting card objects until the frame budget is spent.
    void bringUp(qreal ratio);
    // Lays the card image, through the card's own clip, then the marks'
    // picture onto `p`, a painter on the canvas.
    void draw(QPainter& p) const;
    // A paint showed `region`.
    void shown(const QRegion& region);
    // Whether a paint has more to show: parts painted but not shown, or
    // passes not done.
    bool waiting() const { return !passes_.empty() || !unshown_.isEmpty(); }
    // Where that is.
    QRegion toShow() const;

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

private:
    const CardEditor& editor_;
    std::function<void(const QRegion&)> repaint_;
    Clock clock_;
    QRect rect_; // the card in pixels

    // What the last paint showed: the paint bounds of every object in
    // stacking order (empty when hidden), then the marks, in twips.
    struct Scene {
        std::vector<doc::ObjRef> objects;
        std::vector<QRectF> rects;
        quint32 gripColor = 0;
    };
    // The scene as it is now; without the marks when `marks` is false.
    Scene scene(bool marks = true) const;
    // The marks' part of the scene as it is now, appended to `s`: the
    // window's own (OwnMarks: the grips, the frame's edges, the guides),
    // then the multi-selection's.
    void appendMarks(Scene& s) const;
    static constexpr size_t OwnMarks = 8 + 4 + 2;
    void appendOwnMarks(std::vector<QRectF>& rects) const;
    // Where the canvas must show anew: `objects`, and the marks that differ
    // from `was` to `is`: the OwnMarks first one by one, then `selMarks`
    // of the multi-selection's, one by one while few (FewMarks) moved,
    // else together with all else in their bounds.
    static constexpr size_t FewMarks = ChangedArea::ExactRects / 2;
    static QRegion shownRegion(const QRegion& objects, const QRectF* wasOwn, const QRectF* isOwn,
                               const QRectF* was, const QRectF* is, size_t selMarks);
    // What changed from `before` to `now`: the pixels the card image must be
    // painted anew in (`objects`, nullopt for all) and those the canvas must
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
    // How painted_ follows the card without looking at every object: each
    // array's place in its record of writes (ControlArray::writeCount),
    // the stacking list it was made from, and where each object is in it
    // (by kind, then index: its place in painted_->objects, Unlisted or
    // Unloaded). `follows_` is false where the card cannot be followed so
    // (an object listed twice, a list past the most a card holds).
    static constexpr int Unlisted = -1, Unloaded = -2;
    bool follows_ = false;
    std::array<quint64, std::size(doc::ObjectKinds)> places_{};
    std::vector<doc::ZEntry> zList_;
    std::array<std::vector<int>, std::size(doc::ObjectKinds)> placeOf_;
    // painted_ is the card's scene as it is now: follow the card from here.
    void follow();
    // The places in painted_->objects of the objects written since painted_
    // last followed the card, ascending; false when the stacking list or
    // which objects are loaded may have changed (every object compared then).
    bool writtenPlaces(std::vector<size_t>& out);
    // Brings painted_'s objects up to the card: what changed (no `shown`).
    // When the objects themselves changed (`objects` nullopt), painted_
    // is the whole scene as it is now, the marks included.
    Changes objectChanges();
    // The same as takeChanges for the objects alone (a paint shows the
    // marks as they are).
    void takeObjectChanges();
    // Takes the objects' changes into the card image's work: painted from
    // the layers when the same objects moved again, else painted anew.
    void take(const Changes& c);
    // Whether to cut the card for the objects of `c`: when the layered
    // picture is exact, or when each step would paint many objects anew
    // that do not move.
    bool worthCutting(const Changes& c, const Scene& now) const;

    // The card without the feedback, at the canvas's device pixel ratio.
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
    void invalidate(const QRegion& region);
    // Paints passes into the card image, oldest first, until all are done or
    // the frame budget from `start` (clock_) is spent.
    void paintPasses(qint64 start);

    // The multi-selection's marks, painted into a picture of their own when
    // they change and laid over the card by every paint: a card that comes
    // in slices does not draw thousands of them again in each slice.
    struct Marks {
        std::vector<QRectF> rects; // what the picture shows (twips)
        QRgb colour = 0;           // in this colour
        QImage image;              // transparent but for the marks; the card image's size
        QRect bounds;              // where they are painted (pixels)
    };
    Marks marks_;
    size_t marksPainted_ = 0;
    // Marks from which on the picture is painted on a thread of its own,
    // beside the card objects a paint paints (a nudge of a large selection
    // paints both anew).
    static constexpr size_t MarksOnThread = 128;
    // Brings the marks' picture up to `rects`; what paints them, when it
    // runs beside the caller, is the thread returned (to join before the
    // picture is used).
    [[nodiscard]] std::thread paintMarks(const std::vector<QRectF>& rects);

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
    // Paints what waits for the layers into the card image.
    void paintLayered();
};

} // namespace canvas
