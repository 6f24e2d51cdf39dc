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
