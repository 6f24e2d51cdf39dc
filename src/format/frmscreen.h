#pragma once
// frmScreen: the screen frozen full screen for the screen colour picker.
// A press of any mouse button picks the colour under the pointer's hot spot;
// Esc cancels. What happens then is the owner's (onPick, onCancel).
#include <QImage>
#include <QWidget>
#include <functional>

namespace format {

class frmScreen : public QWidget {
public:
    // The window over the whole screen, showing `capture` (device pixels).
    explicit frmScreen(const QImage& capture);
    const QImage& Picture() const { return picture_; }
    // The colour of the capture at a point of the window (&H00BBGGRR).
    quint32 colourAt(QPoint at) const;

    std::function<void(quint32)> onPick;
    std::function<void()> onCancel;

    void Picture1_MouseDown(QPoint at);
    void Form_KeyDown(int KeyCode);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QImage picture_;
};

} // namespace format
