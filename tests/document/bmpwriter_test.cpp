// The streamed BMP of an opaque picture is byte for byte what Qt's own BMP
// encoder makes of the picture drawn on white in 24 bits; a picture with
// transparency keeps its alpha in 32 bits over white. Both are what
// pictureToBytes gives.
#include "document/bmpwriter.h"
#include "document/picturebytes.h"

#include "common/craftedpictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A picture of colours in every format; `alpha` gives the pixels alphas
// from 255 down to 0 (the corners fully transparent), else all opaque.
QImage pattern(int w, int h, QImage::Format f, bool alpha = false)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool corner = (x == 0 || x == w - 1) && (y == 0 || y == h - 1);
            const int a = !alpha ? 255 : corner ? 0 : 255 - (x * 50 % 200);
            img.setPixel(x, y, qRgba(x * 40 % 256, y * 70 % 256, (x + y) * 25 % 256, a));
        }
    return f == QImage::Format_ARGB32 ? img : img.convertToFormat(f);
}

QByteArray streamedBmp(const QImage& picture)
{
    QByteArray streamed;
    QBuffer out(&streamed);
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(doc::writeBmp(picture, out));
    return streamed;
}

QByteArray qtBmp(const QImage& picture)
{
    if (picture.isNull())
        return {};
    QImage rgb(picture.size(), QImage::Format_RGB888);
    rgb.fill(Qt::white);
    {
        QPainter p(&rgb);
        p.drawImage(0, 0, picture);
    }
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    QImageWriter(&buf, "bmp").write(rgb);
    return out;
}

} // namespace

TEST(BmpWriter, WritesOpaquePicturesOfEveryKindAsTwentyFourBits)
{
    const struct {
        const char* what;
        QImage image;
    } cases[] = {
        {"32-bit, one pixel", pattern(1, 1, QImage::Format_RGB32)},
        {"32-bit, rows padded by 1, 2 and 3 bytes", pattern(5, 3, QImage::Format_RGB32)},
        {"32-bit, rows padded by 2 bytes", pattern(2, 4, QImage::Format_RGB32)},
        {"32-bit, no padding", pattern(4, 2, QImage::Format_RGB32)},
        {"24-bit", pattern(7, 5, QImage::Format_RGB888)},
        {"alpha channel, every pixel opaque", pattern(6, 4, QImage::Format_ARGB32)},
        {"premultiplied alpha, every pixel opaque", pattern(3, 3, QImage::Format_ARGB32_Premultiplied)},
        {"palette", pattern(5, 5, QImage::Format_Indexed8)},
        {"grey", pattern(9, 2, QImage::Format_Grayscale8)},
        {"16-bit", pattern(3, 7, QImage::Format_RGB16)},
        {"null", QImage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray streamed = streamedBmp(c.image);
        EXPECT_EQ(streamed.toHex(' '), qtBmp(c.image).toHex(' '));
        EXPECT_EQ(doc::pictureToBytes(c.image), streamed);
        EXPECT_EQ(doc::bmpSize(c.image), streamed.size());
    }
}

// A picture with transparent or translucent pixels: a 32-bit BMP with a V5
// header and an alpha mask. This program reads back the same pixels; a
// reader that ignores alpha sees the colours, white where nothing is.
TEST(BmpWriter, PicturesWithTransparencyKeepTheirAlphaOverWhite)
{
    QImage gif(4, 3, QImage::Format_Indexed8); // a GIF's kind: one colour of the palette is transparent
    gif.setColorTable({qRgba(0, 0, 0, 0), qRgb(200, 30, 40), qRgb(10, 120, 250)});
    gif.fill(0);
    gif.setPixel(1, 1, 1);
    gif.setPixel(2, 1, 2);
    const struct {
        const char* what;
        QImage image;
    } cases[] = {
        {"alpha", pattern(6, 4, QImage::Format_ARGB32, true)},
        {"alpha, rows of one pixel", pattern(1, 3, QImage::Format_ARGB32, true)},
        {"premultiplied alpha", pattern(5, 3, QImage::Format_ARGB32_Premultiplied, true)},
        {"palette with a transparent colour", gif},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray bytes = doc::pictureToBytes(c.image);
        EXPECT_EQ(streamedBmp(c.image), bytes);
        EXPECT_EQ(doc::bmpSize(c.image), bytes.size());
        const QImage straight = c.image.convertToFormat(QImage::Format_ARGB32);
        const int w = straight.width(), h = straight.height();
        ASSERT_EQ(bytes.size(), 14 + 124 + 4 * w * h);
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 14), 124u);   // BITMAPV5HEADER
        EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 28), 32u);    // bits a pixel
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 30), 3u);     // colour masks
        EXPECT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 66), 0xFF000000u); // the alpha mask

        const QImage plain = testenv::plainBmpColours(bytes);
        const QImage back = doc::pictureFromBytes(bytes).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(plain.size(), straight.size());
        ASSERT_EQ(back.size(), straight.size());
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const QRgb want = straight.pixel(x, y);
                const QRgb got = back.pixel(x, y);
                SCOPED_TRACE(testing::Message() << x << "," << y);
                EXPECT_EQ(qAlpha(got), qAlpha(want));
                if (qAlpha(want) == 0) {
                    EXPECT_EQ(plain.pixel(x, y), qRgb(255, 255, 255));
                } else {
                    EXPECT_EQ(got, want);
                    EXPECT_EQ(plain.pixel(x, y), want | 0xFF000000u);
                }
            }
        }
    }
}
