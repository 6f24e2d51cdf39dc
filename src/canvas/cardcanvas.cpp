#include "canvas/cardcanvas.h"

#include "canvas/hittest.h"
#include "document/render.h"
#include "platform/modal.h"
#include "platform/units.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

namespace canvas {

CardCanvas::CardCanvas(CardEditor* editor, QWidget* parent)
    : QWidget(parent), editor_(editor), pictures_(*editor, [this](const QRegion& region) { update(region); })
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    more_.setSingleShot(true);
    more_.setInterval(0);
    connect(&more_, &QTimer::timeout, this, [this] { update(pictures_.toShow()); });
    // A modal window takes the pointer: a drag does not go on under it.
    modalWatch_ = platform::watchModalWindows(platform::ModalWatch::ReleasesPointer, [this] { endGesture(); });
    syncToModel();
}

CardCanvas::~CardCanvas() { platform::unwatchModalWindows(modalWatch_); }

void CardCanvas::syncToModel()
{
    setFixedSize(platform::twipsToPx(editor_->card.CardWidth), platform::twipsToPx(editor_->card.CardHeight));
    pictures_.setSize(size());
    cardChanged();
}

void CardCanvas::resizeEvent(QResizeEvent* e)
{
    pictures_.setSize(size());
    QWidget::resizeEvent(e);
}

void CardCanvas::cardChanged()
{
    pictures_.cardChanged();
    update();
}

void paintCanvas(QPainter& p, const CardEditor& editor, const QRegion& region)
{
    const doc::SelectionFeedback feedback = editor.edit.feedback();
    doc::paintCard(p, editor.card, screenOptions(region), &feedback);
}

void CardCanvas::paintEvent(QPaintEvent* e)
{
    pictures_.bringUp(devicePixelRatioF());
    // The pictures, then the feedback over them.
    QPainter p(this);
    pictures_.draw(p);
    doc::paintCardFeedback(p, editor_->card, screenOptions(QRegion()), editor_->edit.feedback(false));
    pictures_.shown(e->region());
    if (pictures_.waiting())
        more_.start();
}

void CardCanvas::areaChanged()
{
    if (const std::optional<QRegion> region = pictures_.takeChanges())
        update(*region);
    else
        update();
}

void CardCanvas::keyPressEvent(QKeyEvent* e) { emit keyDown(e->key(), e->modifiers()); }

void CardCanvas::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat())
        pictures_.endLayers();
    QWidget::keyReleaseEvent(e);
}

namespace {
// Pointer positions are whole pixels converted to twips.
float twipsX(const QMouseEvent* e) { return platform::pxToTwips(e->position().toPoint().x()); }
float twipsY(const QMouseEvent* e) { return platform::pxToTwips(e->position().toPoint().y()); }
} // namespace

bool CardCanvas::toObject(const doc::ObjRef& obj, float& x, float& y) const
{
    const doc::CardObject* o = editor_->card.object(obj);
    if (!o)
        return false;
    x -= o->Left;
    y -= o->Top;
    return true;
}

void CardCanvas::track(const QMouseEvent* e, float& x, float& y)
{
    x = twipsX(e);
    y = twipsY(e);
    lastX_ = x;
    lastY_ = y;
    lastMods_ = e->modifiers();
}

void CardCanvas::mousePressEvent(QMouseEvent* e)
{
    float x, y;
    track(e, x, y);
    // A press with no other button held starts a gesture of its own: a
    // capture left from a press whose release never came here (a menu or a
    // dialog took it) ends now.
    const bool fresh = e->buttons() == e->button();
    if (fresh)
        ended_ = false;
    else if (ended_)
        return;
    if (!captured_ || fresh) {
        captured_ = eventTargetAt(*editor_, x, y);
        pressed_ = e->button();
    }
    const doc::ObjRef target = *captured_;
    if (target.isNull())
        emit mouseDown(e->button(), e->modifiers(), x, y);
    else if (toObject(target, x, y))
        emit objectMouseDown(target, e->button(), e->modifiers(), x, y);
}

void CardCanvas::mouseMoveEvent(QMouseEvent* e)
{
    float x, y;
    // No button held while a press is: its release went elsewhere.
    if (captured_ && e->buttons() == Qt::NoButton)
        endGesture();
    track(e, x, y);
    if (ended_) {
        if (e->buttons() != Qt::NoButton)
            return;
        ended_ = false;
    }
    const doc::ObjRef target = captured_ ? *captured_ : eventTargetAt(*editor_, x, y);
    if (target.isNull())
        emit mouseMove(e->buttons(), e->modifiers(), x, y);
    else if (toObject(target, x, y))
        emit objectMouseMove(target, e->buttons(), e->modifiers(), x, y);
}

void CardCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    float x, y;
    track(e, x, y);
    if (ended_) {
        // The release of a press that was ended already.
        if (e->buttons() == Qt::NoButton)
            ended_ = false;
        return;
    }
    const doc::ObjRef target = captured_ ? *captured_ : eventTargetAt(*editor_, x, y);
    if (e->buttons() == Qt::NoButton) {
        captured_.reset();
        pictures_.endLayers();
    }
    // The release of an object that went during the press still ends its
    // gesture; the position is then the card's.
    if (target.isNull()) {
        emit mouseUp(e->button(), e->modifiers(), x, y);
    } else {
        toObject(target, x, y);
        emit objectMouseUp(target, e->button(), e->modifiers(), x, y);
    }
}

void CardCanvas::focusOutEvent(QFocusEvent* e)
{
    // A menu or another window took the keyboard and with it the pointer.
    endGesture();
    QWidget::focusOutEvent(e);
}

void CardCanvas::endCapture()
{
    captured_.reset();
    pictures_.endLayers();
}

void CardCanvas::endGesture()
{
    if (!captured_ || ending_)
        return;
    const doc::ObjRef target = *captured_;
    endCapture();
    if (pressed_ != Qt::LeftButton && pressed_ != Qt::MiddleButton)
        return;
    ended_ = true;
    ending_ = true;
    float x = lastX_, y = lastY_;
    if (target.isNull()) {
        emit mouseUp(pressed_, lastMods_, x, y);
    } else {
        toObject(target, x, y);
        emit objectMouseUp(target, pressed_, lastMods_, x, y);
    }
    ending_ = false;
}

} // namespace canvas
