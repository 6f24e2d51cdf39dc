#include "platform/picturelimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace platform {

namespace {

// The picture an icon or cursor file holds first, by its own header: a PNG's
// or a BMP's (whose height counts the mask's rows too). Invalid when the file
// is too short for it.
QSize firstIconSize(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
    const qint64 size = bytes.size();
    constexpr qint64 Directory = 6, Entry = 16;
    if (size < Directory + Entry || qFromLittleEndian<quint16>(p + 4) == 0)
        return {};
    const qint64 at = qFromLittleEndian<quint32>(p + Directory + 12);
    static const uchar png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (at + 24 <= size && std::equal(png, png + 8, p + at))
        return {int(std::min<quint32>(qFromBigEndian<quint32>(p + at + 16), INT_MAX)),
                int(std::min<quint32>(qFromBigEndian<quint32>(p + at + 20), INT_MAX))};
    if (at + 12 <= size)
        return {qFromLittleEndian<qint32>(p + at + 4), std::abs(qFromLittleEndian<qint32>(p + at + 8) / 2)};
    return {};
}

} // namespace

QSize decodedPictureSize(const QByteArray& bytes)
{
    QByteArray shared = bytes; // shares the data: QBuffer wants a QByteArray it may point to
    QBuffer buffer(&shared);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize header = reader.size();
    const QByteArray format = reader.format();
    if (format == "ico" || format == "cur") {
        const QSize first = firstIconSize(bytes);
        // The larger of the two, side by side: whichever the reader trusts, the check holds.
        if (first.isValid())
            return header.isValid() ? header.expandedTo(first) : first;
    }
    return header;
}

} // namespace platform
