#include "canvas/editstate.h"

namespace canvas {

doc::SelectionFeedback EditingState::feedback() const
{
    doc::SelectionFeedback f;
    f.marks = SelMarks;
    if (SelectBox.Visible)
        f.frame = QRectF(SelectBox.Left, SelectBox.Top, SelectBox.Width, SelectBox.Height);
    for (const GripBox& g : Grip)
        if (g.Visible)
            f.grips.emplace_back(g.Left, g.Top, GripSize, GripSize);
    f.gripColor = GripColor;
    if (GuidesVisible) {
        f.guides.push_back({QRectF(0, GuideTop, 7680, 45), GuideColorH, true});    // Label3(0)
        f.guides.push_back({QRectF(GuideLeft, 0, 60, 8040), GuideColorV, false}); // Label3(1)
    }
    return f;
}

} // namespace canvas
