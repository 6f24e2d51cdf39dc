#pragma once
// sp, the photo window "拍照": the live picture of a camera; a snap freezes
// a frame in the photo area, the crop frame picks the part that becomes the
// photo, and OK hands the photo over (the caller puts it into the logos).
// The photo is cut at the snap and at every release of the frame, so OK
// always gives the part the frame shows, and the frame is exactly the
// photo's size. With no camera the caption says so and only Cancel works.
#include "platform/camera.h"
#include "ui/coolbutton.h"
#include "ui/picbox.h"

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <array>
#include <memory>

class QLabel;

namespace format {

// The crop frame L: a black-bordered box dragged with the left button.
class CropFrame : public QWidget {
public:
    explicit CropFrame(QWidget* parent) : QWidget(parent) {}
    std::function<void(QPoint delta)> onDrag;
    std::function<void()> onRelease;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPoint down_;
    bool held_ = false;
};

class sp : public QDialog {
public:
    // The photo area and the photo, in pixels.
    static constexpr int AreaWidth = 343, AreaHeight = 274;
    static constexpr int PhotoWidth = 147, PhotoHeight = 178;

    explicit sp(QWidget* parent = nullptr);
    ~sp() override;

    QLabel* capture = nullptr;         // "视频窗口": the live picture
    QLabel* Picture1_0 = nullptr;      // the photo area
    CropFrame* L = nullptr;            // the crop frame
    QLabel* Picture2 = nullptr;        // the photo
    QLabel* Label1 = nullptr;          // the instruction
    // The buttons of `cool`, by index.
    enum Button : int {
        FormatButton = 0, // "视频格式..."
        SourceButton = 1, // "视频源..."
        SnapButton = 2, // "拍照", "返回" while a frame is held
        OkButton = 3,
        CancelButton = 4,
    };
    std::array<ui::CoolButton*, 5> cool{};

    // A frame is held (cool(2) reads "返回(&R)  ").
    bool Frozen() const { return frozen_; }
    // The photo OK hands over: the crop of the held frame, or the default picture.
    const QImage& Photo() const { return photo_; }

    void cool_Click(int Index);
    // Moves the crop frame by `delta` pixels, kept inside the photo area.
    void L_Move(QPoint delta);
    // Cuts the photo at the crop frame.
    void L_MouseUp();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Form_Load();
    void openCamera(int index);
    void centreFrame();
    void showArea();
    void showPhoto();
    std::unique_ptr<platform::Camera> camera_;
    int cameraIndex_ = 0;
    bool frozen_ = false;
    QImage area_, photo_;
};

} // namespace format
