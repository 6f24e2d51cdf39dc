/*
 * A photo dialog: the camera preview runs in capture, a snap freezes a frame into the photo area,
 * and the draggable frame L picks the crop that Picture2 shows. The constructor builds the widgets
 * and ends in Form_Load, which disables the camera buttons and OK, shows the default images, tries
 * camera 0 and centres L. openCamera re-enables the camera buttons only when the camera service
 * returns a camera. frozen_ toggles between preview and snapped. While frozen, every release of L
 * copies the part of area_ under it into photo_, and OK accepts only then.
 */
#include "format/sp.h"

#include "platform/modal.h"
#include "platform/units.h"
#include "ui/dialogparts.h"
#include "ui/twips.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QVBoxLayout>

using ui::setTwGeometry;

namespace format {
namespace {

constexpr int SeparatorY = 294; // pixels, between the photo area and the buttons

// Grey background of the photo area; a snapped frame smaller than the area is drawn on it, leaving
// grey margins.
QImage defaultArea()
{
    QImage img(sp::AreaWidth, sp::AreaHeight, QImage::Format_RGB32);
    img.fill(QColor(0x80, 0x80, 0x80));
    return img;
}

// Placeholder crop: two darker ellipses centred across the width on light grey.
QImage defaultPhoto()
{
    QImage img(sp::PhotoWidth, sp::PhotoHeight, QImage::Format_RGB32);
    img.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB0, 0xB0, 0xB0));
    p.drawEllipse(QPointF(img.width() / 2.0, 64), 32, 38);
    p.drawEllipse(QPointF(img.width() / 2.0, 178), 66, 60);
    return img;
}

// A list to choose from, as the driver's source and format dialogs were;
// the chosen row, or -1 when cancelled.
int chooseFrom(QWidget* owner, const QString& title, const QStringList& items, int current)
{
    QDialog d(owner);
    d.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&d);
    auto* list = new QListWidget(&d);
    list->addItems(items);
    list->setCurrentRow(current);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    // Any result but Accepted, including closing the window, counts as cancelled.
    if (platform::execModal(d) != QDialog::Accepted)
        return -1;
    return list->currentRow();
}

} // namespace

void CropFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CropFrame::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    held_ = true;
    // down_ is in the frame's own coordinates, and the frame moves with the mouse, so position
    // minus down_ is the step still needed to keep the grab point under the cursor.
    down_ = e->position().toPoint();
}

void CropFrame::mouseMoveEvent(QMouseEvent* e)
{
    // held_ ignores drags that did not begin with a left press on the frame.
    if (held_ && (e->buttons() & Qt::LeftButton) && onDrag)
        onDrag(e->position().toPoint() - down_);
}

void CropFrame::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !held_)
        return;
    held_ = false;
    if (onRelease)
        onRelease();
}

sp::sp(QWidget* parent) : QDialog(parent), area_(defaultArea()), photo_(defaultPhoto())
{
    setObjectName(QStringLiteral("sp"));
    setWindowTitle(QStringLiteral("拍照"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(platform::twipsToPx(8415), platform::twipsToPx(5340));

    Picture1_0 = new QLabel(this);
    Picture1_0->setObjectName(QStringLiteral("Picture1_0"));
    Picture1_0->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Picture1_0 and capture overlap; raise() decides which one shows: capture during preview,
    // Picture1_0 after a snap.
    Picture1_0->setGeometry(2, 2, AreaWidth, AreaHeight);
    capture = new QLabel(this);
    capture->setObjectName(QStringLiteral("视频窗口"));
    capture->setScaledContents(true);
    capture->setGeometry(3, 3, 160, 120);
    // L is a child of the area label, so its position is in area_ pixels; this is what L_MouseUp
    // copies by.
    L = new CropFrame(Picture1_0);
    L->setObjectName(QStringLiteral("L"));
    L->setCursor(Qt::SizeAllCursor);
    L->resize(PhotoWidth, PhotoHeight);
    L->onDrag = [this](QPoint d) { L_Move(d); };
    L->onRelease = [this] { L_MouseUp(); };
    Picture2 = new QLabel(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    setTwGeometry(Picture2, 5790, 60, 2205, 2670);
    Label1 = new QLabel(QStringLiteral("    点击拍照后，移动左边小黑框以选定截取范围，后点确定选定所拍照片。"), this);
    Label1->setWordWrap(true);
    // Three lines from the top, down to the separator above the buttons.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height is given as 0 here, then set so that the label's bottom meets SeparatorY.
    setTwGeometry(Label1, 5730, 3630, 2400, 0);
    Label1->resize(Label1->width(), SeparatorY - Label1->y());

    static const struct {
        const char* caption;
        const char* tip;
    } buttons[5] = {{"视频格式...   ", "视频格式设置"}, {"视频源...   ", "视频源选择"},
                    {"拍照(&O)  ", "拍照或者重新拍照"}, {"确定(&Y)  ", "加入到当前图片中"},
                    {"取消(&C)  ", "关闭该窗口"}};
    for (int i = 0; i < 5; ++i) {
        // The buttons sit 1650 twips apart and each is 1545 wide: button 2 starts at 3450 twips.
        cool[size_t(i)] = ui::makeCoolButton(i, this, 150 + float(i) * 1650, 4560, 1545, 405,
                                             QString::fromUtf8(buttons[i].tip), QString::fromUtf8(buttons[i].caption));
        connect(cool[size_t(i)], &QAbstractButton::clicked, this, [this, i] { cool_Click(i); });
    }
    Form_Load();
}

sp::~sp() = default;

void sp::Form_Load()
{
    // Cancel, after OkButton, stays enabled even with no camera.
    for (int i = FormatButton; i <= OkButton; ++i)
        cool[size_t(i)]->setEnabled(false);
    showArea();
    showPhoto();
    openCamera(0);
    centreFrame();
}

void sp::openCamera(int index)
{
    // The old camera is released before a new one is opened, so choosing the same source again can
    // reopen it.
    camera_.reset();
    camera_ = platform::cameraService().open(index);
    const bool connected = camera_ != nullptr;
    if (connected) {
        cameraIndex_ = index;
        camera_->onFrame = [this](const QImage& f) { capture->setPixmap(QPixmap::fromImage(f)); };
        // A camera reopened while a snap is shown keeps its preview off, and capture stays below
        // the snap.
        camera_->setPreview(!frozen_);
    }
    setWindowTitle(connected ? QStringLiteral("打开视频成功！") : QStringLiteral("打开视频出错,请检查！"));
    cool[FormatButton]->setEnabled(connected);
    cool[SourceButton]->setEnabled(connected);
    cool[SnapButton]->setEnabled(connected);
    if (!frozen_)
        capture->raise();
}

void sp::centreFrame()
{
    L->move((AreaWidth - L->width()) / 2, (AreaHeight - L->height()) / 2);
}

void sp::showArea() { Picture1_0->setPixmap(QPixmap::fromImage(area_)); }
void sp::showPhoto() { Picture2->setPixmap(QPixmap::fromImage(photo_)); }

void sp::cool_Click(int Index)
{
    switch (Index) {
    case FormatButton:
        if (camera_)
            if (const int f = chooseFrom(this, QStringLiteral("视频格式"), camera_->formats(), camera_->format()); f >= 0)
                camera_->setFormat(f);
        break;
    case SourceButton:
        if (camera_)
            if (const int c = chooseFrom(this, QStringLiteral("视频源"), platform::cameraService().cameras(),
                                         cameraIndex_);
                c >= 0)
                openCamera(c);
        break;
    case SnapButton:
        if (!frozen_) {
            if (!camera_)
                return;
            // The frame at the top left of the photo area, made smaller to fit when it is larger.
            QImage frame = camera_->frame();
            // Only a frame larger than the area is shrunk, keeping its aspect ratio; a smaller
            // frame stays full size at the top left.
            if (frame.width() > AreaWidth || frame.height() > AreaHeight)
                frame = frame.scaled(AreaWidth, AreaHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            area_ = defaultArea();
            // The temporary painter ends with the statement, so drawing is finished before area_
            // is shown.
            QPainter(&area_).drawImage(0, 0, frame);
            frozen_ = true;
            camera_->setPreview(false);
            cool[OkButton]->setEnabled(true);
            cool[SnapButton]->setText(QStringLiteral("返回(&R)  "));
            Picture1_0->raise();
            showArea();
            centreFrame();
            // Taking the crop right after centring fills Picture2 at once without a drag.
            L_MouseUp();
        } else {
            frozen_ = false;
            cool[SnapButton]->setText(QStringLiteral("拍照(&O)  "));
            cool[OkButton]->setEnabled(false);
            if (camera_)
                camera_->setPreview(true);
            capture->raise();
            // Going back throws away both the snap and its crop.
            area_ = defaultArea();
            photo_ = defaultPhoto();
            showArea();
            showPhoto();
        }
        break;
    case OkButton:
        // Even if OK were enabled, nothing happens until a frame is snapped.
        if (frozen_)
            accept();
        break;
    case CancelButton: reject(); break;
    default: break;
    }
}

void sp::L_Move(QPoint delta)
{
    // Clamping keeps L inside the area: at x 10 with a step of -30 it stops at 0.
    const QPoint to(std::clamp(L->x() + delta.x(), 0, AreaWidth - L->width()),
                    std::clamp(L->y() + delta.y(), 0, AreaHeight - L->height()));
    L->move(to);
}

void sp::L_MouseUp()
{
    // The copy uses L's geometry directly, because area_ is shown unscaled at the label's top
    // left.
    photo_ = area_.copy(QRect(L->pos(), L->size()));
    showPhoto();
}

void sp::paintEvent(QPaintEvent*) { ui::drawEtchedSeparator(this, SeparatorY); }

} // namespace format
