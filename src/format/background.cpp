// The background panel's modes, the gradient angle and the background commands.
#include "format/form3.h"
#include "format/formatedits.h"
#include "format/panels.h"
#include "format/pictures.h"
#include "platform/colors.h"
#include "platform/modal.h"
#include "platform/prompts.h"
#include "platform/units.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>

namespace format {
namespace {
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 DialOn = 0x00FF00FF, DialOff = 0x00808080;
} // namespace

void AngleDial::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(platform::toQColor(BorderColor));
    const QRect r = rect().adjusted(0, 0, -1, -1);
    const QPoint c = r.center();
    p.drawLine(r.left(), c.y(), r.right(), c.y());
    p.drawLine(c.x(), r.top(), c.x(), r.bottom());
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

BackgroundPanel::~BackgroundPanel() = default;

int BackgroundPanel::PresetAngle(int index)
{
    static const int angles[8] = {135, 90, 45, 180, 0, 225, 270, 315};
    return index >= 55 && index <= 62 ? angles[index - 55] : -1;
}

bool BackgroundPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 8; ++i)
            if (watched == Label4[size_t(i)])
                Label4_MouseDown(55 + i);
        if (watched == Label4_44)
            Label4_MouseDown(44);
    }
    return PropertyPanel::eventFilter(watched, event);
}

void BackgroundPanel::Label4_MouseDown(int Index)
{
    // The scroll bar draws only when its value really changes.
    if (const int angle = PresetAngle(Index); angle >= 0)
        HScroll1->setValue(angle);
    focusCard();
}

void BackgroundPanel::SetGradientControls(bool Enabled)
{
    Label1_12->setEnabled(Enabled);
    HScroll1->setEnabled(Enabled);
    for (QLabel* l : Label4)
        l->setEnabled(Enabled);
    Label4_44->setEnabled(Enabled);
    Line2->BorderColor = Enabled ? DialOn : DialOff;
    Line2->update();
}

void BackgroundPanel::DrawGradient()
{
    if (!GradPainter)
        GradPainter = std::make_unique<Class11>(owner_.gradient);
    GradPainter->setColor1(owner_.gradient.GradColor1);
    GradPainter->setColor2(owner_.gradient.GradColor2);
}

void BackgroundPanel::gdtgb()
{
    Label4_44->setText(QString::number(HScroll1->value()) + QStringLiteral(" 度"));
    if (!GradPainter)
        GradPainter = std::make_unique<Class11>(owner_.gradient);
    GradPainter->setAngle(float(HScroll1->value()));
    doc::CardDocument& card = editor().card;
    QImage canvas(CardPixelSize(card), QImage::Format_RGB32);
    if (canvas.isNull())
        return;
    canvas.fill(Qt::white);
    GradPainter->Draw(canvas);
    card.CardPicture = canvas;
    card.markChanged();
    editor().changed();
}

void BackgroundPanel::HScroll1_Change()
{
    saveUndo(editor());
    gdtgb();
}

void BackgroundPanel::Option3_Click()
{
    doc::CardDocument& card = editor().card;
    const bool gradient = !Option3_0->isChecked() && Option3_1->isChecked();
    if (Option3_0->isChecked() || gradient) {
        Option2_2->setEnabled(!gradient);
        CardSwatch->setEnabled(!gradient);
        for (QWidget* w : std::initializer_list<QWidget*>{Option2_3, Option2_4, owner_.Picture3(6), owner_.Picture3(7)})
            w->setEnabled(gradient);
        (gradient ? Option2_3 : Option2_2)->setChecked(true);
        Picture8->setEnabled(gradient);
        SetGradientControls(gradient);
        saveUndo(editor());
        if (gradient) {
            gdtgb();
        } else {
            card.CardPicture = doc::Picture{};
            card.CardBackColor = CardSwatch->BackColor();
            editor().changed();
        }
        card.markChanged();
    }
    focusCard();
}

void BackgroundPanel::CmdBackgroundGallery()
{
    GalleryBackgroundMode = true;
    Form3 gallery(editor(), GalleryBackgroundMode, window());
    platform::execModal(gallery);
}

bool BackgroundPanel::CmdBackgroundPicture()
{
    if (!owner_.CDlg)
        return false;
    const QString path = ChoosePictureFile(*owner_.CDlg, window(), QStringLiteral("打开背景图片文件..."),
                                           QStringLiteral("/bj"));
    if (path.isEmpty())
        return false;
    QSize refused;
    const QImage picture = LoadPictureFile(path, &refused);
    if (picture.isNull()) {
        ReportUnreadablePicture(path, window(), refused);
        return true;
    }
    doc::CardDocument& card = editor().card;
    const QSize size = CardPixelSize(card);
    const int answer = platform::MsgBox(QStringLiteral("你决定平铺此图片做背景吗?(是--平铺,否--拉伸,)"),
                                        platform::vbYesNo | platform::vbQuestion, QStringLiteral("询问"), window());
    saveUndo(editor());
    card.CardPicture = answer == platform::vbYes ? TileToCard(picture, size) : StretchToCard(picture, size);
    card.markChanged();
    editor().changed();
    return true;
}

void BackgroundPanel::CmdClearBackground()
{
    doc::CardDocument& card = editor().card;
    saveUndo(editor());
    card.CardPicture = doc::Picture{};
    card.CardBackColor = White;
    CardSwatch->setBackColor(White);
    editor().edit.GuideColorH = editor().edit.GuideColorV = platform::ysqf(card.CardBackColor);
    card.markChanged();
    editor().changed();
}

} // namespace format
