#pragma once
// The job-title dictionary "常用职务英汉对照": 216 Chinese job titles and card
// words with their English, found by the pinyin initials or the first
// characters of the Chinese. A double-click on an entry of either side
// gives it to the designer as the chosen text's caption and closes the window.
#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace tools {

struct TitleRow {
    const char16_t* chinese;
    const char16_t* english;
};
// The 216 rows, in list order.
const std::array<TitleRow, 216>& TitleTable();

} // namespace tools

class yhdz : public QDialog {
    Q_OBJECT
public:
    // The text of the designer's label-text box starts the search; `choose`
    // takes the entry a double-click chose.
    using Choose = std::function<void(const QString& entry)>;
    yhdz(const QString& designerText, Choose choose, QWidget* parent = nullptr);

    static QString pinyinPlaceholder();  // "<输入jl可快速查找经理>"
    static QString chinesePlaceholder(); // "<输入关键字可快速检索>"

    // ---- handlers ----
    void Form_Load();
    void Text1_Change();          // the search
    void Text1_GotFocus();
    void Option1_Click(int Index);
    void List1_Click(int Index);  // also a selection by the program and a mouse press
    void List1_Scroll(int Index);
    void List1_DblClick(int Index);

    std::array<QGroupBox*, 2> Frame1{};
    std::array<QRadioButton*, 2> Option1{}; // 0 "拼音", 1 "汉字"
    QLineEdit* Text1 = nullptr;             // the search box
    QLabel* Label1 = nullptr;
    QLineEdit* Text2 = nullptr;             // the English of the selection
    std::array<QListWidget*, 2> List1{};    // 0 Chinese, 1 English

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString designerText_;
    Choose choose_;
    void setSearchColour(bool green);
};

namespace tools {
// Opens the dictionary modally over `parent` for the designer's label text
// `designerText`; `choose` takes the entry chosen.
void ShowTitleDictionary(const QString& designerText, yhdz::Choose choose, QWidget* parent);
} // namespace tools
