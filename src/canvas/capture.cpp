#include "canvas/capture.h"

#include "document/render.h"
#include "platform/clipboard.h"
#include "platform/units.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace canvas {

QImage captureCard(const doc::CardDocument& m)
{
    const int w = std::max(1, platform::twipsToPx(m.CardWidth));
    const int h = std::max(1, platform::twipsToPx(m.CardHeight));
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    doc::RenderOptions opts;
    opts.scale = 1.0 / double(platform::TwipsPerPixel);
    doc::paintCard(p, m, opts);
    p.end();
    return img;
}

namespace {
QImage grabScreen(int left, int top, int width, int height)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->grabWindow(0, left, top, width, height).toImage();
}
} // namespace

QImage CaptureWindow(QWidget* window, bool client, int left, int top, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    if (!window)
        return grabScreen(left, top, width, height);
    if (client)
        return window->grab(QRect(left, top, width, height)).toImage();
    // The whole window: its frame is drawn by the window manager, so it is
    // read from the screen where the window lies.
    const QRect frame = window->frameGeometry();
    return grabScreen(frame.left() + left, frame.top() + top, width, height);
}

void CaptureScreenToClipboard(double x1, double y1, double x2, double y2)
{
    const int left = int(std::lround(x1)), top = int(std::lround(y1));
    const int width = int(std::lround(x2 - x1)), height = int(std::lround(y2 - y1));
    const QImage img = CaptureWindow(nullptr, false, left, top, width, height);
    if (img.isNull())
        return;
    platform::clipboardService().setImage(img);
}

} // namespace canvas
