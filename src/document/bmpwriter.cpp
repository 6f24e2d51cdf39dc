#include "document/bmpwriter.h"

#include <QIODevice>
#include <QPainter>
#include <QtEndian>

#include <algorithm>
#include <vector>

namespace doc {
namespace {

constexpr int FileHeaderBytes = 14;
constexpr int InfoHeaderBytes = 40;
constexpr qsizetype ChunkBytes = 64 * 1024;

qint64 rowBytes(int width) { return (qint64(width) * 24 + 31) / 32 * 4; }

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

} // namespace

qint64 bmpSize(const QImage& picture)
{
    if (picture.isNull())
        return 0;
    return FileHeaderBytes + InfoHeaderBytes + rowBytes(picture.width()) * picture.height();
}

bool writeBmp(const QImage& picture, QIODevice& out)
{
    if (picture.isNull())
        return true;
    QImage flat;
    if (!writtenAsItIs(picture))
        flat = flattenedOnWhite(picture);
    const QImage& image = flat.isNull() ? picture : flat;
    // The resolution of a new image, as pictureToBytes' flattened copy carries.
    const QImage fresh(1, 1, QImage::Format_RGB888);

    const qint64 row = rowBytes(image.width());
    std::vector<char> chunk(size_t(std::max<qint64>(ChunkBytes, row)));
    char* h = chunk.data();
    h = put<quint8>(h, 'B');
    h = put<quint8>(h, 'M');
    h = put<quint32>(h, quint32(bmpSize(image)));
    h = put<quint32>(h, 0);
    h = put<quint32>(h, FileHeaderBytes + InfoHeaderBytes);
    h = put<quint32>(h, InfoHeaderBytes);
    h = put<qint32>(h, image.width());
    h = put<qint32>(h, image.height());
    h = put<quint16>(h, 1);
    h = put<quint16>(h, 24);
    h = put<quint32>(h, 0); // uncompressed
    h = put<quint32>(h, quint32(row * image.height()));
    h = put<qint32>(h, fresh.dotsPerMeterX());
    h = put<qint32>(h, fresh.dotsPerMeterY());
    h = put<quint32>(h, 0);
    h = put<quint32>(h, 0);

    qint64 used = h - chunk.data();
    auto flush = [&] {
        const bool ok = out.write(chunk.data(), used) == used;
        used = 0;
        return ok;
    };
    for (int y = image.height() - 1; y >= 0; --y) {
        if (used + row > qint64(chunk.size()) && !flush())
            return false;
        encodeRow(image, y, chunk.data() + used, row);
        used += row;
    }
    return flush();
}

} // namespace doc
