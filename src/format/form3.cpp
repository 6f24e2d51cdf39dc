/*
 * Shows a modal gallery of pictures from a folder chosen by the background mode and the layout
 * combo, and previews the clicked file. On apply, it stretches the picture to the card's pixel
 * size and sets it as the card's picture in one edit. Choosing a layout lists that layout's
 * folder, resizes the preview to landscape or portrait, and disables apply until a file loads.
 * Clicking a file loads it into preview_, which apply reads. The caller's mode flag is held by
 * reference and cleared when the dialog is destroyed.
 */
#include "format/form3.h"

#include "format/formatedits.h"
#include "format/pictures.h"
#include "platform/appdirs.h"
#include "platform/units.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QSignalBlocker>
#include <algorithm>

using ui::setTwGeometry;

namespace format {
namespace {
// Preview sides in twips: landscape is Wide by Narrow, and portrait swaps them.
constexpr float Wide = 5115, Narrow = 3045;
const char* const Notice = "说明：以上效果图均从网上收集，仅做个人学习和名片设计参考之用。如果侵犯了您的权利，请与我联系。";

QLabel* frameLabel(QWidget* parent, const char* text, float left, float top, float width, float height)
{
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setWordWrap(true);
    setTwGeometry(l, left, top, width, height);
    return l;
}

// The first pixel row of a frame below the line of its caption, which
// stands at the frame's top: where the frame's controls may begin.
int belowCaption(const QLabel* frame)
{
    return frame->contentsRect().top() + frame->fontMetrics().height();
}
} // namespace

// background_ keeps the flag's value at construction, and that value decides the title, the folder
// and the apply caption.
Form3::Form3(canvas::CardEditor& editor, bool& GalleryBackgroundMode, QWidget* parent)
    : QDialog(parent), editor_(editor), mode_(GalleryBackgroundMode), background_(GalleryBackgroundMode)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(background_ ? QStringLiteral("背景图片") : QStringLiteral("成功案例作品欣赏"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui::setBackColour(this, 0xFBDBC4);
    setFixedSize(platform::twipsToPx(8160), platform::twipsToPx(6150));

    auto* frame0 = frameLabel(this, "文件列表：", 60, 30, 2505, 5535);
    frame0->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    frame0->setFrameShape(QFrame::Box);
    combo1 = new QComboBox(frame0);
    combo1->addItems({QStringLiteral("横版式效果"), QStringLiteral("直版式效果")});
    setTwGeometry(combo1, 120, 270, 2295, 300);
    // The combo moves down when the frame's caption reaches below its twip position.
    combo1->move(combo1->x(), std::max(combo1->y(), belowCaption(frame0)));
    Label1[2] = frameLabel(frame0, "文件选择:", 120, 780, 2000, 255);
    File1 = new ui::FileList(frame0);
    File1->Pattern = QStringLiteral("*jpg");
    setTwGeometry(File1, 120, 1110, 2265, 4170);

    auto* frame1 = frameLabel(this, "效果图：", 2520, 30, 5385, 5535);
    frame1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    frame1->setFrameShape(QFrame::Box);
    // The preview, and the notice beside a portrait one, begin under the
    // frame's caption.
    previewTop_ = std::max(platform::twipsToPx(240), belowCaption(frame1));
    Picture1_1 = new ui::PicBox(frame1, 0x00FBDBC4);
    setTwGeometry(Picture1_1, 150, 240, Wide, Narrow);
    Image1 = new QLabel(Picture1_1);
    Image1->setScaledContents(true);
    setTwGeometry(Image1, 0, 0, Wide, Narrow);
    // The notice in as many lines as it takes: two under a landscape
    // preview, six beside a portrait one.
    Label1[0] = frameLabel(frame1, Notice, 120, 3390, 5115, 600);
    Label1[1] = frameLabel(frame1, Notice, 3510, 240, 1725, 1800);
    Label1[1]->move(Label1[1]->x(), previewTop_);
    cool[ApplyButton] = ui::makeCoolButton(ApplyButton, frame1, 3690, 4440, 1395, 405, QString(),
                                 background_ ? QStringLiteral("确定(&Y)   ") : QStringLiteral("模仿(&Y)   "));
    cool[CloseButton] = ui::makeCoolButton(CloseButton, frame1, 3690, 4950, 1395, 375, QStringLiteral("关闭该窗口"),
                                 QStringLiteral("关闭(&X)   "));
    for (ui::CoolButton* b : cool)
        connect(b, &QAbstractButton::clicked, this, [this, b] { cool_Click(b->Index()); });
    connect(combo1, &QComboBox::currentIndexChanged, this, [this] { combo1_Click(); });
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { File1_DblClick(); });
    Form_Load();
}

// Clears the caller's flag, so it reads false once the gallery is gone.
Form3::~Form3() { mode_ = false; }

// In background mode every index gives the one background folder. Otherwise index 0 gives the
// landscape folder and any other index the portrait one. Each folder ends with a slash, so a file
// name can be appended directly.
QString Form3::Folder(int index) const
{
    if (background_)
        return platform::appFile(QStringLiteral("/lsbjt/"));
    return platform::appFile(index == 0 ? QStringLiteral("/mpxs/hb/") : QStringLiteral("/mpxs/zb/"));
}

// The index is set with signals blocked and combo1_Click is called directly, so the folder is
// listed exactly once; currentIndexChanged would not fire if the index were already 0.
void Form3::Form_Load()
{
    {
        const QSignalBlocker quiet(combo1);
        combo1->setCurrentIndex(0);
    }
    combo1_Click();
}

void Form3::combo1_Click()
{
    const bool wide = combo1->currentIndex() == 0;
    File1->setPath(Folder(combo1->currentIndex()));
    const float w = wide ? Wide : Narrow, h = wide ? Narrow : Wide;
    setTwGeometry(Picture1_1, 150, 240, w, h);
    // setTwGeometry places the preview at 240 twips, so it is moved down to previewTop_ to start
    // under the caption.
    Picture1_1->move(Picture1_1->x(), previewTop_);
    setTwGeometry(Image1, 0, 0, w, h);
    Label1[0]->setVisible(wide);
    Label1[1]->setVisible(!wide);
    // A layout change drops the loaded picture, so apply stays disabled until a file is clicked
    // again.
    preview_ = QImage();
    Image1->clear();
    cool[ApplyButton]->setEnabled(false);
}

void Form3::File1_Click()
{
    QListWidgetItem* item = File1->currentItem();
    if (!item)
        return;
    const QString path = Folder(combo1->currentIndex()) + item->text();
    QSize refused;
    preview_ = LoadPictureFile(path, &refused);
    // A picture that does not load leaves nothing to apply.
    if (preview_.isNull()) {
        Image1->clear();
        cool[ApplyButton]->setEnabled(false);
        ReportUnreadablePicture(path, this, refused);
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(preview_));
    cool[ApplyButton]->setEnabled(true);
}

// A double click applies only when the click before it loaded a picture.
void Form3::File1_DblClick()
{
    if (cool[ApplyButton]->isEnabled())
        cool_Click(ApplyButton);
}

void Form3::cool_Click(int Index)
{
    // An event of the card, whichever window opened the gallery.
    const canvas::EventScope event(editor_);
    if (Index == ApplyButton) {
        const QImage picture = StretchToCard(preview_, CardPixelSize(editor_.card));
        // If the stretched picture is null, the dialog stays open and the card is unchanged.
        if (picture.isNull())
            return;
        edit(editor_, [&](doc::CardDocument& card) { card.CardPicture = picture; });
        accept();
        return;
    }
    // Any other button closes the gallery without changing the card.
    reject();
}

} // namespace format
