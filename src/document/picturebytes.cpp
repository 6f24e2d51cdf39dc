#include "document/picturebytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace doc {

QByteArray pictureToBytes(const QImage& picture)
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
    QImageWriter w(&buf, "bmp");
    if (!w.write(rgb))
        return {};
    return out;
}

QImage pictureFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QByteArray copy = bytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    QImageReader r(&buf);
    r.setAutoDetectImageFormat(true);
    r.setAllocationLimit(256); // MiB of decoded pixels
    const QSize sz = r.size();
    if (sz.isValid() && (sz.width() > 20000 || sz.height() > 20000))
        return {};
    QImage img = r.read();
    return img;
}

} // namespace doc
