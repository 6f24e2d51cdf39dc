#include "canvas/editstate.h"

#include <algorithm>
#include <utility>

namespace canvas {

std::vector<size_t> Selection::firstEntries() const
{
    // A selection may hold every object of the card, and the arrow keys
    // walk it several times a step: a bit for each object seen keeps this
    // linear with one allocation. The card numbers its objects from 1 in
    // each kind; a reference outside that (none the card hands out) has
    // the entries sorted by object instead.
    std::vector<size_t> out;
    out.reserve(entries_.size());
    size_t kinds = 0, indexes = 0;
    bool numbered = true;
    for (const SelEntry& e : entries_) {
        numbered = numbered && e.Ctl.Kind >= 0 && e.Ctl.Index >= 0 && e.Ctl.Index <= doc::MaxElementIndex;
        kinds = std::max(kinds, size_t(std::max<int>(e.Ctl.Kind, 0)) + 1);
        indexes = std::max(indexes, size_t(std::clamp(e.Ctl.Index, 0, doc::MaxElementIndex)) + 1);
    }
    if (numbered) {
        std::vector<bool> seen(kinds * indexes);
        for (size_t k = 0; k < entries_.size(); ++k) {
            const size_t at = size_t(entries_[k].Ctl.Kind) * indexes + size_t(entries_[k].Ctl.Index);
            if (!seen[at]) {
                seen[at] = true;
                out.push_back(k);
            }
        }
        return out;
    }
    std::vector<std::pair<quint64, size_t>> keyed;
    keyed.reserve(entries_.size());
    for (size_t k = 0; k < entries_.size(); ++k)
        keyed.emplace_back(refKey(entries_[k].Ctl), k);
    std::sort(keyed.begin(), keyed.end());
    for (size_t i = 0; i < keyed.size(); ++i)
        if (i == 0 || keyed[i].first != keyed[i - 1].first)
            out.push_back(keyed[i].second);
    std::sort(out.begin(), out.end());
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
