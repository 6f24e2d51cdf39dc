/*
 * Builds small picture files byte by byte in memory for tests, every multi-byte field appended
 * little-endian through one helper, and reads the pixels of an uncompressed BMP back. Most
 * builders give fixed files; the BMP builder derives its offsets, palette and row size from the
 * header size, depth and compression it is given, so malformed as well as ordinary variants can be
 * made.
 */
#include "common/craftedpictures.h"

#include <QBuffer>
#include <QtEndian>

namespace testenv {
namespace {

// Appends sizeof(T) bytes of v, lowest first: put<quint16>(b, 1440) appends 0xA0 then 0x05.
template <typename T> void put(QByteArray& b, T v)
{
    char buf[sizeof(T)];
    qToLittleEndian<T>(v, buf);
    b.append(buf, sizeof(T));
}

} // namespace

QByteArray wmfFile()
{
    QByteArray b;
    put<quint32>(b, 0x9AC6CDD7); // placeable header: key, handle, box, units per inch, reserved, checksum
    put<quint16>(b, 0);
    for (qint16 v : {0, 0, 1000, 1000})
        put<qint16>(b, v);
    put<quint16>(b, 1440);
    put<quint32>(b, 0);
    // The checksum XORs every 16-bit word before it; the zero words drop out, leaving the key's
    // two halves, the box's 1000s and 1440.
    put<quint16>(b, 0x9AC6 ^ 0xCDD7 ^ 1000 ^ 1000 ^ 1440);
    put<quint16>(b, 1); // metafile header: in memory, 9 words, version 3
    put<quint16>(b, 9);
    put<quint16>(b, 0x0300);
    // Nine header words plus the three-word end record make 12.
    put<quint32>(b, 12); // size in words
    put<quint16>(b, 0);
    put<quint32>(b, 3);
    put<quint16>(b, 0);
    put<quint32>(b, 3); // end record
    put<quint16>(b, 0);
    return b;
}

QByteArray emfFile()
{
    QByteArray b;
    put<quint32>(b, 1); // EMR_HEADER
    put<quint32>(b, 88);
    for (int i = 0; i < 8; ++i)
        put<qint32>(b, i < 4 ? (i < 2 ? 0 : 99) : (i < 6 ? 0 : 2540)); // bounds, frame
    put<quint32>(b, 0x464D4520); // " EMF"
    put<quint32>(b, 0x10000);
    // The 88-byte header record plus the 20-byte end record give 108.
    put<quint32>(b, 108);        // bytes
    put<quint32>(b, 2);          // records
    put<quint16>(b, 1);          // handles
    put<quint16>(b, 0);
    for (int i = 0; i < 3; ++i)  // description, palette
        put<quint32>(b, 0);
    for (qint32 v : {1920, 1080, 508, 286})
        put<qint32>(b, v);
    put<quint32>(b, 14); // EMR_EOF
    put<quint32>(b, 20);
    put<quint32>(b, 0);
    put<quint32>(b, 16);
    put<quint32>(b, 20);
    return b;
}

bool saveHalvesBmp(const QString& path)
{
    QImage halves(40, 30, QImage::Format_RGB32);
    halves.fill(Qt::red);
    // Columns 20 to 39 turn blue, leaving the left half red.
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 30; ++y)
            halves.setPixel(x, y, qRgb(0, 0, 255));
    return halves.save(path, "BMP");
}

QByteArray blankPng(int width, int height)
{
    QImage picture(width, height, QImage::Format_Mono);
    // On a Mono image fill(0) sets every pixel to colour index 0.
    picture.fill(0);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

QByteArray gifFile(int screenWidth, int screenHeight, int left, int top)
{
    QByteArray b("GIF89a");
    put<quint16>(b, quint16(screenWidth));
    put<quint16>(b, quint16(screenHeight));
    b.append(char(0x80)); // a global table of two colours; background, aspect
    b.append(2, char(0));
    b.append("\0\0\0\xff\xff\xff", 6);
    b.append(',');
    // A 1 by 1 image at (left, top), which callers may put outside the screen size given above.
    for (int v : {left, top, 1, 1})
        put<quint16>(b, quint16(v));
    b.append(char(0)); // no local table
    // Codes of 3 bits: clear, colour 1, end; then the terminator.
    b.append("\x02\x02\x4c\x01\x00;", 6);
    return b;
}

QByteArray icoFile(const QByteArray& picture, int listedSide)
{
    QByteArray b;
    put<quint16>(b, 0); // reserved, type 1 (icon), one picture
    put<quint16>(b, 1);
    put<quint16>(b, 1);
    // Only the low byte is kept, so a side of 256 is listed as 0.
    b.append(char(listedSide & 0xFF)); // 0 stands for 256
    b.append(char(listedSide & 0xFF));
    b.append(char(0)); // colours, reserved
    b.append(char(0));
    put<quint16>(b, 1);  // planes
    put<quint16>(b, 32); // bits a pixel
    put<quint32>(b, quint32(picture.size()));
    // 22 bytes: the 6-byte header plus the one 16-byte directory entry, so the picture follows at
    // once.
    put<quint32>(b, 6 + 16);
    return b + picture;
}

QByteArray bmpFile(int infoSize, int width, int height, int bpp, int compression, int pixelBytes,
                   const QByteArray& pixelData)
{
    const struct {
        int infoSize, width, height, bpp, compression, pixelBytes;
        QByteArray pixels;
    } s{infoSize, width, height, bpp, compression, pixelBytes, pixelData};
    // A 12-byte header is the core form, with 16-bit width and height and 3-byte palette entries.
    const bool core = s.infoSize == 12;
    // Compression 3 with a header shorter than 108 bytes puts the three 4-byte masks after the
    // header.
    const bool masksAfter = s.compression == 3 && s.infoSize < 108;
    const int colours = s.bpp <= 8 ? 1 << s.bpp : 0;
    const int paletteBytes = colours * (core ? 3 : 4);
    // For example a 40-byte header at 8 bits: 14 + 40 + 256 * 4 = 1078.
    const int offset = 14 + s.infoSize + (masksAfter ? 12 : 0) + paletteBytes;
    // Rows are padded to whole 4-byte words: width 3 at 24 bits gives (72 + 31) / 32 * 4 = 12
    // bytes.
    const qint64 stride = (qint64(s.width) * s.bpp + 31) / 32 * 4;
    QByteArray pixels = s.pixels;
    // Without given pixels, a negative pixelBytes means stride times the height's magnitude, so a
    // top-down (negative) height still gets full rows.
    if (pixels.isEmpty()) {
        const qint64 n = s.pixelBytes >= 0 ? s.pixelBytes : stride * qAbs(qint64(s.height));
        pixels.resize(n);
        for (qint64 i = 0; i < n; ++i)
            pixels[i] = char((i * 37 + 11) & 0xFF);
    }

    QByteArray b("BM");
    put<quint32>(b, quint32(offset + pixels.size()));
    put<quint32>(b, 0);
    put<quint32>(b, quint32(offset));
    QByteArray info;
    put<quint32>(info, quint32(s.infoSize));
    if (core) {
        put<quint16>(info, quint16(s.width));
        put<quint16>(info, quint16(s.height));
        put<quint16>(info, 1);
        put<quint16>(info, quint16(s.bpp));
    } else {
        put<qint32>(info, s.width);
        put<qint32>(info, s.height);
        put<quint16>(info, 1);
        put<quint16>(info, quint16(s.bpp));
        put<quint32>(info, quint32(s.compression));
        put<quint32>(info, 0);    // image size
        put<qint32>(info, 2835);  // 72 dpi
        put<qint32>(info, 2835);
        put<quint32>(info, 0);    // colours used: all
        put<quint32>(info, 0);
        if (s.infoSize >= 108) // masks inside a V4 / V5 header
            for (quint32 m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0u})
                put<quint32>(info, m);
    }
    // Pads with zeros or cuts the header to exactly infoSize, so a size smaller than the fields
    // written drops the ones past it.
    info.append(QByteArray(qMax(0, s.infoSize - int(info.size())), '\0'));
    info.truncate(s.infoSize);
    b += info;
    if (masksAfter)
        for (quint32 m : {0x00FF0000u, 0x0000FF00u, 0x000000FFu})
            put<quint32>(b, m);
    for (int i = 0; i < colours; ++i) {
        // The palette is a grey ramp: at 8 bits entry i is grey i, at 1 bit the two entries are 0
        // and 255.
        const char grey = char(i * 255 / (colours - 1));
        b.append(QByteArray(3, grey));
        if (!core)
            b.append('\0');
    }
    return b + pixels;
}

QImage plainBmpColours(const QByteArray& bmp)
{
    // 54 bytes are the 14-byte file header plus a 40-byte info header.
    if (bmp.size() < 54 || !bmp.startsWith("BM"))
        return {};
    const auto* p = reinterpret_cast<const uchar*>(bmp.constData());
    const quint32 offset = qFromLittleEndian<quint32>(p + 10);
    const quint32 info = qFromLittleEndian<quint32>(p + 14);
    const qint32 width = qFromLittleEndian<qint32>(p + 18);
    const qint32 height = qFromLittleEndian<qint32>(p + 22);
    const quint16 bits = qFromLittleEndian<quint16>(p + 28);
    const quint32 compression = qFromLittleEndian<quint32>(p + 30);
    // Only 24- and 32-bit pictures with positive width and height are read, so a top-down file
    // gives a null image.
    if (info < 40 || width <= 0 || height <= 0 || (bits != 24 && bits != 32))
        return {};
    if (compression == 3) {
        // The masks follow the 40 bytes of the info header, inside it or after it.
        if (bits != 32 || bmp.size() < 66 || qFromLittleEndian<quint32>(p + 54) != 0x00FF0000u
            || qFromLittleEndian<quint32>(p + 58) != 0x0000FF00u || qFromLittleEndian<quint32>(p + 62) != 0x000000FFu)
            return {};
    } else if (compression != 0) {
        return {};
    }
    const qint64 stride = (qint64(width) * bits + 31) / 32 * 4;
    if (qint64(offset) + stride * height > bmp.size())
        return {};
    QImage out(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so image row y comes from file row height - 1 - y.
        const uchar* row = p + offset + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const uchar* px = row + x * (bits / 8);
            // Each pixel is stored blue, green, red; a 32-bit pixel's fourth byte is ignored.
            out.setPixel(x, y, qRgb(px[2], px[1], px[0]));
        }
    }
    return out;
}

} // namespace testenv
