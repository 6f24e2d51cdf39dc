/*
 * Maps kind codes to array names and implements the control arrays, each a vector of owned
 * elements whose slot 0 is the template that load copies. Every changeable access through at,
 * every load and every unload appends its index to a write record. Assignment and unloadAll mark
 * the whole array changed instead. Readers keep writeCount as their place and later ask
 * writtenSince for what changed after it.
 */
#include "document/cardobject.h"

namespace doc {

bool isObjectKind(int kind) { return !arrayNameOfKind(kind).isEmpty(); }

QString arrayNameOfKind(int kind)
{
    switch (kind) {
    case KindField: return QStringLiteral("Field");
    case KindLabel: return QStringLiteral("Label");
    case KindLine: return QStringLiteral("Lin");
    case KindShape: return QStringLiteral("Shape");
    case KindImg: return QStringLiteral("Img");
    case KindBoundImg: return QStringLiteral("BoundImg");
    default: return {};
    }
}

ControlArray::ControlArray(ObjectKind kind, ControlType type) : kind_(kind), type_(type)
{
    auto t = std::make_unique<CardObject>();
    t->Kind = kind_;
    t->Index = 0;
    t->Type = type_;
    elems_.push_back(std::move(t));
}

// This is a deep copy: each element gets its own CardObject and unloaded slots stay null. The
// write record is not copied, so the copy starts at write count 0.
ControlArray::ControlArray(const ControlArray& other) : kind_(other.kind_), type_(other.type_)
{
    elems_.reserve(other.elems_.size());
    for (const auto& o : other.elems_)
        elems_.push_back(o ? std::make_unique<CardObject>(*o) : nullptr);
}

ControlArray& ControlArray::operator=(const ControlArray& other)
{
    if (this != &other) {
        ControlArray copy(other);
        kind_ = copy.kind_;
        type_ = copy.type_;
        elems_ = std::move(copy.elems_);
        // Readers hold places counted against the old contents, so marking everything written
        // makes their next writtenSince fail and they compare every element.
        markAllWritten();
    }
    return *this;
}

void ControlArray::noteWrite(int index)
{
    // The same element again (a loop over one object's properties) is
    // written once, while no reader has looked since.
    if (!written_.empty() && written_.back() == index && writes_ > sealed_)
        return;
    // A full record becomes a whole-array change rather than growing without bound.
    if (written_.size() >= MaxWriteRecord) {
        markAllWritten();
        return;
    }
    // Each push goes with one increment, so written_.size() stays equal to writes_ - recordStart_,
    // which writtenSince relies on.
    written_.push_back(index);
    ++writes_;
}

void ControlArray::markAllWritten()
{
    written_.clear();
    ++writes_;
    recordStart_ = writes_;
}

bool ControlArray::writtenSince(quint64 place, std::vector<int>& out) const
{
    // For example, with recordStart_ 5, writes_ 8 and three indexes kept, place 6 appends the last
    // two.
    if (place < recordStart_ || place > writes_)
        return false;
    out.insert(out.end(), written_.begin() + std::ptrdiff_t(place - recordStart_), written_.end());
    return true;
}

CardObject* ControlArray::at(int index)
{
    if (index < 1 || size_t(index) >= elems_.size() || !elems_[size_t(index)])
        return nullptr;
    // Handing out a changeable pointer counts as a write, whether or not the caller changes
    // anything.
    noteWrite(index);
    return elems_[size_t(index)].get();
}

const CardObject* ControlArray::at(int index) const
{
    return index >= 1 && size_t(index) < elems_.size() ? elems_[size_t(index)].get() : nullptr;
}

CardObject* ControlArray::load(int index)
{
    if (index < 1 || index > MaxElementIndex || isLoaded(index))
        return nullptr;
    if (size_t(index) >= elems_.size())
        elems_.resize(size_t(index) + 1);
    auto& slot = elems_[size_t(index)];
    slot = std::make_unique<CardObject>(templ());
    slot->Index = index;
    noteWrite(index);
    return slot.get();
}

void ControlArray::unload(int index)
{
    if (index >= 1 && size_t(index) < elems_.size() && elems_[size_t(index)]) {
        elems_[size_t(index)].reset();
        noteWrite(index);
    }
}

void ControlArray::unloadAll()
{
    elems_.resize(1);
    markAllWritten();
}

std::vector<int> ControlArray::loadedIndexes() const
{
    std::vector<int> out;
    for (size_t i = 1; i < elems_.size(); ++i)
        if (elems_[i])
            out.push_back(int(i));
    return out;
}

} // namespace doc
