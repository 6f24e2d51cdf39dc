#pragma once
// How large a picture that comes from outside (a card file's pictures,
// another program's picture on the clipboard) may be before it is decoded.
#include <QSize>

namespace platform {

inline constexpr int MaxPictureSide = 20000;          // pixels a side
inline constexpr int PictureAllocationLimitMiB = 256; // QImageReader's allocation limit

// The longest side, in pixels, of a picture the user brings to the card (a
// file or the clipboard): a little more than the largest card shows (999.9
// mm, 3779 pixels). A larger picture adds nothing to any card but its
// decoding time and its size in the card file (an 8000 x 8000 logo is 192 MB
// of bitmap), so it is refused from its header, before it is decoded.
inline constexpr int MaxCardPictureSide = 4000;

inline bool sidesWithinLimit(QSize size) { return size.width() <= MaxPictureSide && size.height() <= MaxPictureSide; }

} // namespace platform
