#pragma once
// The small controls of the colour panels: swatches that open the colour
// dialog, palette boxes that take a pixel's colour, picture buttons, the
// round markers and the border and fill samples; and the pictures they show
// (the eyedropper, the double arrow, the pick pointer), drawn here.
#include "document/cardobject.h"
#include "ui/picbox.h"

#include <QCursor>
#include <functional>

namespace format {

// A picture box that reports a left click (Picture3 swatches, Image1 and
// Image2 picture buttons).
class ClickBox : public ui::PicBox {
public:
    using ui::PicBox::PicBox;
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool pressed_ = false;
};

// A palette box ColorPicker(i): reports a press of any button at a pixel of
// its picture.
class PaletteBox : public ui::PicBox {
public:
    using ui::PicBox::PicBox;
    std::function<void(int x, int y)> onPress;

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A small filled oval (the markers Shape4), or the samples Shape1 (an
// outline) and Shape2 (a filled box) of the line-and-shape panel.
class ShapeSample : public QWidget {
public:
    enum Look { Oval, Outline, Filled };
    ShapeSample(QWidget* parent, Look look, quint32 colour);
    quint32 BackColor = 0;     // oval and filled box
    quint32 BorderColor = 0;   // outline
    int BorderStyle = doc::BorderSolid, BorderWidth = 1, FillStyle = doc::FillTransparent;
    void refresh() { update(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    Look look_;
};

// 16 x 16 pictures: a red pipette pointing to the lower left (Image2), a
// blue double arrow pointing right (Image1).
QImage pipettePicture();
QImage doubleArrowPicture();
// The pick pointer: a 32 x 32 crosshair, black ring, yellow cross, black
// dot, hot spot in the middle.
QCursor pickCursor();

} // namespace format
