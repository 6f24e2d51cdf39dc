#include "format/gradient.h"

#include "platform/prompts.h"
#include "platform/numbers.h"
#include "platform/units.h"

#include <cmath>
#include <new>

namespace format {
namespace {

struct PointF {
    float X, Y;
};

void RotateAboutCentre(const PointF& centre, PointF& pt, float degrees)
{
    // Degrees to radians.
    const float a = float(degrees * 0.017453292519943278);
    const float dx = pt.X - centre.X, dy = pt.Y - centre.Y;
    const float c = std::cos(a), s = std::sin(a);
    pt.X = centre.X + dx * c + dy * s;
    pt.Y = centre.Y + dy * c - dx * s;
}

double SafeDivide(double a, double b) { return b == 0 ? 0 : a / b; }

// A one-pixel line from `a` towards `b` (the end pixel left out), the
// pixels inside the picture only. Every line is stepped from its own ends,
// so lines one pixel apart stay one pixel apart wherever they are cut.
void drawLine(QImage& img, QPoint a, QPoint b, QRgb colour)
{
    const int dx = std::abs(b.x() - a.x()), dy = -std::abs(b.y() - a.y());
    const int sx = a.x() < b.x() ? 1 : -1, sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy, x = a.x(), y = a.y();
    const int w = img.width(), h = img.height();
    // Stops before plotting b, so a line of zero length plots nothing.
    while (x != b.x() || y != b.y()) {
        if (x >= 0 && y >= 0 && x < w && y < h)
            reinterpret_cast<QRgb*>(img.scanLine(y))[x] = colour;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

quint32 systemColour(quint32 v)
{
    if ((v & 0x80000000u) && (v & 0x7FFFFFFFu) <= 24)
        return platform::fromQColor(platform::toQColor(v));
    return v;
}

} // namespace

qint32 Class11::BlendColors(quint32 lColor1, quint32 lColor2, qint32 lSteps, std::vector<quint32>& laRetColors)
{
    // Fewer than 2 steps becomes 2, which gives just the two end colours.
    if (lSteps < 2)
        lSteps = 2;
    auto channel = [](quint32 c, int shift) { return float((c >> shift) & 0xFF); };
    float start[3], inc[3];
    for (int i = 0; i < 3; ++i) {
        start[i] = channel(lColor1, 8 * i);
        inc[i] = float(SafeDivide(double(channel(lColor2, 8 * i) - start[i]), double(float(lSteps))));
    }
    laRetColors.assign(size_t(lSteps), 0);
    laRetColors.front() = lColor1;
    laRetColors.back() = lColor2;
    // Channels are read from the low byte up. Red 0 to 255 in 4 steps gives inc 63.75: step 1
    // rounds 63.75 to 64, step 2 rounds 127.5 to 128, and the last is 255 as given.
    for (qint32 k = 1; k <= lSteps - 2; ++k) {
        quint32 c = 0;
        for (int i = 0; i < 3; ++i)
            c |= quint32(platform::roundToIntHalfEven(double(start[i]) + double(k) * double(inc[i]))) << (8 * i);
        laRetColors[size_t(k)] = c;
    }
    return lSteps;
}

void Class11::setColor1(quint32 lData) { state_.GradColor1 = systemColour(lData); }
void Class11::setColor2(quint32 lData) { state_.GradColor2 = systemColour(lData); }

void Class11::setAngle(float fData)
{
    // -30 gives 330, and 360 gives 0.
    state_.GradAngle = float(double(fData) - 360.0 * std::floor(double(fData) / 360.0));
}

std::vector<QPoint> Class11::LinePoints(int Width, int Height, float angle, qsizetype pointLimit)
{
    const PointF centre{float(Width / 2), float(Height / 2)};
    const float m = float(Width > Height ? Width : Height);
    // The half length covers half the diagonal of a square on the longer side, plus a pixel, so
    // each line crosses the whole picture at any angle.
    const float r = (std::sqrt(m * m + m * m) + 2.0f) / 2.0f;
    PointF ends[2] = {{centre.X - r, centre.Y}, {centre.X + r, centre.Y}};
    const double turned = double(angle) + 90.0;
    const float T = float(turned - 360.0 * std::floor(turned / 360.0));
    RotateAboutCentre(centre, ends[0], T);
    RotateAboutCentre(centre, ends[1], T);

    const bool steep = std::fabs(ends[0].Y - ends[1].Y) >= std::fabs(ends[0].X - ends[1].X);
    const float maxX = std::max(ends[0].X, ends[1].X), minX = std::min(ends[0].X, ends[1].X);
    const float maxY = std::max(ends[0].Y, ends[1].Y), minY = std::min(ends[0].Y, ends[1].Y);
    const int row = (angle >= 0 && angle <= 90) ? 0 : (angle > 90 && angle <= 180) ? 1 : (angle > 180 && angle <= 270) ? 2 : 3;
    float offX = 0, offY = 0;
    int shiftX = 0, shiftY = 0;
    // Example: 100 x 100 at angle 0 gives a vertical line from (0,122) to (0,-22). Steep lines of
    // rows 0 and 3 start at the left edge and step right; the others start at the right edge and
    // step left.
    if (steep) {
        const bool forward = row == 0 || row == 3;
        offX = forward ? -maxX : float(Width) - minX;
        shiftX = forward ? 1 : -1;
    } else {
        const bool upward = row == 0 || row == 1;
        offY = upward ? float(Height) - minY : -maxY;
        shiftY = upward ? -1 : 1;
    }
    auto past = [&](const QPoint& p) {
        if (shiftX > 0)
            return p.x() > Width;
        if (shiftX < 0)
            return p.x() < 0;
        return shiftY > 0 ? p.y() > Height : p.y() < 0;
    };

    std::vector<QPoint> pts;
    pts.reserve(1000);
    pts.emplace_back(platform::roundToIntHalfEven(double(ends[0].X + offX)), platform::roundToIntHalfEven(double(ends[0].Y + offY)));
    pts.emplace_back(platform::roundToIntHalfEven(double(ends[1].X + offX)), platform::roundToIntHalfEven(double(ends[1].Y + offY)));
    for (;;) {
        // Hitting pointLimit throws bad_alloc, which PaintGradient catches and reports like a real
        // allocation failure.
        if (pointLimit >= 0 && qsizetype(pts.size()) >= pointLimit)
            throw std::bad_alloc();
        if (pts.size() % 1000 == 0)
            pts.reserve(pts.size() + 1000);
        const QPoint& back2 = pts[pts.size() - 2];
        pts.emplace_back(back2.x() + shiftX, back2.y() + shiftY);
        // In the 100 x 100 example, the loop ends after lines x = 0..101, which is 204 points.
        if (past(pts[pts.size() - 1]) && past(pts[pts.size() - 2]))
            break;
    }
    return pts;
}

qint32 Class11::PaintGradient(QImage& p, int Width, int Height)
{
    // A failed step is reported once and ends the painting; running it again
    // would fail the same way.
    try {
        const std::vector<QPoint> pts = LinePoints(Width, Height, state_.GradAngle, pointLimit);
        const qint32 n = qint32(pts.size());
        std::vector<quint32> colours;
        // One colour per line. In the example, 204 points give 102 colours, with colour 0 at x =
        // 0.
        BlendColors(state_.GradColor1, state_.GradColor2, platform::roundToIntHalfEven(n / 2.0), colours);
        qint32 k = 0;
        for (; 2 * k <= n - 2; ++k)
            drawLine(p, pts[size_t(2 * k)], pts[size_t(2 * k + 1)],
                     platform::toQColor(colours[size_t(k)] & 0x00FFFFFFu).rgb());
        return 2 * k;
    } catch (const std::exception& ex) {
        const QString text = QString::fromLocal8Bit(ex.what());
        if (reportError)
            reportError(text);
        else
            platform::MsgBox(text, platform::vbExclamation, QStringLiteral("GradientRect.cls"));
        return 0;
    }
}

bool Class11::Draw(QImage& target)
{
    const int w = target.width(), h = target.height();
    if (w <= 1 || h <= 1)
        return false;
    // drawLine writes QRgb values straight into scan lines, so any other format is first turned
    // into 32-bit RGB.
    if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    return PaintGradient(target, w, h) > 0;
}

} // namespace format
