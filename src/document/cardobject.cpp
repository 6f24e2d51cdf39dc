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
    elems_[0] = std::move(t);
}

ControlArray::ControlArray(const ControlArray& other) : kind_(other.kind_), type_(other.type_)
{
    for (const auto& [i, o] : other.elems_)
        elems_[i] = std::make_unique<CardObject>(*o);
}

ControlArray& ControlArray::operator=(const ControlArray& other)
{
    if (this != &other) {
        ControlArray copy(other);
        kind_ = copy.kind_;
        type_ = copy.type_;
        elems_ = std::move(copy.elems_);
    }
    return *this;
}

CardObject* ControlArray::at(int index)
{
    if (index < 1)
        return nullptr;
    auto it = elems_.find(index);
    return it == elems_.end() ? nullptr : it->second.get();
}

const CardObject* ControlArray::at(int index) const
{
    if (index < 1)
        return nullptr;
    auto it = elems_.find(index);
    return it == elems_.end() ? nullptr : it->second.get();
}

CardObject* ControlArray::load(int index)
{
    if (index < 1 || index > MaxElementIndex || elems_.count(index))
        return nullptr;
    auto o = std::make_unique<CardObject>(templ());
    o->Index = index;
    CardObject* raw = o.get();
    elems_[index] = std::move(o);
    return raw;
}

void ControlArray::unload(int index)
{
    if (index >= 1)
        elems_.erase(index);
}

void ControlArray::unloadAll()
{
    for (auto it = elems_.begin(); it != elems_.end();)
        it = (it->first == 0) ? std::next(it) : elems_.erase(it);
}

std::vector<int> ControlArray::loadedIndexes() const
{
    std::vector<int> out;
    for (const auto& [i, o] : elems_)
        if (i >= 1)
            out.push_back(i);
    return out;
}

} // namespace doc
