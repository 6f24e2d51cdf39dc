#pragma once
// Measuring label text: one place for AutoSize and for the painter.
#include "document/cardobject.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>

namespace doc {
// The font a label object paints with, sized for 15 twips per pixel.
QFont labelFont(const CardObject& o);
// The lines of a caption: it breaks at CR LF, and at a lone CR or LF.
QStringList labelLines(const QString& caption);
// One line of labelLines(caption), found on its own: the line starting at
// `from` has `*length` characters. Returns where the next line starts, -1
// after the last line.
qsizetype nextLabelLine(const QString& caption, qsizetype from, qsizetype* length);
// The font a text in `faceName` at `points` is laid out and painted with,
// sized for 15 twips per pixel (the card's pixels). labelFont(o) is the font
// of an object; printer text takes its line places from the same font.
QFont cardTextFont(const QString& faceName, double points, bool bold, bool italic, bool underline);
// The pixel size of cardTextFont at `points`.
int cardTextPixels(double points);

// Where the lines of a text go and how far its glyphs may reach past them,
// in pixels of its font.
struct LineMetrics {
    double ascent = 0;     // from the top of a line to its baseline
    double lineHeight = 0; // from one line to the next
    // How far the glyphs may reach beyond the lines' cells: above the first,
    // below the last, and (italic) left of and right of the advance.
    double above = 0, below = 0, left = 0, right = 0;
};
// The metrics of `font`: for a Windows face that is drawn with a substitute
// (platform::windowsFaceMetrics) the Windows face's own ascent and line
// height, so that a text fills a box of the height a Windows machine gives
// it, line for line; for any other face the installed font's. The glyphs
// keep their own shapes: where the substitute's reach further than the
// Windows cell, or lean out of it in italic, `above` .. `right` say how far
// (at most InkReach ems).
LineMetrics lineMetrics(const QFont& font);
// The most, in ems, a text's glyphs are let reach beyond its box.
inline constexpr double InkReach = 0.3;
// Fits the label's box to its caption when AutoSize is on (no word wrap:
// one line per line break). Does nothing otherwise.
void applyAutoSize(CardObject& o);
} // namespace doc
