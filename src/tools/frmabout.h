#pragma once
// The About window "关于": the product title, the program's version and the
// link to the maker's web site, which opens in the desktop's browser while
// the window stays open. The link is underlined while the pointer is on it
// and loses the underline only on the window's own background.
#include "tools/tooldialog.h"

#include <QString>
#include <array>

class QFrame;
class QLabel;
namespace ui { class CoolButton; }

namespace tools {

// "版本：" and the three numbers of `version` ("7.0.12"), each as plain
// decimal text; a missing number counts as 0.
QString AboutVersionText(const QString& version);

class frmAbout : public tools::ToolDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    void Form_Load();
    enum Button : int { CloseButton = 0 }; // cool(0), the only button
    void cool_Click(int Index);
    void label_MouseMove(int Index);
    void Form_MouseMove();
    void label_MouseDown(int Index);

    std::array<QLabel*, 7> label{}; // 3 title, 4 version, 6 link
    QLabel* Image1 = nullptr;       // the picture at the left
    QFrame* Frame1 = nullptr;       // holds the texts
    ui::CoolButton* cool0 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

} // namespace tools
