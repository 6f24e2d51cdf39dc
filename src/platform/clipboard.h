#pragma once
// The system clipboard, for the pictures the program puts there. Tests
// install a clipboard of their own.
#include "platform/picturelimits.h"

#include <QImage>

namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void setImage(const QImage& image) = 0;
    // The picture on the clipboard, for the card; a null image when it holds
    // none, or one with a side past MaxCardPictureSide or over 256 MiB
    // decoded (not decoded then; its size goes to `*refusedSize`).
    virtual QImage image(QSize* refusedSize = nullptr) const = 0;
};

// A picture another program put on the clipboard, from the bytes of one of
// its image formats: a null image when they do not decode or the picture is
// larger than image() takes (then it is not decoded, and its size goes to
// `*refusedSize`).
QImage decodeClipboardPicture(QByteArray bytes, QSize* refusedSize = nullptr);

void setClipboardService(ClipboardService* service); // nullptr: the system clipboard
ClipboardService& clipboardService();

} // namespace platform
