/*
 * A modal dialog that picks the card's size from two preset styles (a square-cornered standard
 * card and a narrow rounded one) or a custom size, in landscape or portrait. Form_Load converts
 * the card's twips into 0.1 mm texts in the two boxes and picks the matching style. The radio
 * buttons, the swap icon and the boxes then edit only those texts, and the readout label follows
 * every text change. OK checks both values and writes them back as twips through the editor's
 * undoable applyEdit. IsLandscape, loading_ and selecting_ are shared state that keep
 * Option1_Click in step with the radio buttons.
 */
#include "designer/dialog2.h"

#include "ui/coolbutton.h"
#include "ui/numberbox.h"
#include "ui/twips.h"
#include "platform/prompts.h"
#include "platform/numbers.h"
#include "platform/units.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadioButton>
#include <QScreen>
#include <cmath>

namespace cardsize {

int twipsToTenthMm(float twips)
{
    // Non-finite or non-positive results, including NaN, fall to 0; cool_Click later rejects 0 as
    // out of range.
    const double v = double(twips) / platform::TwipsPerTenthMm;
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // Far beyond anything the boxes can show; keeps the number in range.
    if (v > 99999999.0)
        return 99999999;
    // Halves round away from zero, so 899.5 becomes 900.
    return platform::roundHalfAwayToInt(v);
}

float tenthMmToTwips(int tenths) { return float(double(tenths) * platform::TwipsPerTenthMm); }

} // namespace cardsize

namespace designer {

namespace {
constexpr quint32 DialogBackColor = 0x00FBDBC4;

// Turns 0.1 mm into centimetres with two decimals: 540 gives whole 5 and frac 40, so "5.40"; 54
// gives ".54". Inputs come from boxValue and are never negative.
QString readoutPart(int tenths)
{
    // Format(value / 100, ".00"): two decimals, no digit before the point below 1.
    const int whole = tenths / 100;
    const int frac = tenths % 100;
    return (whole == 0 ? QString() : QString::number(whole)) + QLatin1Char('.')
           + QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
}

// The preset sizes as the boxes show them, in 0.1 mm: the long side of the
// standard card and of the narrow one, and the short side of both.
constexpr QLatin1String StandardLong("900"), NarrowLong("850"), ShortSide("540");

// Matches any of the three texts whatever the box, so a pair such as 900 x 900 still counts as
// preset here.
bool isPresetText(const QString& t) { return t == NarrowLong || t == ShortSide || t == StandardLong; }

// The swap icon: a portrait and a landscape card with a turning arrow.
QPixmap swapPixmap()
{
    // The icon is 20 x 26 px; the card rectangles use half-pixel coordinates so their 1 px
    // outlines fall on whole pixels.
    QPixmap pm(20, 26);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0, 0, 192);
    p.setPen(QPen(blue, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 9, 14));
    p.setBrush(QColor(255, 255, 210));
    p.drawRect(QRectF(5.5, 14.5, 13, 9));
    QPainterPath arrow;
    arrow.moveTo(12.5, 3.5);
    arrow.quadTo(17.5, 4.5, 17.5, 10.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(192, 0, 0), 1.4));
    p.drawPath(arrow);
    p.setBrush(QColor(192, 0, 0));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(15, 10), QPointF(20, 10), QPointF(17.5, 13.5)}));
    return pm;
}
} // namespace

// ---------------------------------------------------------------------------

Dialog2Preview::Dialog2Preview(QWidget* parent) : QWidget(parent) {}

void Dialog2Preview::setShapeSize(int shape, float widthTw, float heightTw)
{
    // Shape only changes the outline drawn; the size is given in twips and set through the ui
    // helpers.
    Shape = shape;
    ui::setTwWidth(this, widthTw);
    ui::setTwHeight(this, heightTw);
    update();
}

void Dialog2Preview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, Shape == doc::ShapeRoundedRectangle);
    p.setPen(QPen(QColor(0, 0, 255), 1));
    p.setBrush(Qt::NoBrush);
    // Inset by half a pixel so the 1 px pen stays inside the widget and is not clipped on the
    // right and bottom edges.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (Shape == doc::ShapeRoundedRectangle) {
        // Corner radius is a quarter of the shorter side: a 41 x 23 px preview would get a radius
        // of 5.75 px.
        const double radius = std::min(r.width(), r.height()) / 4.0;
        p.drawRoundedRect(r, radius, radius);
    } else {
        p.drawRect(r);
    }
}

Dialog2SwapIcon::Dialog2SwapIcon(QWidget* parent) : QLabel(parent) {}

void Dialog2SwapIcon::mouseReleaseEvent(QMouseEvent* e)
{
    // Emits only when the left button is released inside the label, so pressing and then dragging
    // off cancels the click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(e);
}

// ---------------------------------------------------------------------------

Dialog2::Dialog2(canvas::CardEditor& editor, QWidget* parent)
    : QDialog(parent), editor_(editor), card_(editor.card)
{
    using ui::setTwGeometry;
    setWindowTitle(QStringLiteral("名片规格"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    ui::setBackColour(this, DialogBackColor);
    // The inner area of the 5430 x 2910 twips window.
    setFixedSize(platform::twipsToPx(5340), platform::twipsToPx(2835));

    // Style frame.
    Frame1[1] = new QGroupBox(QStringLiteral("样式:"), this);
    setTwGeometry(Frame1[1], 60, 120, 2625, 1935);
    const char* const captions[3] = {"标准直角90mm×54mm", "小形圆角85mm×54mm", "自定义"};
    const float optionTops[3] = {330, 765, 1200};
    for (int i = 0; i < 3; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(captions[i]), Frame1[1]);
        setTwGeometry(Option1[i], 150, optionTops[i], 2400, 300);
    }
    // The boxes start disabled and Option1[0] starts checked; Form_Load then changes both to match
    // the card.
    Option1[0]->setChecked(true);
    Label1 = new QLabel(QStringLiteral("预示："), Frame1[1]);
    ui::setForeColour(Label1, 0xFF0000);
    setTwGeometry(Label1, 1170, 1410, 630, 255);
    Shape1 = new Dialog2Preview(Frame1[1]);
    setTwGeometry(Shape1, 1800, 1230, 615, 345);

    // Size frame.
    Frame1[0] = new QGroupBox(QStringLiteral("大小:"), this);
    setTwGeometry(Frame1[0], 2730, 120, 2595, 1935);
    // The captions take the frame's width up to the boxes, which give up a
    // little of theirs: four digits still fit.
    Label4[16] = new QLabel(QStringLiteral("名片宽[0.1mm]："), Frame1[0]);
    setTwGeometry(Label4[16], 60, 420, 1545, 255);
    Label4[17] = new QLabel(QStringLiteral("名片高[0.1mm]："), Frame1[0]);
    setTwGeometry(Label4[17], 60, 870, 1545, 255);
    const float boxTops[2] = {390, 870};
    for (int i = 0; i < 2; ++i) {
        Text3[i] = new QLineEdit(Frame1[0]);
        Text3[i]->setAlignment(Qt::AlignCenter);
        Text3[i]->setMouseTracking(true);
        Text3[i]->setEnabled(false);
        // The filter routes Enter, refused keys, mouse moves and focus loss to this dialog. Mouse
        // tracking is needed so moves arrive without a button held.
        Text3[i]->installEventFilter(this);
        // Digits only, at most four of them, however they arrive.
        ui::KeepDigitsOnly(Text3[i], 4);
        setTwGeometry(Text3[i], 1620, boxTops[i], 585, 270);
        // Connected before Form_Load sets the texts, so the readout is filled in the first time
        // the dialog opens.
        connect(Text3[i], &QLineEdit::textChanged, this, [this, i] { Text3_Change(i); });
    }
    Image1 = new Dialog2SwapIcon(Frame1[0]);
    Image1->setPixmap(swapPixmap());
    Image1->setToolTip(QStringLiteral("横版/直版"));
    Image1->setCursor(Qt::PointingHandCursor);
    setTwGeometry(Image1, 2220, 570, 300, 390);
    connect(Image1, &Dialog2SwapIcon::clicked, this, &Dialog2::Image1_Click);
    Label4[0] = new QLabel(QStringLiteral("规格："), Frame1[0]);
    ui::setForeColour(Label4[0], 0xFF0000);
    setTwGeometry(Label4[0], 210, 1380, 570, 255);
    Label4[1] = new QLabel(Frame1[0]);
    ui::setForeColour(Label4[1], 0x0000FF);
    setTwGeometry(Label4[1], 780, 1380, 1740, 255);

    // Buttons.
    const char* const buttonCaptions[2] = {"确  定(&Y)    ", "取  消(&C)    "};
    const char* const buttonTips[2] = {"应用当前规格设置", "关闭该窗口"};
    const float buttonLefts[2] = {930, 3270};
    for (int i = 0; i < 2; ++i) {
        auto* b = new ui::CoolButton(i, this);
        b->setText(QString::fromUtf8(buttonCaptions[i]));
        b->setToolTip(QString::fromUtf8(buttonTips[i]));
        setTwGeometry(b, buttonLefts[i], 2340, 1335, 375);
        connect(b, &QAbstractButton::clicked, this, [this, i] { cool_Click(i); });
        cool[i] = b;
    }

    for (int i = 0; i < 3; ++i)
        connect(Option1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button losing the check as well, so only the newly checked one
            // acts. selecting_ stops a second call when selectOption already runs Option1_Click.
            if (on && !selecting_)
                Option1_Click(i);
        });

    // Centred on the screen.
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    // Runs last, after every widget it and the slots touch exists.
    Form_Load();
}

void Dialog2::Form_Load()
{
    // While loading_ is set, choosing the custom style does not move the focus.
    loading_ = true;
    Text3[0]->setText(QString::number(cardsize::twipsToTenthMm(card_.CardWidth)));
    Text3[1]->setText(QString::number(cardsize::twipsToTenthMm(card_.CardHeight)));
    // A first guess from the numbers. The preset branches below replace it, and a square size
    // counts as portrait.
    IsLandscape = boxValue(0) > boxValue(1);

    const QString w = Text3[0]->text(), h = Text3[1]->text();
    if (w == StandardLong && h == ShortSide) {
        IsLandscape = true;
        selectOption(0);
    } else if (w == NarrowLong && h == ShortSide) {
        IsLandscape = true;
        selectOption(1);
    } else if (w == ShortSide && h == StandardLong) {
        IsLandscape = false;
        selectOption(0);
    } else if (w == ShortSide && h == NarrowLong) {
        IsLandscape = false;
        selectOption(1);
    }
    // Any other value is a custom size; other pairs of the three preset
    // values (900 x 900, 850 x 900, ...) keep the state the dialog opened in.
    if (!isPresetText(Text3[0]->text()))
        selectOption(2);
    if (!isPresetText(Text3[1]->text()))
        selectOption(2);
    loading_ = false;
}

void Dialog2::selectOption(int index)
{
    selecting_ = true;
    // setChecked on a button that is already checked emits no toggled, so Option1_Click is called
    // directly. This way the texts and preview are set even when the checked button does not
    // change.
    Option1[index]->setChecked(true);
    selecting_ = false;
    Option1_Click(index);
}

int Dialog2::boxValue(int index) const
{
    // The leading digits of the box's text (no sign, at most 8), 0 when
    // there are none.
    constexpr platform::NumberReading digits{.skipAnySpace = true, .wholeOnly = true, .sign = false, .maxDigits = 8};
    // The box accepts at most four digits, so the eight-digit limit is never reached; an empty box
    // reads as 0.
    return int(platform::leadingNumber(Text3[index]->text(), nullptr, digits));
}

void Dialog2::EnableSizeBoxes(bool enabled)
{
    Text3[0]->setEnabled(enabled);
    Text3[1]->setEnabled(enabled);
}

void Dialog2::ShowSizePreview(int style)
{
    switch (style) {
    // Preview sizes are in twips, scaled down from the card proportions; the narrow card is shown
    // shorter and rounded.
    case PreviewStandardLandscape: Shape1->setShapeSize(doc::ShapeRectangle, 615, 345); break;
    case PreviewStandardPortrait: Shape1->setShapeSize(doc::ShapeRectangle, 345, 615); break;
    case PreviewNarrowLandscape: Shape1->setShapeSize(doc::ShapeRoundedRectangle, 525, 345); break;
    case PreviewNarrowPortrait: Shape1->setShapeSize(doc::ShapeRoundedRectangle, 345, 525); break;
    default: break;
    }
    // A custom size has no preview, so both the outline and its caption are hidden.
    const bool shown = style != PreviewCustom;
    Shape1->setVisible(shown);
    Label1->setVisible(shown);
}

void Dialog2::Option1_Click(int Index)
{
    switch (Index) {
    case 0:
        if (Option1[0]->isChecked()) {
            // IsLandscape decides which box gets the long side, for example 900 x 540 in landscape
            // and 540 x 900 in portrait.
            Text3[0]->setText(IsLandscape ? QString(StandardLong) : QString(ShortSide));
            Text3[1]->setText(IsLandscape ? QString(ShortSide) : QString(StandardLong));
            ShowSizePreview(IsLandscape ? PreviewStandardLandscape : PreviewStandardPortrait);
        }
        // Preset sizes are fixed, so the boxes stay read-only whether or not the button is
        // checked.
        EnableSizeBoxes(false);
        break;
    case 1:
        if (Option1[1]->isChecked()) {
            Text3[0]->setText(IsLandscape ? QString(NarrowLong) : QString(ShortSide));
            Text3[1]->setText(IsLandscape ? QString(ShortSide) : QString(NarrowLong));
            ShowSizePreview(IsLandscape ? PreviewNarrowLandscape : PreviewNarrowPortrait);
        }
        EnableSizeBoxes(false);
        break;
    case 2:
        ShowSizePreview(PreviewCustom);
        // Only the custom style makes the boxes editable and lets cool_Click give them the focus.
        EnableSizeBoxes(true);
        // While the dialog is still opening it cannot take the focus.
        if (!loading_)
            Text3[0]->setFocus();
        break;
    default: break;
    }
}

void Dialog2::Image1_Click()
{
    const QString w = Text3[0]->text();
    const QString h = Text3[1]->text();
    // Each setText fires Text3_Change, so the readout is rebuilt after each of the two
    // assignments.
    Text3[0]->setText(h);
    Text3[1]->setText(w);

    // Only a preset pair under its own checked style redraws the preview. IsLandscape is left as
    // it is, and a custom size keeps the preview hidden.
    const QString nw = Text3[0]->text(), nh = Text3[1]->text();
    if (nw == StandardLong && nh == ShortSide && Option1[0]->isChecked())
        ShowSizePreview(PreviewStandardLandscape);
    else if (nw == NarrowLong && nh == ShortSide && Option1[1]->isChecked())
        ShowSizePreview(PreviewNarrowLandscape);
    else if (nw == ShortSide && nh == StandardLong && Option1[0]->isChecked())
        ShowSizePreview(PreviewStandardPortrait);
    else if (nw == ShortSide && nh == NarrowLong && Option1[1]->isChecked())
        ShowSizePreview(PreviewNarrowPortrait);
    // Any non-preset text after the swap switches to the custom style, which enables the boxes.
    if (!isPresetText(Text3[0]->text()))
        selectOption(2);
    if (!isPresetText(Text3[1]->text()))
        selectOption(2);
}

void Dialog2::Text3_Change(int)
{
    // textChanged can fire before all three widgets exist, so the readout waits until they do.
    if (!Label4[1] || !Text3[0] || !Text3[1])
        return;
    // For example, 900 and 540 give "9.00CM X 5.40CM".
    Label4[1]->setText(readoutPart(boxValue(0)) + QStringLiteral("CM X ") + readoutPart(boxValue(1))
                       + QStringLiteral("CM"));
}

void Dialog2::Text3_MouseMove(int Index) { ui::HiliteTextBox(Text3[Index]); }

void Dialog2::Text3_LostFocus(int Index) { ui::UnhiliteTextBox(Text3[Index]); }

void Dialog2::cool_Click(int Index)
{
    // Any index other than OkButton, that is the cancel button, closes the dialog without changes.
    if (Index != OkButton) {
        reject();
        return;
    }
    const int w = boxValue(0);
    const int h = boxValue(1);
    for (int i = 0; i < 2; ++i) {
        const int v = i == 0 ? w : h;
        // Both sides are checked against the cardsize limits, width first. The first one out of
        // range stops the OK.
        if (v < cardsize::MinTenthMm || v > cardsize::MaxTenthMm) {
            platform::MsgBox(QStringLiteral("名片大小无效：宽和高都必须在 10 到 9999 之间"
                                            "（单位 0.1mm，即 1.0mm 到 999.9mm）。"),
                             platform::vbExclamation, QStringLiteral("提示"), this);
            // Preset boxes are disabled and cannot take the focus, so only an editable box gets it
            // and has its text selected.
            if (Text3[i]->isEnabled()) {
                Text3[i]->setFocus();
                Text3[i]->selectAll();
            }
            return;
        }
    }
    // A single undoable property step sets both sizes in twips and clears CardPicture.
    editor_.applyEdit(canvas::EditStep::Own, doc::UndoProperties, canvas::Shows::Card, [&](doc::CardDocument& card) {
        card.CardWidth = cardsize::tenthMmToTwips(w);
        card.CardHeight = cardsize::tenthMmToTwips(h);
        card.CardPicture = QImage();
    });
    // Emitted before accept, so listeners run while the dialog is still open.
    emit cardSizeApplied();
    accept();
}

bool Dialog2::eventFilter(QObject* watched, QEvent* event)
{
    // Only the two size boxes are handled here; other objects pass straight to QDialog.
    const int index = watched == Text3[0] ? 0 : (watched == Text3[1] ? 1 : -1);
    // A disabled box takes neither keys nor the mouse.
    if (index < 0 || !Text3[index]->isEnabled())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in a box acts as OK, including the range check, and the key is consumed.
            cool_Click(OkButton);
            return true;
        }
        // Keys that ui::DigitKeyRefused rejects are swallowed before the line edit sees them.
        if (ui::DigitKeyRefused(*k))
            return true;
        break;
    }
    case QEvent::MouseMove: Text3_MouseMove(index); break;
    case QEvent::FocusOut: Text3_LostFocus(index); break;
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog2::paintEvent(QPaintEvent* e)
{
    QDialog::paintEvent(e);
    QPainter p(this);
    const int w = width();
    // A dark line above a light one, across the whole width at y 148, draws an etched divider.
    p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawLine(0, 148, w, 148);
    p.setPen(palette().color(QPalette::Light));
    p.drawLine(0, 149, w, 149);
}

} // namespace designer
