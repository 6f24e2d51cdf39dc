#pragma once
// The cameras of the machine, for the photo window. A camera shows its live
// picture through onFrame while its preview runs and hands out the frame it
// holds; the photo is taken from the camera itself, never through the
// clipboard. Tests install cameras of their own.
#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class Camera {
public:
    virtual ~Camera() = default;
    // The picture formats the camera offers ("640 × 480"), and the one in use.
    virtual QStringList formats() const = 0;
    virtual int format() const = 0;
    virtual void setFormat(int index) = 0;
    // Live frames reach onFrame while the preview is on.
    virtual void setPreview(bool on) = 0;
    // The newest frame; a null image before the first one.
    virtual QImage frame() const = 0;
    std::function<void(const QImage&)> onFrame;
};

class CameraService {
public:
    virtual ~CameraService() = default;
    // The names of the cameras, the default one first.
    virtual QStringList cameras() = 0;
    // Camera `index` running; null when it cannot be opened.
    virtual std::unique_ptr<Camera> open(int index) = 0;
};

void setCameraService(CameraService* service); // nullptr: the real cameras
CameraService& cameraService();

} // namespace platform
