/*
 * Builds the About window: a painted card picture at the left, and inside a framed panel the
 * title, the version read from the application's version string, and the maker's link. The dialog
 * filters its labels' mouse events: a move over the link underlines it, and a press opens it. A
 * move that reaches the dialog's own mouseMoveEvent removes the underline again. The constructor
 * creates every control before Form_Load fills in and places the texts, so that order must stay.
 */
#include "tools/frmabout.h"

#include "platform/fonts.h"
#include "platform/units.h"
#include "tools/tooldialog.h"
#include "tools/weblinks.h"
#include "ui/coolbutton.h"
#include "ui/twips.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tools {

namespace {
constexpr int SeparatorY = 190; // pixels

// The picture at the left: a card on a blue ground.
QImage aboutPicture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(0x3A, 0x6E, 0xC8));
    ground.setColorAt(1, QColor(0xC4, 0xDB, 0xFB));
    p.fillRect(img.rect(), ground);
    // The card is 76% of the picture's width, 12% in from the left, with the 90:54 shape of a
    // card; a 120-pixel-wide picture gives a card about 91 by 55 pixels, its top at 35% of the
    // height.
    const QRectF card(size.width() * 0.12, size.height() * 0.35, size.width() * 0.76, size.width() * 0.76 * 54 / 90);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 3, 3);
    p.setPen(QColor(0x00, 0x00, 0xC0));
    p.setFont(platform::cardFont(QStringLiteral("Arial"), 10, true));
    p.drawText(card, Qt::AlignCenter, QStringLiteral("VelmoraV"));
    return img;
}
} // namespace

QString AboutVersionText(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 3; ++i)
        numbers << QString::number(parts.value(i).toInt());
    return QStringLiteral("版本：") + numbers.join(QLatin1Char('.'));
}

frmAbout::frmAbout(QWidget* parent) : ToolDialog(parent, QStringLiteral("关于"), 5955, 3555, SeparatorY)
{
    // Tracking gives the dialog moves with no button held, which Form_MouseMove needs to drop the
    // link's underline.
    setMouseTracking(true);

    Image1 = new QLabel(this);
    ui::setTwGeometry(Image1, 60, 30, 1755, 2655);
    Image1->setScaledContents(true);
    // The picture is made at the label's pixel size, which is known only once setTwGeometry has
    // run.
    Image1->setPixmap(QPixmap::fromImage(aboutPicture(Image1->size())));

    // The frame keeps the pointer's moves to itself: over it the link keeps its underline.
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setMouseTracking(true);
    Frame1->setAttribute(Qt::WA_NoMousePropagation);
    ui::setTwGeometry(Frame1, 1860, -60, 4005, 2745);

    const QFont font = platform::cardFont(QStringLiteral("宋体"), 9);
    const std::pair<int, QPoint> places[] = {{3, {150, 300}}, {4, {150, 612}}, {6, {1950, 2460}}};
    for (auto [i, at] : places) {
        auto* l = new QLabel(Frame1);
        l->setObjectName(QStringLiteral("label_%1").arg(i));
        l->setTextFormat(Qt::PlainText);
        l->setFont(font);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->move(platform::twipsToPx(at.x()), platform::twipsToPx(at.y()));
        ui::setForeColour(l, i == 6 ? 0xFF0000 : 0x000000);
        // The dialog's eventFilter sees each label's mouse events and finds the label's index by
        // comparing pointers.
        l->installEventFilter(this);
        // Only slots 3, 4 and 6 are filled; the other slots stay null.
        label[size_t(i)] = l;
    }
    label[6]->setCursor(Qt::PointingHandCursor);
    // Tracking on the link itself lets it report moves without a pressed button, so the underline
    // appears on hover.
    label[6]->setMouseTracking(true);

    cool0 = ui::makeCoolButton(CloseButton, this, 4080, 2970, 1635, 375, QStringLiteral("关闭该窗口"),
                               QStringLiteral("关 闭(&C)   "));
    connect(cool0, &QAbstractButton::clicked, this, [this] { cool_Click(CloseButton); });

    Form_Load();
}

void frmAbout::Form_Load()
{
    label[3]->setText(QStringLiteral("【Velmora】"));
    label[4]->setText(AboutVersionText(QCoreApplication::applicationVersion()));
    label[6]->setText(tools::MakerSite());
    // After adjustSize each label fits its text, so the link's width used below is the width of
    // the address shown.
    for (size_t i : {size_t(3), size_t(4), size_t(6)})
        label[i]->adjustSize();
    // A long address moves left so that it ends inside the frame.
    const int room = Frame1->width() - platform::twipsToPx(150);
    // Example: with room at 257 px, a 150 px link at x 130 moves to 107; a link wider than the
    // room is held at the 150-twip margin.
    label[6]->move(std::max(platform::twipsToPx(150), std::min(label[6]->x(), room - label[6]->width())),
                   label[6]->y());
}

void frmAbout::cool_Click(int Index)
{
    // Any other index does nothing.
    if (Index == CloseButton)
        accept();
}

void frmAbout::label_MouseMove(int Index)
{
    if (Index != 6)
        return;
    // The font is copied, changed and set back, because a widget's font cannot be edited in place.
    QFont f = label[6]->font();
    f.setUnderline(true);
    label[6]->setFont(f);
}

void frmAbout::Form_MouseMove()
{
    QFont f = label[6]->font();
    f.setUnderline(false);
    label[6]->setFont(f);
}

void frmAbout::label_MouseDown(int Index)
{
    if (Index == 6)
        tools::OpenWebLink(label[6]->text(), this);
}

bool frmAbout::eventFilter(QObject* watched, QEvent* e)
{
    for (int i : {3, 4, 6}) {
        if (watched != label[size_t(i)])
            continue;
        if (e->type() == QEvent::MouseMove)
            label_MouseMove(i);
        else if (e->type() == QEvent::MouseButtonPress)
            label_MouseDown(i);
    }
    // The base filter's result is returned, so the labels still receive every event.
    return QDialog::eventFilter(watched, e);
}

void frmAbout::mouseMoveEvent(QMouseEvent* e)
{
    Form_MouseMove();
    QDialog::mouseMoveEvent(e);
}

} // namespace tools
