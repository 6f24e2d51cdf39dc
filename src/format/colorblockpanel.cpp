// The colour block panel.
#include "format/panels.h"

#include "format/panelparts.h"
#include "ui/twips.h"

namespace format {

// Lays out the block colour panel in twips: a heading, the caption, the block colour swatch, and
// colour parts set 1 (picker, marker, palette, more button and strip).
ColorBlockPanel::ColorBlockPanel(QWidget* parent, PropertyPanels& owner) : PropertyPanel(4, 3315, parent, owner)
{
    heading(8, 240, "颜色");
    label("Label4_13", 180, 630, "色块颜色：");
    swatch(SwatchBlockColor, 1530, 600, White, nullptr, true);
    pickerButton(1, 1140, 600);
    marker(1, 1080, 810, Black);
    palette(1, 660, 990, nullptr);
    moreButton(1, 2670, 1560);
    strip(1, 660, 2550, 1875, nullptr);
}

} // namespace format
