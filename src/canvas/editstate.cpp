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
    return f;
}

} // namespace canvas
