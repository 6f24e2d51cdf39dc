#include "document/render.h"

#include "document/textmetrics.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace doc {
namespace {

constexpr double Px = platform::TwipsPerPixel; // twips per card pixel
constexpr double HatchStep = 8 * Px;           // hatch lines every 8 pixels

QColor colour(quint32 bgr) { return platform::toQColor(bgr); }

int penPixels(qint16 borderWidth) { return std::max<int>(1, borderWidth); }

// Border and line styles: 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot,
// 6 inside solid. Dashes are drawn only by one-pixel pens; wider pens are solid.
QPen stylePen(quint32 bgr, int style, int widthPx, Qt::PenCapStyle solidCap, Qt::PenJoinStyle join)
{
    QPen pen(colour(bgr), widthPx * Px, Qt::SolidLine, solidCap, join);
    if (widthPx == 1 && style >= 2 && style <= 5) {
        static const QList<qreal> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3};
        pen.setDashPattern(style == 2 ? dash : style == 3 ? dot : style == 4 ? dashDot : dashDotDot);
        pen.setCapStyle(Qt::FlatCap);
    }
    return pen;
}

// A one-pixel frame just inside a box (label and image BorderStyle 1).
void paintSingleBorder(QPainter& p, const QRectF& box, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(c, Px, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box.adjusted(Px / 2, Px / 2, -Px / 2, -Px / 2));
    p.restore();
}

void paintLabel(QPainter& p, const CardObject& o)
{
    const QRectF box(o.Left, o.Top, o.Width, o.Height);
    if (!(box.width() > 0 && box.height() > 0))
        return;
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    if (o.BackStyle != 0)
        p.fillRect(box, colour(o.BackColor));
    double inset = 0;
    if (o.BorderStyle == 1) {
        paintSingleBorder(p, box, Qt::black);
        inset = 1;
    }

    // Text is laid out in card pixels, where the label font is sized.
    p.scale(Px, Px);
    const QRectF inner(box.left() / Px + inset, box.top() / Px + inset, box.width() / Px - 2 * inset,
                       box.height() / Px - 2 * inset);
    const QFont font = labelFont(o);
    const QFontMetricsF fm(font);
    p.setFont(font);
    p.setPen(colour(o.ForeColor));
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const double lineHeight = labelLineHeight(fm);
    double baseline = inner.top() + fm.ascent();
    for (const QString& line : labelLines(o.Caption)) {
        if (!line.isEmpty()) {
            const double w = fm.horizontalAdvance(line);
            double x = inner.left();
            if (o.Alignment == 1)
                x = inner.right() - w;
            else if (o.Alignment == 2)
                x = inner.left() + (inner.width() - w) / 2;
            p.drawText(QPointF(x, baseline), line);
        }
        baseline += lineHeight;
        if (baseline - fm.ascent() > inner.bottom())
            break;
    }
    p.restore();
}

void paintImage(QPainter& p, const CardObject& o)
{
    const QRectF box(o.Left, o.Top, o.Width, o.Height);
    if (!(box.width() > 0 && box.height() > 0))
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
    if (o.BorderStyle == 1)
        paintSingleBorder(p, box, Qt::black);
    p.restore();
}

QPainterPath shapePath(int kind, const QRectF& r)
{
    QPainterPath path;
    switch (kind) {
    case 2:
    case 3:
        path.addEllipse(r);
        break;
    case 4:
    case 5: {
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

// Hatch lines of fill styles 2..7 over `bounds`, one pixel wide, every 8
// pixels, aligned to the card's corner so neighbouring shapes match.
void paintHatch(QPainter& p, int fillStyle, const QRectF& bounds, const QColor& c)
{
    const bool horizontal = fillStyle == 2 || fillStyle == 6;
    const bool vertical = fillStyle == 3 || fillStyle == 6;
    const bool up = fillStyle == 4 || fillStyle == 7;   // "/"
    const bool down = fillStyle == 5 || fillStyle == 7; // "\"
    p.setPen(QPen(c, Px, Qt::SolidLine, Qt::FlatCap));
    const double l = std::floor(bounds.left() / HatchStep) * HatchStep;
    const double t = std::floor(bounds.top() / HatchStep) * HatchStep;
    const double r = bounds.right() + HatchStep;
    const double b = bounds.bottom() + HatchStep;
    if (horizontal)
        for (double y = t; y < b; y += HatchStep)
            p.drawLine(QPointF(l, y + Px / 2), QPointF(r, y + Px / 2));
    if (vertical)
        for (double x = l; x < r; x += HatchStep)
            p.drawLine(QPointF(x + Px / 2, t), QPointF(x + Px / 2, b));
    // Diagonals x + y = k ("/") and x - y = k ("\").
    const double span = (r - l) + (b - t);
    if (up)
        for (double k = l + t; k < l + t + span + HatchStep; k += HatchStep)
            p.drawLine(QPointF(k - t, t), QPointF(k - b, b));
    if (down)
        for (double k = l - b; k < r - t + HatchStep; k += HatchStep)
            p.drawLine(QPointF(k + t, t), QPointF(k + b, b));
}

void paintShape(QPainter& p, const CardObject& o)
{
    const QRectF r = shapeRect(o);
    if (!(r.width() > 0 && r.height() > 0))
        return;
    const bool curved = o.Shape >= 2 && o.Shape <= 5;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, curved);
    const QPainterPath path = shapePath(o.Shape, r);
    if (o.BackStyle != 0)
        p.fillPath(path, colour(o.BackColor));
    if (o.FillStyle == 0) {
        p.fillPath(path, colour(o.FillColor));
    } else if (o.FillStyle >= 2 && o.FillStyle <= 7) {
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        p.setRenderHint(QPainter::Antialiasing, false);
        paintHatch(p, o.FillStyle, r, colour(o.FillColor));
        p.restore();
    }
    if (o.BorderStyle >= 1 && o.BorderStyle <= 6) {
        // The whole border lies inside the shape's box.
        const int w = penPixels(o.BorderWidth);
        const double half = std::min(w * Px, std::min(r.width(), r.height())) / 2;
        const QRectF pr = r.adjusted(half, half, -half, -half);
        p.setPen(stylePen(o.BorderColor, o.BorderStyle, w, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        if (pr.width() <= 0 || pr.height() <= 0)
            p.fillPath(path, colour(o.BorderColor));
        else if (o.Shape == 4 || o.Shape == 5) {
            const double radius = std::max(0.0, shapeCornerRadius(r) - half);
            p.drawRoundedRect(pr, radius, radius);
        } else if (curved)
            p.drawEllipse(pr);
        else
            p.drawRect(pr);
    }
    p.restore();
}

void paintLine(QPainter& p, const CardObject& o)
{
    if (o.BorderStyle < 1 || o.BorderStyle > 6)
        return;
    const QPointF a(o.X1, o.Y1), b(o.X2, o.Y2);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, a.x() != b.x() && a.y() != b.y());
    p.setPen(stylePen(o.BorderColor, o.BorderStyle, penPixels(o.BorderWidth), Qt::RoundCap, Qt::RoundJoin));
    if (a == b)
        p.drawPoint(a);
    else
        p.drawLine(a, b);
    p.restore();
}

void paintFeedback(QPainter& p, const SelectionFeedback& f)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    // Multi-selection handles: outlines in the system highlight colour.
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    p.setPen(QPen(highlight, Px, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    for (const QRectF& r : f.marks)
        p.drawRect(r);
    // The dotted frame.
    if (f.frame.width() > 0 && f.frame.height() > 0) {
        p.setPen(stylePen(0, 3, 1, Qt::SquareCap, Qt::MiterJoin));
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
    if (o.Shape == 1 || o.Shape == 3 || o.Shape == 5) {
        const double side = std::min(r.width(), r.height());
        r = QRectF(r.left() + (r.width() - side) / 2, r.top() + (r.height() - side) / 2, side, side);
    }
    return r;
}

QRectF paintBounds(const CardObject& o)
{
    const double m = (penPixels(o.BorderWidth) + 2) * Px;
    const QRectF r = o.Type == ControlType::Line ? QRectF(QPointF(o.X1, o.Y1), QPointF(o.X2, o.Y2)).normalized()
                                                 : QRectF(o.Left, o.Top, o.Width, o.Height).normalized();
    return r.adjusted(-m, -m, m, m);
}

double shapeCornerRadius(const QRectF& r) { return std::min(r.width(), r.height()) / 4; }

void paintObject(QPainter& p, const CardObject& o)
{
    switch (o.Type) {
    case ControlType::Label: paintLabel(p, o); break;
    case ControlType::Image: paintImage(p, o); break;
    case ControlType::Shape: paintShape(p, o); break;
    case ControlType::Line: paintLine(p, o); break;
    }
}

void paintCard(QPainter& p, const CardDocument& m, const RenderOptions& opts, const SelectionFeedback* feedback)
{
    if (!(m.CardWidth > 0 && m.CardHeight > 0) || !(opts.scale > 0))
        return;
    p.save();
    p.scale(opts.scale, opts.scale);
    const QRectF card(0, 0, m.CardWidth, m.CardHeight);
    p.setClipRect(card, Qt::IntersectClip);
    p.fillRect(card, colour(m.CardBackColor));
    if (!m.CardPicture.isNull())
        p.drawImage(QRectF(0, 0, m.CardPicture.width() * Px, m.CardPicture.height() * Px), m.CardPicture);
    const auto wanted = [&opts](const CardObject& o) {
        if (opts.areas.empty())
            return true;
        const QRectF b = paintBounds(o);
        return std::any_of(opts.areas.begin(), opts.areas.end(), [&b](const QRectF& a) { return a.intersects(b); });
    };
    for (const CardObject* o : m.objectsInZOrder())
        if (o->Visible && wanted(*o))
            paintObject(p, *o);
    if (feedback)
        paintFeedback(p, *feedback);
    p.restore();
}

} // namespace doc
