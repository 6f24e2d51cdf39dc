#pragma once
// The system clipboard, for the pictures the program puts there. Tests
// install a clipboard of their own.
#include <QImage>

namespace platform {

class ClipboardService {
public:
    virtual ~ClipboardService() = default;
    virtual void setImage(const QImage& image) = 0;
    // The picture on the clipboard; a null image when it holds none, or one
    // larger than 20000 pixels a side or 256 MiB decoded (not decoded then).
    virtual QImage image() const = 0;
};

// A picture another program put on the clipboard, from the bytes of one of
// its image formats: a null image when they do not decode or the picture is
// larger than 20000 pixels a side or 256 MiB decoded (then it is not decoded).
QImage decodeClipboardPicture(QByteArray bytes);

void setClipboardService(ClipboardService* service); // nullptr: the system clipboard
ClipboardService& clipboardService();

// For tests: keeps the last picture put on it.
class ScriptedClipboard : public ClipboardService {
public:
    void setImage(const QImage& picture) override
    {
        held = picture;
        ++writes;
    }
    QImage image() const override { return held; }
    QImage held;
    int writes = 0;
};

} // namespace platform
