#pragma once
// Small controls of the windows: a picture box (back colour and an
// optional picture), the rounded background shape of the toolbox and the
// toolbar separator.
#include <QImage>
#include <QWidget>
#include <functional>

namespace ui {

class PicBox : public QWidget {
    Q_OBJECT
public:
    explicit PicBox(QWidget* parent = nullptr, quint32 backColor = 0x00FFFFFF);

    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 c);
    const QImage& Picture() const;
    // Drawn at the top-left corner, unscaled.
    void setPicture(const QImage& img);
    // The picture `draw` makes, made when the box is next painted or its
    // picture is asked for: a picture that follows the window's size is not
    // made for the sizes the window passes through before it shows.
    void setPictureLater(std::function<QImage()> draw);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void makePicture() const;
    quint32 backColor_;
    mutable QImage picture_;
    mutable std::function<QImage()> draw_;
};

// A filled rectangle with rounded corners and a border.
class RoundShape : public QWidget {
public:
    RoundShape(QWidget* parent, quint32 backColor, quint32 borderColor);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    quint32 backColor_, borderColor_;
};

// ToolBarLine2: two vertical lines at X 30 twips, a light one of width 1 and
// a blue one of width 2, from 20 twips below the top to 20 twips above the
// bottom of the control, whatever its height.
class ToolBarLine2 : public QWidget {
public:
    explicit ToolBarLine2(QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void UserControl_Resize();
    float y1_ = 30, y2_ = 330;
};

} // namespace ui
