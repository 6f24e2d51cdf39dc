#include "document/render.h"

#include "document/cardfile.h"
#include "document/textmetrics.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace doc {
namespace {

constexpr double Px = platform::TwipsPerPixel; // twips per card pixel
constexpr double HatchStep = 8 * Px;           // hatch lines every 8 pixels

QColor colour(quint32 bgr) { return platform::toQColor(bgr); }

// A pen never grows past the widest width the line panel offers, whatever
// the object holds.
int penPixels(qint16 borderWidth) { return std::clamp<int>(borderWidth, 1, MaxBorderWidth); }

// Border and line styles: 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot,
// 6 inside solid. Dashes are drawn only by one-pixel pens; wider pens are solid.
QPen stylePen(quint32 bgr, int style, int widthPx, Qt::PenCapStyle solidCap, Qt::PenJoinStyle join)
{
    QPen pen(colour(bgr), widthPx * Px, Qt::SolidLine, solidCap, join);
    if (widthPx == 1 && style >= BorderDash && style <= BorderDashDotDot) {
        static const QList<qreal> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
        pen.setDashPattern(style == BorderDash      ? dash
                           : style == BorderDot     ? dot
                           : style == BorderDashDot ? dashDot
                                                    : dashDotDot);
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

// Whether anything of `box`, grown by `margin` on each side (plus a pixel for
// smoothed edges), falls inside `visible`: objects wholly outside the card
// or the clip cost nothing.
bool shows(const QRectF& box, const QRectF& visible, double margin = 0)
{
    const double m = margin + Px;
    return box.adjusted(-m, -m, m, m).intersects(visible);
}

// A one-pixel frame just inside a box (a label's or an image's BorderSolid).
void paintSingleBorder(QPainter& p, const QRectF& box, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, Px, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(Px / 2, Px / 2, -Px / 2, -Px / 2));
    p.restore();
}

// What painting a caption needs, worked out once and kept between frames:
// the font and its metrics, where the lines start and, for the alignments
// that place a line by its width, the widths. An entry holds the values it
// was made from and serves an object only while the object still has them,
// so a caption or font edit can never paint stale text.
class LabelText {
public:
    explicit LabelText(const CardObject& o)
        : caption_(o.Caption), fontName_(o.FontName), fontSize_(o.FontSize), bold_(o.FontBold),
          italic_(o.FontItalic), underline_(o.FontUnderline), font_(labelFont(o)), fm_(font_),
          metrics_(lineMetrics(font_))
    {
    }

    bool madeFrom(const CardObject& o) const
    {
        return fontSize_ == o.FontSize && bold_ == o.FontBold && italic_ == o.FontItalic &&
               underline_ == o.FontUnderline && same(fontName_, o.FontName) && same(caption_, o.Caption);
    }

    const QFont& font() const { return font_; }
    const LineMetrics& metrics() const { return metrics_; }

    // Line `i` of the caption (split as labelLines does), or false past the
    // last. Lines are found as painting first asks for them.
    bool line(size_t i, QString* text)
    {
        while (lines_.size() <= i && next_ >= 0)
            splitNext();
        if (i >= lines_.size())
            return false;
        *text = QString::fromRawData(caption_.constData() + lines_[i].start, lines_[i].length);
        return true;
    }
    // The advance of line `i` (one `line` has returned), measured on first need.
    double width(size_t i, const QString& text)
    {
        Line& l = lines_[i];
        if (l.width < 0)
            l.width = fm_.horizontalAdvance(text);
        return l.width;
    }

    unsigned lastFrame = 0;

private:
    struct Line {
        qsizetype start, length;
        double width = -1;
    };

    // Copies share their text: the same storage is the same text, and the
    // entry's own copy keeps that storage from being changed in place.
    static bool same(const QString& a, const QString& b)
    {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    }

    void splitNext()
    {
        Line l{next_, 0};
        next_ = nextLabelLine(caption_, next_, &l.length);
        lines_.push_back(l);
    }

    QString caption_, fontName_;
    float fontSize_;
    bool bold_, italic_, underline_;
    QFont font_;
    QFontMetricsF fm_;
    LineMetrics metrics_;
    std::vector<Line> lines_;
    qsizetype next_ = 0; // where the next line starts; -1 when all are found
};

// The captions painted lately, by object, one cache a thread: the window's
// thread paints the canvas while a print run paints its page on a thread of
// its own, and neither may drop or replace an entry the other is drawing
// with. paintCardObjects drops the entries of objects its thread has not
// painted for a few frames (deleted objects, other cards).
struct LabelTextCache {
    std::unordered_map<const CardObject*, LabelText> entries;
    unsigned frame = 0;

    LabelText& of(const CardObject& o)
    {
        auto it = entries.find(&o);
        if (it == entries.end() || !it->second.madeFrom(o))
            it = entries.insert_or_assign(&o, LabelText(o)).first;
        it->second.lastFrame = frame;
        return it->second;
    }
    void endFrame()
    {
        std::erase_if(entries, [this](const auto& e) { return frame - e.second.lastFrame > 2; });
        ++frame;
    }
};

LabelTextCache& labelTexts()
{
    thread_local LabelTextCache cache;
    return cache;
}

void paintLabel(QPainter& p, const CardObject& o, const QRectF& visible)
{
    const QRectF box(o.Left, o.Top, o.Width, o.Height);
    if (!(box.width() > 0 && box.height() > 0) ||
        !shows(box, visible, InkReach * cardTextPixels(double(o.FontSize)) * Px))
        return;
    p.save();
    if (o.BackStyle != BackTransparent)
        p.fillRect(box, colour(o.BackColor));
    double inset = 0;
    if (o.BorderStyle == BorderSolid) {
        paintSingleBorder(p, box, Qt::black);
        inset = 1;
    }

    // Text is laid out in card pixels, where the label font is sized. It
    // shows within its box, and its glyphs whole where they reach a little
    // past it (a substitute face's glyphs, the lean of italic letters).
    LabelText& text = labelTexts().of(o);
    const LineMetrics& m = text.metrics();
    p.setClipRect(box.adjusted(-m.left * Px, -m.above * Px, m.right * Px, m.below * Px), Qt::IntersectClip);
    p.scale(Px, Px);
    const QRectF inner(box.left() / Px + inset, box.top() / Px + inset, box.width() / Px - 2 * inset,
                       box.height() / Px - 2 * inset);
    p.setFont(text.font());
    p.setPen(colour(o.ForeColor));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double ascent = m.ascent, lineHeight = m.lineHeight;
    // Lines more than a line's height above or below what shows are not drawn.
    const double shownTop = visible.top() / Px - lineHeight, shownBottom = visible.bottom() / Px + lineHeight;
    const double bottom = std::min(inner.bottom(), shownBottom);
    double baseline = inner.top() + ascent;
    QString line;
    for (size_t i = 0; text.line(i, &line); ++i) {
        if (!line.isEmpty() && baseline - ascent + lineHeight >= shownTop) {
            double x = inner.left();
            if (o.Alignment == TextRight)
                x = inner.right() - text.width(i, line);
            else if (o.Alignment == TextCentre)
                x = inner.left() + (inner.width() - text.width(i, line)) / 2;
            p.drawText(QPointF(x, baseline), line);
        }
        baseline += lineHeight;
        if (baseline - ascent > bottom)
            break;
    }
    p.restore();
}

void paintImage(QPainter& p, const CardObject& o, const QRectF& visible)
{
    const QRectF box(o.Left, o.Top, o.Width, o.Height);
    if (!(box.width() > 0 && box.height() > 0) || !shows(box, visible))
        return;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    if (!o.Picture.isNull()) {
        if (o.Stretch) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(box, o.Picture);
        } else {
            p.drawImage(QRectF(box.left(), box.top(), o.Picture.width() * Px, o.Picture.height() * Px), o.Picture);
        }
    }
    if (o.BorderStyle == BorderSolid)
        paintSingleBorder(p, box, Qt::black);
    p.restore();
}

QPainterPath shapePath(int kind, const QRectF& r)
{
    QPainterPath path;
    switch (kind) {
    case ShapeOval:
    case ShapeCircle:
        path.addEllipse(r);
        break;
    case ShapeRoundedRectangle:
    case ShapeRoundedSquare: {
        const double radius = shapeCornerRadius(r);
        path.addRoundedRect(r, radius, radius);
        break;
    }
    default:
        path.addRect(r);
        break;
    }
    return path;
}

// Hatch lines of the hatched fill styles over `frame`, one pixel wide, every 8
// pixels, aligned to the card's corner so neighbouring shapes match. Only
// the lines crossing `shown` (within `frame`) are drawn, each from one side
// of `frame` to the other, so that a line is the same line whatever shows.
void paintHatch(QPainter& p, int fillStyle, const QRectF& frame, const QRectF& shown, const QColor& c)
{
    const bool horizontal = fillStyle == FillHorizontalLines || fillStyle == FillCross;
    const bool vertical = fillStyle == FillVerticalLines || fillStyle == FillCross;
    const bool up = fillStyle == FillUpwardDiagonal || fillStyle == FillDiagonalCross;     // "/"
    const bool down = fillStyle == FillDownwardDiagonal || fillStyle == FillDiagonalCross; // "\"
    p.setPen(QPen(c, Px, Qt::SolidLine, Qt::FlatCap));
    // Lines lie at whole multiples of the step from the card's corner,
    // counted, not summed, so that the same line comes out the same
    // whatever part of the card is painted.
    const auto below = [](double v) { return std::floor(v / HatchStep); };
    const auto above = [](double v) { return std::ceil(v / HatchStep); };
    // The ends of every line.
    const double l = below(frame.left()) * HatchStep, t = below(frame.top()) * HatchStep;
    const double r = frame.right() + HatchStep, b = frame.bottom() + HatchStep;
    // The lines drawn: those crossing `shown`.
    if (horizontal)
        for (double n = below(shown.top()); n <= above(shown.bottom()); ++n)
            p.drawLine(QPointF(l, n * HatchStep + Px / 2), QPointF(r, n * HatchStep + Px / 2));
    if (vertical)
        for (double n = below(shown.left()); n <= above(shown.right()); ++n)
            p.drawLine(QPointF(n * HatchStep + Px / 2, t), QPointF(n * HatchStep + Px / 2, b));
    // Diagonals x + y = k ("/") and x - y = k ("\").
    if (up)
        for (double n = below(shown.left() + shown.top()); n <= above(shown.right() + shown.bottom()); ++n) {
            const double k = n * HatchStep;
            p.drawLine(QPointF(k - t, t), QPointF(k - b, b));
        }
    if (down)
        for (double n = below(shown.left() - shown.bottom()); n <= above(shown.right() - shown.top()); ++n) {
            const double k = n * HatchStep;
            p.drawLine(QPointF(k + t, t), QPointF(k + b, b));
        }
}

// `visible`: what shows of the card; `card`: the card, where hatch lines end.
void paintShape(QPainter& p, const CardObject& o, const QRectF& visible, const QRectF& card)
{
    const QRectF r = shapeRect(o);
    if (!(r.width() > 0 && r.height() > 0) || !shows(r, visible))
        return;
    const bool curved = o.Shape >= ShapeOval && o.Shape <= ShapeRoundedSquare;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, curved);
    const QPainterPath path = shapePath(o.Shape, r);
    if (o.BackStyle != BackTransparent)
        p.fillPath(path, colour(o.BackColor));
    if (o.FillStyle == FillSolid) {
        p.fillPath(path, colour(o.FillColor));
    } else if (o.FillStyle >= FillHorizontalLines && o.FillStyle <= FillDiagonalCross) {
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        p.setRenderHint(QPainter::Antialiasing, false);
        paintHatch(p, o.FillStyle, r.intersected(card), r.intersected(visible), colour(o.FillColor));
        p.restore();
    }
    if (o.BorderStyle >= BorderSolid && o.BorderStyle <= BorderInsideSolid) {
        // The whole border lies inside the shape's box.
        const int w = penPixels(o.BorderWidth);
        const double half = std::min(w * Px, std::min(r.width(), r.height())) / 2;
        const QRectF pr = r.adjusted(half, half, -half, -half);
        p.setPen(stylePen(o.BorderColor, o.BorderStyle, w, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        if (pr.width() <= 0 || pr.height() <= 0)
            p.fillPath(path, colour(o.BorderColor));
        else if (o.Shape == ShapeRoundedRectangle || o.Shape == ShapeRoundedSquare) {
            const double radius = std::max(0.0, shapeCornerRadius(r) - half);
            p.drawRoundedRect(pr, radius, radius);
        } else if (curved)
            p.drawEllipse(pr);
        else
            p.drawRect(pr);
    }
    p.restore();
}

void paintLine(QPainter& p, const CardObject& o, const QRectF& visible)
{
    if (o.BorderStyle < BorderSolid || o.BorderStyle > BorderInsideSolid)
        return;
    const QPointF a(o.X1, o.Y1), b(o.X2, o.Y2);
    const int w = penPixels(o.BorderWidth);
    // The round caps reach half the pen past the ends.
    if (!shows(QRectF(a, b).normalized(), visible, w * Px))
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, a.x() != b.x() && a.y() != b.y());
    p.setPen(stylePen(o.BorderColor, o.BorderStyle, w, Qt::RoundCap, Qt::RoundJoin));
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
    p.restore();
}

// Multi-selection handles: outlines in `colour`, aliased, on a painter
// with no brush.
void paintMarkRects(QPainter& p, const std::vector<QRectF>& marks, const QColor& colour)
{
    p.setPen(QPen(colour, Px, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.drawRects(marks.data(), int(marks.size()));
}

void paintFeedback(QPainter& p, const SelectionFeedback& f)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // Multi-selection handles in the system highlight colour.
    paintMarkRects(p, f.marks, QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight));
    // The dotted frame.
    if (f.frame.width() > 0 && f.frame.height() > 0) {
        p.setPen(stylePen(0, BorderDot, 1, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(f.frame.adjusted(Px / 2, Px / 2, -Px / 2, -Px / 2));
    }
    // Grips: opaque squares in the grip colour.
    const QColor gc = colour(f.gripColor);
    for (const QRectF& g : f.grips)
        p.fillRect(g, gc);
    // Guides: a dotted line through the middle of each guide's box.
    for (const SelectionFeedback::Guide& g : f.guides) {
        p.setPen(QPen(colour(g.color), Px, Qt::DotLine, Qt::FlatCap));
        const QPointF c = g.box.center();
        if (g.horizontal)
            p.drawLine(QPointF(g.box.left(), c.y()), QPointF(g.box.right(), c.y()));
        else
            p.drawLine(QPointF(c.x(), g.box.top()), QPointF(c.x(), g.box.bottom()));
    }
    p.restore();
}

} // namespace

QRectF shapeRect(const CardObject& o)
{
    QRectF r(o.Left, o.Top, o.Width, o.Height);
    if (o.Shape == ShapeSquare || o.Shape == ShapeCircle || o.Shape == ShapeRoundedSquare) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    return r;
}

QRectF paintBounds(const CardObject& o)
{
    double m = (penPixels(o.BorderWidth) + 2) * Px;
    // A text's glyphs may reach a little past its box.
    if (o.Type == ControlType::Label)
        m = std::max(m, (std::ceil(InkReach * cardTextPixels(double(o.FontSize))) + 2) * Px);
    const QRectF r = o.Type == ControlType::Line ? QRectF(QPointF(o.X1, o.Y1), QPointF(o.X2, o.Y2)).normalized()
                                                 : QRectF(o.Left, o.Top, o.Width, o.Height).normalized();
    return r.adjusted(-m, -m, m, m);
}

double shapeCornerRadius(const QRectF& r) { return std::min(r.width(), r.height()) / 4; }

namespace {
void paintObjectIn(QPainter& p, const CardObject& o, const QRectF& visible, const QRectF& card)
{
    switch (o.Type) {
    case ControlType::Label: paintLabel(p, o, visible); break;
    case ControlType::Image: paintImage(p, o, visible); break;
    case ControlType::Shape: paintShape(p, o, visible, card); break;
    case ControlType::Line: paintLine(p, o, visible); break;
    }
}
// The painter scaled to twips and clipped to the card for the life of the
// object; nothing is to be painted when the card or the scale is empty.
class CardPlacement {
public:
    CardPlacement(QPainter& p, const CardDocument& m, const RenderOptions& opts)
        : p_(p), ok_(m.CardWidth > 0 && m.CardHeight > 0 && opts.scale > 0)
    {
        if (!ok_)
            return;
        p.save();
        if (opts.scale != 1.0)
            p.scale(opts.scale, opts.scale);
        if (opts.clipToCard)
            p.setClipRect(QRectF(0, 0, m.CardWidth, m.CardHeight), Qt::IntersectClip);
    }
    ~CardPlacement()
    {
        if (ok_)
            p_.restore();
    }
    CardPlacement(const CardPlacement&) = delete;
    CardPlacement& operator=(const CardPlacement&) = delete;
    explicit operator bool() const { return ok_; }

private:
    QPainter& p_;
    bool ok_;
};

// What shows of `card` on the placed painter: its clip, or the whole card
// where nothing clips.
QRectF shownOf(const QPainter& p, const QRectF& card)
{
    return p.hasClipping() ? p.clipBoundingRect() : card;
}
} // namespace

void paintCardBackground(QPainter& p, const CardDocument& m, const RenderOptions& opts)
{
    const CardPlacement placed(p, m, opts);
    if (!placed)
        return;
    p.fillRect(QRectF(0, 0, m.CardWidth, m.CardHeight), colour(m.CardBackColor));
    if (!m.CardPicture.isNull())
        p.drawImage(QRectF(0, 0, m.CardPicture.width() * Px, m.CardPicture.height() * Px), m.CardPicture);
}

namespace {
// Whether `opts` wants `o` painted (its text kind, the areas it touches).
bool wanted(const RenderOptions& opts, const CardObject& o)
{
    if (!o.Visible)
        return false;
    if (opts.withoutTexts && (o.Kind == KindLabel || o.Kind == KindField))
        return false;
    if (opts.areas.empty())
        return true;
    const QRectF b = paintBounds(o);
    return std::any_of(opts.areas.begin(), opts.areas.end(), [&b](const QRectF& a) { return a.intersects(b); });
}
} // namespace

size_t paintCardObjects(QPainter& p, const CardDocument& m, const RenderOptions& opts, size_t first,
                        const std::function<bool()>& stop, size_t* painted)
{
    const std::vector<const CardObject*> objects = m.objectsInZOrder();
    const CardPlacement placed(p, m, opts);
    if (!placed)
        return objects.size();
    const QRectF card(0, 0, m.CardWidth, m.CardHeight);
    const QRectF visible = shownOf(p, card); // what shows of the card, in twips
    size_t i = first;
    while (i < objects.size()) {
        const CardObject& o = *objects[i++];
        if (!wanted(opts, o))
            continue;
        paintObjectIn(p, o, visible, card);
        if (painted)
            ++*painted;
        if (stop && stop())
            break;
    }
    labelTexts().endFrame();
    return i;
}

void paintCardObjectList(QPainter& p, const CardDocument& m, const RenderOptions& opts,
                         const std::vector<const CardObject*>& objects, size_t* painted)
{
    const CardPlacement placed(p, m, opts);
    if (!placed)
        return;
    const QRectF card(0, 0, m.CardWidth, m.CardHeight);
    const QRectF visible = shownOf(p, card);
    for (const CardObject* o : objects) {
        if (!wanted(opts, *o))
            continue;
        paintObjectIn(p, *o, visible, card);
        if (painted)
            ++*painted;
    }
    // Ends no frame of the caption cache: a list is a part of a frame.
}

void paintCardFeedback(QPainter& p, const CardDocument& m, const RenderOptions& opts,
                       const SelectionFeedback& feedback)
{
    if (const CardPlacement placed(p, m, opts); placed)
        paintFeedback(p, feedback);
}

void paintCardMarks(QPainter& p, const CardDocument& m, const RenderOptions& opts,
                    const std::vector<QRectF>& marks, const QColor& colour)
{
    const CardPlacement placed(p, m, opts);
    if (!placed)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    paintMarkRects(p, marks, colour);
    p.restore();
}

void paintCard(QPainter& p, const CardDocument& m, const RenderOptions& opts, const SelectionFeedback* feedback)
{
    paintCardBackground(p, m, opts);
    paintCardObjects(p, m, opts);
    if (feedback)
        paintCardFeedback(p, m, opts, *feedback);
}

} // namespace doc
