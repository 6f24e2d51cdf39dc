#pragma once
// Card pictures are stored as 24-bit uncompressed BMP files. The card file
// writer streams each picture straight from its image into the file, row by
// row, with no copy of the whole picture: an opaque 32-bit or 24-bit image
// is written as it is, any other is flattened on white first. The bytes are
// those pictureToBytes gives.
#include <QImage>

class QIODevice;

namespace doc {

// The size of the BMP file writeBmp writes for `picture`; 0 for a null picture.
qint64 bmpSize(const QImage& picture);

// Writes `picture` as a BMP file to `out` (nothing for a null picture).
// False as soon as a write to `out` is short; errno tells why.
bool writeBmp(const QImage& picture, QIODevice& out);

} // namespace doc
