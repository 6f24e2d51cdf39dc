#include "document/picturebytes.h"

#include "document/bmpwriter.h"
#include "platform/picturelimits.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <climits>

namespace doc {

namespace {

using platform::BmpLayout;
using platform::bmpLayout;

// Whether `pixels` more fit in the budget.
bool fits(qint64 pixels, const qint64* pixelsLeft) { return !pixelsLeft || pixels <= *pixelsLeft; }

qint64 g_preparedRunLengthPixels = 0;

// What one decode may take: the card's budget (none when null) and the
// longest side; a picture past the side has its size put in `refused`.
struct Bounds {
    qint64* pixelsLeft = nullptr;
    int maxSide = platform::MaxPictureSide;
    QSize* refused = nullptr;

    bool sidesFit(QSize size) const
    {
        if (size.width() <= maxSide && size.height() <= maxSide)
            return true;
        if (refused)
            *refused = size;
        return false;
    }
};

QImage decode(const QByteArray& bytes, const Bounds& bounds)
{
    // The size of what will be decoded, from the headers alone: a BMP's, a
    // GIF's screen, an icon file's picture.
    const QSize announced = platform::decodedPictureSize(bytes);
    if (announced.isValid() &&
        (!bounds.sidesFit(announced) || !platform::sidesWithinLimit(announced) ||
         !fits(qint64(announced.width()) * announced.height(), bounds.pixelsLeft)))
        return {};
    const BmpLayout bmp = bmpLayout(bytes);
    if (bmp.verdict == BmpLayout::Refused)
        return {};

    QByteArray shared = bytes; // shares the data: QBuffer wants a QByteArray it may point to
    QBuffer buf(&shared);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    r.setAutoDetectImageFormat(true);

    QImage img;
    if (bmp.verdict == BmpLayout::RunLength) {
        // Qt's reader decodes runs into the image it is given when the size
        // and format match: give it zeroed pixels, and take the result only
        // when they are the ones it filled. Pixels past the reader's own
        // allocation limit are not set aside: it would refuse them.
        if (bmp.width * bmp.height > qint64(platform::PictureAllocationLimitMiB) * 1024 * 1024)
            return {};
        img = QImage(int(bmp.width), int(bmp.height), QImage::Format_Indexed8);
        if (img.isNull())
            return {};
        g_preparedRunLengthPixels += bmp.width * bmp.height;
        img.fill(0);
        const uchar* zeroed = img.constBits();
        if (!platform::readPicture(r, &img) || img.constBits() != zeroed)
            return {};
    } else if (!platform::readPicture(r, &img)) {
        return {};
    }
    if (img.isNull() || !bounds.sidesFit(img.size()))
        return {};
    const qint64 pixels = qint64(img.width()) * img.height();
    if (!fits(pixels, bounds.pixelsLeft))
        return {};
    if (bounds.pixelsLeft)
        *bounds.pixelsLeft -= pixels;
    return img;
}

} // namespace

Picture Picture::withBytes(QImage image, QByteArray fileBytes, bool failed)
{
    Picture p(std::move(image));
    // A copy of the bytes themselves: the card file reader hands out views
    // into a read buffer that is used again once the card is read.
    p.bytes_ = QByteArray(fileBytes.constData(), fileBytes.size());
    p.undecoded_ = failed;
    return p;
}

Picture Picture::undecoded(QImage shown, QByteArray fileBytes, QSize oversized)
{
    Picture p = withBytes(std::move(shown), std::move(fileBytes), true);
    p.oversized_ = oversized;
    return p;
}

Picture Picture::decoded(QImage image, QByteArray fileBytes)
{
    return withBytes(std::move(image), std::move(fileBytes), false);
}

QByteArray pictureToBytes(const QImage& picture)
{
    QByteArray out;
    const bool alpha = bmpHasAlpha(picture);
    out.reserve(qsizetype(bmpSize(picture, alpha)));
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    if (!writeBmp(picture, alpha, buf))
        return {};
    return out;
}

Picture decodePicture(const QByteArray& bytes, const QImage& shown, qint64* pixelsLeft)
{
    if (bytes.isEmpty())
        return {};
    // No card shows more of a picture than a picture brought to it may have.
    QSize oversized;
    QImage img = decode(bytes, Bounds{pixelsLeft, platform::MaxCardPictureSide, &oversized});
    if (img.isNull())
        return Picture::undecoded(shown, bytes, oversized);
    return Picture::decoded(std::move(img), bytes);
}

QImage pictureFromBytes(const QByteArray& bytes, int maxSide, QSize* refusedSize)
{
    if (bytes.isEmpty())
        return {};
    return decode(bytes, Bounds{nullptr, maxSide, refusedSize});
}

qint64 preparedRunLengthPixels() { return g_preparedRunLengthPixels; }

} // namespace doc
