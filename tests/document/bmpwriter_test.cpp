// The streamed BMP of a picture is byte for byte what Qt's own BMP encoder
// makes of the picture drawn on white in 24 bits, and what pictureToBytes gives.
#include "document/bmpwriter.h"
#include "document/picturebytes.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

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

TEST(BmpWriter, WritesThePictureBytesOfEveryKindOfImage)
{
    auto pattern = [](int w, int h, QImage::Format f) {
        QImage img(w, h, QImage::Format_ARGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                img.setPixel(x, y, qRgba(x * 40 % 256, y * 70 % 256, (x + y) * 25 % 256, 255 - (x * 50 % 200)));
        return f == QImage::Format_ARGB32 ? img : img.convertToFormat(f);
    };
    const struct {
        const char* what;
        QImage image;
    } cases[] = {
        {"32-bit, one pixel", pattern(1, 1, QImage::Format_RGB32)},
        {"32-bit, rows padded by 1, 2 and 3 bytes", pattern(5, 3, QImage::Format_RGB32)},
        {"32-bit, rows padded by 2 bytes", pattern(2, 4, QImage::Format_RGB32)},
        {"32-bit, no padding", pattern(4, 2, QImage::Format_RGB32)},
        {"24-bit", pattern(7, 5, QImage::Format_RGB888)},
        {"alpha, flattened on white", pattern(6, 4, QImage::Format_ARGB32)},
        {"premultiplied alpha", pattern(3, 3, QImage::Format_ARGB32_Premultiplied)},
        {"palette", pattern(5, 5, QImage::Format_Indexed8)},
        {"grey", pattern(9, 2, QImage::Format_Grayscale8)},
        {"16-bit", pattern(3, 7, QImage::Format_RGB16)},
        {"null", QImage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray streamed;
        QBuffer out(&streamed);
        out.open(QIODevice::WriteOnly);
        ASSERT_TRUE(doc::writeBmp(c.image, out));
        EXPECT_EQ(streamed.toHex(' '), qtBmp(c.image).toHex(' '));
        EXPECT_EQ(doc::pictureToBytes(c.image), streamed);
        EXPECT_EQ(doc::bmpSize(c.image), streamed.size());
    }
}
