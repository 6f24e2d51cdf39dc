#pragma once
// Pictures travel in card files and undo snapshots as the bytes of a
// picture file: written as a 24-bit BMP, read in any format Qt decodes.
#include <QByteArray>
#include <QImage>

namespace doc {
// A 24-bit BMP file image of the picture (alpha flattened on white); empty for a null picture.
QByteArray pictureToBytes(const QImage& picture);
// Decodes a picture file image, detecting the format from the content, with
// a bound on the decoded size. A null image when the bytes cannot be decoded.
QImage pictureFromBytes(const QByteArray& bytes);
} // namespace doc
