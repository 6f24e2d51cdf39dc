// The background panel: its controls, its modes, the gradient angle and the
// background commands.
#include "format/form3.h"
#include "format/formatedits.h"
#include "format/panelparts.h"
#include "format/panels.h"
#include "format/pictures.h"
#include "platform/colors.h"
#include "platform/modal.h"
#include "platform/prompts.h"
#include "platform/units.h"
#include "ui/commandid.h"
#include "ui/twips.h"

#include <QEvent>
#include <QSignalBlocker>
#include <QScrollBar>

#include <algorithm>

using ui::setTwGeometry;

namespace format {
namespace {
// Line colours of the angle dial: DialOn while the gradient controls are enabled, DialOff while
// they are not, as SetGradientControls picks.
constexpr quint32 DialOn = 0x00FF00FF, DialOff = 0x00808080;
} // namespace

// Draws the dial as four lines through its centre in BorderColor: the horizontal, the vertical and
// both diagonals. The rectangle is shrunk by one pixel so that each line ends on the last pixel
// inside the widget.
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

// Maps a preset label's index to its angle in degrees: indexes 55 to 62 read the table in order,
// so 55 gives 135 and 59 gives 0. Any other index, such as 44 of the angle readout, gives -1.
int BackgroundPanel::PresetAngle(int index)
{
    static const int angles[8] = {135, 90, 45, 180, 0, 225, 270, 315};
    return index >= 55 && index <= 62 ? angles[index - 55] : -1;
}

// Presses on the eight preset labels go to Label4_MouseDown as 55 plus their place in Label4, and
// presses on the readout go as 44. The event is then passed to PropertyPanel::eventFilter, and its
// result is returned.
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

// A preset sets the scroll bar to its angle, and the scroll bar's valueChanged then draws the
// gradient through HScroll1_Change. Index 44 maps to no angle, so it only returns the focus to the
// card.
void BackgroundPanel::Label4_MouseDown(int Index)
{
    const canvas::EventScope event(editor());
    // The scroll bar draws only when its value really changes.
    if (const int angle = PresetAngle(Index); angle >= 0)
        HScroll1->setValue(angle);
    focusCard();
}

// Enables or disables every control that sets the angle, and recolours and repaints the dial to
// match. showMode calls it with the mode, and the constructor starts it disabled.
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

// Creates the painter on first use, over the owner's shared gradient, and passes it the current
// start and end colours. It draws nothing itself.
void BackgroundPanel::DrawGradient()
{
    if (!GradPainter)
        GradPainter = std::make_unique<Class11>(owner_.gradient);
    GradPainter->setColor1(owner_.gradient.GradColor1);
    GradPainter->setColor2(owner_.gradient.GradColor2);
}

// Paints the gradient at the scroll bar's angle onto a white image of the card's pixel size and
// makes that the card's picture. Returns false, leaving the card untouched, when the image cannot
// be made. Each drawing is recorded in drawn_ by its image's cache key, with its colours and
// angle, for ShowCardBackground to recognise later.
bool BackgroundPanel::gdtgb(doc::CardDocument& card)
{
    Label4_44->setText(QString::number(HScroll1->value()) + QStringLiteral(" 度"));
    if (!GradPainter)
        GradPainter = std::make_unique<Class11>(owner_.gradient);
    GradPainter->setAngle(float(HScroll1->value()));
    QImage canvas(CardPixelSize(card), QImage::Format_RGB32);
    if (canvas.isNull())
        return false;
    canvas.fill(Qt::white);
    GradPainter->Draw(canvas);
    card.CardPicture = canvas;
    drawn_.push_back(DrawnGradient{card.CardPicture.image().cacheKey(), owner_.gradient, HScroll1->value()});
    return true;
}

// Runs on every valueChanged of the scroll bar, whether from a preset, a step or a released drag,
// and redraws the background as one edit of the card.
void BackgroundPanel::HScroll1_Change()
{
    const canvas::EventScope event(editor());
    edit(editor(), [&](doc::CardDocument& card) { return gdtgb(card); });
}

// Both mode options run this. Gradient mode needs the gradient option checked and the
// single-colour one unchecked. With neither option checked, nothing changes but the focus.
void BackgroundPanel::Option3_Click()
{
    const canvas::EventScope event(editor());
    const bool gradient = !Option3_0->isChecked() && Option3_1->isChecked();
    if (Option3_0->isChecked() || gradient) {
        showMode(gradient);
        edit(editor(), [&](doc::CardDocument& card) {
            if (gradient) {
                gdtgb(card);
            } else {
                // Leaving gradient mode drops the picture and brings back the colour shown in the
                // card swatch.
                card.CardPicture = doc::Picture{};
                card.CardBackColor = CardSwatch->BackColor();
            }
        });
    }
    focusCard();
}

// Switches the panel between its two modes. The single colour's option and swatch work only in
// solid mode. The gradient's start and end options, their swatches and the angle box work only in
// gradient mode. The mode's first colour option is checked.
void BackgroundPanel::showMode(bool gradient)
{
    Option2_2->setEnabled(!gradient);
    CardSwatch->setEnabled(!gradient);
    for (QWidget* w : std::initializer_list<QWidget*>{Option2_3, Option2_4, owner_.Picture3(SwatchGradStart),
                                                      owner_.Picture3(SwatchGradEnd)})
        w->setEnabled(gradient);
    (gradient ? Option2_3 : Option2_2)->setChecked(true);
    Picture8->setEnabled(gradient);
    SetGradientControls(gradient);
}

// The card counts as a gradient only when its picture is not null and its cache key matches an
// entry in drawn_. drawn_ is searched newest first, so the latest drawing for that key wins.
// Showing another card clears drawn_ first, so drawings of the previous card are never matched.
void BackgroundPanel::ShowCardBackground(bool anotherCard)
{
    if (anotherCard)
        drawn_.clear();
    const doc::CardDocument& card = editor().card;
    CardSwatch->setBackColor(card.CardBackColor);
    const qint64 picture = card.CardPicture.image().cacheKey();
    const auto it = std::find_if(drawn_.rbegin(), drawn_.rend(), [&](const DrawnGradient& g) {
        return !card.CardPicture.isNull() && g.picture == picture;
    });
    const bool gradient = it != drawn_.rend();
    // A mode that stays keeps its colour target ("开始" or "结束").
    if (gradient != Option3_1->isChecked()) {
        (gradient ? Option3_1 : Option3_0)->setChecked(true);
        showMode(gradient);
    }
    if (!gradient)
        return;
    // The owner's gradient takes the drawing's colours, so a later redraw starts from what the
    // card shows.
    owner_.gradient = it->colours;
    owner_.Picture3(SwatchGradStart)->setBackColor(it->colours.GradColor1);
    owner_.Picture3(SwatchGradEnd)->setBackColor(it->colours.GradColor2);
    // The angle shown, not drawn again.
    const QSignalBlocker quiet(HScroll1);
    HScroll1->setValue(it->angle);
    // With the signals blocked, gdtgb does not run, so the readout is set here.
    Label4_44->setText(QString::number(it->angle) + QStringLiteral(" 度"));
}

// Form3 holds this flag by reference and clears it when it is destroyed, so the flag is true only
// while the gallery is open.
void BackgroundPanel::CmdBackgroundGallery()
{
    GalleryBackgroundMode = true;
    Form3 gallery(editor(), GalleryBackgroundMode, window());
    platform::execModal(gallery);
}

// Returns false when there is no file dialog or no file was chosen. Returns true once a file was
// chosen, even if it could not be read or the question was dismissed. Yes tiles the picture over
// the card and No uses the stretched copy already shown, each as one edit.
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
    const QSize size = CardPixelSize(editor().card);
    // While the question is open the card shows the picture stretched over it.
    const QImage stretched = StretchToCard(picture, size);
    canvas::EditorHooks* hooks = editor().hooks;
    if (hooks)
        hooks->CoverCard(stretched);
    const int answer = platform::MsgBox(QStringLiteral("你决定平铺此图片做背景吗?(是--平铺,否--拉伸,)"),
                                        platform::vbYesNo | platform::vbQuestion, QStringLiteral("询问"), window());
    if (hooks)
        hooks->CoverCard(QImage());
    // Escape or the close box chose neither: the card keeps its background.
    if (answer != platform::vbYes && answer != platform::vbNo)
        return true;
    edit(editor(), [&](doc::CardDocument& card) {
        card.CardPicture = answer == platform::vbYes ? TileToCard(picture, size) : stretched;
    });
    return true;
}

// Resets the card to plain white in one edit: no picture, a white colour, and guide colours
// derived from the new colour. The swatch is updated after the edit.
void BackgroundPanel::CmdClearBackground()
{
    edit(editor(), [&](doc::CardDocument& card) {
        card.CardPicture = doc::Picture{};
        card.CardBackColor = White;
        editor().edit.GuideColorH = editor().edit.GuideColorV = platform::ysqf(card.CardBackColor);
    });
    CardSwatch->setBackColor(White);
}

// Lays out the panel in twips: the three command buttons, the mode options, the colour rows with
// their palette parts, and the gradient box with the dial, its eight presets, the scroll bar and
// the readout.
BackgroundPanel::BackgroundPanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(3, 3315, parent, owner)
{
    heading(11, 240, "背景图");
    button(ui::CmdBackgroundGallery, 630, 600, 2025, 375, "背景图库>> 存量 ", "打开背景图库");
    button(ui::CmdBackgroundPicture, 630, 1050, 2025, 375, "自定义>>   ", "把电脑中的图片文件设置为名片背景图");
    button(ui::CmdClearBackground, 630, 1500, 2025, 375, "清除图/色    ", "清除背景图/色");
    heading(9, 2040, "背景颜色");
    auto* Picture9 = new ui::PicBox(this, PanelBack);
    Picture9->setObjectName(QStringLiteral("Picture9"));
    setTwGeometry(Picture9, 60, 2400, 3195, 285);
    Option3_0 = new QRadioButton(QStringLiteral("单色"), Picture9);
    Option3_0->setObjectName(QStringLiteral("Option3_0"));
    Option3_0->setToolTip(QStringLiteral("背景色为单色"));
    Option3_0->setChecked(true);
    setTwGeometry(Option3_0, 150, 0, 1200, 285);
    Option3_1 = new QRadioButton(QStringLiteral("渐变"), Picture9);
    Option3_1->setObjectName(QStringLiteral("Option3_1"));
    Option3_1->setToolTip(QStringLiteral("背景色为渐变色"));
    setTwGeometry(Option3_1, 1500, 0, 1200, 285);

    Option2_2 = option("Option2_2", 210, 2850, 705, 285, "背景", "设置背景颜色", true, true);
    CardSwatch = swatch(SwatchCardBack, 1560, 2850, White, "设置背景颜色", true);
    pickerButton(0, 1050, 3210);
    Option2_3 = option("Option2_3", 210, 3225, 675, 285, "开始", "设置渐变开始颜色", false, false);
    // The gradient's swatches show the colours it is drawn from, from the start.
    swatch(SwatchGradStart, 1560, 3225, owner.gradient.GradColor1, "设置渐变开始颜色", false);
    marker(0, 990, 3420, White);
    Option2_4 = option("Option2_4", 210, 3600, 675, 285, "结束", "设置渐变终止颜色", false, false);
    swatch(SwatchGradEnd, 1560, 3600, owner.gradient.GradColor2, "设置渐变终止颜色", false);
    palette(2, 660, 4020, "选色板");
    moreButton(0, 2580, 4590);
    strip(2, 660, 5580, 1875, "颜色指示器");

    Picture8 = new ui::PicBox(this, PanelBack);
    Picture8->setObjectName(QStringLiteral("Picture8_0"));
    setTwGeometry(Picture8, 0, 5880, 3285, 2685);
    Label1_12 = new QLabel(QStringLiteral("渐变角度"), Picture8);
    Label1_12->setObjectName(QStringLiteral("Label1_12"));
    Label1_12->setAlignment(Qt::AlignCenter);
    Label1_12->setStyleSheet(QStringLiteral("background: #22498A; color: #FFFF00;"));
    setTwGeometry(Label1_12, 30, 0, 3240, 195);
    fitHeadingHeight(Label1_12);
    Line2 = new AngleDial(Picture8);
    Line2->setObjectName(QStringLiteral("Line2"));
    setTwGeometry(Line2, 900, 540, 1440, 1440);
    // The presets around the dial, 0 to the right and 90 at the top.
    static const struct {
        float left, top;
    } places[8] = {{600, 300}, {1440, 240}, {2280, 300}, {420, 1110}, {2460, 1110},
                   {600, 1920}, {1440, 1980}, {2280, 1920}};
    for (int i = 0; i < 8; ++i) {
        // Label texts and tooltips come from PresetAngle, the same table the press handler uses,
        // so for i = 0 the label reads 135 and a press sets 135.
        const int angle = PresetAngle(55 + i);
        auto* l = new QLabel(QString::number(angle), Picture8);
        l->setObjectName(QStringLiteral("Label4_%1").arg(55 + i));
        l->setToolTip(QStringLiteral("设置渐变角度为%1度").arg(angle));
        l->setAlignment(Qt::AlignCenter);
        setTwGeometry(l, places[i].left - 150, places[i].top, 420, 255);
        l->installEventFilter(this);
        owner.showTipsOf(l);
        Label4[size_t(i)] = l;
    }
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture8);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    // The range allows one value per whole degree, 0 to 359, which covers every preset.
    HScroll1->setRange(0, 359);
    HScroll1->setSingleStep(1);
    HScroll1->setPageStep(5);
    // Dragging the thumb draws when it is let go.
    HScroll1->setTracking(false);
    setTwGeometry(HScroll1, 150, 2250, 2400, 255);
    QObject::connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    Label4_44 = new QLabel(QStringLiteral("0度"), Picture8);
    Label4_44->setObjectName(QStringLiteral("Label4_44"));
    Label4_44->setToolTip(QStringLiteral("当前渐变角度"));
    setTwGeometry(Label4_44, 2640, 2250, 600, 255);
    Label4_44->installEventFilter(this);
    owner.showTipsOf(Label4_44);
    SetGradientControls(false);
    for (QRadioButton* o : {Option3_0, Option3_1})
        QObject::connect(o, &QRadioButton::clicked, this, [this] { Option3_Click(); });

    // Each set is a group of its own: the mode options sit inside the
    // colour options' panel, and Qt's automatic exclusivity would mix them.
    exclusive(this, {Option3_0, Option3_1});
    exclusive(this, {Option2_2, Option2_3, Option2_4});
    // The three colour options are registered with the owner as Option2 entries 2 to 4.
    owner.Option2.set(2, Option2_2);
    owner.Option2.set(3, Option2_3);
    owner.Option2.set(4, Option2_4);
    for (QWidget* w : std::initializer_list<QWidget*>{Option3_0, Option3_1, Option2_2, Option2_3, Option2_4})
        owner.showTipsOf(w);
}

} // namespace format
