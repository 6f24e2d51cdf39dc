#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {
namespace {
ClipboardService* g_service = nullptr;

class SystemClipboard : public ClipboardService {
public:
    void setImage(const QImage& image) override
    {
        if (QClipboard* cb = QGuiApplication::clipboard())
            cb->setImage(image);
    }
    QImage image() const override
    {
        const QClipboard* cb = QGuiApplication::clipboard();
        return cb ? cb->image() : QImage();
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
