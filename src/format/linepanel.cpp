// The line and shape panel: widths, styles, the shapes and their colours.
#include "format/panels.h"

#include "format/formatedits.h"
#include "format/panelparts.h"
#include "ui/commandid.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QComboBox>

using ui::setTwGeometry;

namespace format {

// Builds panel 1 of Picture10, 3315 twips wide. The colour controls made through the base helpers
// (swatches, picker, marker, palette, more button, strip) are also registered in PropertyPanels'
// arrays. The border and fill pair uses index 3 in those arrays, except the more button, which
// uses 2.
LinePanel::LinePanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(1, 3315, parent, owner)
{
    heading(14, 240, "填充方式");
    Check4 = new QCheckBox(QStringLiteral("内部透明"), this);
    Check4->setObjectName(QStringLiteral("Check4"));
    Check4->setToolTip(QStringLiteral("内部透明/不透明"));
    setTwGeometry(Check4, 990, 480, 1185, 285);
    // Bound to clicked rather than toggled, so a programmatic setChecked does not run
    // Check4_Click.
    QObject::connect(Check4, &QCheckBox::clicked, this, [this] { Check4_Click(); });

    heading(10, 810, "颜色");
    Option4_0 = option("Option4_0", 180, 1140, 855, 315, "边线色", "边线色", true, true);
    swatch(SwatchBorderColor, 1650, 1170, Black, "边线色", true);
    // Shape1 shows the border colour as an outline and Shape2 the fill colour as a filled box.
    // They start black and white, like the swatches beside them.
    Shape1 = new ShapeSample(this, ShapeSample::Outline, Black);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    setTwGeometry(Shape1, 1350, 1200, 225, 195);
    pickerButton(3, 1050, 1350);
    Option4_1 = option("Option4_1", 180, 1440, 855, 315, "填充色", "填充色", false, true);
    swatch(SwatchFillColor, 1650, 1500, White, "填充色", true);
    Shape2 = new ShapeSample(this, ShapeSample::Filled, White);
    Shape2->setObjectName(QStringLiteral("Shape2"));
    setTwGeometry(Shape2, 1350, 1530, 225, 195);
    marker(3, 1020, 1560, Black);
    palette(3, 720, 1860, "选色板");
    moreButton(2, 2730, 2430);
    strip(3, 720, 3390, 1905, "颜色指示器");

    // Each entry gives the Combo3 slot, the heading's index and top, the combo's position and tip,
    // and its items. An item's row in its list is the code later passed to the matching setter.
    struct List { int index; float headingTop; int headingIndex; const char* heading; float left, top; const char* tip;
                  std::vector<const char*> items; };
    std::vector<const char*> widths;
    // The width entries read "1" to "20", but Combo3_Click passes the row. For example, choosing
    // "3" calls SetLineWidth with 2.
    static const char* const numbers[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                                          "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"};
    widths.assign(std::begin(numbers), std::end(numbers));
    const List lists[] = {
        {ShapeKindList, 3630, 16, "外观形状", 330, 3960, "外观形状", {"长方形", "正方形", "椭圆", "圆", "圆角长方形", "圆角正方形"}},
        {LineStyleList, 4440, 15, "线条样式", 330, 4830, "线条样式", {"实线", "虚线", "点线", "点划线", "双点划线"}},
        {LineWidthList, 5340, 17, "线条粗细", 330, 5700, "线条粗细", widths},
        {FillStyleList, 6210, 0, "填充样式", 270, 6600, "填充样式",
         {"实线", "透明", "水平直线", "垂直直线", "上斜对角线", "下斜对角线", "十字线", "交叉对角线"}},
    };
    for (const List& l : lists) {
        heading(l.headingIndex, l.headingTop, l.heading);
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("Combo3_%1").arg(l.index));
        c->setToolTip(QString::fromUtf8(l.tip));
        for (const char* item : l.items)
            c->addItem(QString::fromUtf8(item));
        // Starts with nothing chosen. Combo3_Click returns at once while the index is -1.
        c->setCurrentIndex(-1);
        setTwGeometry(c, l.left, l.top, 2565, 300);
        // activated is emitted only for a user's choice, even of the entry already shown, so
        // setting the index from code runs no edit.
        QObject::connect(c, &QComboBox::activated, this, [this, i = l.index] { Combo3_Click(i); });
        // Combo3 is indexed by the list enum, which lets Combo3_Click(i) find the box that fired.
        Combo3[size_t(l.index)] = c;
    }
    heading(18, 7110, "放置方式");
    button(ui::CmdLineHorizontal, 300, 7470, 1275, 375, "水平放置    ", "水平放置选中的线条");
    button(ui::CmdLineVertical, 1710, 7470, 1275, 375, "垂直放置    ", "垂直放置选中的线条");
    // Border and fill options are one exclusive group. Option4_0 starts checked, so a press on
    // palette 3 sets the border colour until the user switches.
    exclusive(this, {Option4_0, Option4_1});
    // Only Check4 gets its tip hook here; the colour controls registered in the owner's arrays get
    // theirs in PropertyPanels' constructor.
    owner.showTipsOf(Check4);
}

void LinePanel::Check4_Click()
{
    // Opens one card event for the click, so the window updates command states and repaints once.
    const canvas::EventScope event(editor());
    const bool transparent = Check4->isChecked();
    // The fill swatch's current colour is passed along with the new transparency state.
    ClickBox* fillSwatch = owner_.Picture3(SwatchFillColor);
    // The fill option and swatch change their enabled state only when SetShapesTransparent reports
    // true. When it does, a checked box disables both.
    if (SetShapesTransparent(editor(), transparent, fillSwatch->BackColor())) {
        Option4_1->setEnabled(!transparent);
        fillSwatch->setEnabled(!transparent);
    }
}

// Reads the chosen row of the box named by Index and passes it to that list's setter as the code.
void LinePanel::Combo3_Click(int Index)
{
    const canvas::EventScope event(editor());
    const int i = Combo3[size_t(Index)]->currentIndex();
    if (i < 0)
        return;
    switch (Index) {
    case ShapeKindList: SetShapeKind(editor(), i); break;
    case LineStyleList:
        // Before a line style applies, the border sample is reset to a solid outline 2 pixels
        // wide. The sample can only draw solid or no border, never a dash pattern.
        Shape1->BorderStyle = doc::BorderSolid;
        Shape1->BorderWidth = 2;
        Shape1->refresh();
        SetLineStyle(editor(), i);
        break;
    case LineWidthList: SetLineWidth(editor(), i); break;
    case FillStyleList: SetFillStyle(editor(), i); break;
    // An unknown Index returns without handing the focus back to the card.
    default: return;
    }
    // After any applied list choice, the keyboard goes back to the card.
    focusCard();
}

} // namespace format
