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

class StillCamera : public Camera {
public:
    explicit StillCamera(QImage picture) : picture_(std::move(picture)) {}
    QStringList formats() const override
    {
        return {QStringLiteral("%1 × %2").arg(picture_.width()).arg(picture_.height())};
    }
    int format() const override { return 0; }
    void setFormat(int) override {}
    void setPreview(bool on) override
    {
        if (on && onFrame)
            onFrame(picture_);
    }
    QImage frame() const override { return picture_; }

private:
    QImage picture_;
};

CameraService* installed = nullptr;
} // namespace

std::unique_ptr<Camera> ScriptedCameras::open(int index)
{
    if (index < 0 || index >= names.size() || failing.contains(index))
        return nullptr;
    ++opened;
    return std::make_unique<StillCamera>(picture);
}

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
