#include "format/panels.h"

#include "format/palettes.h"
#include "platform/appdirs.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "ui/commandid.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>

using ui::setTwGeometry;

namespace format {
namespace {
constexpr quint32 PanelBack = 0x00FBDBC4;
constexpr quint32 White = 0x00FFFFFF;
constexpr quint32 Black = 0x00000000;
} // namespace

// ---------------------------------------------------------------- panel

PropertyPanel::PropertyPanel(int index, float width, QWidget* parent) : ui::PicBox(parent, PanelBack)
{
    setObjectName(QStringLiteral("Picture10_%1").arg(index));
    setTwGeometry(this, 0, 0, width, 9915);
    hide();
}

ui::CoolButton* PropertyPanel::button(int index, float left, float top, float width, float height,
                                      const char* caption, const char* tip)
{
    ui::CoolButton* b =
        ui::makeCoolButton(index, this, left, top, width, height, QString::fromUtf8(tip), QString::fromUtf8(caption));
    buttons_.push_back(b);
    return b;
}

ui::PicBox* PropertyPanel::swatch(int index, float left, float top, quint32 colour, const char* tip, bool enabled)
{
    auto* s = new ui::PicBox(this, colour);
    s->setObjectName(QStringLiteral("Picture3_%1").arg(index));
    setTwGeometry(s, left, top, 1515, 255);
    if (tip)
        s->setToolTip(QString::fromUtf8(tip));
    s->setEnabled(enabled);
    swatches_[index] = s;
    return s;
}

ui::PicBox* PropertyPanel::palette(int index, float left, float top, const char* tip)
{
    auto* p = new ui::PicBox(this, White);
    p->setObjectName(QStringLiteral("ColorPicker%1").arg(index));
    setTwGeometry(p, left, top, 1875, 1425);
    if (tip)
        p->setToolTip(QString::fromUtf8(tip));
    palettes_[index] = p;
    return p;
}

// ---------------------------------------------------------------- text

TextPanel::TextPanel(QWidget* parent) : PropertyPanel(0, 3285, parent)
{
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setToolTip(QStringLiteral("标签内容"));
    setTwGeometry(Text1, 150, 510, 3015, 315);
    button(ui::CmdToTraditional, 270, 960, 405, 375, "繁 ", "转换为繁体");
    button(ui::CmdToSimplified, 1065, 960, 405, 375, "简 ", "转换为简体");
    button(ui::CmdToPinyin, 1845, 960, 405, 375, "拼 ", "转为对应拼音");
    button(ui::CmdTitleDictionary, 2640, 960, 405, 375, "检 ", "检索对应英文或者中文");
    combo1_1 = new QComboBox(this);
    combo1_1->setObjectName(QStringLiteral("combo1_1"));
    combo1_1->setEditable(true);
    combo1_1->setToolTip(QStringLiteral("设置字体"));
    setTwGeometry(combo1_1, 150, 1800, 2865, 300);
    cboFontSize = new QComboBox(this);
    cboFontSize->setObjectName(QStringLiteral("cboFontSize"));
    cboFontSize->setEditable(true);
    for (int s = 6; s <= 72; ++s)
        cboFontSize->addItem(QString::number(s));
    cboFontSize->setCurrentIndex(-1);
    cboFontSize->setEditText(QStringLiteral("10"));
    setTwGeometry(cboFontSize, 150, 2670, 1575, 330);
    button(ui::CmdFontSizeUp, 2160, 2640, 405, 375, "", "增大字号");
    button(ui::CmdFontSizeDown, 2670, 2640, 405, 375, "", "减小字号");
    Check2 = new QCheckBox(QStringLiteral("自动大小"), this);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setChecked(true);
    Check2->setToolTip(QStringLiteral("设置标签是否自动大小"));
    setTwGeometry(Check2, 270, 3540, 1065, 315);
    ForeSwatch = swatch(0, 1200, 4320, Black, "设置标签文本前景颜色", true);
    BackSwatch = swatch(5, 1200, 4650, White, "设置标签文本背景颜色", false);
    palette(0, 750, 5070, "选色板");
    // The style buttons show their own style.
    struct Style { int index; float left, width; const char* caption; const char* tip; bool bold, italic, underline; };
    const Style styles[] = {
        {ui::CmdFontRegular, 90, 555, "常规  ", "设置标签字形为常规", false, false, false},
        {ui::CmdFontBold, 705, 555, "粗体  ", "设置标签字形为粗体", true, false, false},
        {ui::CmdFontItalic, 1320, 555, "斜体  ", "设置标签字形为斜体", false, true, false},
        {ui::CmdFontBoldItalic, 1935, 555, "粗斜  ", "设置标签字形为粗斜体", true, true, false},
        {ui::CmdToggleUnderline, 2550, 705, "下划线  膨胀", "设置／取消下划线", false, false, true},
    };
    for (const Style& s : styles) {
        ui::CoolButton* b = button(s.index, s.left, 7260, s.width, 405, s.caption, s.tip);
        if (s.bold || s.italic || s.underline)
            b->setFont(platform::cardFont(QStringLiteral("宋体"), 9, s.bold, s.italic, s.underline));
    }
    button(ui::CmdVerticalText, 150, 8220, 1245, 405, "竖排文本    ", "竖排当前标签文本");
    button(ui::CmdHorizontalText, 1920, 8220, 1245, 405, "横排文本    ", "横排当前标签文本");
}

void TextPanel::LoadFonts()
{
    combo1_1->addItems(QFontDatabase::families());
    combo1_1->setCurrentIndex(-1);
}

void TextPanel::GetTextFormat(const canvas::CardEditor& e)
{
    if (!e.edit.SingleSel)
        return;
    const doc::CardObject* o = e.current();
    if (!o || o->Type != doc::ControlType::Label)
        return;
    cboFontSize->setEditText(QString::number(double(o->FontSize)));
    combo1_1->setEditText(o->FontName);
    if (e.edit.ObjKind == doc::KindField || e.edit.ObjKind == doc::KindLabel) {
        Text1->setText(o->Caption);
        ForeSwatch->setBackColor(o->ForeColor);
    }
}

// ---------------------------------------------------------------- line and shape

LinePanel::LinePanel(QWidget* parent) : PropertyPanel(1, 3315, parent)
{
    swatch(1, 1650, 1170, Black, "边线色", true);
    swatch(2, 1650, 1500, White, "填充色", true);
    palette(3, 720, 1860, "选色板");
    button(ui::CmdLineHorizontal, 300, 7470, 1275, 375, "水平放置    ", "水平放置选中的线条");
    button(ui::CmdLineVertical, 1710, 7470, 1275, 375, "垂直放置    ", "垂直放置选中的线条");
}

// ---------------------------------------------------------------- logo

LogoPanel::LogoPanel(QWidget* parent) : PropertyPanel(2, 3315, parent)
{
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
    button(ui::CmdLogoFromFile, 600, 3690, 2055, 375, "自定义>>    ", "把电脑中的图片文件设置标志图");
    button(ui::CmdLogoFromCamera, 600, 4140, 2055, 375, "视频获取>>    ", "从摄像头获取");
}

void LogoPanel::Load()
{
    combo1_2->setCurrentIndex(10);
    File1->setPath(platform::appFile(QStringLiteral("/bzt/各行业标志")));
}

void LogoPanel::combo1_Click()
{
    const QString category = combo1_2->currentText();
    if (!category.isEmpty())
        File1->setPath(platform::appFile(QStringLiteral("/bzt/") + category));
}

// ---------------------------------------------------------------- background

BackgroundPanel::BackgroundPanel(QWidget* parent) : PropertyPanel(3, 3315, parent)
{
    button(ui::CmdBackgroundGallery, 630, 600, 2025, 375, "背景图库>> 存量 ", "打开背景图库");
    button(ui::CmdBackgroundPicture, 630, 1050, 2025, 375, "自定义>>   ", "把电脑中的图片文件设置为名片背景图");
    button(ui::CmdClearBackground, 630, 1500, 2025, 375, "清除图/色    ", "清除背景图/色");
    CardSwatch = swatch(3, 1560, 2850, White, "设置背景颜色", true);
    swatch(6, 1560, 3225, White, "设置渐变开始颜色", false);
    swatch(7, 1560, 3600, White, "设置渐变终止颜色", false);
    palette(2, 660, 4020, "选色板");
}

// ---------------------------------------------------------------- colour block

ColorBlockPanel::ColorBlockPanel(QWidget* parent) : PropertyPanel(4, 3315, parent)
{
    swatch(4, 1530, 600, White, nullptr, true);
    palette(1, 660, 990, nullptr);
}

// ---------------------------------------------------------------- all five

PropertyPanels::PropertyPanels(QWidget* parent)
    : text(new TextPanel(parent)),
      line(new LinePanel(parent)),
      logo(new LogoPanel(parent)),
      background(new BackgroundPanel(parent)),
      colorBlock(new ColorBlockPanel(parent))
{
    for (PropertyPanel* p : std::initializer_list<PropertyPanel*>{text, line, logo, background, colorBlock}) {
        Picture10.set(int(Picture10.count()), p);
        for (const auto& [i, s] : p->swatches())
            Picture3.set(i, s);
        for (const auto& [i, b] : p->palettes())
            ColorPicker.set(i, b);
    }
    combo1.set(1, text->combo1_1);
    combo1.set(2, logo->combo1_2);

    // Every palette box starts with palette 1.
    for (int n = 1; n <= PaletteCount; ++n)
        Image11[n] = PaletteBitmap(n);
    for (ui::PicBox* p : ColorPicker.controls())
        p->setPicture(Image11[1]);
}

void PropertyPanels::Load()
{
    logo->Load();
    text->LoadFonts();
    background->GalleryBackgroundMode = false;

    // A text that is not a number gives 0; any number outside 1..5 leaves palette 1 in the boxes.
    PaletteNo = platform::GetSettingInt(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("colorNO"), 1);
    const auto pal = Image11.find(PaletteNo);
    if (pal != Image11.end())
        for (ui::PicBox* p : ColorPicker.controls())
            p->setPicture(pal->second);
}

void PropertyPanels::ShowAll(bool visible)
{
    for (PropertyPanel* panel : Picture10.controls())
        panel->setVisible(visible);
}

std::vector<ui::CoolButton*> PropertyPanels::buttons() const
{
    std::vector<ui::CoolButton*> out;
    for (PropertyPanel* panel : Picture10.controls())
        out.insert(out.end(), panel->buttons().begin(), panel->buttons().end());
    return out;
}

} // namespace format
