#pragma once
// A control array of a window: controls of one name addressed by
// index, `Picture1(13)`, `Picture10(i)`. Indexes need not be contiguous.
#include <map>
#include <vector>

namespace ui {

template <class T>
class CtlArray {
public:
    // The control at `index`, or nullptr when the array has none there.
    T* operator()(int index) const
    {
        const auto it = items_.find(index);
        return it == items_.end() ? nullptr : it->second;
    }
    void set(int index, T* control) { items_[index] = control; }
    int count() const { return int(items_.size()); }
    std::vector<int> indexes() const
    {
        std::vector<int> out;
        for (const auto& [i, c] : items_)
            out.push_back(i);
        return out;
    }
    std::vector<T*> controls() const
    {
        std::vector<T*> out;
        for (const auto& [i, c] : items_)
            out.push_back(c);
        return out;
    }

private:
    std::map<int, T*> items_;
};

} // namespace ui
