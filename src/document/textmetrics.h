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
// The distance from one line of a label to the next, in pixels of labelFont.
double labelLineHeight(const QFontMetricsF& fm);
// Fits the label's box to its caption when AutoSize is on (no word wrap:
// one line per line break). Does nothing otherwise.
void applyAutoSize(CardObject& o);
} // namespace doc
