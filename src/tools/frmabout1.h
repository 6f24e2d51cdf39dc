#pragma once
// The insert-symbol window "插入符号": 291 symbols on six tabs, the chosen
// one shown enlarged. OK (the button, Enter or a double-click on a symbol)
// hands the shown symbol to `Insert`; OK and the cancel button close the
// window with their own codes, the close box with QDialog::Rejected.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QWidget;
namespace ui { class CoolButton; }

namespace tools {

// One tab of the window: its caption and its symbols in display order.
struct SymbolTab {
    const char16_t* caption;
    const char16_t* symbols; // one UTF-16 unit a symbol
};
// The six tabs.
const std::array<SymbolTab, 6>& symbolTabs();

class frmAbout1 : public QDialog {
    Q_OBJECT
public:
    // The result of the cancel button (OK gives QDialog::Accepted).
    static constexpr int CancelResult = 2;

    explicit frmAbout1(QWidget* parent = nullptr);

    // Called by OK with the symbol in the preview.
    std::function<void(const QString&)> Insert;

    void Form_Load();
    void Option2_Click(int Index);  // tab Index chosen
    void Option1_Click(int Index);  // symbol button Index clicked
    void Option1_DblClick(int Index);
    void cool_Click(int Index);

    std::vector<QAbstractButton*> Option1;  // the 291 symbol buttons, tab by tab
    std::array<QAbstractButton*, 6> Option2{}; // the tabs
    std::array<QWidget*, 6> Picture1{};     // the pages
    QLabel* Label1_0 = nullptr;              // the preview
    // The buttons of `cool`, by index.
    enum Button : int {
        OkButton = 0,
        CancelButton = 1,
    };
    std::array<ui::CoolButton*, 2> cool{};

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};

} // namespace tools
