#pragma once
// The button control of the windows (lvButtons_H): a flat button with a
// vertical gradient, a hover colour, an optional icon and caption.
#include <QAbstractButton>
#include <QColor>

namespace ui {

class CoolButton : public QAbstractButton {
    Q_OBJECT
public:
    CoolButton(int index, QWidget* parent);
    int Index() const { return index_; }

    // Colours &H00BBGGRR (the control's settings are decimal numbers of these).
    quint32 BackColor = 16445668;     // RGB(228, 240, 250)
    quint32 GradientColor = 16104856; // RGB(152, 189, 245)
    quint32 HoverColor = 8438015;     // RGB(255, 192, 128)

    // A disabled button's face, frame and caption, whatever its colours.
    static const QColor DisabledFace;
    static const QColor DisabledFrame;
    static const QColor DisabledText;

    QSize sizeHint() const override;

signals:
    // The pointer moved over the button (its MouseMove).
    void mouseMoved(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    int index_;
    bool hover_ = false;
};

// A button `cool(index)` placed on `parent` in twips, with its tool tip and caption.
CoolButton* makeCoolButton(int index, QWidget* parent, float left, float top, float width, float height,
                           const QString& tip, const QString& caption = QString());

} // namespace ui
