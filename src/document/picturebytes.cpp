#include "document/picturebytes.h"

#include "document/bmpwriter.h"
#include "platform/picturelimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace doc {

namespace {

// What the headers of a BMP file promise, read as Qt's BMP reader reads them.
struct BmpLayout {
    enum Verdict {
        NotBmp,     // no "BM": another reader's business
        Refused,    // headers Qt misreads, or pixel data shorter than promised
        Complete,   // uncompressed, every row present
        RunLength,  // RLE4 / RLE8: runs may leave pixels unwritten
    } verdict = NotBmp;
    qint64 width = 0, height = 0;
};

BmpLayout bmpLayout(const QByteArray& b)
{
    BmpLayout out;
    if (!b.startsWith("BM"))
        return out;
    out.verdict = BmpLayout::Refused;
    const auto* p = reinterpret_cast<const uchar*>(b.constData());
    const qint64 size = b.size();
    constexpr qint64 FileHeader = 14;
    if (size < FileHeader + 12)
        return out;
    const quint32 pixelOffset = qFromLittleEndian<quint32>(p + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(p + 14);

    // BITMAPCOREHEADER (12), BITMAPINFOHEADER (40), OS/2 2.x (64), V4 (108), V5 (124).
    qint64 width = 0, height = 0;
    quint16 planes = 0, bpp = 0;
    quint32 compression = 0, colorsUsed = 0;
    if (infoSize == 12) {
        width = qFromLittleEndian<qint16>(p + 18);
        height = qFromLittleEndian<qint16>(p + 20);
        planes = qFromLittleEndian<quint16>(p + 22);
        bpp = qFromLittleEndian<quint16>(p + 24);
    } else if (infoSize == 40 || infoSize == 64 || infoSize == 108 || infoSize == 124) {
        if (size < FileHeader + 40)
            return out;
        width = qFromLittleEndian<qint32>(p + 18);
        height = qFromLittleEndian<qint32>(p + 22);
        planes = qFromLittleEndian<quint16>(p + 26);
        bpp = qFromLittleEndian<quint16>(p + 28);
        compression = qFromLittleEndian<quint32>(p + 30);
        colorsUsed = qFromLittleEndian<quint32>(p + 46);
    } else {
        return out; // other sizes Qt reads as the core layout, misplacing every field
    }
    if (width <= 0 || height == 0 || planes != 1)
        return out;
    enum : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };
    const bool known = (compression == Rgb && (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32))
        || (compression == Rle8 && bpp == 8) || (compression == Rle4 && bpp == 4)
        || (compression == BitFields && (bpp == 16 || bpp == 32));
    if (!known)
        return out;
    out.width = width;
    out.height = std::abs(height);
    // Past the largest side no picture is decoded; the arithmetic below stays in range.
    if (out.width > platform::MaxPictureSide || out.height > platform::MaxPictureSide)
        return out;
    if (compression == Rle8 || compression == Rle4) {
        out.verdict = BmpLayout::RunLength;
        return out;
    }

    // The colour masks follow a header shorter than V4; the palette comes next.
    qint64 pixelsFrom = FileHeader + infoSize + (compression == BitFields && infoSize < 108 ? 12 : 0);
    if (bpp <= 8) {
        const qint64 colours = colorsUsed ? colorsUsed : (qint64(1) << bpp);
        if (colours > 256)
            return out;
        pixelsFrom += colours * (infoSize == 12 ? 3 : 4);
    }
    // The reader starts at the file header's offset when that lies further on.
    pixelsFrom = std::max<qint64>(pixelsFrom, pixelOffset);
    const qint64 stride = (out.width * bpp + 31) / 32 * 4;
    if (size - pixelsFrom < stride * out.height)
        return out;
    out.verdict = BmpLayout::Complete;
    return out;
}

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
    const BmpLayout bmp = bmpLayout(bytes);
    if (bmp.verdict != BmpLayout::NotBmp && bmp.width > 0 &&
        !bounds.sidesFit(QSize(int(std::min<qint64>(bmp.width, INT_MAX)), int(std::min<qint64>(bmp.height, INT_MAX)))))
        return {};
    if (bmp.verdict == BmpLayout::Refused)
        return {};
    // bmpLayout() has refused a side past the largest already.
    if (bmp.verdict != BmpLayout::NotBmp && !fits(bmp.width * bmp.height, bounds.pixelsLeft))
        return {};
    // The size of what will be decoded, an icon file's picture included.
    const QSize announced = platform::decodedPictureSize(bytes);
    if (announced.isValid() &&
        (!bounds.sidesFit(announced) || !platform::sidesWithinLimit(announced) ||
         !fits(qint64(announced.width()) * announced.height(), bounds.pixelsLeft)))
        return {};

    QByteArray shared = bytes; // shares the data: QBuffer wants a QByteArray it may point to
    QBuffer buf(&shared);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    r.setAutoDetectImageFormat(true);
    // One picture's own limits, whatever the card's budget leaves.
    r.setAllocationLimit(platform::PictureAllocationLimitMiB);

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
        if (!r.read(&img) || img.constBits() != zeroed)
            return {};
    } else {
        img = r.read();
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

Picture Picture::undecoded(QImage shown, QByteArray fileBytes)
{
    Picture p(std::move(shown));
    // A copy of the bytes themselves: the card file reader hands out views
    // into a read buffer that is used again once the card is read.
    p.undecoded_ = QByteArray(fileBytes.constData(), fileBytes.size());
    return p;
}

QByteArray pictureToBytes(const QImage& picture)
{
    QByteArray out;
    out.reserve(qsizetype(bmpSize(picture)));
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    if (!writeBmp(picture, buf))
        return {};
    return out;
}

QByteArray pictureFileBytes(const Picture& picture)
{
    return picture.isUndecoded() ? picture.undecodedBytes() : pictureToBytes(picture.image());
}

Picture decodePicture(const QByteArray& bytes, const QImage& shown, qint64* pixelsLeft)
{
    if (bytes.isEmpty())
        return {};
    QImage img = decode(bytes, Bounds{pixelsLeft});
    if (img.isNull())
        return Picture::undecoded(shown, bytes);
    return img;
}

QImage pictureFromBytes(const QByteArray& bytes, int maxSide, QSize* refusedSize)
{
    if (bytes.isEmpty())
        return {};
    return decode(bytes, Bounds{nullptr, maxSide, refusedSize});
}

qint64 preparedRunLengthPixels() { return g_preparedRunLengthPixels; }

} // namespace doc
