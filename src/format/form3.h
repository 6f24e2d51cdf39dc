#pragma once
// Form3: the sample gallery ("成功案例作品欣赏", sample cards of
// "\mpxs\hb\" landscape and "\mpxs\zb\" portrait) and, while
// GalleryBackgroundMode is set, the background chooser ("背景图片", the
// pictures of "\lsbjt\"). A file clicked is previewed at card proportions;
// applying it stretches it to the card's size in memory and makes it the
// card's background picture (an undo step).
#include "canvas/cardeditor.h"
#include "ui/coolbutton.h"
#include "ui/filelist.h"
#include "ui/picbox.h"

#include <QDialog>
#include <QImage>
#include <array>

class QComboBox;
class QLabel;

namespace format {

class Form3 : public QDialog {
public:
    // `GalleryBackgroundMode` is read at the load and cleared when the window goes.
    Form3(canvas::CardEditor& editor, bool& GalleryBackgroundMode, QWidget* parent = nullptr);
    ~Form3() override;

    QComboBox* combo1 = nullptr;               // "横版式效果", "直版式效果"
    ui::FileList* File1 = nullptr;             // the folder's "*jpg" files
    ui::PicBox* Picture1_1 = nullptr;          // holds the preview
    QLabel* Image1 = nullptr;                  // the preview, stretched
    std::array<QLabel*, 3> Label1{};           // 0, 1 the notice; 2 "文件选择:"
    // The buttons of `cool`, by index.
    enum Button : int {
        CloseButton = 0,
        ApplyButton = 1,
    };
    std::array<ui::CoolButton*, 2> cool{};

    // The folder listed for the orientation `index` in this window's mode.
    QString Folder(int index) const;
    // The picture previewed (null while none).
    const QImage& Preview() const { return preview_; }

    void combo1_Click();
    void File1_Click();
    void File1_DblClick();
    void cool_Click(int Index);

private:
    void Form_Load();
    canvas::CardEditor& editor_;
    bool& mode_;
    bool background_;
    int previewTop_ = 0; // pixels in the frame "效果图："
    QImage preview_;
};

} // namespace format
