#include "document/undo.h"

#include "document/picturebytes.h"
#include "document/properties.h"

#include <algorithm>

namespace doc {
namespace {

constexpr qint16 flag(bool b) { return b ? qint16(-1) : qint16(0); }

int highestLoaded(const CardDocument& card, ObjectKind kind)
{
    const std::vector<int> loaded = card.array(kind)->loadedIndexes();
    return loaded.empty() ? 0 : loaded.back();
}

// After a creation step every element up to the kind's counter counts as
// having been on the card before the next one.
void markCountersAsOld(CardDocument& card, UndoHistory& h)
{
    for (ObjectKind k : ObjectKinds)
        h.UndoOldTop[size_t(k)] = std::max(h.UndoOldTop[size_t(k)], int(*card.counter(k)));
}

bool wasOnCardBefore(const CardDocument& card, const UndoHistory& h, const ObjRef& ref)
{
    return isObjectKind(ref.Kind) && card.object(ref) && ref.Index <= h.UndoOldTop[size_t(ref.Kind)];
}

// Drops step 1 and its records and renumbers the rest; false when there is
// no step to drop.
bool dropOldestStep(UndoHistory& h)
{
    if (h.UndoSteps.size() < 2)
        return false;
    std::vector<UndoObj> kept;
    kept.reserve(h.UndoObjs.size());
    kept.push_back(h.UndoObjs.front());
    for (size_t i = 1; i < h.UndoObjs.size(); ++i) {
        UndoObj& r = h.UndoObjs[i];
        if (r.Step == 1)
            continue;
        if (r.Step > 1)
            --r.Step;
        kept.push_back(std::move(r));
    }
    h.UndoObjs = std::move(kept);
    h.UndoSteps.erase(h.UndoSteps.begin() + 1);
    if (h.UndoPos > 0)
        --h.UndoPos;
    return true;
}

CardObject* namedObject(CardDocument& card, const CardItem& it)
{
    CardObject* o = card.object(ObjRef{ObjectKind(it.Kind), it.Index});
    if (!o || o->Tag.isEmpty() || o->Tag.toInt() != it.Section)
        return nullptr;
    return o;
}

void applyRecord(CardDocument& card, UndoObj& rec, int action, bool isUndo)
{
    const CardItem& it = rec.Item;
    if (action == UndoCreated && !isUndo) {
        RecreateObject(card, it, rec.Picture);
        return;
    }
    CardObject* o = namedObject(card, it);
    if (!o)
        return;
    switch (action) {
    case UndoCreated: {
        // The entry in ZList stays; Redo finds it again. A logo's picture
        // goes with the record so that Redo gives it back.
        if (o->Type == ControlType::Image)
            rec.Picture = o->Picture;
        card.array(o->Kind)->unload(it.Index);
        break;
    }
    case UndoMoved: copyFromItem(propUses(o->Kind).UndoMoved, it, *o); break;
    case UndoResized: copyFromItem(propUses(o->Kind).UndoResized, it, *o); break;
    case UndoProperties:
    case UndoRestacked:
        copyFromItem(propUses(o->Kind).UndoProperties, it, *o);
        if (o->Kind == KindBoundImg)
            o->BackStyle = 1; // a colour block stays opaque, whatever the record holds
        // Back under the object it lay under; when that one has left the
        // list since, the object stays where it is.
        if (action == UndoRestacked && rec.ZListed)
            card.PlaceInZList(ObjRef{o->Kind, it.Index}, rec.ZAbove);
        break;
    default:
        break;
    }
}

} // namespace

void InitUndo(const CardDocument& card, UndoHistory& h)
{
    h.UndoSteps.assign(1, UndoStep{});
    h.UndoObjs.assign(1, UndoObj{});
    h.UndoPos = 0;
    // The objects on the card now were not created by any step to come.
    h.UndoOldTop.fill(0);
    for (ObjectKind k : ObjectKinds)
        h.UndoOldTop[size_t(k)] = highestLoaded(card, k);
}

void SaveUndo(CardDocument& card, UndoHistory& h, int Kind, int Action, const std::vector<ObjRef>& objects,
              MissingObject missing)
{
    // Drop the redo tail: the records of the steps beyond the position (the
    // records lie in step order) and the steps themselves.
    auto firstBeyond = std::partition_point(h.UndoObjs.begin(), h.UndoObjs.end(),
                                            [&](const UndoObj& r) { return r.Step <= h.UndoPos; });
    h.UndoObjs.erase(firstBeyond, h.UndoObjs.end());
    if (h.UndoObjs.empty())
        h.UndoObjs.push_back(UndoObj{});
    h.UndoSteps.resize(size_t(std::max<int>(h.UndoPos, 0)) + 1);

    // Keep within the 16-bit numbering by forgetting the oldest steps.
    while (int(h.UndoSteps.size()) > MaxUndoSteps && dropOldestStep(h)) {}
    while (int(h.UndoObjs.size()) - 1 + int(objects.size()) > MaxUndoRecords && dropOldestStep(h)) {}

    h.UndoPos = qint16(h.UndoSteps.size());
    h.UndoSteps.push_back(UndoStep{qint16(Kind), qint16(Action), flag(Action == UndoCreated)});

    if (Kind == UndoKindObjects) {
        for (const ObjRef& ref : objects) {
            if (Action == UndoCreated && wasOnCardBefore(card, h, ref))
                continue; // a creation step never names an object it did not create
            if (int(h.UndoObjs.size()) > MaxUndoRecords)
                break;
            h.UndoObjs.push_back(UndoObj{h.UndoPos, CardItem{}, Picture(), false, ObjRef{}});
            if (!SnapshotObject(card, h, ref, int(h.UndoObjs.size()) - 1)) {
                h.UndoObjs.pop_back();
                if (missing == MissingObject::EndsRecording)
                    break; // the step keeps the snapshots taken so far
                continue;
            }
            if (Action == UndoRestacked) {
                UndoObj& rec = h.UndoObjs.back();
                rec.ZListed = card.isListed(ref);
                rec.ZAbove = card.entryAbove(ref);
            }
        }
    }
    // A step cut short is still the newest step: its objects count as old
    // for the next creation step, and the next Undo records the state after
    // it with its action, so that Redo can bring the edit back.
    if (Action == UndoCreated)
        markCountersAsOld(card, h);
    h.UndoPending = -1;
    h.UndoLastAction = qint16(Action);
}

bool SnapshotObject(const CardDocument& card, UndoHistory& h, const ObjRef& Obj, int Slot)
{
    if (Slot < 0 || Slot >= int(h.UndoObjs.size()))
        return false;
    UndoObj& rec = h.UndoObjs[size_t(Slot)];
    rec.Item = CardItem{};
    rec.Picture = {};
    if (Obj.isNull())
        return true;
    const CardObject* o = card.object(Obj);
    if (!o)
        return false;

    CardItem& it = rec.Item;
    it.Name = o->ArrayName();
    it.Index = o->Index;
    // The kind comes from the array, whatever LinkTimeout holds (objects read
    // from a file, pasted or re-created carry the template's 50 there).
    it.Kind = o->Kind;
    it.Section = qint16(o->Tag.toInt());
    copyToItem(propUses(o->Kind).Snapshot, *o, it);
    // A logo's snapshot keeps its picture itself beside the record, not its
    // bytes: the picture (and any file bytes it keeps) is shared, so keeping
    // it costs no copy.
    if (o->Kind == KindImg)
        rec.Picture = o->Picture;
    return true;
}

ObjRef RecreateObject(CardDocument& card, const CardItem& Item, const Picture& picture)
{
    ControlArray* arr = card.array(Item.Kind);
    if (!arr || arr->at(Item.Index))
        return {};
    CardObject* o = arr->load(Item.Index);
    if (!o)
        return {};
    copyFromItem(propUses(o->Kind).Recreate, Item, *o);
    o->Tag = QString::number(Item.Section);
    if (o->Kind == KindBoundImg)
        o->BackStyle = 1; // a colour block comes back opaque, whatever the record holds
    // The logo gets its own picture back; the template's placeholder stays
    // only when the record holds none.
    if (o->Kind == KindImg) {
        if (!picture.isNull() || picture.isUndecoded()) {
            o->Picture = picture;
        } else if (!Item.PictureBytes.isEmpty()) {
            o->Picture = decodePicture(Item.PictureBytes, o->Picture.image(), nullptr);
        }
    }
    o->Visible = true;

    // Back into the stacking list: at its old entry when that is still
    // there, otherwise once at the top.
    const ObjRef ref{arr->kind(), Item.Index};
    if (!card.isListed(ref))
        card.AddToZList(ref);
    return ref;
}

void UndoRedo(CardDocument& card, UndoHistory& h, bool IsUndo)
{
    const int upper = int(h.UndoSteps.size()) - 1;
    if (IsUndo) {
        if (h.UndoPos > 0)
            --h.UndoPos;
    } else {
        if (h.UndoPos >= upper)
            return;
        if (h.UndoSteps[size_t(h.UndoPos)].Action != UndoCreated)
            ++h.UndoPos;
    }
    const int pos = std::clamp<int>(h.UndoPos, 0, upper);
    const UndoStep step = h.UndoSteps[size_t(pos)];
    if (step.Kind == UndoKindObjects) {
        for (size_t i = 1; i < h.UndoObjs.size(); ++i)
            if (h.UndoObjs[i].Step == pos)
                applyRecord(card, h.UndoObjs[i], step.Action, IsUndo);
    }
    if (!IsUndo && step.Action == UndoCreated && h.UndoPos < upper)
        ++h.UndoPos;
    h.UndoPending = 0;
}

} // namespace doc
