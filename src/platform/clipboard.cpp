#include "platform/clipboard.h"

#include "platform/picturelimits.h"

#include <QBuffer>
#include <QClipboard>
#include <QImageReader>
#include <QMimeData>
#include <QGuiApplication>

#include <algorithm>
#include <climits>

namespace platform {
namespace {
ClipboardService* g_service = nullptr;

// What a clipboard picture may be: another program puts there what it likes,
// and the card uses no side past MaxCardPictureSide.
bool sizeWithinLimits(QSize size)
{
    return sidesFitCard(size)
        && qint64(size.width()) * size.height() * 4 <= qint64(PictureAllocationLimitMiB) * 1024 * 1024;
}

QImage withinLimits(const QImage& picture, QSize* refusedSize)
{
    if (sizeWithinLimits(picture.size()))
        return picture;
    if (refusedSize)
        *refusedSize = picture.size();
    return {};
}

} // namespace

QImage decodeClipboardPicture(QByteArray bytes, QSize* refusedSize)
{
    // What the reader would allocate, from the headers alone: a BMP's
    // (run-length ones included), a GIF's screen, an icon file's picture.
    const QSize announced = decodedPictureSize(bytes);
    if (announced.isValid() && !sizeWithinLimits(announced)) {
        if (refusedSize)
            *refusedSize = announced;
        return {};
    }
    // A BMP whose pixel data is shorter than its headers promise is no
    // picture, as in a file: Qt's reader would show the missing pixels black.
    if (bmpLayout(bytes).verdict == BmpLayout::Refused)
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage picture;
    readPicture(reader, &picture);
    return withinLimits(picture, refusedSize);
}

namespace {

class SystemClipboard : public ClipboardService {
public:
    void setImage(const QImage& image) override
    {
        if (QClipboard* cb = QGuiApplication::clipboard())
            cb->setImage(image);
    }
    QImage image(QSize* refusedSize) const override
    {
        const QClipboard* cb = QGuiApplication::clipboard();
        const QMimeData* data = cb ? cb->mimeData() : nullptr;
        if (!data)
            return {};
        // A picture this program put there is already decoded.
        if (cb->ownsClipboard()) {
            if (const QImage own = qvariant_cast<QImage>(data->imageData()); !own.isNull())
                return withinLimits(own, refusedSize);
        }
        // Another program's picture is decoded here, under the limits, from
        // the first image format it offers that a reader here knows. Its
        // other formats hold the same picture (some of them scaled down, as
        // icons are): a picture over the limits is not taken in another form.
        for (const QString& format : data->formats()) {
            if (!format.startsWith(QLatin1String("image/")))
                continue;
            QByteArray bytes = data->data(format);
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            if (QImageReader(&buffer).canRead())
                return decodeClipboardPicture(bytes, refusedSize);
        }
        return {};
    }
};
} // namespace

void setClipboardService(ClipboardService* service) { g_service = service; }

ClipboardService& clipboardService()
{
    static SystemClipboard real;
    return g_service ? *g_service : real;
}

} // namespace platform
