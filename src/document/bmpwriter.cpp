#include "document/bmpwriter.h"

#include <QIODevice>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace doc {
namespace {

constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;  // BITMAPINFOHEADER: 24-bit pictures
constexpr int AlphaHeaderBytes = 124; // BITMAPV5HEADER: the colour masks, alpha among them
constexpr qsizetype ChunkBytes = 64 * 1024;

qint64 rowBytes(int width, int bits) { return (qint64(width) * bits + 31) / 32 * 4; }

} // namespace

bool bmpHasAlpha(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return false;
    const bool direct = picture.format() == QImage::Format_ARGB32
        || picture.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage argb = direct ? picture : picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        if (std::any_of(p, p + argb.width(), [](QRgb c) { return qAlpha(c) != 255; }))
            return true;
    }
    return false;
}

namespace {

// Rows written as they are: no alpha channel, three colour bytes at most four apart.
bool writtenAsItIs(const QImage& picture)
{
    return picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_RGB888;
}

// What pictureToBytes encodes: the picture drawn on white in 24 bits.
QImage flattenedOnWhite(const QImage& picture)
{
    QImage rgb(picture.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    QPainter p(&rgb);
    p.drawImage(0, 0, picture);
    return rgb;
}

template <typename T> char* put(char* at, T v)
{
    qToLittleEndian<T>(v, at);
    return at + sizeof(T);
}

// One row, bottom-up order aside, as BMP stores it: blue, green, red, then zeros to a multiple of four.
void encodeRow(const QImage& image, int y, char* out, qint64 bytes)
{
    const int w = image.width();
    char* b = out;
    if (image.format() == QImage::Format_RGB32) {
        const QRgb* p = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            *b++ = char(qBlue(p[x]));
            *b++ = char(qGreen(p[x]));
            *b++ = char(qRed(p[x]));
        }
    } else {
        const uchar* p = image.constScanLine(y);
        for (int x = 0; x < w; ++x, p += 3) {
            *b++ = char(p[2]);
            *b++ = char(p[1]);
            *b++ = char(p[0]);
        }
    }
    std::fill(b, out + bytes, char(0));
}

// One row of an image in Format_ARGB32 as a 32-bit BMP stores it: blue,
// green, red, alpha, the colour not multiplied by the alpha. Under a fully
// transparent pixel the colour is white, what a reader that ignores the
// alpha channel has always shown there.
void encodeAlphaRow(const QImage& image, int y, char* out)
{
    const QRgb* p = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
        const QRgb c = qAlpha(p[x]) == 0 ? qRgba(255, 255, 255, 0) : p[x];
        out = put<quint8>(out, quint8(qBlue(c)));
        out = put<quint8>(out, quint8(qGreen(c)));
        out = put<quint8>(out, quint8(qRed(c)));
        out = put<quint8>(out, quint8(qAlpha(c)));
    }
}

} // namespace

qint64 bmpSize(const QImage& picture, bool alpha)
{
    if (picture.isNull())
        return 0;
    if (alpha)
        return FileHeaderBytes + AlphaHeaderBytes + rowBytes(picture.width(), 32) * picture.height();
    return FileHeaderBytes + InfoHeaderBytes + rowBytes(picture.width(), 24) * picture.height();
}

qint64 bmpSize(const QImage& picture) { return bmpSize(picture, bmpHasAlpha(picture)); }

bool writeBmp(const QImage& picture, QIODevice& out) { return writeBmp(picture, bmpHasAlpha(picture), out); }

bool writeBmp(const QImage& picture, bool alpha, QIODevice& out)
{
    if (picture.isNull())
        return true;
    QImage converted;
    if (alpha && picture.format() != QImage::Format_ARGB32)
        converted = picture.convertToFormat(QImage::Format_ARGB32);
    else if (!alpha && !writtenAsItIs(picture))
        converted = flattenedOnWhite(picture);
    const QImage& image = converted.isNull() ? picture : converted;
    // The resolution of a new image, as pictureToBytes' flattened copy carries.
    const QImage fresh(1, 1, QImage::Format_RGB888);

    const int bits = alpha ? 32 : 24;
    const int infoBytes = alpha ? AlphaHeaderBytes : InfoHeaderBytes;
    const qint64 row = rowBytes(image.width(), bits);
    std::vector<char> chunk(size_t(std::max<qint64>(ChunkBytes, row)));
    char* h = chunk.data();
    h = put<quint8>(h, 'B');
    h = put<quint8>(h, 'M');
    h = put<quint32>(h, quint32(bmpSize(image, alpha)));
    h = put<quint32>(h, 0);
    h = put<quint32>(h, quint32(FileHeaderBytes + infoBytes));
    h = put<quint32>(h, quint32(infoBytes));
    h = put<qint32>(h, image.width());
    h = put<qint32>(h, image.height());
    h = put<quint16>(h, 1);
    h = put<quint16>(h, quint16(bits));
    h = put<quint32>(h, alpha ? 3 : 0); // colour masks, or uncompressed
    h = put<quint32>(h, quint32(row * image.height()));
    h = put<qint32>(h, fresh.dotsPerMeterX());
    h = put<qint32>(h, fresh.dotsPerMeterY());
    h = put<quint32>(h, 0);
    h = put<quint32>(h, 0);
    if (alpha) {
        h = put<quint32>(h, 0x00FF0000); // red
        h = put<quint32>(h, 0x0000FF00); // green
        h = put<quint32>(h, 0x000000FF); // blue
        h = put<quint32>(h, 0xFF000000); // alpha
        h = put<quint32>(h, 0x73524742); // colour space "sRGB"
        h = std::fill_n(h, 36 + 12, char(0)); // end points and gammas, unused with sRGB
        h = put<quint32>(h, 4);          // rendering intent: pictures
        h = put<quint32>(h, 0);          // no profile
        h = put<quint32>(h, 0);
        h = put<quint32>(h, 0);
    }

    qint64 used = h - chunk.data();
    auto flush = [&] {
        const bool ok = out.write(chunk.data(), used) == used;
        used = 0;
        return ok;
    };
    for (int y = image.height() - 1; y >= 0; --y) {
        if (used + row > qint64(chunk.size()) && !flush())
            return false;
        if (alpha)
            encodeAlphaRow(image, y, chunk.data() + used);
        else
            encodeRow(image, y, chunk.data() + used, row);
        used += row;
    }
    return flush();
}

} // namespace doc
