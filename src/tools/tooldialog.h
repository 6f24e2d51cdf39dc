#pragma once
// What the tool dialogs share: the background &H00FBDBC4, a fixed border
// without minimise and maximise buttons, centred on the screen, and the
// etched separator line drawn on every paint.
#include <QDialog>
#include <QString>

class QWidget;

namespace tools {
inline constexpr quint32 ToolDialogBack = 0xFBDBC4; // &H00FBDBC4

// Title, fixed border and colour; the window's outer size in twips.
void setUpToolDialog(QDialog* dialog, const QString& title, int outerWidth, int outerHeight);

// A tool dialog with its separator at `separatorY` pixels, centred when shown.
class ToolDialog : public QDialog {
public:
    ToolDialog(QWidget* parent, const QString& title, int outerWidth, int outerHeight, int separatorY);

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    int separatorY_;
};
} // namespace tools
