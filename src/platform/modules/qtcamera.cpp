// The machine's cameras through Qt Multimedia, in a module of their own:
// the program loads it (and with it the multimedia libraries) only when the
// photo window first asks for a camera.
#include "platform/camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

namespace platform {
namespace {


class QtCamera : public Camera {
public:
    explicit QtCamera(const QCameraDevice& device) : device_(device), camera_(device)
    {
        session_.setCamera(&camera_);
        session_.setVideoSink(&sink_);
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, &sink_, [this](const QVideoFrame& f) {
            if (!preview_)
                return;
            last_ = f.toImage();
            if (onFrame)
                onFrame(last_);
        });
        camera_.start();
    }
    bool running() const { return camera_.error() == QCamera::NoError; }
    QStringList formats() const override
    {
        QStringList out;
        for (const QCameraFormat& f : device_.videoFormats())
            out << QStringLiteral("%1 × %2").arg(f.resolution().width()).arg(f.resolution().height());
        return out;
    }
    int format() const override { return device_.videoFormats().indexOf(camera_.cameraFormat()); }
    void setFormat(int index) override
    {
        const QList<QCameraFormat> all = device_.videoFormats();
        if (index >= 0 && index < all.size())
            camera_.setCameraFormat(all[index]);
    }
    void setPreview(bool on) override { preview_ = on; }
    QImage frame() const override { return last_; }

private:
    QCameraDevice device_;
    QCamera camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QImage last_;
    bool preview_ = false;
};

class RealCameras : public CameraService {
public:
    QStringList cameras() override
    {
        QStringList out;
        for (const QCameraDevice& d : QMediaDevices::videoInputs())
            out << d.description();
        return out;
    }
    std::unique_ptr<Camera> open(int index) override
    {
        const QList<QCameraDevice> all = QMediaDevices::videoInputs();
        if (index < 0 || index >= all.size())
            return nullptr;
        auto cam = std::make_unique<QtCamera>(all[index]);
        if (!cam->running())
            return nullptr;
        return cam;
    }
};

} // namespace
} // namespace platform

// The module's entry: the machine's cameras, for the life of the program.
extern "C" Q_DECL_EXPORT platform::CameraService* velmora_camera_service()
{
    static platform::RealCameras cameras;
    return &cameras;
}
