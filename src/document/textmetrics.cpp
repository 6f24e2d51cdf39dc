#include "document/textmetrics.h"

#include "platform/fonts.h"
#include "platform/units.h"

#include <QFontMetricsF>
#include <cmath>

namespace doc {

QFont labelFont(const CardObject& o)
{
    QFont f = platform::cardFont(o.FontName, 1, o.FontBold, o.FontItalic, o.FontUnderline);
    // Points to pixels at 96 dpi: 1 pt = 20 twips = 4/3 px.
    const double px = double(o.FontSize) * 20.0 / double(platform::TwipsPerPixel);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    return f;
}

qsizetype nextLabelLine(const QString& caption, qsizetype from, qsizetype* length)
{
    const qsizetype n = caption.size();
    qsizetype end = from;
    while (end < n && caption[end] != u'\r' && caption[end] != u'\n')
        ++end;
    *length = end - from;
    if (end == n)
        return -1;
    return end + (caption[end] == u'\r' && end + 1 < n && caption[end + 1] == u'\n' ? 2 : 1);
}

QStringList labelLines(const QString& caption)
{
    QStringList lines;
    for (qsizetype at = 0; at >= 0;) {
        qsizetype length = 0;
        const qsizetype next = nextLabelLine(caption, at, &length);
        lines.append(caption.mid(at, length));
        at = next;
    }
    return lines;
}

double labelLineHeight(const QFontMetricsF& fm) { return fm.height(); }

void applyAutoSize(CardObject& o)
{
    if (!o.AutoSize || o.Type != ControlType::Label)
        return;
    const QFontMetricsF fm(labelFont(o));
    const QStringList lines = labelLines(o.Caption);
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    const double h = labelLineHeight(fm) * double(lines.size());
    o.Width = float(std::ceil(w) * platform::TwipsPerPixel);
    o.Height = float(std::ceil(h) * platform::TwipsPerPixel);
}

} // namespace doc
