#pragma once
// The progress bar of a picture box: the print window shows the copies
// printed with it, the update window the share of the download.
#include <QImage>

namespace ui {
// DrawProgressBar: the box white, the bar over `percent` of its width in
// the pen colour, the percentage centred, white where the bar covers it.
// "###" formatting: 0 shows "%" alone.
void DrawProgressBar(QImage& box, double percent, quint32 penColor = 0xC00000);
} // namespace ui
