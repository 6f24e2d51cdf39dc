// The logo panel: its controls and its picture sources, the logo library, a
// picture file and the camera.
#include "format/panels.h"
#include "format/pictures.h"
#include "format/sp.h"
#include "platform/appdirs.h"
#include "platform/modal.h"
#include "ui/commandid.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QLabel>

using ui::setTwGeometry;

namespace format {
namespace {
// The picture of file `path` into the selected logos; a file that does not
// load leaves them as they are, one too large for a card says so.
void pictureFileIntoLogos(canvas::CardEditor& e, const QString& path, QWidget* owner)
{
    QSize refused;
    const QImage picture = LoadPictureFile(path, &refused);
    if (refused.isValid())
        ReportUnreadablePicture(path, owner, refused);
    PictureIntoLogos(e, picture);
}
} // namespace

void LogoPanel::File1_Click()
{
    const canvas::EventScope event(editor());
    QListWidgetItem* item = File1->currentItem();
    if (!item || combo1_2->currentText().isEmpty())
        return;
    pictureFileIntoLogos(editor(),
                         platform::appFile(QStringLiteral("/bzt/") + combo1_2->currentText() + QStringLiteral("/") +
                                           item->text()),
                         window());
}

void LogoPanel::CmdLogoFromFile()
{
    if (!owner_.CDlg)
        return;
    const QString path = ChoosePictureFile(*owner_.CDlg, window(), QStringLiteral("打开标志图片文件..."),
                                           QStringLiteral("/bzt"));
    if (path.isEmpty())
        return;
    pictureFileIntoLogos(editor(), path, window());
}

void LogoPanel::CmdLogoFromCamera()
{
    sp photo(window());
    if (platform::execModal(photo) == QDialog::Accepted)
        PictureIntoLogos(editor(), photo.Photo());
}

LogoPanel::LogoPanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(2, 3315, parent, owner)
{
    heading(22, 240, "图库");
    combo1_2 = new QComboBox(this);
    combo1_2->setObjectName(QStringLiteral("combo1_2"));
    combo1_2->setToolTip(QStringLiteral("标志分类"));
    for (const char* c : {"A-电脑科技", "B-电子电器", "C-汽车徽标", "D-银行经融", "E-行政事业", "F-著名商标",
                          "G-实用徽标", "H-徽标欣赏", "I-彩色图标", "J-医疗卫生", "各行业标志", "标志"})
        combo1_2->addItem(QString::fromUtf8(c));
    combo1_2->setCurrentIndex(-1);
    setTwGeometry(combo1_2, 180, 630, 2895, 300);
    QObject::connect(combo1_2, &QComboBox::currentIndexChanged, this, [this] { combo1_Click(); });
    File1 = new ui::FileList(this);
    File1->setObjectName(QStringLiteral("File1"));
    setTwGeometry(File1, 180, 930, 2895, 2190);
    // A click on any file, the one already chosen included, applies it.
    QObject::connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    // The list has no tip: the pointer over it empties the status line.
    owner.showTipsOf(File1->viewport());
    heading(23, 3300, "其它来源");
    button(ui::CmdLogoFromFile, 600, 3690, 2055, 375, "自定义>>    ", "把电脑中的图片文件设置标志图");
    button(ui::CmdLogoFromCamera, 600, 4140, 2055, 375, "视频获取>>    ", "从摄像头获取");
    heading(24, 4680, "百度搜索");
    label("Label4_0", 210, 5010, "选择搜索关键字:");
    combo2 = new QComboBox(this);
    combo2->setObjectName(QStringLiteral("combo2"));
    setTwGeometry(combo2, 210, 5310, 2895, 300);
    QLabel* hint = label("Label4_2", 210, 5850, "快速加入提示:");
    QFont f = hint->font();
    f.setUnderline(true);
    hint->setFont(f);
    auto* howTo = new QLabel(QStringLiteral("    右击网页中图片,选择\"复制\",然后点选标志图,按空格键加入使用."), this);
    howTo->setObjectName(QStringLiteral("Label4_1"));
    howTo->setWordWrap(true);
    howTo->setStyleSheet(QStringLiteral("color: #0000FF;"));
    setTwGeometry(howTo, 300, 6180, 2910, 630);
}

void LogoPanel::Load()
{
    // Opens the folder of "各行业标志" through combo1_Click.
    combo1_2->setCurrentIndex(10);
}

void LogoPanel::combo1_Click()
{
    const canvas::EventScope event(editor());
    const QString category = combo1_2->currentText();
    if (!category.isEmpty())
        File1->setPath(platform::appFile(QStringLiteral("/bzt/") + category));
    focusCard();
}

} // namespace format
