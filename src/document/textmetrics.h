#pragma once
// Measuring label text: one place for AutoSize and for the painter.
#include "document/cardobject.h"

#include <QFont>

namespace doc {
// The font a label object paints with, sized for 15 twips per pixel.
QFont labelFont(const CardObject& o);
// Fits the label's box to its caption when AutoSize is on (no word wrap:
// one line per line break). Does nothing otherwise.
void applyAutoSize(CardObject& o);
} // namespace doc
