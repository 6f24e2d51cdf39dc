#include "platform/screen.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform {
namespace {
ScreenService* g_service = nullptr;

class RealScreen : public ScreenService {
public:
    QImage grab() override
    {
        // Only an X11 desktop hands the screen's pixels to a program; on a
        // Wayland desktop (and offscreen) the grab comes back empty or black.
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            return QImage();
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return QImage();
        return screen->grabWindow(0).toImage();
    }
};
} // namespace

void setScreenService(ScreenService* service) { g_service = service; }

ScreenService& screenService()
{
    static RealScreen real;
    return g_service ? *g_service : real;
}

} // namespace platform
