#pragma once
// Card pictures are stored as uncompressed BMP files. The card file writer
// streams each picture straight from its image into the file, row by row:
// an opaque picture as a 24-bit BMP (an opaque 32-bit or 24-bit image is
// written as it is, any other is flattened on white first); a picture with
// transparent or translucent pixels as a 32-bit BMP with a BITMAPV5HEADER
// whose masks include alpha, white under fully transparent pixels, so that
// a reader that ignores alpha shows it on white as before. The bytes are
// those pictureToBytes gives.
#include <QImage>

class QIODevice;

namespace doc {

// Whether `picture` is stored with its alpha channel: some pixel is not
// fully opaque. A look at every pixel of a picture with an alpha channel,
// so a writer that sizes and then writes a picture asks once.
bool bmpHasAlpha(const QImage& picture);

// The size of the BMP file writeBmp writes for `picture`; 0 for a null
// picture. `alpha` is bmpHasAlpha(picture).
qint64 bmpSize(const QImage& picture, bool alpha);
qint64 bmpSize(const QImage& picture);

// Writes `picture` as a BMP file to `out` (nothing for a null picture).
// False as soon as a write to `out` is short; errno tells why. `alpha` is
// bmpHasAlpha(picture).
bool writeBmp(const QImage& picture, bool alpha, QIODevice& out);
bool writeBmp(const QImage& picture, QIODevice& out);

} // namespace doc
