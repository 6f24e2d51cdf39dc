#pragma once
// How large a picture that comes from outside (a card file's pictures,
// another program's picture on the clipboard) may be before it is decoded.
#include <QSize>

namespace platform {

inline constexpr int MaxPictureSide = 20000;          // pixels a side
inline constexpr int PictureAllocationLimitMiB = 256; // QImageReader's allocation limit

inline bool sidesWithinLimit(QSize size) { return size.width() <= MaxPictureSide && size.height() <= MaxPictureSide; }

} // namespace platform
