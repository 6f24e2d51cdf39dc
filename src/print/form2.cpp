#include "print/form2.h"

#include "platform/modal.h"
#include "platform/numbers.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "print/frmabout2.h"
#include "print/marks.h"
#include "print/papertable.h"
#include "print/printnumbers.h"
#include "ui/coolbutton.h"
#include "ui/numberbox.h"
#include "ui/picbox.h"
#include "ui/progressbar.h"
#include "ui/twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <optional>

namespace print {
namespace {

const QString Options = QStringLiteral("Options");
const QString PaperTitle = QStringLiteral("打印机纸张设置");
constexpr quint32 PanelColor = 0xE7BBA0;
constexpr quint32 FrameColor = 0xFBDBC4;
constexpr quint32 PaneColor = 0xAE9990;
constexpr int PaperIdRole = Qt::UserRole;
constexpr int PaperIndexRole = Qt::UserRole + 1;

float twipsOf(int px) { return platform::pxToTwips(px); }

// The whole text of a stored setting as a number: false for anything else
// ("12abc", "", "abc"), so that the control keeps its value.
bool storedNumber(const QString& text, double* value)
{
    const std::optional<double> v = platform::wholeNumber(text);
    *value = v.value_or(0);
    return v.has_value();
}

// The largest gap the layout takes (a 16-bit number of 0.1 mm) and the most
// copies the two-digit copies box holds.
constexpr double MaxGap = 32767;
constexpr double MaxCopies = 99;

// The print window's settings in "Options". An output option's key is its
// check box's caption: 0, 1, or 2 for a greyed box.
platform::Preference<int> optionSetting(const QCheckBox* box) { return {Options, box->text(), 0, 2}; }
// A gap or copies box's key is its Tag.
platform::Preference<double> boxSetting(const QLineEdit* box, double most)
{
    return {Options, box->property("Tag").toString(), 0, most};
}
// Text or picture output, "1" for the one chosen and "0" for the other.
platform::Preference<double> textOutputSetting()
{
    return {Options, QStringLiteral("文字方式"), -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity()};
}
platform::Preference<double> pictureOutputSetting()
{
    return {Options, QStringLiteral("图片方式"), -std::numeric_limits<double>::infinity(),
            std::numeric_limits<double>::infinity()};
}

// The text the layout reads for a gap box: the box's own when its number,
// rounded, is a gap (0 to MaxGap); otherwise that of `before`, the gap of
// the layout so far, which then stays.
QString gapText(const QLineEdit* box, int before)
{
    const double v = roundHalfEven(platform::leadingNumber(box->text()));
    return v >= 0 && v <= MaxGap ? box->text() : QString::number(before);
}

// Puts `text` into the list in its sorted place (`sorted` holds the list's
// texts so far) and gives that place.
int insertSorted(QComboBox* combo, QStringList& sorted, const QString& text)
{
    const int pos = sortedInsertPosition(sorted, text);
    sorted.insert(pos, text);
    combo->insertItem(pos, text);
    return pos;
}

// A page icon for the orientation: a sheet with a folded corner and lines.
QPixmap pageIcon(float widthTw, float heightTw)
{
    QPixmap pm(platform::twipsToPx(widthTw), platform::twipsToPx(heightTw));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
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

QLineEdit* numberBox(QWidget* parent, float left, float top, const QString& text, const QString& key)
{
    auto* t = new QLineEdit(text, parent);
    t->setFont(QFont(QStringLiteral("宋体"), 10));
    t->setProperty("Tag", key);
    ui::setTwGeometry(t, left, top, 1365 - 840, 315); // the steppers cover the box's right part
    ui::KeepDigitsOnly(t);
    return t;
}

} // namespace

// ---------------------------------------------------------------- SheetView

SheetView::SheetView(QWidget* parent, const QImage& card) : QWidget(parent), card_(card)
{
    setAutoFillBackground(false);
}

void SheetView::setCard(const QImage& card)
{
    card_ = card;
    update();
}

void SheetView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = 1.0 / double(platform::TwipsPerPixel);
    p.scale(s, s);
    // The marks lie under the card pictures, one pixel wide.
    QPen pen(Qt::black, 0);
    if (marks.cornerMarks) {
        p.setPen(pen);
        for (const QLineF& l : CornerMarks(Image1, marks.singleCard))
            p.drawLine(l);
    }
    pen.setStyle(Qt::DashDotDotLine);
    p.setPen(pen);
    if (marks.bisectors)
        for (const QLineF& l : BisectorLines(Image1, Rows, Cols))
            p.drawLine(l);
    if (marks.baseLines)
        for (const QLineF& l : BaseLineTicks(Image1, Rows, Cols))
            p.drawLine(l);
    for (const CardSlot& slot : Image1)
        if (slot.Visible)
            p.drawImage(QRectF(slot.Left, slot.Top, slot.Width, slot.Height), card_);
    if (Shape1Visible) {
        QPen pen(platform::toQColor(0x808080), 0);
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(Shape1);
    }
}

void SheetView::mousePressEvent(QMouseEvent*) { emit pressed(); }

// ---------------------------------------------------------------- Form2

Form2::Form2(const doc::CardDocument& card, const CardSnapshots& snapshots, PrintSession& session, QWidget* parent)
    : QDialog(parent), card_(card), snapshots_(snapshots), session_(session)
{
    setWindowTitle(QStringLiteral("预览/打印名片"));
    ui::setBackColour(this, PanelColor);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    ui::setTwGeometry(this, 0, 0, 15240, 11010);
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
    Picture1_0 = new SheetView(Picture1_2, snapshots_.CardSnapshot);
    Picture1_0->setObjectName(QStringLiteral("Picture1_0"));
    HScroll1 = new QScrollBar(Qt::Horizontal, Picture1_2);
    VScroll1 = new QScrollBar(Qt::Vertical, Picture1_2);
    ui::setTwGeometry(HScroll1, 0, 0, 2000, 195);
    ui::setTwGeometry(VScroll1, 0, 0, 135, 2000);
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setSingleStep(200);
        bar->setPageStep(250);
        bar->hide();
    }
    Combo3 = new QComboBox(Picture1_2);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    ui::setTwGeometry(Combo3, -2000, -2000, 1200, 300);

    // The side panel.
    Picture2_0 = new ui::PicBox(this, PanelColor);
    Picture2_0->setObjectName(QStringLiteral("Picture2_0"));
    ui::setTwGeometry(Picture2_0, 0, 0, 2925, 11010);
    auto* Shape2 = new ui::PicBox(Picture2_0, FrameColor);
    ui::setTwGeometry(Shape2, 60, 60, 2805, 10875);
    QWidget* panel = Picture2_0;

    Frame1[1] = frame(panel, 180, 210, 2565, 1815, QStringLiteral("打印机:"));
    combo1_0 = new QComboBox(Frame1[1]);
    combo1_0->setToolTip(QStringLiteral("系统当前安装的打印机"));
    ui::setTwGeometry(combo1_0, 120, 300, 2325, 330);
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
    Option2[0]->setChecked(true);
    Image2[1] = new QLabel(Frame1[2]);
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
    Text1[3] = numberBox(Frame1[3], 1050, 300, QStringLiteral("30"), QStringLiteral("水平间隔"));
    cool[HGapUpButton] = ui::makeCoolButton(HGapUpButton, Frame1[3], 1590, 300, 270, 315, QStringLiteral("增大间隔"), QStringLiteral("+ "));
    cool[HGapDownButton] = ui::makeCoolButton(HGapDownButton, Frame1[3], 1860, 300, 555, 315, QStringLiteral("减小间隔"), QStringLiteral("- "));
    Label1[2] = label(Frame1[3], 210, 750, QStringLiteral("垂  直:"), QStringLiteral("上下两名片间的距离"));
    Text1[2] = numberBox(Frame1[3], 1050, 690, QStringLiteral("30"), QStringLiteral("垂直间隔"));
    cool[VGapUpButton] = ui::makeCoolButton(VGapUpButton, Frame1[3], 1590, 690, 270, 315, QStringLiteral("增大间隔"), QStringLiteral("+ "));
    cool[VGapDownButton] = ui::makeCoolButton(VGapDownButton, Frame1[3], 1860, 690, 555, 315, QStringLiteral("减小间隔"), QStringLiteral("- "));

    Frame1[0] = frame(panel, 180, 5340, 2565, 2355, QStringLiteral("输出设置:"));
    const std::array<QString, 6> checks = {QStringLiteral("四角线"),   QStringLiteral("平分线"),
                                           QStringLiteral("基准线"),   QStringLiteral("彩色打印"),
                                           QStringLiteral("镜像打印"), QStringLiteral("单张打印")};
    const std::array<float, 3> rows = {280, 667, 1050};
    for (size_t i = 0; i < checks.size(); ++i) {
        Check1[i] = new QCheckBox(checks[i], Frame1[0]);
        Check1[i]->setTristate(false);
        ui::setTwGeometry(Check1[i], i % 2 == 0 ? 120 : 1410, rows[i / 2], 1155, 300);
    }
    Label1[5] = label(Frame1[0], 120, 1590, QStringLiteral("输出份数:"), QStringLiteral("打印份数"));
    Text2 = numberBox(Frame1[0], 1050, 1500, QStringLiteral("1"), QStringLiteral("输出份数"));
    Text2->setMaxLength(2);
    Text2->setToolTip(QStringLiteral("打印份数"));
    cool[CopiesUpButton] = ui::makeCoolButton(CopiesUpButton, Frame1[0], 1590, 1500, 270, 315, QStringLiteral("增加份数"), QStringLiteral("+ "));
    cool[CopiesDownButton] = ui::makeCoolButton(CopiesDownButton, Frame1[0], 1860, 1500, 555, 315, QStringLiteral("减小份数"), QStringLiteral("- "));
    Option1[0] = new QRadioButton(QStringLiteral("文字"), Frame1[0]);
    Option1[0]->setToolTip(QStringLiteral("清晰度较高"));
    Option1[0]->setProperty("Tag", QStringLiteral("文字方式"));
    ui::setTwGeometry(Option1[0], 120, 1950, 1000, 255);
    Option1[1] = new QRadioButton(QStringLiteral("图片"), Frame1[0]);
    Option1[1]->setToolTip(QStringLiteral("可输出最接近屏幕显示一样的效果"));
    Option1[1]->setProperty("Tag", QStringLiteral("图片方式"));
    ui::setTwGeometry(Option1[1], 1260, 1950, 1000, 255);
    Option1[0]->setChecked(true);

    // The summary's seven lines stand whole above the frame's bottom line in
    // whatever line height the font has; the buttons and the progress bar
    // below move down with the frame.
    Frame1[4] = frame(panel, 180, 7800, 2565, 2130, QStringLiteral("及时信息:"));
    Label1[4] = label(Frame1[4], 150, 300, QString());
    constexpr int SummaryLines = 7;
    const int summaryBottom = Label1[4]->y() + SummaryLines * Label1[4]->fontMetrics().lineSpacing();
    Frame1[4]->resize(Frame1[4]->width(), std::max(Frame1[4]->height(), summaryBottom + platform::twipsToPx(120)));
    const float below = twipsOf(Frame1[4]->height()) - 2130;

    // Side by side within the frames' width.
    cool[PrintButton] = ui::makeCoolButton(PrintButton, panel, 180, 10005 + below, 1215, 405, QStringLiteral("开始打印"), QStringLiteral("打印(&P)  "));
    cool[CloseButton] = ui::makeCoolButton(CloseButton, panel, 1470, 10005 + below, 1275, 405, QStringLiteral("关闭该窗口"), QStringLiteral("关闭(&X)  "));
    Picture2_1 = new ui::PicBox(panel, 0xFFFFFF);
    ui::setTwGeometry(Picture2_1, 150, 10470 + below, 2595, 255);
    Picture2_1->hide();
}

void Form2::connectHandlers()
{
    for (ui::CoolButton* b : cool)
        connect(b, &QAbstractButton::clicked, this, [this, b] { cool_Click(b->Index()); });
    connect(combo1_0, &QComboBox::currentIndexChanged, this, [this] { combo1_Click(0); });
    connect(combo2, &QComboBox::currentIndexChanged, this, [this] { combo2_Click(); });
    for (int i = 0; i < 2; ++i) {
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
    for (int i : {2, 3})
        connect(Text1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { Text2_Change(); });
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    connect(Picture1_0, &SheetView::pressed, this, [this] { Picture1_MouseDown(0); });
    for (QObject* o : {static_cast<QObject*>(Text1[2]), static_cast<QObject*>(Text1[3]), static_cast<QObject*>(Text2),
                       static_cast<QObject*>(Combo3), static_cast<QObject*>(Picture1_2)})
        o->installEventFilter(this);
    for (QCheckBox* box : Check1)
        box->installEventFilter(this);
}

// ---------------------------------------------------------------- loading

void Form2::Form_Load()
{
    PrintSession& S = session_;
    // 1. The card's size, 0.1 mm.
    S.CardH = float(double(card_.CardHeight) / platform::TwipsPerTenthMm);
    S.CardW = float(double(card_.CardWidth) / platform::TwipsPerTenthMm);

    auto restoreCheck = [this](int i) {
        QCheckBox* box = Check1[size_t(i)];
        const platform::Preference<int> stored = optionSetting(box);
        // Missing is 0; a number outside 0..2, or none, leaves the box as it is.
        int v = 0;
        if (!stored.text().isNull()) {
            const std::optional<int> s = stored.stored();
            if (!s)
                return;
            v = *s;
        }
        if (v == 0 || v == 1)
            box->setChecked(v == 1);
        else if (v == 2) {
            box->setTristate(true);
            box->setCheckState(Qt::PartiallyChecked);
        }
    };
    // 2. The output options but single-card printing.
    for (int i = 0; i < 5; ++i)
        restoreCheck(i);
    // 3, 4. Gaps and copies: 0 or missing shows the usual value; a number
    // outside what the box can hold leaves the box as it is.
    auto restoreBox = [](QLineEdit* box, const QString& usual, double most) {
        const platform::Preference<double> stored = boxSetting(box, most);
        const QString text = stored.text();
        if (text.isNull() || platform::wholeNumber(text) == 0.0)
            box->setText(usual);
        else if (stored.stored())
            box->setText(text);
    };
    restoreBox(Text1[3], QStringLiteral("30"), MaxGap);
    restoreBox(Text1[2], QStringLiteral("30"), MaxGap);
    restoreBox(Text2, QStringLiteral("1"), MaxCopies);
    // 5. Text or picture output; picture wins when both are stored.
    bool text = Option1[0]->isChecked();
    bool picture = Option1[1]->isChecked();
    double v = 0;
    if (storedNumber(textOutputSetting().text(), &v))
        text = v != 0;
    if (storedNumber(pictureOutputSetting().text(), &v)) {
        picture = v != 0;
        if (picture)
            text = false;
    }
    (picture && !text ? Option1[1] : Option1[0])->setChecked(true);
    // 6. Printers; choosing one lays the sheet out.
    ListPrinters();
    // 7. Single-card printing, now that the sheet exists.
    restoreCheck(5);
}

// ---------------------------------------------------------------- layout

QPageLayout::Orientation Form2::orientation() const
{
    return Option2[0]->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
}

void Form2::js()
{
    PrintSession& S = session_;
    SheetInput in;
    in.PaperId = S.PaperId;
    in.orientation = orientation() == QPageLayout::Portrait ? Orientation::Portrait : Orientation::Landscape;
    in.CardW = S.CardW;
    in.CardH = S.CardH;
    in.GapXText = gapText(Text1[3], S.layout.GapX);
    in.GapYText = gapText(Text1[2], S.layout.GapY);
    in.CalibLeft = S.CalibLeft;
    in.CalibTop = S.CalibTop;
    S.layout = print::js(in);

    ui::setTwWidth(Picture1_0, S.layout.SheetWidth);
    ui::setTwHeight(Picture1_0, S.layout.SheetHeight);
    // The summary's lines end in LF then CR; the label shows the LF.
    QString shown = S.layout.Summary;
    shown.remove(QLatin1Char('\r'));
    Label1[4]->setText(shown.trimmed());
    Label1[4]->adjustSize();
    BuildPreview(Picture1_0->Image1, S.layout, snapshots_.Width, snapshots_.Height);
    showMarks();
    Form_Resize();
}

void Form2::ycframe(bool haha)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Frame1[1], Frame1[2], Frame1[3], Label1[0], Label1[1], Label1[2],
                                                       Label1[3], Option2[0], Option2[1], combo1_0, combo2})
        w->setEnabled(haha);
    for (int i = CalibrateButton; i <= VGapDownButton; ++i)
        cool[size_t(i)]->setEnabled(haha);
}

// ---------------------------------------------------------------- printers and papers

void Form2::ListPrinters()
{
    platform::PrinterService& printers = platform::printerService();
    const QStringList names = printers.printerNames();
    QStringList sorted;
    {
        const QSignalBlocker block(combo1_0);
        combo1_0->clear();
        for (const QString& name : names)
            insertSorted(combo1_0, sorted, name);
        combo1_0->setCurrentIndex(-1);
    }
    if (sorted.isEmpty()) {
        platform::MsgBox(QStringLiteral("没有可用的打印机！"), platform::vbInformation, PaperTitle, this);
        return;
    }
    QString current = session_.Printer.DeviceName;
    if (current.isEmpty())
        current = printers.defaultPrinterName();
    const int at = sorted.indexOf(current);
    combo1_0->setCurrentIndex(at >= 0 ? at : 0);
}

void Form2::combo1_Click(int)
{
    PrintSession& S = session_;
    const QString name = combo1_0->currentText();
    const PrinterObject before = S.Printer;
    const float beforeLeft = S.CalibLeft;
    const float beforeTop = S.CalibTop;
    if (platform::printerService().printerNames().contains(name)) {
        S.Printer.DeviceName = name;
        const Calibration c = ReadCalibration(name);
        S.CalibLeft = c.left;
        S.CalibTop = c.top;
    }
    if (combo1_0->currentIndex() < 0)
        return;
    if (!CheckPrinter(name)) {
        // The sheet still shows the printer before: it stays the current
        // printer, with its calibration, and the list shows it again.
        S.Printer = before;
        S.CalibLeft = beforeLeft;
        S.CalibTop = beforeTop;
        const QSignalBlocker block(combo1_0);
        combo1_0->setCurrentIndex(before.DeviceName.isEmpty() ? -1 : combo1_0->findText(before.DeviceName));
        return;
    }
    ListPapers(name);
    const int dpi = platform::printerService().resolution(name);
    Label1[0]->setText(ResolutionCaption(dpi, dpi));
    Label1[0]->adjustSize();
}

bool Form2::CheckPrinter(const QString& Name)
{
    if (platform::printerService().isAvailable(Name))
        return true;
    platform::MsgBox(QStringLiteral("打印机") + Name + QStringLiteral("不可用！请检查是否正确安装了该打印机。"),
                     platform::vbInformation, PaperTitle, this);
    return false;
}

void Form2::ListPapers(const QString& Name)
{
    const std::vector<QPageSize> offered = platform::printerService().papers(Name);
    std::vector<QPageSize> listed;
    QStringList sorted;
    {
        const QSignalBlocker block(combo2);
        combo2->clear();
        for (const QPageSize& paper : offered) {
            // A paper no code names cannot be laid out: it is not offered.
            const int code = PaperCodeOf(paper);
            if (code == 0)
                continue;
            const int pos = insertSorted(combo2, sorted, paper.name());
            combo2->setItemData(pos, code, PaperIdRole);
            combo2->setItemData(pos, int(listed.size()), PaperIndexRole);
            listed.push_back(paper);
        }
        combo2->setCurrentIndex(-1);
    }
    papers_ = std::move(listed);
    if (papers_.empty()) {
        platform::MsgBox(QStringLiteral("打印机") + Name
                             + QStringLiteral("无有效的打印纸张规格！请检查是否正确安装了该打印机."),
                         platform::vbInformation, PaperTitle, this);
        return;
    }
    SelectPaper(combo2->count());
}

void Form2::SelectPaper(int Count)
{
    PrintSession& S = session_;
    auto select = [this, Count](int code) {
        for (int i = 0; i < Count && i < combo2->count(); ++i)
            if (combo2->itemData(i, PaperIdRole).toInt() == code) {
                combo2->setCurrentIndex(i);
                return true;
            }
        return false;
    };
    if (S.PaperId != -1 && select(S.PaperId))
        return;
    // The paper last chosen for this printer, else the printer's own default.
    const QString name = S.Printer.DeviceName;
    const int remembered = ReadRememberedChoice(name).paperCode;
    if (remembered > 0 && select(remembered))
        return;
    select(PaperCodeOf(platform::printerService().defaultPaper(name)));
}

void Form2::combo2_Click()
{
    PrintSession& S = session_;
    ycframe(false);
    Picture1_0->hide();
    const int index = combo2->currentIndex();
    if (index >= 0)
        S.PaperId = combo2->itemData(index, PaperIdRole).toInt();
    js();
    // The choice goes to this program's print jobs and its own settings;
    // the printer's defaults stay as they are.
    if (index >= 0) {
        const int at = combo2->itemData(index, PaperIndexRole).toInt();
        if (at >= 0 && at < int(papers_.size()))
            S.Printer.Paper = papers_[size_t(at)];
    }
    S.Printer.Orientation = orientation();
    if (!S.Printer.DeviceName.isEmpty() && S.PaperId > 0)
        RememberChoice(S.Printer.DeviceName, S.PaperId);
    Label1[1]->setText(QStringLiteral("纸张类别:(") + QString::number(S.PaperId) + QStringLiteral(")"));
    Label1[1]->adjustSize();
    Picture1_0->show();
    ShowPrintableArea();
    parkFocus();
    ycframe(true);
}

void Form2::ShowPrintableArea()
{
    const PrinterObject& P = session_.Printer;
    if (!P.Paper.isValid())
        return;
    const QMarginsF m = platform::printerService().minimumMargins(P.DeviceName, P.Paper, P.Orientation);
    QSizeF full = P.Paper.size(QPageSize::Point);
    if (P.Orientation == QPageLayout::Landscape)
        full.transpose();
    // Points to twips: 20 each.
    Picture1_0->Shape1 = QRectF(m.left() * 20.0, m.top() * 20.0,
                                std::trunc((full.width() - m.left() - m.right()) * 20.0),
                                std::trunc((full.height() - m.top() - m.bottom()) * 20.0));
    Picture1_0->Shape1Visible = true;
    Picture1_0->update();
}

// ---------------------------------------------------------------- viewport

void Form2::setBar(QScrollBar* bar, ScrollRange& range, const ScrollRange& value)
{
    range = value;
    const QSignalBlocker block(bar);
    bar->setRange(0, std::max(0, range.Min - range.Max));
    bar->setValue(range.Min - range.Value);
}

void Form2::Form_Resize()
{
    if (isMinimized())
        return;
    ui::setTwLeft(Picture1_0, 100);
    ui::setTwTop(Picture1_0, 100);
    const float PW = twipsOf(frameGeometry().width()) - (panelShown_ ? ui::twWidth(Picture2_0) : 0.0f);
    const float PH = twipsOf(frameGeometry().height()) - 600.0f;
    ui::setTwGeometry(Picture1_2, 0, 0, PW, PH);
    if (panelShown_)
        ui::setTwGeometry(Picture2_0, twipsOf(width()) - ui::twWidth(Picture2_0), 0, ui::twWidth(Picture2_0),
                          twipsOf(height()));
    const float sheetW = ui::twWidth(Picture1_0);
    const float sheetH = ui::twHeight(Picture1_0);

    // Vertical bar first: its range counts the horizontal bar as it stands.
    ScrollRange v = scrollRangeFor(sheetH, PH, ui::twHeight(HScroll1));
    const bool hVisible = sheetW > PW;
    ui::setTwGeometry(VScroll1, PW - ui::twWidth(VScroll1) - 150, 0, 255,
                      PH - 50 - (hVisible ? ui::twHeight(HScroll1) : 0.0f));
    VScroll1->setVisible(v.Visible);
    ScrollRange h = scrollRangeFor(sheetW, PW, ui::twWidth(VScroll1));
    ui::setTwGeometry(HScroll1, 0, PH - ui::twHeight(HScroll1) - 50, PW - 115 - (v.Visible ? ui::twWidth(VScroll1) : 0.0f),
                      255);
    HScroll1->setVisible(hVisible);
    setBar(VScroll1, vRange_, v);
    setBar(HScroll1, hRange_, h);
    VScroll1->raise();
    HScroll1->raise();

    ui::setTwLeft(Picture1_0, sheetPositionFor(PW, sheetW));
    ui::setTwTop(Picture1_0, sheetPositionFor(PH, sheetH));
}

void Form2::HScroll1_Change()
{
    hRange_.Value = hRange_.Min - HScroll1->value();
    ui::setTwLeft(Picture1_0, float(hRange_.Value));
}

void Form2::VScroll1_Change()
{
    vRange_.Value = vRange_.Min - VScroll1->value();
    ui::setTwTop(Picture1_0, float(vRange_.Value));
}

void Form2::Combo3_KeyDown(int KeyCode)
{
    if (isMinimized() || (KeyCode != Qt::Key_Up && KeyCode != Qt::Key_Down))
        return;
    QScrollBar* bar = !VScroll1->isHidden() ? VScroll1 : (!HScroll1->isHidden() ? HScroll1 : nullptr);
    if (!bar)
        return;
    const ScrollRange& r = bar == VScroll1 ? vRange_ : hRange_;
    const int next = ScrollKeyStep(r.Value, r.Min, r.Max, KeyCode == Qt::Key_Down);
    bar->setValue(r.Min - next);
}

void Form2::TogglePanel()
{
    panelShown_ = !panelShown_;
    Picture2_0->setVisible(panelShown_);
    Form_Resize();
}

void Form2::Picture1_MouseDown(int)
{
    TogglePanel();
    parkFocus();
}

void Form2::parkFocus() { Combo3->setFocus(); }

// ---------------------------------------------------------------- buttons and boxes

void Form2::cool_Click(int Index)
{
    auto step = [](QLineEdit* box, int delta, bool allowed) {
        const int n = platform::ValInt(box->text());
        box->setText(QString::number(allowed ? n + delta : n));
    };
    switch (Index) {
    case CalibrateButton: calibrate(); break;
    case PrintButton:
        if (session_.layout.CardCount <= 0) {
            platform::MsgBox(QStringLiteral("纸张上放不下一张名片，不能打印！请选择较大的纸张或减小卡间距离。"),
                             platform::vbInformation, PaperTitle, this);
        } else {
            PrintCopies();
        }
        parkFocus();
        break;
    case CloseButton: close(); break;
    case HGapUpButton: step(Text1[3], +1, platform::ValInt(Text1[3]->text()) < 100); break;
    case HGapDownButton: step(Text1[3], -1, platform::ValInt(Text1[3]->text()) >= 1); break;
    case VGapUpButton: step(Text1[2], +1, platform::ValInt(Text1[2]->text()) < 100); break;
    case VGapDownButton: step(Text1[2], -1, platform::ValInt(Text1[2]->text()) >= 1); break;
    case CopiesUpButton: step(Text2, +1, platform::ValInt(Text2->text()) < 99); break;
    case CopiesDownButton: step(Text2, -1, platform::ValInt(Text2->text()) >= 2); break;
    default: break;
    }
}

// ---------------------------------------------------------------- printing

void Form2::PrintCopies()
{
    // One run at a time: Enter in the copies box during a run does nothing.
    if (printing_)
        return;
    // Picture mode prints the card's picture: without one nothing is sent.
    if (!sheetOptions().textMode && printPicture().isNull()) {
        platform::MsgBox(NoCardPictureMessage, platform::vbExclamation, PaperTitle, this);
        return;
    }
    printing_ = true;
    ycframe(false);
    const int copies = platform::ValInt(Text2->text());
    // Each sheet is painted here and travels to the printer while the next
    // one is painted; a copy the printer did not take is counted at the end.
    const std::unique_ptr<platform::PrintRun> run = platform::printerService().startRun();
    for (int done = 1; done <= copies; ++done) {
        PrintSheet(*run);
        Picture2_1->show();
        QApplication::processEvents();
        PrintPercent = PrintPercentOf(done, copies);
        QImage bar(Picture2_1->size(), QImage::Format_RGB32);
        ui::DrawProgressBar(bar, PrintPercent);
        Picture2_1->setPicture(bar);
        Picture2_1->repaint();
    }
    const std::vector<int> jobs = run->finish();
    const auto lost = std::count(jobs.begin(), jobs.end(), 0);
    Picture2_1->hide();
    Picture2_0->update();
    // Single-card printing keeps the layout locked after a run.
    ycframe(!ticked(5));
    if (ticked(5)) {
        cool[PrintButton]->setEnabled(true);
        cool[CloseButton]->setEnabled(true);
    }
    printing_ = false;
    if (lost > 0)
        platform::MsgBox(QStringLiteral("%1 份中有 %2 份没有送到打印机%3！请检查打印机后补打这些份数。")
                             .arg(copies)
                             .arg(lost)
                             .arg(session_.Printer.DeviceName),
                         platform::vbExclamation, PaperTitle, this);
}

void Form2::PrintSheet(platform::PrintRun& run)
{
    const PrintSession& S = session_;
    SheetContent sheet;
    sheet.Image1 = &Picture1_0->Image1;
    sheet.Rows = S.layout.Rows;
    sheet.Cols = S.layout.Cols;
    const SheetOptions options = sheetOptions();
    if (!options.textMode)
        sheet.card = printPicture();
    sheet.cardWidth = snapshots_.Width;
    sheet.cardHeight = snapshots_.Height;
    sheet.document = &card_;
    platform::PageJob job{S.Printer.DeviceName, S.Printer.Paper, orientation(), options.colour, JobTitle};
    run.printPage(job, [&](QPainter& p, int dpi) { PaintSheet(p, dpi, sheet, options); });
}

const QImage& Form2::printPicture()
{
    // Rendered when picture mode first prints, then kept for the window's
    // life: straight, and flipped once mirror printing asks for it.
    const bool mirrored = ticked(4);
    QImage& picture = mirrored ? mirroredPicture_ : straightPicture_;
    if (picture.isNull()) {
        if (straightPicture_.isNull())
            straightPicture_ = PrintPicture(card_, snapshots_.Width, snapshots_.Height);
        if (mirrored)
            mirroredPicture_ = straightPicture_.mirrored(true, false);
    }
    return picture;
}

void Form2::calibrate()
{
    const QString question = CalibrationQuestion(combo2->currentText());
    if (platform::MsgBox(QString(question).remove(QLatin1Char('\r')), platform::vbOKCancel, QStringLiteral("打印校验页"),
                         this)
        != platform::vbOK) {
        parkFocus();
        return;
    }
    const PrintSession& S = session_;
    CalibrationPage page;
    page.printer = combo1_0->currentText();
    page.port = platform::printerService().port(S.Printer.DeviceName);
    page.paper = combo2->currentText();
    page.portrait = Option2[0]->isChecked();
    page.dateTime = GetDateTimeText();
    const platform::PageJob job{S.Printer.DeviceName, S.Printer.Paper, orientation(), false, JobTitle};
    if (!platform::printerService().printPage(job, [&](QPainter& p, int dpi) { PaintCalibrationPage(p, dpi, page); })) {
        // Nothing to measure: the window for the values does not open.
        platform::MsgBox(QStringLiteral("校准页没有打印出来！请检查打印机") + page.printer + QStringLiteral("后再试。"),
                         platform::vbInformation, PaperTitle, this);
        parkFocus();
        return;
    }
    frmAbout2 values(session_, this);
    platform::execModal(values);
}

void Form2::Option1_Click(int)
{
    textOutputSetting().set(Option1[0]->isChecked() ? 1 : 0);
    pictureOutputSetting().set(Option1[1]->isChecked() ? 1 : 0);
}

void Form2::Option2_Click(int)
{
    Image2[0]->setPixmap(Option2[0]->isChecked() ? Image2[2]->pixmap() : Image2[1]->pixmap());
    combo2_Click();
    parkFocus();
}

bool Form2::ticked(int i) const { return Check1[size_t(i)]->checkState() == Qt::Checked; }

SheetOptions Form2::sheetOptions() const
{
    SheetOptions options;
    options.cornerMarks = ticked(0);
    options.bisectors = ticked(1);
    options.baseLines = ticked(2);
    options.colour = ticked(3);
    options.singleCard = ticked(5);
    options.textMode = Option1[0]->isChecked();
    return options;
}

void Form2::showMarks()
{
    SheetView* sheet = Picture1_0;
    if (!sheet)
        return;
    sheet->marks = sheetOptions();
    sheet->Rows = session_.layout.Rows;
    sheet->Cols = session_.layout.Cols;
    sheet->update();
}

void Form2::mirrorCase()
{
    // Always from the capture, so the card is never flipped twice.
    const bool mirrored = ticked(4);
    const QImage& capture = snapshots_.CardSnapshot;
    Picture1_0->setCard(mirrored ? capture.mirrored(true, false) : capture);
    Option1[mirrored ? 1 : 0]->setChecked(true);
    Option1[0]->setEnabled(!mirrored);
    Option1[1]->setEnabled(!mirrored);
}

void Form2::singleCardCase()
{
    std::vector<CardSlot>& cards = Picture1_0->Image1;
    if (ticked(5)) {
        for (int i : {1, 2}) {
            Check1[size_t(i)]->setChecked(false);
            Check1[size_t(i)]->setEnabled(false);
        }
        for (size_t k = 1; k < cards.size(); ++k)
            cards[k].Visible = false;
        ycframe(false);
        cool[PrintButton]->setEnabled(true);
        cool[CloseButton]->setEnabled(true);
    } else {
        Check1[2]->setEnabled(true);
        Check1[1]->setEnabled(true);
        const qint64 n = session_.layout.CardCount;
        for (size_t k = 1; k < cards.size() && qint64(k) < n; ++k)
            cards[k].Visible = true;
        ycframe(true);
    }
    VScroll1->setValue(VScroll1->minimum());
}

void Form2::Check1_Click(int Index)
{
    const SheetLayout& L = session_.layout;
    switch (Index) {
    case 1:
    case 2:
        // A sheet of one card has no lines to show, and the click is not kept.
        if (L.Rows - 1 == 0 && L.Cols - 1 == 0) {
            showMarks();
            return;
        }
        break;
    case 4: mirrorCase(); break;
    case 5: singleCardCase(); break;
    default: break;
    }
    showMarks();
    QCheckBox* box = Check1[size_t(Index)];
    const int value = box->checkState() == Qt::Checked ? 1 : (box->checkState() == Qt::PartiallyChecked ? 2 : 0);
    optionSetting(box).set(value);
    parkFocus();
}

void Form2::Text1_Change(int Index)
{
    js();
    // The gap the layout took: the box's number, or the gap before when the
    // number lies outside the gaps' range.
    const int gap = Index == 3 ? session_.layout.GapX : session_.layout.GapY;
    boxSetting(Text1[size_t(Index)], MaxGap).setText(QString::number(gap));
}

void Form2::Text2_Change()
{
    boxSetting(Text2, MaxCopies).setText(QString::number(platform::ValInt(Text2->text())));
}

// ---------------------------------------------------------------- events


bool Form2::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Combo3 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Combo3_KeyDown(key);
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() == QEvent::KeyPress && qobject_cast<QCheckBox*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == Picture1_2 && event->type() == QEvent::MouseButtonPress) {
        Picture1_MouseDown(2);
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || (box != Text1[2] && box != Text1[3] && box != Text2))
        return QDialog::eventFilter(watched, event);
    const bool copies = box == Text2;
    switch (event->type()) {
    case QEvent::FocusIn: ui::HiliteTextBox(box); break;
    case QEvent::FocusOut: ui::UnhiliteTextBox(box); break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (copies)
                cool_Click(PrintButton);
            else
                focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            ui::StepTextValue(k->key(), box, copies ? 99 : 100, copies ? 1 : 0);
            break;
        }
        if (ui::DigitKeyRefused(*k))
            return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, event);
}

void Form2::keyPressEvent(QKeyEvent* e)
{
    // Keys reach the window itself only when no control took them: Enter
    // prints while the window holds the focus, never from another control.
    QWidget* focus = focusWidget();
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (!focus || focus == this)) {
        cool_Click(PrintButton);
        return;
    }
    if (e->key() == Qt::Key_Escape)
        return; // the window closes by its close button or close box only
    QDialog::keyPressEvent(e);
}

void Form2::mousePressEvent(QMouseEvent*) { parkFocus(); }

void Form2::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Form_Resize();
}

void Form2::Form_QueryUnload()
{
    Picture1_0->Image1.clear();
    Picture1_0->update();
}

void Form2::closeEvent(QCloseEvent* e)
{
    Form_QueryUnload();
    QDialog::closeEvent(e);
}

} // namespace print
