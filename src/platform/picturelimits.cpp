#include "platform/picturelimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

bool isGif(const QByteArray& bytes) { return bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"); }

// The picture a GIF reader allocates for the whole animation: the logical
// screen, whatever the frames say; a side the screen leaves at 0 is the
// first frame's extent on that side. Invalid when the headers end first.
QSize gifScreenSize(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    constexpr qint64 Screen = 13; // signature, logical screen descriptor
    if (size < Screen)
        return {};
    const int width = qFromLittleEndian<quint16>(p + 6), height = qFromLittleEndian<quint16>(p + 8);
    if (width > 0 && height > 0)
        return {width, height};
    // The first frame's descriptor, past the global colour table and any
    // extensions (a label and data sub-blocks, each led by its length).
    qint64 at = Screen + ((p[10] & 0x80) ? 3 * (qint64(2) << (p[10] & 7)) : 0);
    while (at < size) {
        if (p[at] == ',') {
            if (at + 9 > size)
                return {};
            const int left = qFromLittleEndian<quint16>(p + at + 1), top = qFromLittleEndian<quint16>(p + at + 3);
            const int frameWidth = qFromLittleEndian<quint16>(p + at + 5);
            const int frameHeight = qFromLittleEndian<quint16>(p + at + 7);
            return {width > 0 ? width : left + frameWidth, height > 0 ? height : top + frameHeight};
        }
        if (p[at] != '!')
            return {};
        at += 2;
        while (at < size && p[at] != 0)
            at += p[at] + 1;
        ++at;
    }
    return {};
}

// An icon (type 1) or cursor (type 2) file: a reserved 0, the type and at
// least one picture in the directory.
bool isIconFile(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    return bytes.size() >= 6 && qFromLittleEndian<quint16>(p) == 0 &&
           (qFromLittleEndian<quint16>(p + 2) == 1 || qFromLittleEndian<quint16>(p + 2) == 2) &&
           qFromLittleEndian<quint16>(p + 4) > 0;
}

// The picture an icon or cursor file holds first, the one the reader takes:
// a PNG's by its own header (of any size, whatever the directory says); a
// BMP's by the directory (0 standing for 256) or its header (whose height
// counts the mask's rows too), whichever is larger on each side. Invalid
// when the file is too short for it.
QSize firstIconSize(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    constexpr qint64 Directory = 6, Entry = 16;
    if (size < Directory + Entry)
        return {};
    const QSize listed(p[Directory] ? p[Directory] : 256, p[Directory + 1] ? p[Directory + 1] : 256);
    const qint64 at = qFromLittleEndian<quint32>(p + Directory + 12);
    static const uchar png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (at + 24 <= size && std::equal(png, png + 8, p + at))
        return {int(std::min<quint32>(qFromBigEndian<quint32>(p + at + 16), INT_MAX)),
                int(std::min<quint32>(qFromBigEndian<quint32>(p + at + 20), INT_MAX))};
    if (at + 12 <= size) {
        const auto side = [](qint32 v) { return int(std::min<qint64>(std::abs(qint64(v)), INT_MAX)); };
        return listed.expandedTo(QSize(side(qFromLittleEndian<qint32>(p + at + 4)),
                                       side(qFromLittleEndian<qint32>(p + at + 8)) / 2));
    }
    return {};
}

} // namespace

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


QSize decodedPictureSize(const QByteArray& bytes)
{
    // Qt's GIF reader answers the first frame's size but allocates the
    // logical screen; its icon reader answers the directory's size but
    // decodes a PNG of any size; its BMP reader answers nothing for some
    // headers it decodes. Those three are read here.
    if (const BmpLayout bmp = bmpLayout(bytes); bmp.verdict != BmpLayout::NotBmp)
        return bmp.width > 0 ? QSize(int(std::min<qint64>(bmp.width, INT_MAX)), int(std::min<qint64>(bmp.height, INT_MAX)))
                             : QSize();
    if (isGif(bytes))
        return gifScreenSize(bytes);
    if (isIconFile(bytes))
        return firstIconSize(bytes);
    QByteArray shared = bytes; // shares the data: QBuffer wants a QByteArray it may point to
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

namespace {
qint64 g_picturesDecoded = 0;
} // namespace

bool readPicture(QImageReader& reader, QImage* into)
{
    ++g_picturesDecoded;
    reader.setAllocationLimit(PictureAllocationLimitMiB);
    return reader.read(into);
}

qint64 picturesDecoded() { return g_picturesDecoded; }

} // namespace platform
