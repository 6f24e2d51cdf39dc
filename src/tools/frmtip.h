#pragma once
// The tips window "日积月累": one tip at a time from TIPOFDAY.TXT in the
// program folder, with previous/next buttons and the start-up check box.
// Each opening goes on from the tip after the one showing when the window
// was last closed with its close button.
#include "platform/settings.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

class QCheckBox;
class QLabel;
namespace ui { class CoolButton; }

namespace tools {

// "Options"/"YesNOTops": 1 shows the tips window at start-up, 0 does not;
// the window's check box writes "0" or "1". Read as its leading number.
platform::Preference<int> tipsAtStartup();

class frmTip : public QDialog {
    Q_OBJECT
public:
    explicit frmTip(QWidget* parent = nullptr);

    // Reads every line of the file into TipList (an empty line is a tip too)
    // and steps to the next tip. False, with nothing read, when the path is
    // empty or names no readable file.
    bool LoadTips(const QString& path);
    // Shows TipList(TipIndex) after four blanks; nothing changes when the
    // list is empty.
    void DisplayCurrentTip();
    // 1: next tip; anything else: previous tip. Wraps at both ends.
    void StepTip(int direction);

    // The buttons of `cool`, by index.
    enum Button : int {
        CloseButton = 0, // stores the position
        NextButton = 1,
        PreviousButton = 2,
    };
    void cool_Click(int Index);
    void chkLoadTipsAtStartup_Click();
    ui::CoolButton* cool(int Index) const { return m_cool.at(size_t(Index)); }

    QStringList TipList; // the tips, TipList[i - 1] is tip i
    int TipLines = 0;    // lines read; where a step back from the first tip lands
    int TipIndex = 0;    // 1-based position of the tip shown

    QLabel* lblTipText = nullptr;
    QCheckBox* chkLoadTipsAtStartup = nullptr;

    static QString tipsFileName() { return QStringLiteral("TIPOFDAY.TXT"); }
    // The text shown when the tips file cannot be found.
    static QString missingFileText();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    std::array<ui::CoolButton*, 3> m_cool{};
};

} // namespace tools
