/*
 * Keeps each widget's position and size in twips as dynamic properties and derives its pixel
 * geometry from them. Readers fall back to the current pixel geometry when a property has never
 * been set. Each setter stores its value, then reapplies all four values, so mixed calls stay
 * consistent. Colour helpers set palette roles from &H00BBGGRR values.
 */
#include "ui/twips.h"

#include "platform/units.h"

#include <QVariant>

namespace ui {
namespace {
constexpr const char* kLeft = "twLeft";
constexpr const char* kTop = "twTop";
constexpr const char* kWidth = "twWidth";
constexpr const char* kHeight = "twHeight";

float read(const QWidget* w, const char* key, int px)
{
    const QVariant v = w->property(key);
    // A widget placed only in pixels reports its converted pixel geometry, so the first setter
    // keeps its other three values.
    return v.isValid() ? v.toFloat() : platform::pxToTwips(px);
}

// Applies the stored twips to the widget's pixel geometry.
void apply(QWidget* w)
{
    const QRect r(platform::twipsToPx(twLeft(w)), platform::twipsToPx(twTop(w)), platform::twipsToPx(twWidth(w)),
                  platform::twipsToPx(twHeight(w)));
    // Unchanged geometry is not set again, so no resize or move event is sent for it.
    if (w->geometry() != r)
        w->setGeometry(r);
}
} // namespace

float twLeft(const QWidget* w) { return read(w, kLeft, w->x()); }
float twTop(const QWidget* w) { return read(w, kTop, w->y()); }
float twWidth(const QWidget* w) { return read(w, kWidth, w->width()); }
float twHeight(const QWidget* w) { return read(w, kHeight, w->height()); }

void setTwLeft(QWidget* w, float v)
{
    w->setProperty(kLeft, v);
    apply(w);
}
void setTwTop(QWidget* w, float v)
{
    w->setProperty(kTop, v);
    apply(w);
}
void setTwWidth(QWidget* w, float v)
{
    // A negative width is ignored and the stored width stays.
    if (v < 0)
        return;
    w->setProperty(kWidth, v);
    apply(w);
}
void setTwHeight(QWidget* w, float v)
{
    if (v < 0)
        return;
    w->setProperty(kHeight, v);
    apply(w);
}
void setTwGeometry(QWidget* w, float left, float top, float width, float height)
{
    w->setProperty(kLeft, left);
    w->setProperty(kTop, top);
    if (width >= 0)
        w->setProperty(kWidth, width);
    if (height >= 0)
        w->setProperty(kHeight, height);
    apply(w);
}

void setBackColour(QWidget* w, quint32 colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::toQColor(colour));
    w->setPalette(pal);
    // Without auto-fill the Window colour would not be painted behind a plain widget.
    w->setAutoFillBackground(true);
}

void setForeColour(QWidget* w, quint32 colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, platform::toQColor(colour));
    w->setPalette(pal);
}

} // namespace ui
