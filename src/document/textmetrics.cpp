/*
 * Turns a label's font settings and caption into a pixel-sized font, line metrics and a fitted
 * box. cardTextFont sizes every font through cardTextPixels. lineMetrics takes its ascent and line
 * height from the installed font, or from a Windows face's figures when the platform has them, and
 * notes how far glyphs spill past the lines. applyAutoSize uses the caption split by labelLines to
 * set the label's Width and Height in twips.
 */
#include "document/textmetrics.h"

#include "platform/fonts.h"
#include "platform/numbers.h"
#include "platform/units.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace doc {

int cardTextPixels(double points)
{
    // Points to pixels at 96 dpi: 1 pt = 20 twips = 4/3 px.
    const double px = points * 20.0 / double(platform::TwipsPerPixel);
    return std::max(1, platform::roundHalfAwayToInt(px));
}

QFont cardTextFont(const QString& faceName, double points, bool bold, bool italic, bool underline)
{
    // The size 1 given here is replaced by the pixel size set on the next line.
    QFont f = platform::cardFont(faceName, 1, bold, italic, underline);
    f.setPixelSize(cardTextPixels(points));
    return f;
}

QFont labelFont(const CardObject& o)
{
    return cardTextFont(o.FontName, double(o.FontSize), o.FontBold, o.FontItalic, o.FontUnderline);
}

LineMetrics lineMetrics(const QFont& font)
{
    const QFontMetricsF fm(font);
    LineMetrics m;
    m.ascent = fm.ascent();
    m.lineHeight = fm.height();
    if (const std::optional<platform::FaceMetrics> w = platform::windowsFaceMetrics(font.family())) {
        // A font sized in points has no pixel size, so its height stands in for the em.
        const double em = font.pixelSize() > 0 ? double(font.pixelSize()) : fm.height();
        m.ascent = w->ascent * em;
        m.lineHeight = w->lineHeight() * em;
        // The substitute's glyphs reach as far as its own ascent and descent.
        m.above = std::max(0.0, fm.ascent() - m.ascent);
        m.below = std::max(0.0, fm.descent() - w->descent * em);
    }
    if (font.italic()) {
        // A slanted face leans about a quarter of a glyph's height: the top
        // of the last letter right of its advance, the foot of the first left.
        m.right = 0.25 * std::max(m.ascent, fm.ascent());
        m.left = 0.25 * fm.descent();
    }
    // The spill is capped at InkReach ems: a 16 px font may reach at most 4.8 px past its lines.
    const double reach = InkReach * (font.pixelSize() > 0 ? double(font.pixelSize()) : fm.height());
    for (double* d : {&m.above, &m.below, &m.left, &m.right})
        *d = std::min(*d, reach);
    return m;
}

qsizetype nextLabelLine(const QString& caption, qsizetype from, qsizetype* length)
{
    const qsizetype n = caption.size();
    qsizetype end = from;
    while (end < n && caption[end] != u'\r' && caption[end] != u'\n')
        ++end;
    *length = end - from;
    // A caption ending in a break gets an empty last line ("a\n" gives "a" and ""). An empty
    // caption is one empty line.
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

void applyAutoSize(CardObject& o)
{
    if (!o.AutoSize || o.Type != ControlType::Label)
        return;
    const QFont font = labelFont(o);
    const QFontMetricsF fm(font);
    const QStringList lines = labelLines(o.Caption);
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    // Height follows the possibly Windows-derived line height, while width follows the installed
    // font's advances. Pixels are rounded up before converting: 40.2 px gives 41 * 15 = 615 twips.
    const double h = lineMetrics(font).lineHeight * double(lines.size());
    o.Width = float(std::ceil(w) * platform::TwipsPerPixel);
    o.Height = float(std::ceil(h) * platform::TwipsPerPixel);
}

} // namespace doc
