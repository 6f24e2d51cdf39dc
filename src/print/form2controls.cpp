// The print window's construction: the sheet view and the window's controls,
// their places and captions, and the handlers they are wired to.
#include "print/form2.h"

#include "platform/units.h"
#include "print/marks.h"
#include "print/printoptions.h"
#include "ui/coolbutton.h"
#include "ui/numberbox.h"
#include "ui/picbox.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <algorithm>

namespace print {
namespace {

constexpr quint32 PanelColor = 0xE7BBA0;
constexpr quint32 FrameColor = 0xFBDBC4;
constexpr quint32 PaneColor = 0xAE9990;

// Converts a widget's measured pixel size back to twips, so sizes taken from Qt can go to
// ui::setTwGeometry, which places in twips.
float twipsOf(int px) { return platform::pxToTwips(px); }

// A page icon for the orientation: a sheet with a folded corner and lines.
QPixmap pageIcon(float widthTw, float heightTw)
{
    // The icon's size is given in twips and made in pixels. The fold is a third of the shorter
    // side, and the blue lines start below the fold and repeat every 4 pixels until 3 pixels above
    // the bottom.
    QPixmap pm(platform::twipsToPx(widthTw), platform::twipsToPx(heightTw));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2.5-pixel inset keeps the 1.2-pixel outline, which is centred on the edge, inside the
    // pixmap.
    const QRectF r = QRectF(pm.rect()).adjusted(2.5, 2.5, -2.5, -2.5);
    const double fold = std::min(r.width(), r.height()) / 3.0;
    QPolygonF page;
    page << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
         << r.bottomLeft();
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(Qt::white);
    p.drawPolygon(page);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(QColor(70, 110, 200), 1.0));
    for (double y = r.top() + fold + 3; y < r.bottom() - 3; y += 4)
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    return pm;
}

QLabel* label(QWidget* parent, float left, float top, const QString& text, const QString& tip = QString())
{
    auto* l = new QLabel(text, parent);
    // adjustSize fits the label to its text first, so the twips size below is the measured text
    // size and callers give only the position.
    l->adjustSize();
    ui::setTwGeometry(l, left, top, twipsOf(l->width()), twipsOf(l->height()));
    l->setToolTip(tip);
    return l;
}

QGroupBox* frame(QWidget* parent, float left, float top, float width, float height, const QString& caption)
{
    auto* f = new QGroupBox(caption, parent);
    ui::setBackColour(f, FrameColor);
    ui::setTwGeometry(f, left, top, width, height);
    return f;
}

QLineEdit* numberBox(QWidget* parent, float left, float top, const QString& text, const QString& key,
                     int maxDigits = 0)
{
    // The box's width is 525 twips (1365 - 840). The key is stored as the "Tag" property for the
    // code that reads and saves the box. maxDigits is passed through to KeepDigitsOnly; the copies
    // box passes 2.
    auto* t = new QLineEdit(text, parent);
    t->setFont(QFont(QStringLiteral("宋体"), 10));
    t->setProperty("Tag", key);
    ui::setTwGeometry(t, left, top, 1365 - 840, 315); // the steppers cover the box's right part
    ui::KeepDigitsOnly(t, maxDigits);
    return t;
}

} // namespace

// ---------------------------------------------------------------- SheetView

SheetView::SheetView(QWidget* parent, const QImage& card) : QWidget(parent), card_(card)
{
    // paintEvent fills the whole widget white itself, so Qt's own background fill is turned off.
    setAutoFillBackground(false);
}

void SheetView::setCard(const QImage& card)
{
    // Every slot draws this one picture, so a single repaint updates all of them.
    card_ = card;
    update();
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // After this scale, every drawing coordinate is in twips, matching CardSlot and Shape1. Were
    // TwipsPerPixel 15, a slot at Left 1500 would land on pixel 100.
    const double s = 1.0 / double(platform::TwipsPerPixel);
    p.scale(s, s);
    // The marks lie under the card pictures, one pixel wide.
    QPen pen(Qt::black, 0);
    // The corner marks also depend on singleCard, which is passed through to CornerMarks.
    if (marks.cornerMarks) {
        p.setPen(pen);
        for (const QLineF& l : CornerMarks(Image1, marks.singleCard))
            p.drawLine(l);
    }
    // The bisectors and base-line ticks share the one-pixel cosmetic pen, switched to
    // dash-dot-dot. Being drawn before the cards, they show only where no card picture covers
    // them.
    pen.setStyle(Qt::DashDotDotLine);
    p.setPen(pen);
    if (marks.bisectors)
        for (const QLineF& l : BisectorLines(Image1, Rows, Cols))
            p.drawLine(l);
    if (marks.baseLines)
        for (const QLineF& l : BaseLineTicks(Image1, Rows, Cols))
            p.drawLine(l);
    // Hidden slots are skipped. The card picture is stretched to each slot's rectangle in twips.
    for (const CardSlot& slot : Image1)
        if (slot.Visible)
            p.drawImage(QRectF(slot.Left, slot.Top, slot.Width, slot.Height), card_);
    // The printable-area outline is drawn last and unfilled, so it stays visible over the cards.
    if (Shape1Visible) {
        QPen pen(platform::toQColor(0x808080), 0);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(Shape1);
    }
}

// Any button reaches the window the same way; the press position is not used.
void SheetView::mousePressEvent(QMouseEvent*) { emit pressed(); }

// ---------------------------------------------------------------- Form2

Form2::Form2(const doc::CardDocument& card, const CardSnapshots& snapshots, PrintSession& session, QWidget* parent)
    : QDialog(parent), card_(card), snapshots_(snapshots), session_(session)
{
    setWindowTitle(QStringLiteral("预览/打印名片"));
    ui::setBackColour(this, PanelColor);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // This is the size before the window is maximised two lines below, and the reference the twips
    // placements assume.
    ui::setTwGeometry(this, 0, 0, 15240, 11010);
    // The controls are built before they are wired, so the defaults set in buildControls
    // (portrait, text output) trigger no handler. Form_Load runs after the wiring, so any control
    // it changes reaches its handler.
    buildControls();
    connectHandlers();
    Form_Load();
    setWindowState(Qt::WindowMaximized);
}

Form2::~Form2() = default;

void Form2::buildControls()
{
    // The pane with the sheet, its scroll bars and the focus holder.
    Picture1_2 = new ui::PicBox(this, PaneColor);
    Picture1_2->setObjectName(QStringLiteral("Picture1_2"));
    // The sheet starts out showing the straight card snapshot; setCard replaces it later.
    Picture1_0 = new SheetView(Picture1_2, snapshots_.CardSnapshot);
    Picture1_0->setObjectName(QStringLiteral("Picture1_0"));
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture1_2);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1_2);
    // The scroll bars get placeholder sizes and stay hidden here; single and page steps are set in
    // the bars' own units.
    ui::setTwGeometry(HScroll1, 0, 0, 2000, 195);
    ui::setTwGeometry(VScroll1, 0, 0, 135, 2000);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setSingleStep(200);
        bar->setPageStep(250);
        bar->hide();
    }
    Combo3 = new QComboBox(Picture1_2);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    // Placed at -2000 twips, outside the pane's visible area, so it can take the keyboard focus
    // without being seen.
    ui::setTwGeometry(Combo3, -2000, -2000, 1200, 300);

    // The side panel.
    Picture2_0 = new ui::PicBox(this, PanelColor);
    Picture2_0->setObjectName(QStringLiteral("Picture2_0"));
    // The panel is as tall as the initial window. Shape2 is inset 60 twips on the left, top and
    // right to show a frame-coloured border.
    ui::setTwGeometry(Picture2_0, 0, 0, 2925, 11010);
    auto* Shape2 = new ui::PicBox(Picture2_0, FrameColor);
    ui::setTwGeometry(Shape2, 60, 60, 2805, 10875);
    QWidget* panel = Picture2_0;

    Frame1[1] = frame(panel, 180, 210, 2565, 1815, QStringLiteral("打印机:"));
    combo1_0 = new QComboBox(Frame1[1]);
    combo1_0->setToolTip(QStringLiteral("系统当前安装的打印机"));
    ui::setTwGeometry(combo1_0, 120, 300, 2325, 330);
    // Each button receives its index twice: once as the array slot, and once inside the button,
    // where connectHandlers reads it back through Index().
    cool[CalibrateButton] = ui::makeCoolButton(CalibrateButton, Frame1[1], 120, 750, 2325, 405, QStringLiteral("打印不居中或产生续页时点我按提示解决"),
                                 QStringLiteral("效准打印机...       "));
    Label1[0] = label(Frame1[1], 150, 1290, QStringLiteral("DPI:"), QStringLiteral("打印机分辩率"));

    Frame1[2] = frame(panel, 180, 2190, 2565, 1635, QStringLiteral("纸张设置:"));
    Option2[0] = new QRadioButton(QStringLiteral("竖向"), Frame1[2]);
    Option2[0]->setToolTip(QStringLiteral("窄边作为顶端来打印"));
    ui::setTwGeometry(Option2[0], 90, 330, 675, 255);
    Option2[1] = new QRadioButton(QStringLiteral("横向"), Frame1[2]);
    Option2[1]->setToolTip(QStringLiteral("宽边作为顶端来打印"));
    ui::setTwGeometry(Option2[1], 930, 330, 675, 255);
    // Portrait is the default. Image2[0] shows a copy of the portrait icon to match it, while
    // Image2[1] and Image2[2] stay hidden as sources for either icon.
    Option2[0]->setChecked(true);
    Image2[1] = new QLabel(Frame1[2]);
    // The landscape icon is wider than tall (525 by 405 twips); the portrait icon is the reverse.
    Image2[1]->setPixmap(pageIcon(525, 405));
    Image2[1]->hide();
    Image2[2] = new QLabel(Frame1[2]);
    Image2[2]->setPixmap(pageIcon(405, 495));
    Image2[2]->hide();
    Image2[0] = new QLabel(Frame1[2]);
    ui::setTwGeometry(Image2[0], 1830, 270, 525, 495);
    Image2[0]->setPixmap(Image2[2]->pixmap());
    Label1[1] = label(Frame1[2], 120, 750, QStringLiteral("纸张类别:"));
    combo2 = new QComboBox(Frame1[2]);
    combo2->setToolTip(QStringLiteral("如比A4小一点则选择A4"));
    ui::setTwGeometry(combo2, 90, 1110, 2355, 330);

    Frame1[3] = frame(panel, 180, 3990, 2565, 1185, QStringLiteral("卡间距离(0.1mm):"));
    Label1[3] = label(Frame1[3], 210, 390, QStringLiteral("水  平:"), QStringLiteral("左右两名片间的距离"));
    // Both gaps start at 30 in units of 0.1 mm, as the frame's caption says. The horizontal gap is
    // Text1[3] and the vertical gap Text1[2].
    Text1[3] = numberBox(Frame1[3], 1050, 300, QStringLiteral("30"), HGapKey);
    cool[HGapUpButton] = ui::makeCoolButton(HGapUpButton, Frame1[3], 1590, 300, 270, 315, QStringLiteral("增大间隔"), QStringLiteral("+ "));
    cool[HGapDownButton] = ui::makeCoolButton(HGapDownButton, Frame1[3], 1860, 300, 555, 315, QStringLiteral("减小间隔"), QStringLiteral("- "));
    Label1[2] = label(Frame1[3], 210, 750, QStringLiteral("垂  直:"), QStringLiteral("上下两名片间的距离"));
    Text1[2] = numberBox(Frame1[3], 1050, 690, QStringLiteral("30"), VGapKey);
    cool[VGapUpButton] = ui::makeCoolButton(VGapUpButton, Frame1[3], 1590, 690, 270, 315, QStringLiteral("增大间隔"), QStringLiteral("+ "));
    cool[VGapDownButton] = ui::makeCoolButton(VGapDownButton, Frame1[3], 1860, 690, 555, 315, QStringLiteral("减小间隔"), QStringLiteral("- "));

    Frame1[0] = frame(panel, 180, 5340, 2565, 2355, QStringLiteral("输出设置:"));
    const std::array<QString, 6>& checks = OutputCheckKeys; // the captions are the keys
    const std::array<float, 3> rows = {280, 667, 1050};
    // Two columns and three rows: even indexes sit at 120 and odd at 1410, on the row given by i /
    // 2. For example, i = 3 lands at 1410 on the row at 667.
    for (size_t i = 0; i < checks.size(); ++i) {
        Check1[i] = new QCheckBox(checks[i], Frame1[0]);
        Check1[i]->setTristate(false);
        ui::setTwGeometry(Check1[i], i % 2 == 0 ? 120 : 1410, rows[i / 2], 1155, 300);
    }
    Label1[5] = label(Frame1[0], 120, 1590, QStringLiteral("输出份数:"), QStringLiteral("打印份数"));
    Text2 = numberBox(Frame1[0], 1050, 1500, QStringLiteral("1"), CopiesKey, 2);
    Text2->setToolTip(QStringLiteral("打印份数"));
    cool[CopiesUpButton] = ui::makeCoolButton(CopiesUpButton, Frame1[0], 1590, 1500, 270, 315, QStringLiteral("增加份数"), QStringLiteral("+ "));
    cool[CopiesDownButton] = ui::makeCoolButton(CopiesDownButton, Frame1[0], 1860, 1500, 555, 315, QStringLiteral("减小份数"), QStringLiteral("- "));
    Option1[0] = new QRadioButton(QStringLiteral("文字"), Frame1[0]);
    Option1[0]->setToolTip(QStringLiteral("清晰度较高"));
    // The output choice carries its settings key in "Tag", like the number boxes do.
    Option1[0]->setProperty("Tag", TextOutputKey);
    ui::setTwGeometry(Option1[0], 120, 1950, 1000, 255);
    Option1[1] = new QRadioButton(QStringLiteral("图片"), Frame1[0]);
    Option1[1]->setToolTip(QStringLiteral("可输出最接近屏幕显示一样的效果"));
    Option1[1]->setProperty("Tag", PictureOutputKey);
    ui::setTwGeometry(Option1[1], 1260, 1950, 1000, 255);
    Option1[0]->setChecked(true);

    // The summary's seven lines stand whole above the frame's bottom line in
    // whatever line height the font has; the buttons and the progress bar
    // below move down with the frame.
    Frame1[4] = frame(panel, 180, 7800, 2565, 2130, QStringLiteral("及时信息:"));
    Label1[4] = label(Frame1[4], 150, 300, QString());
    constexpr int SummaryLines = 7;
    // Measured in pixels inside the frame: the label's top plus seven line spacings. The frame
    // grows to this plus a 120-twip margin, but never shrinks below its designed 2130 twips.
    const int summaryBottom = Label1[4]->y() + SummaryLines * Label1[4]->fontMetrics().lineSpacing();
    Frame1[4]->resize(Frame1[4]->width(), std::max(Frame1[4]->height(), summaryBottom + platform::twipsToPx(120)));
    // This is the growth in twips, zero when the frame kept its height. If the frame grew to 2250
    // twips, below would be 120 and the print button would move from 10005 to 10125.
    const float below = twipsOf(Frame1[4]->height()) - 2130;

    // Side by side within the frames' width.
    cool[PrintButton] = ui::makeCoolButton(PrintButton, panel, 180, 10005 + below, 1215, 405, QStringLiteral("开始打印"), QStringLiteral("打印(&P)  "));
    cool[CloseButton] = ui::makeCoolButton(CloseButton, panel, 1470, 10005 + below, 1275, 405, QStringLiteral("关闭该窗口"), QStringLiteral("关闭(&X)  "));
    Picture2_1 = new ui::PicBox(panel, 0xFFFFFF);
    ui::setTwGeometry(Picture2_1, 150, 10470 + below, 2595, 255);
    // The progress bar starts hidden.
    Picture2_1->hide();
}

void Form2::connectHandlers()
{
    // Every button goes to the one handler, told apart by the index stored in the button.
    for (ui::CoolButton* b : cool)
        connect(b, &QAbstractButton::clicked, this, [this, b] { cool_Click(b->Index()); });
    // There is only one printer combo, so its handler always receives index 0.
    connect(combo1_0, &QComboBox::currentIndexChanged, this, [this] { combo1_Click(0); });
    connect(combo2, &QComboBox::currentIndexChanged, this, [this] { combo2_Click(); });
    for (int i = 0; i < 2; ++i) {
        // toggled fires for the button turned off as well as the one turned on. Filtering on on
        // means each handler runs once per new choice.
        connect(Option2[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option2_Click(i);
        });
        connect(Option1[size_t(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Option1_Click(i);
        });
    }
    for (int i = 0; i < 6; ++i)
        connect(Check1[size_t(i)], &QCheckBox::stateChanged, this, [this, i] { Check1_Click(i); });
    // Only Text1[2] and Text1[3] are ever built; the other two array entries stay null and must
    // not be wired.
    for (int i : {2, 3})
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(Picture1_0, &SheetView::pressed, this, [this] { Picture1_MouseDown(0); });
    // The number boxes, the focus holder, the pane and, below, the six check boxes all send their
    // events through Form2::eventFilter before the widgets themselves see them.
    for (QObject* o : {static_cast<QObject*>(Text1[2]), static_cast<QObject*>(Text1[3]), static_cast<QObject*>(Text2),
                       static_cast<QObject*>(Combo3), static_cast<QObject*>(Picture1_2)})
        o->installEventFilter(this);
    for (QCheckBox* box : Check1)
        box->installEventFilter(this);
}

} // namespace print
