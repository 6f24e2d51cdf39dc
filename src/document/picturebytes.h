#pragma once
// Pictures of logos and of the card, and their bytes in card files and undo
// snapshots: written as a BMP (24-bit, or 32-bit with alpha for a picture
// with transparency), read in any format Qt decodes.
//
// A picture read from a card file keeps the file's bytes, which the card
// file writes back unchanged: a card opened and saved keeps its pictures
// byte for byte, whatever encoder wrote them. One that is not decoded (a
// WMF or EMF, a damaged or truncated file, one with a side past
// MaxCardPictureSide or past the card's pixel budget) shows a stand-in on
// screen. Giving a Picture an image drops the kept
// bytes, so they never stand for a picture the user has since replaced.
#include <QByteArray>
#include <QImage>

#include "platform/picturelimits.h"

namespace doc {

class Picture {
public:
    Picture() = default;
    // A picture that shows `image` and is written from it. Implicit, so that
    // assigning an image replaces the whole picture.
    Picture(QImage image) : image_(std::move(image)) {} // NOLINT(google-explicit-constructor)
    // A picture that could not be decoded: `shown` on screen, `fileBytes` in
    // files; `oversized`: the size it was refused for (a side past
    // MaxCardPictureSide), when that was the reason.
    static Picture undecoded(QImage shown, QByteArray fileBytes, QSize oversized = {});
    // A picture decoded from `fileBytes`, which files keep in its place.
    static Picture decoded(QImage image, QByteArray fileBytes);

    const QImage& image() const { return image_; }
    operator const QImage&() const { return image_; } // NOLINT(google-explicit-constructor)
    // The bytes the picture came with from a file, written in its place;
    // empty for a picture given as an image.
    const QByteArray& fileBytes() const { return bytes_; }
    bool isUndecoded() const { return undecoded_; }
    // The size of a picture not decoded for its size; invalid for any other.
    QSize oversizedSize() const { return oversized_; }

    // The shown image's answers.
    bool isNull() const { return image_.isNull(); }
    QSize size() const { return image_.size(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

    bool operator==(const Picture& other) const
    {
        // Shared bytes are the same bytes: no need to read them.
        return image_ == other.image_ && undecoded_ == other.undecoded_ &&
               (bytes_.constData() == other.bytes_.constData() ? bytes_.size() == other.bytes_.size()
                                                                 : bytes_ == other.bytes_);
    }

private:
    static Picture withBytes(QImage image, QByteArray fileBytes, bool failed);

    QImage image_;
    QByteArray bytes_;
    bool undecoded_ = false;
    QSize oversized_; // follows from the bytes: no part of the comparison
};

// Decoded pixels one card may hold in its pictures, logos and background
// together (256 MB as 32-bit pixels). The largest card, 999.9 mm square,
// shows 3779 × 3779 pixels of background (14.3 million); the benchmark's
// busy card holds 8 logos of 1000 × 1000. Both fit several times over,
// while a card of picture headers promising more decodes no further.
inline constexpr qint64 CardPixelBudget = qint64(64) * 1024 * 1024;

// A BMP file image of the picture as writeBmp writes it; empty for a null picture.
QByteArray pictureToBytes(const QImage& picture);

// Decodes a picture file image, detecting the format from the content.
// Pictures with a side past MaxCardPictureSide or larger than
// `*pixelsLeft` pixels are not decoded (by their headers, before anything is
// allocated); a decoded picture's pixels are taken off `*pixelsLeft` (a null
// `pixelsLeft`: no card budget). A decoded picture keeps the bytes
// (Picture::decoded); one that does not decode comes back as
// Picture::undecoded(shown, bytes), with its size when that was the reason;
// empty bytes give a null picture.
//
// Only complete pictures count as decoded: a BMP whose pixel data is
// shorter than its headers say is refused, and a run-length BMP, whose
// runs may leave pixels unwritten, is decoded into zeroed memory. Qt's
// other readers fail on truncated data (PNG, PNM, ICO, XPM) or fill what
// is missing themselves (JPEG, GIF).
Picture decodePicture(const QByteArray& bytes, const QImage& shown, qint64* pixelsLeft);
// The decoded picture on its own (one picture's limits, no card budget); a
// null image when the bytes cannot be decoded. A picture with a side past
// `maxSide`, by its headers or once decoded, is null too, and its size goes
// to `*refusedSize`; by its headers it is refused before anything is
// allocated for its pixels.
QImage pictureFromBytes(const QByteArray& bytes, int maxSide = platform::MaxPictureSide, QSize* refusedSize = nullptr);

// The pixels set aside for run-length BMPs before their decoder ran, over
// the program's life: what a test counts.
qint64 preparedRunLengthPixels();
} // namespace doc
