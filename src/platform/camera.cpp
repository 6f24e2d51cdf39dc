#include "platform/camera.h"

#include "platform/modules.h"

namespace platform {
namespace {

// Without the camera module the machine has no cameras.
class NoCameras : public CameraService {
public:
    QStringList cameras() override { return {}; }
    std::unique_ptr<Camera> open(int) override { return nullptr; }
};

CameraService* installed = nullptr;
} // namespace

void setCameraService(CameraService* service) { installed = service; }

CameraService& cameraService()
{
    if (installed)
        return *installed;
    // The camera module, loaded the first time a camera is asked for.
    static CameraService* const real = [] {
        using Entry = CameraService* (*)();
        if (auto entry = reinterpret_cast<Entry>(moduleFunction(QStringLiteral("velmora_camera"), "velmora_camera_service")))
            return entry();
        static NoCameras none;
        return static_cast<CameraService*>(&none);
    }();
    return *real;
}

} // namespace platform
