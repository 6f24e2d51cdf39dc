#include "canvas/editstate.h"

#include <unordered_set>

namespace canvas {

std::vector<size_t> Selection::firstEntries() const
{
    std::vector<size_t> out;
    out.reserve(entries_.size());
    // A selection may hold every object of the card: a set keeps this linear.
    std::unordered_set<quint64> seen;
    seen.reserve(entries_.size());
    for (size_t k = 0; k < entries_.size(); ++k) {
        if (seen.insert(refKey(entries_[k].Ctl)).second)
            out.push_back(k);
    }
    return out;
}

std::vector<SelEntry*> Selection::members()
{
    std::vector<SelEntry*> out;
    for (size_t k : firstEntries())
        out.push_back(&entries_[k]);
    return out;
}

std::vector<const SelEntry*> Selection::members() const
{
    std::vector<const SelEntry*> out;
    for (size_t k : firstEntries())
        out.push_back(&entries_[k]);
    return out;
}

std::vector<doc::ObjRef> Selection::refs() const
{
    std::vector<doc::ObjRef> out;
    for (size_t k : firstEntries())
        out.push_back(entries_[k].Ctl);
    return out;
}

doc::SelectionFeedback EditingState::feedback(bool marks) const
{
    doc::SelectionFeedback f;
    if (marks)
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
