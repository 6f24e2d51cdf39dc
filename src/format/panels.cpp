#include "format/panels.h"

#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "format/formatedits.h"
#include "format/frmscreen.h"
#include "format/palettes.h"
#include "format/textcommands.h"
#include "platform/appdirs.h"
#include "platform/fonts.h"
#include "platform/prompts.h"
#include "platform/screen.h"
#include "platform/scriptconv.h"
#include "platform/settings.h"
#include "platform/units.h"
#include "ui/commandid.h"
#include "ui/dlgss.h"
#include "ui/twips.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <utility>

using ui::setTwGeometry;

namespace format {
namespace {
constexpr quint32 PanelBack = 0x00FBDBC4;
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 Black = 0x00000000;
constexpr int PaletteWidth = 123, PaletteHeight = 93;

// Copies a control's tip into the status line at every pointer move.
class TipFilter : public QObject {
public:
    TipFilter(QObject* parent, canvas::CardEditor& e) : QObject(parent), editor_(e) {}

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override
    {
        if (ev->type() == QEvent::MouseMove && editor_.hooks)
            if (auto* w = qobject_cast<QWidget*>(watched))
                editor_.hooks->SetStatus(w->toolTip());
        return false;
    }

private:
    canvas::CardEditor& editor_;
};
// One exclusive set of options: exactly one of them is checked.
void exclusive(QWidget* owner, std::initializer_list<QRadioButton*> options)
{
    auto* group = new QButtonGroup(owner);
    for (QRadioButton* o : options)
        group->addButton(o);
}
} // namespace

// ---------------------------------------------------------------- panel

PropertyPanel::PropertyPanel(int index, float width, QWidget* parent, PropertyPanels& owner)
    : ui::PicBox(parent, PanelBack), owner_(owner)
{
    setObjectName(QStringLiteral("Picture10_%1").arg(index));
    setTwGeometry(this, 0, 0, width, 9915);
    hide();
}

canvas::CardEditor& PropertyPanel::editor() { return owner_.editor; }

void PropertyPanel::focusCard() { owner_.focusCard(); }

ui::CoolButton* PropertyPanel::button(int index, float left, float top, float width, float height,
                                      const char* caption, const char* tip)
{
    ui::CoolButton* b =
        ui::makeCoolButton(index, this, left, top, width, height, QString::fromUtf8(tip), QString::fromUtf8(caption));
    buttons_.push_back(b);
    return b;
}

// A heading lower than its font's line grows about its middle (downwards
// only at the top of its box) until the line fits.
static void fitHeadingHeight(QLabel* l)
{
    const int need = l->sizeHint().height();
    if (l->height() < need)
        l->setGeometry(l->x(), std::max(0, l->y() - (need - l->height()) / 2), l->width(), need);
}

QLabel* PropertyPanel::heading(int index, float top, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QStringLiteral("Label1_%1").arg(index));
    l->setAlignment(Qt::AlignCenter);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, platform::toQColor(0x008A4922));
    pal.setColor(QPalette::WindowText, platform::toQColor(0x0000FFFF));
    l->setPalette(pal);
    setTwGeometry(l, 30, top, 3240, 195);
    fitHeadingHeight(l);
    return l;
}

QLabel* PropertyPanel::label(const char* name, float left, float top, const char* text)
{
    auto* l = new QLabel(QString::fromUtf8(text), this);
    l->setObjectName(QString::fromLatin1(name));
    l->adjustSize();
    ui::setTwLeft(l, left);
    ui::setTwTop(l, top);
    return l;
}

QRadioButton* PropertyPanel::option(const char* name, float left, float top, float width, float height,
                                    const char* caption, const char* tip, bool checked, bool enabled)
{
    auto* o = new QRadioButton(QString::fromUtf8(caption), this);
    o->setObjectName(QString::fromLatin1(name));
    o->setToolTip(QString::fromUtf8(tip));
    o->setChecked(checked);
    o->setEnabled(enabled);
    setTwGeometry(o, left, top, width, height);
    QObject::connect(o, &QRadioButton::clicked, this, [this] { focusCard(); });
    return o;
}

ClickBox* PropertyPanel::swatch(int index, float left, float top, quint32 colour, const char* tip, bool enabled)
{
    auto* s = new ClickBox(this, colour);
    s->setObjectName(QStringLiteral("Picture3_%1").arg(index));
    setTwGeometry(s, left, top, 1515, 255);
    if (tip)
        s->setToolTip(QString::fromUtf8(tip));
    s->setEnabled(enabled);
    s->setCursor(Qt::PointingHandCursor);
    s->onClick = [this, index] { owner_.Picture3_Click(index); };
    owner_.Picture3.set(index, s);
    return s;
}

PaletteBox* PropertyPanel::palette(int index, float left, float top, const char* tip)
{
    auto* p = new PaletteBox(this, White);
    p->setObjectName(QStringLiteral("ColorPicker%1").arg(index));
    setTwGeometry(p, left, top, 1875, 1425);
    p->resize(PaletteWidth, PaletteHeight); // the box takes its picture's size
    if (tip)
        p->setToolTip(QString::fromUtf8(tip));
    p->onPress = [this, index](int x, int y) { owner_.ColorPicker_MouseDown(index, x, y); };
    owner_.ColorPicker.set(index, p);
    return p;
}

ui::PicBox* PropertyPanel::strip(int index, float left, float top, float width, const char* tip)
{
    auto* s = new ui::PicBox(this, platform::fromQColor(QWidget::palette().color(QPalette::Base)));
    s->setObjectName(QStringLiteral("ShapeColor_%1").arg(index));
    setTwGeometry(s, left, top, width, 135);
    if (tip)
        s->setToolTip(QString::fromUtf8(tip));
    owner_.ShapeColor.set(index, s);
    return s;
}

ShapeSample* PropertyPanel::marker(int index, float left, float top, quint32 colour)
{
    auto* m = new ShapeSample(this, ShapeSample::Oval, colour);
    m->setObjectName(QStringLiteral("Shape4_%1").arg(index));
    setTwGeometry(m, left, top, 105, 165);
    owner_.Shape4.set(index, m);
    return m;
}

// A 240 x 240 twip picture button, put into `array` at `index`.
static ClickBox* pictureButton(PropertyPanel* panel, const QString& name, int index, const QImage& picture,
                               const QString& tip, float left, float top, ui::CtlArray<ClickBox>& array)
{
    auto* b = new ClickBox(panel, PanelBack);
    b->setObjectName(name.arg(index));
    b->setPicture(picture);
    b->setToolTip(tip);
    setTwGeometry(b, left, top, 240, 240);
    array.set(index, b);
    return b;
}

ClickBox* PropertyPanel::moreButton(int index, float left, float top)
{
    ClickBox* b = pictureButton(this, QStringLiteral("Image1_%1"), index, doubleArrowPicture(),
                                QStringLiteral("更多色板"), left, top, owner_.Image1);
    b->onClick = [this, index] { owner_.Image1_Click(index); };
    return b;
}

ClickBox* PropertyPanel::pickerButton(int index, float left, float top)
{
    ClickBox* b = pictureButton(this, QStringLiteral("Image2_%1"), index, pipettePicture(),
                                QStringLiteral("屏幕取色器"), left, top, owner_.Image2);
    b->onClick = [this, index] { owner_.Image2_Click(index); };
    return b;
}

// ---------------------------------------------------------------- text

TextPanel::TextPanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(0, 3285, parent, owner)
{
    heading(2, 240, "内容");
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("标签内容"));
    setTwGeometry(Text1, 150, 510, 3015, 315);
    QObject::connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    button(ui::CmdToTraditional, 270, 960, 405, 375, "繁 ", "转换为繁体");
    button(ui::CmdToSimplified, 1065, 960, 405, 375, "简 ", "转换为简体");
    button(ui::CmdToPinyin, 1845, 960, 405, 375, "拼 ", "转为对应拼音");
    button(ui::CmdTitleDictionary, 2640, 960, 405, 375, "检 ", "检索对应英文或者中文");

    heading(3, 1440, "字体");
    combo1_1 = new QComboBox(this);
    combo1_1->setObjectName(QStringLiteral("combo1_1"));
    combo1_1->setEditable(true);
    combo1_1->setInsertPolicy(QComboBox::NoInsert);
    combo1_1->setToolTip(QStringLiteral("设置字体"));
    setTwGeometry(combo1_1, 150, 1800, 2865, 300);
    // Typing a name alone changes nothing; choosing one from the list does.
    QObject::connect(combo1_1, &QComboBox::activated, this, [this](int index) { combo1_Click(index); });

    heading(4, 2280, "字号");
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    cboFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (int s = 6; s <= 72; ++s)
        cboFontSize->addItem(QString::number(s));
    cboFontSize->setCurrentIndex(-1);
    cboFontSize->setEditText(QStringLiteral("10"));
    setTwGeometry(cboFontSize, 150, 2670, 1575, 330);
    QObject::connect(cboFontSize, &QComboBox::activated, this, [this] { cboFontSize_Click(); });
    QObject::connect(cboFontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] { sizeByEnter_ = true; });
    QObject::connect(cboFontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { cboFontSize_Typed(); });
    button(ui::CmdFontSizeUp, 2160, 2640, 405, 375, "", "增大字号");
    button(ui::CmdFontSizeDown, 2670, 2640, 405, 375, "", "减小字号");

    heading(7, 3210, "特征");
    Check2 = new QCheckBox(QStringLiteral("自动大小"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    Check2->setToolTip(QStringLiteral("设置标签是否自动大小"));
    setTwGeometry(Check2, 270, 3540, 1065, 315);
    QObject::connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    // The box shows the editor's preference and is the only way to set it.
    editor().AutoSizeTicked = Check2->isChecked();
    QObject::connect(Check2, &QCheckBox::toggled, this, [this](bool on) { editor().AutoSizeTicked = on; });
    Check3 = new QCheckBox(QStringLiteral("背景透明"), this);
    Check3->setObjectName(QStringLiteral("Check3"));
    Check3->setChecked(true);
    Check3->setToolTip(QStringLiteral("设置标签透明或者不透明"));
    setTwGeometry(Check3, 1950, 3540, 1035, 285);
    QObject::connect(Check3, &QCheckBox::clicked, this, [this] { Check3_Click(); });

    heading(1, 3990, "颜色");
    Option2_0 = option("Option2_0", 150, 4305, 675, 285, "文本", "设置标签文本前景颜色", true, true);
    ForeSwatch = swatch(0, 1200, 4320, Black, "设置标签文本前景颜色", true);
    pickerButton(2, 870, 4470);
    Option2_1 = option("Option2_1", 150, 4635, 675, 285, "底色", "设置标签文本背景颜色", false, false);
    BackSwatch = swatch(5, 1200, 4650, White, "设置标签文本背景颜色", false);
    marker(2, 840, 4680, Black);
    palette(0, 750, 5070, "选色板");
    moreButton(3, 2670, 5640);
    strip(0, 750, 6570, 1875, "颜色指示器");

    heading(5, 6870, "字形");
    // The style buttons show their own style. The underline button's
    // caption is wider than what is left of the row: it has a row of its
    // own, and the layout section below moves down by that row.
    struct Style { int index; float left, top, width; const char* caption; const char* tip; bool bold, italic, underline; };
    const Style styles[] = {
        {ui::CmdFontRegular, 90, 7260, 555, "常规  ", "设置标签字形为常规", false, false, false},
        {ui::CmdFontBold, 705, 7260, 555, "粗体  ", "设置标签字形为粗体", true, false, false},
        {ui::CmdFontItalic, 1320, 7260, 555, "斜体  ", "设置标签字形为斜体", false, true, false},
        {ui::CmdFontBoldItalic, 1935, 7260, 555, "粗斜  ", "设置标签字形为粗斜体", true, true, false},
        {ui::CmdToggleUnderline, 90, 7725, 1515, "下划线  膨胀", "设置／取消下划线", false, false, true},
    };
    for (const Style& s : styles) {
        ui::CoolButton* b = button(s.index, s.left, s.top, s.width, 405, s.caption, s.tip);
        if (s.bold || s.italic || s.underline)
            b->setFont(platform::cardFont(QStringLiteral("宋体"), 9, s.bold, s.italic, s.underline));
    }
    constexpr float Row = 465; // the underline button's row
    heading(6, 7830 + Row, "排版方式");
    button(ui::CmdVerticalText, 150, 8220 + Row, 1245, 405, "竖排文本    ", "竖排当前标签文本");
    button(ui::CmdHorizontalText, 1920, 8220 + Row, 1245, 405, "横排文本    ", "横排当前标签文本");

    exclusive(this, {Option2_0, Option2_1});
    owner.Option2.set(0, Option2_0);
    owner.Option2.set(1, Option2_1);
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Check2, Option2_0, Option2_1})
        owner.showTipsOf(w);
}

void TextPanel::LoadFonts()
{
    fontsWanted_ = true;
    if (isVisible())
        fillFonts();
}

void TextPanel::setVisible(bool visible)
{
    if (visible)
        fillFonts();
    PropertyPanel::setVisible(visible);
}

void TextPanel::fillFonts()
{
    if (!fontsWanted_ || fontsFilled_)
        return;
    fontsFilled_ = true;
    const QSignalBlocker block(combo1_1);
    // Each entry shows the name a card stores and carries the family it stands for.
    for (const platform::FontListEntry& f : platform::fontListEntries())
        combo1_1->addItem(f.name, f.family);
    combo1_1->setCurrentIndex(-1);
}

void TextPanel::GetTextFormat()
{
    canvas::CardEditor& e = editor();
    if (!e.edit.SingleSel)
        return;
    const doc::CardObject* o = e.current();
    if (!o || o->Type != doc::ControlType::Label)
        return;
    fillFonts();
    // Showing the object is no edit of it.
    loading_ = true;
    cboFontSize->setEditText(QString::number(double(o->FontSize)));
    cboFontSize->lineEdit()->setModified(false);
    combo1_1->setEditText(o->FontName);
    if (o->Kind == doc::KindField || o->Kind == doc::KindLabel) {
        Text1->setText(o->Caption);
        ForeSwatch->setBackColor(o->ForeColor);
    }
    loading_ = false;
}

void TextPanel::Text1_Change()
{
    if (loading_)
        return;
    SetCaption(editor(), Text1->text(), editor().AutoSizeTicked);
}

void TextPanel::combo1_Click(int index)
{
    // The entry chosen, whatever the edit line completed to.
    SetFontName(editor(), index >= 0 ? combo1_1->itemText(index) : combo1_1->currentText());
    focusCard();
}

void TextPanel::cboFontSize_Click()
{
    cboFontSize->lineEdit()->setModified(false);
    SetFontSize(editor(), cboFontSize->currentText());
}

void TextPanel::cboFontSize_Typed()
{
    QLineEdit* edit = cboFontSize->lineEdit();
    const bool byEnter = std::exchange(sizeByEnter_, false);
    // A typed size that is one of the list's was applied as a pick already.
    if (!loading_ && edit->isModified()) {
        edit->setModified(false);
        SetFontSize(editor(), edit->text());
    }
    if (byEnter)
        focusCard();
}

void TextPanel::setText1(const QString& text)
{
    if (Text1->text() != text)
        Text1->setText(text);
}

bool TextPanel::RunCommand(int command)
{
    switch (command) {
    case ui::CmdToTraditional: ConvertScript(true); break;
    case ui::CmdToSimplified: ConvertScript(false); break;
    case ui::CmdToPinyin: ToPinyin(); break;
    case ui::CmdFontSizeUp: StepFontSize(1); break;
    case ui::CmdFontSizeDown: StepFontSize(-1); break;
    case ui::CmdVerticalText: return VerticalText();
    case ui::CmdHorizontalText: HorizontalText(); break;
    case ui::CmdFontRegular:
    case ui::CmdFontBold:
    case ui::CmdFontItalic:
    case ui::CmdFontBoldItalic:
    case ui::CmdToggleUnderline: SetFontStyle(editor(), command); break;
    default: break;
    }
    return true;
}

void TextPanel::ConvertScript(bool traditional)
{
    QString (*convert)(const QString&) = traditional ? platform::ToTraditional : platform::ToSimplified;
    ConvertCaptions(editor(), convert, [&] { setText1(convert(Text1->text())); });
}

void TextPanel::ToPinyin()
{
    // The blanks at both ends go, the last syllable's included.
    QString text = platform::PinyinOf(Text1->text());
    qsizetype first = 0, last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    setText1(text.mid(first, last - first));
}

void TextPanel::StepFontSize(int direction)
{
    // The written size applies as a size picked from the list would.
    const QString size = SteppedFontSize(cboFontSize->currentText(), direction);
    cboFontSize->setEditText(size);
    cboFontSize->lineEdit()->setModified(false);
    SetFontSize(editor(), size);
}

bool TextPanel::VerticalText()
{
    const QString s = Text1->text();
    if (s.isEmpty() || s.contains(QStringLiteral("\r\n")))
        return false;
    // One character a line, the brackets and dashes in their vertical forms;
    // the box takes the whole text at once, so the object changes once.
    QString vertical;
    for (qsizetype i = 0; i < s.size(); ++i)
        vertical += s.at(i) + (i + 1 < s.size() ? QStringLiteral("\r\n") : QString());
    for (const VerticalForm& f : VerticalForms())
        vertical.replace(f.horizontal, f.vertical);
    setText1(vertical);
    return true;
}

void TextPanel::HorizontalText()
{
    QString horizontal = Text1->text();
    horizontal.remove(QStringLiteral("\r\n"));
    for (const VerticalForm& f : VerticalForms())
        horizontal.replace(f.vertical, f.horizontal);
    setText1(horizontal);
}

void TextPanel::Check2_Click()
{
    SetAutoSize(editor(), Check2->isChecked());
    focusCard();
}

void TextPanel::Check3_Click()
{
    const bool transparent = Check3->isChecked();
    if (SetTextBackTransparent(editor(), transparent, BackSwatch->BackColor())) {
        Option2_1->setEnabled(!transparent);
        BackSwatch->setEnabled(!transparent);
    }
    focusCard();
}

// ---------------------------------------------------------------- line and shape

LinePanel::LinePanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(1, 3315, parent, owner)
{
    heading(14, 240, "填充方式");
    Check4 = new QCheckBox(QStringLiteral("内部透明"), this);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setToolTip(QStringLiteral("内部透明/不透明"));
    setTwGeometry(Check4, 990, 480, 1185, 285);
    QObject::connect(Check4, &QCheckBox::clicked, this, [this] { Check4_Click(); });

    heading(10, 810, "颜色");
    Option4_0 = option("Option4_0", 180, 1140, 855, 315, "边线色", "边线色", true, true);
    swatch(1, 1650, 1170, Black, "边线色", true);
    Shape1 = new ShapeSample(this, ShapeSample::Outline, Black);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    setTwGeometry(Shape1, 1350, 1200, 225, 195);
    pickerButton(3, 1050, 1350);
    Option4_1 = option("Option4_1", 180, 1440, 855, 315, "填充色", "填充色", false, true);
    swatch(2, 1650, 1500, White, "填充色", true);
    Shape2 = new ShapeSample(this, ShapeSample::Filled, White);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    setTwGeometry(Shape2, 1350, 1530, 225, 195);
    marker(3, 1020, 1560, Black);
    palette(3, 720, 1860, "选色板");
    moreButton(2, 2730, 2430);
    strip(3, 720, 3390, 1905, "颜色指示器");

    struct List { int index; float headingTop; int headingIndex; const char* heading; float left, top; const char* tip;
                  std::vector<const char*> items; };
    std::vector<const char*> widths;
    static const char* const numbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                          "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
    widths.assign(std::begin(numbers), std::end(numbers));
    const List lists[] = {
        {0, 3630, 16, "外观形状", 330, 3960, "外观形状", {"长方形", "正方形", "椭圆", "圆", "圆角长方形", "圆角正方形"}},
        {1, 4440, 15, "线条样式", 330, 4830, "线条样式", {"实线", "虚线", "点线", "点划线", "双点划线"}},
        {2, 5340, 17, "线条粗细", 330, 5700, "线条粗细", widths},
        {3, 6210, 0, "填充样式", 270, 6600, "填充样式",
         {"实线", "透明", "水平直线", "垂直直线", "上斜对角线", "下斜对角线", "十字线", "交叉对角线"}},
    };
    for (const List& l : lists) {
        heading(l.headingIndex, l.headingTop, l.heading);
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("Combo3_%1").arg(l.index));
        c->setToolTip(QString::fromUtf8(l.tip));
        for (const char* item : l.items)
            c->addItem(QString::fromUtf8(item));
        c->setCurrentIndex(-1);
        setTwGeometry(c, l.left, l.top, 2565, 300);
        QObject::connect(c, &QComboBox::activated, this, [this, i = l.index] { Combo3_Click(i); });
        Combo3[size_t(l.index)] = c;
    }
    heading(18, 7110, "放置方式");
    button(ui::CmdLineHorizontal, 300, 7470, 1275, 375, "水平放置    ", "水平放置选中的线条");
    button(ui::CmdLineVertical, 1710, 7470, 1275, 375, "垂直放置    ", "垂直放置选中的线条");
    exclusive(this, {Option4_0, Option4_1});
    owner.showTipsOf(Check4);
}

void LinePanel::Check4_Click()
{
    const bool transparent = Check4->isChecked();
    ClickBox* fillSwatch = owner_.Picture3(2);
    if (SetShapesTransparent(editor(), transparent, fillSwatch->BackColor())) {
        Option4_1->setEnabled(!transparent);
        fillSwatch->setEnabled(!transparent);
    }
}

void LinePanel::Combo3_Click(int Index)
{
    const int i = Combo3[size_t(Index)]->currentIndex();
    if (i < 0)
        return;
    switch (Index) {
    case 0: SetShapeKind(editor(), i); break;
    case 1:
        Shape1->BorderStyle = 1;
        Shape1->BorderWidth = 2;
        Shape1->refresh();
        SetLineStyle(editor(), i);
        break;
    case 2: SetLineWidth(editor(), i); break;
    case 3: SetFillStyle(editor(), i); break;
    default: return;
    }
    focusCard();
}

// ---------------------------------------------------------------- logo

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
    const QString category = combo1_2->currentText();
    if (!category.isEmpty())
        File1->setPath(platform::appFile(QStringLiteral("/bzt/") + category));
    focusCard();
}

// ---------------------------------------------------------------- background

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
    CardSwatch = swatch(3, 1560, 2850, White, "设置背景颜色", true);
    pickerButton(0, 1050, 3210);
    Option2_3 = option("Option2_3", 210, 3225, 675, 285, "开始", "设置渐变开始颜色", false, false);
    swatch(6, 1560, 3225, White, "设置渐变开始颜色", false);
    marker(0, 990, 3420, White);
    Option2_4 = option("Option2_4", 210, 3600, 675, 285, "结束", "设置渐变终止颜色", false, false);
    swatch(7, 1560, 3600, White, "设置渐变终止颜色", false);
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
    owner.Option2.set(2, Option2_2);
    owner.Option2.set(3, Option2_3);
    owner.Option2.set(4, Option2_4);
    for (QWidget* w : std::initializer_list<QWidget*>{Option3_0, Option3_1, Option2_2, Option2_3, Option2_4})
        owner.showTipsOf(w);
}

// ---------------------------------------------------------------- colour block

ColorBlockPanel::ColorBlockPanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(4, 3315, parent, owner)
{
    heading(8, 240, "颜色");
    label("Label4_13", 180, 630, "色块颜色：");
    swatch(4, 1530, 600, White, nullptr, true);
    pickerButton(1, 1140, 600);
    marker(1, 1080, 810, Black);
    palette(1, 660, 990, nullptr);
    moreButton(1, 2670, 1560);
    strip(1, 660, 2550, 1875, nullptr);
}

// ---------------------------------------------------------------- all five

PropertyPanels::PropertyPanels(QWidget* parent, canvas::CardEditor& editor) : editor(editor)
{
    text = new TextPanel(parent, *this);
    line = new LinePanel(parent, *this);
    logo = new LogoPanel(parent, *this);
    background = new BackgroundPanel(parent, *this);
    colorBlock = new ColorBlockPanel(parent, *this);
    for (PropertyPanel* p : std::initializer_list<PropertyPanel*>{text, line, logo, background, colorBlock})
        Picture10.set(int(Picture10.count()), p);
    combo1.set(1, text->combo1_1);
    combo1.set(2, logo->combo1_2);
    for (auto* arr : {&Picture3, &Image1, &Image2})
        for (ClickBox* b : arr->controls())
            showTipsOf(b);
    for (PaletteBox* p : ColorPicker.controls())
        showTipsOf(p);
    for (ui::PicBox* s : ShapeColor.controls())
        showTipsOf(s);

    // Every palette box starts with palette 1.
    for (PaletteBox* p : ColorPicker.controls())
        p->setPicture(Image11[1]);
}

const QImage& PaletteBitmaps::operator[](int number)
{
    static const QImage none;
    if (number < 1 || number > PaletteCount)
        return none;
    auto it = read_.find(number);
    if (it == read_.end())
        it = read_.emplace(number, PaletteBitmap(number)).first;
    return it->second;
}

PropertyPanels::~PropertyPanels() { delete screen_.data(); }

void PropertyPanels::showTipsOf(QWidget* control)
{
    control->setMouseTracking(true);
    control->installEventFilter(new TipFilter(control, editor));
}

void PropertyPanels::Load()
{
    logo->Load();
    text->LoadFonts();
    background->GalleryBackgroundMode = false;

    // A text that is not a number gives 0; any number outside 1..5 leaves palette 1 in the boxes.
    PaletteNo = platform::GetSettingInt(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("colorNO"), 1);
    showPalette();
}

void PropertyPanels::showPalette()
{
    if (const QImage& pal = Image11[PaletteNo]; !pal.isNull())
        for (PaletteBox* p : ColorPicker.controls())
            p->setPicture(pal);
}

void PropertyPanels::ShowAll(bool visible)
{
    for (PropertyPanel* panel : Picture10.controls())
        panel->setVisible(visible);
}

void PropertyPanels::ShowPanel(int index)
{
    ShowAll(false);
    if (PropertyPanel* p = Picture10(index))
        p->show();
}

void PropertyPanels::ShowPropPanel()
{
    int index = canvas::PanelBackground;
    if (editor.edit.SingleSel) {
        const doc::CardObject* o = editor.current();
        if (!o || !doc::isObjectKind(o->Kind)) {
            ShowAll(false);
            return;
        }
        index = canvas::panelOf(o->Kind);
    }
    ShowPanel(index);
}

std::vector<ui::CoolButton*> PropertyPanels::buttons() const
{
    std::vector<ui::CoolButton*> out;
    for (PropertyPanel* panel : Picture10.controls())
        out.insert(out.end(), panel->buttons().begin(), panel->buttons().end());
    return out;
}

void PropertyPanels::focusCard()
{
    if (editor.hooks)
        editor.hooks->FocusCard();
}

void PropertyPanels::showEffects(const ColorEffects& fx)
{
    for (const auto& [i, c] : fx.swatches)
        if (ClickBox* s = Picture3(i))
            s->setBackColor(c);
    ShapeSample* Shape1 = line->Shape1;
    if (fx.borderSampleSolid) {
        Shape1->BorderStyle = 1;
        Shape1->BorderWidth = 2;
    }
    if (fx.borderSample)
        Shape1->BorderColor = *fx.borderSample;
    Shape1->refresh();
    if (fx.fillSample) {
        line->Shape2->FillStyle = 1;
        line->Shape2->BackColor = *fx.fillSample;
        line->Shape2->refresh();
    }
    if (fx.gradientChanged) {
        background->DrawGradient();
        background->gdtgb();
    }
}

// ---------------------------------------------------------------- colour handlers

void PropertyPanels::ColorPicker_MouseDown(int Index, int X, int Y)
{
    PaletteBox* box = ColorPicker(Index);
    if (!box || box->Picture().isNull())
        return;
    const QImage& pic = box->Picture();
    const quint32 c = paletteColour(pic.pixel(std::clamp(X, 0, pic.width() - 1), std::clamp(Y, 0, pic.height() - 1)));
    if (ui::PicBox* s = ShapeColor(Index))
        s->setBackColor(c);
    auto apply = [&](int code) {
        showEffects(ApplyColorTarget(editor, gradient, code, c, ColorSource::Palette, line->Check4->isChecked()));
    };
    switch (Index) {
    case 0:
        if (text->Option2_0->isChecked())
            apply(PickTextColor);
        if (text->Option2_1->isChecked() && text->Option2_1->isEnabled())
            apply(PickTextBack);
        break;
    case 1: apply(PickBlockColor); break;
    case 2:
        if (background->Option2_2->isChecked())
            apply(PickCardBack);
        else
            apply(background->Option2_3->isChecked() ? PickGradStart : PickGradEnd);
        break;
    case 3: apply(line->Option4_0->isChecked() ? PickBorderColor : PickFillColor); break;
    default: return;
    }
    focusCard();
}

void PropertyPanels::Picture3_Click(int Index)
{
    static const int rows[] = {PickTextColor, PickBorderColor, PickFillColor, PickCardBack,
                               PickBlockColor, PickTextBack, PickGradStart, PickGradEnd};
    ClickBox* swatch = Index >= 0 && Index <= 7 ? Picture3(Index) : nullptr;
    if (!swatch || !CDlg)
        return;
    CDlg->hwnd = designer();
    // The dialog opens on the colour the swatch shows. A cancelled dialog
    // changes nothing, at every swatch.
    if (!CDlg->ShowColor(swatch->BackColor()))
        return;
    const int code = rows[Index];
    const ColorEffects fx = ApplyColorTarget(editor, gradient, code, CDlg->Color, ColorSource::Swatch);
    showEffects(fx);
    if (code == PickBorderColor)
        line->Option4_0->setChecked(true);
    else if (code == PickFillColor)
        line->Option4_1->setChecked(true);
    else if (code == PickGradStart)
        background->Option2_3->setChecked(true);
    else if (code == PickGradEnd)
        background->Option2_4->setChecked(true);
    if (Index <= 5)
        focusCard();
}

void PropertyPanels::Image1_Click(int)
{
    PaletteNo = PaletteNo + 1 > PaletteCount ? 1 : PaletteNo + 1;
    showPalette();
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("colorNO"),
                          QString::number(PaletteNo));
    focusCard();
}

// ---------------------------------------------------------------- screen colour picker

QWidget* PropertyPanels::designer() const { return text->window(); }

void PropertyPanels::Image2_Click(int Index)
{
    if (picking_)
        return;
    // The options of the button in turn; with none selected the target stays.
    switch (Index) {
    case 0:
        if (background->Option2_2->isChecked())
            PickTarget = PickCardBack;
        else if (background->Option2_3->isChecked())
            PickTarget = PickGradStart;
        else if (background->Option2_4->isChecked())
            PickTarget = PickGradEnd;
        break;
    case 1: PickTarget = PickBlockColor; break;
    case 2:
        if (text->Option2_0->isChecked())
            PickTarget = PickTextColor;
        else if (text->Option2_1->isChecked())
            PickTarget = PickTextBack;
        break;
    case 3:
        if (line->Option4_0->isChecked())
            PickTarget = PickBorderColor;
        else if (line->Option4_1->isChecked())
            PickTarget = PickFillColor;
        break;
    default: return;
    }
    // The designer goes down so that the screen under it can be taken; the
    // grab waits until what it uncovered has been drawn.
    picking_ = true;
    QWidget* w = designer();
    designerState_ = w->windowState();
    w->showMinimized();
    QTimer::singleShot(200, w, [this] { StartScreenPick(); });
}

void PropertyPanels::StartScreenPick()
{
    const QImage capture = platform::screenService().grab();
    if (capture.isNull()) {
        restoreDesigner();
        picking_ = false;
        platform::MsgBox(QStringLiteral("这个桌面不允许程序读取屏幕，无法用屏幕取色器取色。"), platform::vbExclamation,
                         QStringLiteral("提示"), designer());
        return;
    }
    auto* s = new frmScreen(capture);
    screen_ = s;
    s->onPick = [this](quint32 c) { EndScreenPick(c); };
    s->onCancel = [this] { EndScreenPick(std::nullopt); };
    if (QScreen* scr = QGuiApplication::primaryScreen())
        s->setGeometry(scr->geometry());
    s->showFullScreen();
    s->activateWindow();
    s->setFocus();
}

void PropertyPanels::restoreDesigner()
{
    QWidget* w = designer();
    w->setWindowState(designerState_ & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}

void PropertyPanels::EndScreenPick(std::optional<quint32> colour)
{
    restoreDesigner();
    if (screen_)
        screen_->hide();
    picking_ = false;
    if (colour) {
        const quint32 c = *colour;
        PickedColor = c;
        // The panel's strip and marker show the colour taken.
        auto mark = [this, c](int stripIndex, int markerIndex) {
            if (stripIndex >= 0)
                if (ui::PicBox* s = ShapeColor(stripIndex))
                    s->setBackColor(c);
            if (ShapeSample* m = Shape4(markerIndex)) {
                m->BackColor = c;
                m->refresh();
            }
        };
        int code = PickTarget;
        switch (code) {
        case PickCardBack:
        case PickGradStart:
        case PickGradEnd: mark(2, 0); break;
        case PickBlockColor: mark(1, 1); break;
        case PickTextColor: mark(0, 2); break;
        case PickTextBack: mark(text->Option2_1->isEnabled() ? 0 : -1, 2); break;
        case PickBorderColor:
        case PickFillColor: mark(3, 3); break;
        default: break;
        }
        if (code == PickGradStart || code == PickGradEnd)
            code = background->Option2_3->isChecked() ? PickGradStart : PickGradEnd;
        const bool blocked = code == PickTextBack && !text->Option2_1->isEnabled();
        if (isPickTarget(code) && !blocked)
            showEffects(ApplyColorTarget(editor, gradient, code, c, ColorSource::ScreenPicker,
                                         line->Check4->isChecked()));
    }
    if (screen_)
        screen_->deleteLater();
    screen_ = nullptr;
}

} // namespace format
