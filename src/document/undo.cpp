#include "document/undo.h"

#include <algorithm>

namespace doc {
namespace {

constexpr qint16 flag(bool b) { return b ? qint16(-1) : qint16(0); }

CardFace faceOf(const CardDocument& card)
{
    return CardFace{card.CardWidth, card.CardHeight, card.CardBackColor, card.CardPicture};
}

void setFace(CardDocument& card, const CardFace& f)
{
    card.CardWidth = f.CardWidth;
    card.CardHeight = f.CardHeight;
    card.CardBackColor = f.CardBackColor;
    card.CardPicture = f.CardPicture;
}

// An object that differs between two cards: null where it is not loaded.
struct Differs {
    ObjRef ref;
    const CardObject *before, *after;
};

void noteIfDiffers(std::vector<Differs>& out, ObjRef ref, const CardObject* before, const CardObject* after)
{
    if ((!before && !after) || (before && after && *before == *after))
        return;
    out.push_back(Differs{ref, before, after});
}

// The objects of one kind that differ between `from` and `to`, in index order.
void objectChanges(const ControlArray& from, const ControlArray& to, std::vector<Differs>& out)
{
    const std::vector<int> a = from.loadedIndexes();
    const std::vector<int> b = to.loadedIndexes();
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const int index = (j >= b.size() || (i < a.size() && a[i] < b[j])) ? a[i] : b[j];
        const CardObject* before = (i < a.size() && a[i] == index) ? from.at(a[i++]) : nullptr;
        const CardObject* after = (j < b.size() && b[j] == index) ? to.at(b[j++]) : nullptr;
        noteIfDiffers(out, ObjRef{from.kind(), index}, before, after);
    }
}

// The smallest splice that turns `from` into `to`; none when they are equal.
std::optional<ZListSplice> zListChange(const std::vector<ZEntry>& from, const std::vector<ZEntry>& to)
{
    if (sameZList(from, to))
        return std::nullopt;
    size_t head = 0;
    while (head < from.size() && head < to.size() && from[head] == to[head])
        ++head;
    size_t tail = 0;
    while (tail < from.size() - head && tail < to.size() - head &&
           from[from.size() - 1 - tail] == to[to.size() - 1 - tail])
        ++tail;
    ZListSplice s;
    s.At = int(head);
    s.Before.assign(from.begin() + qsizetype(head), from.end() - qsizetype(tail));
    s.After.assign(to.begin() + qsizetype(head), to.end() - qsizetype(tail));
    return s;
}

// The step that turns `from` into `to`, whose objects differ as `differ`
// lists them. The records are copied once each, into a list of their number
// (a step of a thousand objects moved is taken in at every nudge), held in
// `records` where it fits them (the list of a step let go, whose memory is
// in use already: a fresh list that size costs more to touch than to fill).
UndoStep stepOf(const CardDocument& from, const CardDocument& to, const std::vector<Differs>& differ,
                std::vector<UndoObj> records = {})
{
    UndoStep s;
    records.clear();
    if (records.capacity() >= differ.size() && records.capacity() <= 2 * differ.size())
        s.Objs = std::move(records);
    s.Objs.reserve(differ.size());
    for (const Differs& d : differ) {
        UndoObj& rec = s.Objs.emplace_back(UndoObj{d.ref, std::nullopt, std::nullopt});
        if (d.before)
            rec.Before = *d.before;
        if (d.after)
            rec.After = *d.after;
    }
    s.ZOrder = zListChange(from.ZList, to.ZList);
    if (CardFace a = faceOf(from), b = faceOf(to); !(a == b)) {
        s.FaceBefore = std::move(a);
        s.FaceAfter = std::move(b);
    }
    return s;
}

// What differs between the card `from` and the card `to`.
UndoStep changeBetween(const CardDocument& from, const CardDocument& to)
{
    std::vector<Differs> differ;
    for (ObjectKind k : ObjectKinds)
        objectChanges(*from.array(k), *to.array(k), differ);
    return stepOf(from, to, differ);
}

// What differs between `from` and `to` among the objects `dirty` names (by
// kind in ObjectKinds' order, each kind's indexes ascending), the stacking
// order and the card's face: the other objects are the same in both.
UndoStep changeAmong(const CardDocument& from, const CardDocument& to,
                     const std::array<std::vector<int>, std::size(ObjectKinds)>& dirty, std::vector<UndoObj> records)
{
    std::vector<Differs> differ;
    for (size_t k = 0; k < std::size(ObjectKinds); ++k) {
        const ControlArray& a = *from.array(ObjectKinds[k]);
        const ControlArray& b = *to.array(ObjectKinds[k]);
        for (int index : dirty[k])
            noteIfDiffers(differ, ObjRef{ObjectKinds[k], index}, a.at(index), b.at(index));
    }
    return stepOf(from, to, differ, std::move(records));
}

// Whether the card's face and stacking order are `seen`'s with `step`
// applied (`step` null: as in `seen`).
bool faceAndOrderHold(const CardDocument& seen, const CardDocument& card, const UndoStep* step)
{
    if (!step)
        return faceOf(card) == faceOf(seen) && sameZList(card.ZList, seen.ZList);
    if (!(faceOf(card) == (step->FaceAfter ? *step->FaceAfter : faceOf(seen))))
        return false;
    if (step->ZOrder) {
        const ZListSplice& z = *step->ZOrder;
        const size_t at = size_t(z.At);
        return at + z.Before.size() <= seen.ZList.size() &&
               card.ZList.size() == seen.ZList.size() - z.Before.size() + z.After.size() &&
               std::equal(seen.ZList.begin(), seen.ZList.begin() + qsizetype(at), card.ZList.begin()) &&
               std::equal(z.After.begin(), z.After.end(), card.ZList.begin() + qsizetype(at)) &&
               std::equal(seen.ZList.begin() + qsizetype(at + z.Before.size()), seen.ZList.end(),
                          card.ZList.begin() + qsizetype(at + z.After.size()));
    }
    return sameZList(seen.ZList, card.ZList);
}

// Whether two steps hold the same objects, stacking and face changes.
bool sameChange(const UndoStep& a, const UndoStep& b)
{
    const auto sameObj = [](const UndoObj& x, const UndoObj& y) {
        return x.Ref == y.Ref && x.Before == y.Before && x.After == y.After;
    };
    const auto sameSplice = [](const std::optional<ZListSplice>& x, const std::optional<ZListSplice>& y) {
        return bool(x) == bool(y) && (!x || (x->At == y->At && x->Before == y->Before && x->After == y->After));
    };
    return std::equal(a.Objs.begin(), a.Objs.end(), b.Objs.begin(), b.Objs.end(), sameObj) &&
           sameSplice(a.ZOrder, b.ZOrder) && a.FaceBefore == b.FaceBefore && a.FaceAfter == b.FaceAfter;
}

// Gives `card` the state of `step` before it (`after` false) or after it.
void applyStep(CardDocument& card, const UndoStep& step, bool after)
{
    for (const UndoObj& rec : step.Objs) {
        ControlArray* arr = card.array(rec.Ref.Kind);
        if (!arr)
            continue;
        const std::optional<CardObject>& state = after ? rec.After : rec.Before;
        if (!state) {
            arr->unload(rec.Ref.Index);
            continue;
        }
        CardObject* o = arr->at(rec.Ref.Index);
        if (!o)
            o = arr->load(rec.Ref.Index);
        if (o)
            *o = *state;
        // The counters only grow: an object that comes back keeps its index
        // from being handed out again.
        if (qint16* n = card.counter(rec.Ref.Kind); n && *n < rec.Ref.Index)
            *n = qint16(rec.Ref.Index);
    }
    if (step.ZOrder) {
        const ZListSplice& z = *step.ZOrder;
        const std::vector<ZEntry>& out = after ? z.Before : z.After;
        const std::vector<ZEntry>& in = after ? z.After : z.Before;
        const auto at = card.ZList.begin() + std::min<qsizetype>(z.At, qsizetype(card.ZList.size()));
        const auto end = at + std::min<qsizetype>(qsizetype(out.size()), card.ZList.end() - at);
        card.ZList.insert(card.ZList.erase(at, end), in.begin(), in.end());
    }
    if (step.FaceBefore)
        setFace(card, after ? *step.FaceAfter : *step.FaceBefore);
}

} // namespace

UndoHistory::UndoHistory() = default;
UndoHistory::~UndoHistory() = default;
UndoHistory::UndoHistory(UndoHistory&&) noexcept = default;
UndoHistory& UndoHistory::operator=(UndoHistory&&) noexcept = default;

void UndoHistory::bind(const CardDocument& card)
{
    if (card_ == &card && seen_)
        return;
    card_ = &card;
    seen_ = std::make_unique<CardDocument>(card);
    open_ = openListed_ = false;
    inStep();
}

bool UndoHistory::takeWrites()
{
    bool wrote = false;
    for (size_t k = 0; k < std::size(ObjectKinds); ++k) {
        const ControlArray& array = *card_->array(ObjectKinds[k]);
        const quint64 now = array.writeCount();
        if (now == places_[k])
            continue;
        wrote = true;
        std::vector<int>& dirty = dirty_[k];
        const auto had = std::ptrdiff_t(dirty.size());
        if (dirtyAll_ || !array.writtenSince(places_[k], dirty)) {
            dirtyAll_ = true;
            dirty.clear();
        } else {
            std::sort(dirty.begin() + had, dirty.end());
            std::inplace_merge(dirty.begin(), dirty.begin() + had, dirty.end());
            dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
        }
        places_[k] = now;
    }
    return wrote;
}

void UndoHistory::mayDiffer(const UndoStep& step)
{
    if (dirtyAll_)
        return;
    for (const UndoObj& rec : step.Objs) {
        const auto k = size_t(std::find(std::begin(ObjectKinds), std::end(ObjectKinds), rec.Ref.Kind) -
                              std::begin(ObjectKinds));
        if (k < std::size(ObjectKinds))
            dirty_[k].push_back(rec.Ref.Index);
    }
    for (std::vector<int>& dirty : dirty_) {
        std::sort(dirty.begin(), dirty.end());
        dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    }
}

void UndoHistory::inStep()
{
    for (size_t k = 0; k < std::size(ObjectKinds); ++k) {
        places_[k] = card_->array(ObjectKinds[k])->writeCount();
        dirty_[k].clear();
    }
    dirtyAll_ = false;
}

UndoStep UndoHistory::change(std::vector<UndoObj> records) const
{
    if (dirtyAll_)
        return changeBetween(*seen_, *card_);
    UndoStep s = changeAmong(std::as_const(*seen_), *card_, dirty_, std::move(records));
#ifndef NDEBUG
    // Checked against every object: an object changed without being handed
    // out to change (a pointer kept from an earlier change) would be missed.
    if (!sameChange(s, changeBetween(*seen_, *card_)))
        qFatal("UndoHistory: an object changed that the card's record of writes does not name");
#endif
    return s;
}

void UndoHistory::TakeChanges()
{
    if (!card_ || !seen_)
        return;
    // Asked again with nothing written since (the command states ask after
    // every edit): the listed step, or no step, stands as it is, unless the
    // stacking order or the card's face changed. The objects of an open
    // step are compared again all the same (a pointer to change kept within
    // the edit may have written since), which costs what the step holds.
    const bool wrote = takeWrites();
    const bool objectsKnown = !wrote && !dirtyAll_ && std::all_of(dirty_.begin(), dirty_.end(), [](const auto& d) {
        return d.empty();
    });
    if (objectsKnown && faceAndOrderHold(*seen_, *card_, openListed_ ? &UndoSteps.back() : nullptr))
        return;
    UndoStep change = this->change(std::move(spare_));
    // The same step again: nothing new to take in.
    if (openListed_ && !wrote && sameChange(change, UndoSteps.back()))
        return;
    if (change.changesNothing()) {
        // The card is as the history saw it.
        inStep();
        // Changed back to where the step began: no step after all.
        if (openListed_) {
            records_ -= int(UndoSteps.back().Objs.size());
            UndoSteps.pop_back();
            --UndoPos;
            openListed_ = false;
            if (openIsGesture_)
                gesture_ = Gesture{true, false, serial_, openKind_, openAction_};
            noteChange();
        }
        return;
    }
    if (!open_) {
        // A change no edit announced is a step of its own.
        openStep(UndoKindObjects, UndoProperties, false);
    }
    listStep(std::move(change));
    noteChange();
}

void UndoHistory::openStep(int kind, int action, bool gesture)
{
    open_ = true;
    openListed_ = false;
    openKind_ = qint16(kind);
    openAction_ = qint16(action);
    openIsGesture_ = gesture;
}

void UndoHistory::noteChange()
{
    const bool wasSaved = changes_ == savedAt_;
    ++changes_;
    if (wasSaved && savedListener_)
        savedListener_(false);
}

bool UndoHistory::DocSaved()
{
    TakeChanges();
    return changes_ == savedAt_;
}

void UndoHistory::markChanged() { noteChange(); }

void UndoHistory::markSaved()
{
    TakeChanges();
    const bool wasSaved = changes_ == savedAt_;
    savedAt_ = changes_;
    if (!wasSaved && savedListener_)
        savedListener_(true);
}

void UndoHistory::listStep(UndoStep change)
{
    change.Kind = openKind_;
    change.Action = openAction_;
    change.CreateFlag = flag(openAction_ == UndoCreated);
    if (openListed_) {
        records_ += int(change.Objs.size()) - int(UndoSteps.back().Objs.size());
        keepSpare(std::move(UndoSteps.back().Objs));
        UndoSteps.back() = std::move(change);
        return;
    }
    // A new step drops every step beyond the position.
    for (size_t i = size_t(UndoPos) + 1; i < UndoSteps.size(); ++i)
        records_ -= int(UndoSteps[i].Objs.size());
    UndoSteps.resize(size_t(UndoPos) + 1);
    records_ += int(change.Objs.size());
    UndoSteps.push_back(std::move(change));
    UndoPos = qint16(UndoSteps.size() - 1);
    openListed_ = true;
    ++serial_;
    if (openIsGesture_) {
        gesture_.listed = true;
        gesture_.serial = serial_;
    }
    // Keep within the 16-bit numbering and the records' bound by forgetting
    // the oldest steps; the newest always stays.
    while (UndoSteps.size() > 2 && (int(UndoSteps.size()) - 1 > MaxUndoSteps || records_ > MaxUndoRecords))
        dropOldestStep();
}

void UndoHistory::dropOldestStep()
{
    // Step 1 goes; the blank step 0 moves up into its place.
    records_ -= int(UndoSteps[1].Objs.size());
    keepSpare(std::move(UndoSteps[1].Objs));
    UndoSteps[1] = std::move(UndoSteps[0]);
    UndoSteps.pop_front();
    --UndoPos;
}

void UndoHistory::keepSpare(std::vector<UndoObj> records)
{
    records.clear();
    spare_ = std::move(records);
}

void UndoHistory::closeStep()
{
    TakeChanges();
    if (openListed_)
        applyStep(*seen_, UndoSteps.back(), true);
    inStep();
    open_ = openListed_ = openIsGesture_ = false;
}

bool UndoHistory::CanUndo()
{
    TakeChanges();
    return UndoPos > 0;
}

bool UndoHistory::CanRedo()
{
    TakeChanges();
    return UndoPos < int(UndoSteps.size()) - 1;
}

UndoHistory::States UndoHistory::CommandStates()
{
    TakeChanges();
    return States{UndoPos > 0, UndoPos < int(UndoSteps.size()) - 1};
}

void InitUndo(const CardDocument& card, UndoHistory& h)
{
    h.UndoSteps.assign(1, UndoStep{});
    h.UndoPos = 0;
    h.records_ = 0;
    h.card_ = nullptr;
    h.bind(card);
    h.gesture_ = {};
    ++h.serial_;
}

void SaveUndo(const CardDocument& card, UndoHistory& h, int Kind, int Action)
{
    h.bind(card);
    h.closeStep();
    h.openStep(Kind, Action, false);
}

void CloseStep(const CardDocument& card, UndoHistory& h)
{
    h.bind(card);
    h.closeStep();
}

void OpenGesture(const CardDocument& card, UndoHistory& h, int Action)
{
    h.bind(card);
    h.closeStep();
    h.gesture_ = UndoHistory::Gesture{true, false, h.serial_, UndoKindObjects, qint16(Action)};
    h.openStep(UndoKindObjects, Action, true);
}

void JoinGesture(const CardDocument& card, UndoHistory& h, int Action)
{
    h.bind(card);
    // Still open (a drag between its moves): it takes the change in as it is.
    if (h.open_ && h.openIsGesture_)
        return;
    h.closeStep();
    UndoHistory::Gesture& g = h.gesture_;
    if (!g.active || g.serial != h.serial_) {
        // Another step came after the gesture's: the gesture is over.
        g = {};
        h.openStep(UndoKindObjects, Action, false);
        return;
    }
    h.openStep(g.kind, g.action, true);
    if (g.listed) {
        // The gesture's step is the newest: it takes the changes in again,
        // from where it began. Its objects may differ from the card seen
        // now, written or not by the edit that joins it.
        applyStep(*h.seen_, h.UndoSteps.back(), false);
        h.mayDiffer(h.UndoSteps.back());
        h.openListed_ = true;
    }
}

void EndGesture(const CardDocument& card, UndoHistory& h)
{
    h.bind(card);
    h.closeStep();
    h.gesture_ = {};
}

void SetAutoSizeFlag(CardDocument& card, UndoHistory& h, const ObjRef& ref)
{
    CloseStep(card, h);
    for (CardDocument* c : {&card, h.seen_.get()})
        if (CardObject* o = c->object(ref))
            o->AutoSize = true;
    h.inStep();
}

void UndoRedo(CardDocument& card, UndoHistory& h, bool IsUndo)
{
    h.bind(card);
    h.closeStep();
    h.gesture_ = {};
    if (IsUndo) {
        if (h.UndoPos > 0) {
            const UndoStep& step = h.UndoSteps[size_t(h.UndoPos)];
            applyStep(card, step, false);
            applyStep(*h.seen_, step, false);
            h.inStep();
            --h.UndoPos;
            ++h.serial_;
            h.noteChange();
        }
    } else {
        if (h.UndoPos >= int(h.UndoSteps.size()) - 1)
            return;
        ++h.UndoPos;
        const UndoStep& step = h.UndoSteps[size_t(h.UndoPos)];
        applyStep(card, step, true);
        applyStep(*h.seen_, step, true);
        h.inStep();
        ++h.serial_;
        h.noteChange();
    }
}

} // namespace doc
