#pragma once
// The calibration values window "请输入打印校准值(>=100)": after the
// calibration page has printed, the user measures the distances from the
// paper's left and top edges to the printed corner mark, in 0.1 mm. OK
// stores both, less the 100 the mark lies inside the printable area, in
// the current printer's section and lays the print window's sheet out again.
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;

namespace ui {
class CoolButton;
}

namespace print {

class Form2;
struct PrintSession;

class frmAbout2 : public QDialog {
    Q_OBJECT
public:
    // Stores into `session`, the print window's, and lays `owner` out again.
    frmAbout2(PrintSession& session, Form2* owner);

    std::array<QLineEdit*, 2> Text1{};       // 0 left, 1 top
    std::array<QLabel*, 4> Label1{};         // 2, 3: the "?" marks
    // The buttons of `cool`, by index.
    enum Button : int {
        OkButton = 0,
        CancelButton = 1,
    };
    std::array<ui::CoolButton*, 2> cool{};

    void cool_Click(int Index);
    void ShowCalibHint(bool LeftBox);
    void SaveCalibration();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    PrintSession& session_;
    Form2* owner_;
    // The dotted guides shown: 4, 5 of the left distance, 2, 3 of the top one.
    bool leftGuides_ = true;
    bool topGuides_ = true;
};

} // namespace print
