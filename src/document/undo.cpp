#include "document/undo.h"

#include "document/cardfile.h"
#include "document/picturebytes.h"

#include <algorithm>

namespace doc {
namespace {

constexpr qint16 flag(bool b) { return b ? qint16(-1) : qint16(0); }

// Slot of an array in CardModel::UndoOldTop; -1 for an unknown name.
int arraySlot(const QString& name)
{
    static const char* const names[6] = {"Field", "Label", "Lin", "Shape", "Img", "BoundImg"};
    for (int i = 0; i < 6; ++i)
        if (name == QLatin1String(names[i]))
            return i;
    return -1;
}

int highestLoaded(const CardModel& m, const QString& name)
{
    const ControlArray* a = m.array(name);
    if (!a)
        return 0;
    const std::vector<int> loaded = a->loadedIndexes();
    return loaded.empty() ? 0 : loaded.back();
}

// After a creation step every element up to the kind's counter counts as
// having been on the card before the next one.
void markCountersAsOld(CardModel& m)
{
    for (const char* n : {"Field", "Label", "Lin", "Shape", "Img", "BoundImg"}) {
        const QString name = QString::fromLatin1(n);
        if (qint16* c = m.counter(name))
            m.UndoOldTop[size_t(arraySlot(name))] = std::max(m.UndoOldTop[size_t(arraySlot(name))], int(*c));
    }
}

bool wasOnCardBefore(const CardModel& m, const ObjRef& ref)
{
    const int slot = arraySlot(ref.Name);
    return slot >= 0 && m.object(ref) && ref.Index <= m.UndoOldTop[size_t(slot)];
}

// Drops step 1 and its records and renumbers the rest; false when there is
// no step to drop.
bool dropOldestStep(CardModel& m)
{
    if (m.UndoSteps.size() < 2)
        return false;
    std::vector<UndoObj> kept;
    kept.reserve(m.UndoObjs.size());
    kept.push_back(m.UndoObjs.front());
    for (size_t i = 1; i < m.UndoObjs.size(); ++i) {
        UndoObj& r = m.UndoObjs[i];
        if (r.Step == 1)
            continue;
        if (r.Step > 1)
            --r.Step;
        kept.push_back(std::move(r));
    }
    m.UndoObjs = std::move(kept);
    m.UndoSteps.erase(m.UndoSteps.begin() + 1);
    if (m.UndoPos > 0)
        --m.UndoPos;
    return true;
}

std::vector<ObjRef> selectionRefs(const CardModel& m)
{
    std::vector<ObjRef> refs;
    if (m.SingleSel) {
        refs.push_back(m.CurrentCtl);
    } else if (m.MultiSel) {
        for (const SelEntry& e : m.SelList)
            refs.push_back(e.Ctl);
    }
    return refs;
}

enum class Missing { EndsRecording, PassedOver };

void recordStep(CardModel& m, int kind, int action, const std::vector<ObjRef>& objects, Missing missing)
{
    // Drop the redo tail: the records of the steps beyond the position (the
    // records lie in step order) and the steps themselves.
    auto firstBeyond = std::partition_point(m.UndoObjs.begin(), m.UndoObjs.end(),
                                            [&](const UndoObj& r) { return r.Step <= m.UndoPos; });
    m.UndoObjs.erase(firstBeyond, m.UndoObjs.end());
    if (m.UndoObjs.empty())
        m.UndoObjs.push_back(UndoObj{});
    m.UndoSteps.resize(size_t(std::max<int>(m.UndoPos, 0)) + 1);

    // Keep within the 16-bit numbering by forgetting the oldest steps.
    while (int(m.UndoSteps.size()) > MaxUndoSteps && dropOldestStep(m)) {}
    while (int(m.UndoObjs.size()) - 1 + int(objects.size()) > MaxUndoRecords && dropOldestStep(m)) {}

    m.UndoPos = qint16(m.UndoSteps.size());
    m.UndoSteps.push_back(UndoStep{qint16(kind), qint16(action), flag(action == UndoCreated)});

    if (kind == UndoKindObjects) {
        for (const ObjRef& ref : objects) {
            if (action == UndoCreated && wasOnCardBefore(m, ref))
                continue; // a creation step never names an object it did not create
            if (int(m.UndoObjs.size()) > MaxUndoRecords)
                break;
            m.UndoObjs.push_back(UndoObj{m.UndoPos, CardItem{}, QImage()});
            if (!SnapshotObject(m, ref, int(m.UndoObjs.size()) - 1)) {
                m.UndoObjs.pop_back();
                if (missing == Missing::EndsRecording)
                    break; // the step keeps the snapshots taken so far
            }
        }
    }
    // A step cut short is still the newest step: its objects count as old
    // for the next creation step, and the next Undo records the state after
    // it with its action, so that Redo can bring the edit back.
    if (action == UndoCreated)
        markCountersAsOld(m);
    m.UndoPending = -1;
    m.UndoLastAction = qint16(action);
}

CardObject* namedObject(CardModel& m, const CardItem& it)
{
    CardObject* o = m.object(ObjRef{it.Name, it.Index});
    if (!o || o->Tag.isEmpty() || o->Tag.toInt() != it.Section)
        return nullptr;
    return o;
}

void applyRecord(CardModel& m, UndoObj& rec, int action, bool isUndo)
{
    const CardItem& it = rec.Item;
    if (action == UndoCreated && !isUndo) {
        RecreateObject(m, it, rec.Picture);
        return;
    }
    CardObject* o = namedObject(m, it);
    if (!o)
        return;
    const bool line = o->Type == ControlType::Line;
    switch (action) {
    case UndoCreated: {
        // The entry in ZList stays; Redo finds it again. A logo's picture
        // goes with the record so that Redo gives it back.
        if (o->Type == ControlType::Image)
            rec.Picture = o->Picture;
        if (ControlArray* a = m.array(it.Name))
            a->unload(it.Index);
        break;
    }
    case UndoMoved:
        if (line) {
            o->X1 = it.X1; o->Y1 = it.Y1; o->X2 = it.X2; o->Y2 = it.Y2;
        } else {
            o->Left = it.Left; o->Top = it.Top;
        }
        break;
    case UndoResized:
        if (line) {
            o->X1 = it.X1; o->Y1 = it.Y1; o->X2 = it.X2; o->Y2 = it.Y2;
        } else {
            o->Left = it.Left; o->Top = it.Top; o->Width = it.Width; o->Height = it.Height;
        }
        break;
    case UndoProperties:
        switch (o->Type) {
        case ControlType::Line:
            o->X1 = it.X1; o->Y1 = it.Y1; o->X2 = it.X2; o->Y2 = it.Y2;
            o->BorderWidth = it.BorderWidth;
            o->BorderStyle = it.BorderStyle;
            o->BorderColor = it.BorderColor;
            break;
        case ControlType::Shape:
            o->BorderWidth = it.BorderWidth;
            o->BorderStyle = it.BorderStyle;
            o->BorderColor = it.BorderColor;
            o->BackStyle = it.BackStyle;
            o->Left = it.Left; o->Top = it.Top; o->Width = it.Width; o->Height = it.Height;
            o->BackColor = it.BackColor;
            o->Shape = it.ShapeKind;
            break;
        case ControlType::Label:
            o->Caption = it.Caption;
            o->FontName = it.FontName;
            o->FontSize = it.FontSize;
            o->BackStyle = (o->ArrayName == QLatin1String("BoundImg")) ? qint16(1) : it.BackStyle;
            o->BackColor = it.BackColor;
            o->ForeColor = it.ForeColor;
            o->FontBold = it.FontBold != 0;
            o->FontItalic = it.FontItalic != 0;
            o->FontUnderline = it.FontUnderline != 0;
            o->Left = it.Left; o->Top = it.Top; o->Width = it.Width; o->Height = it.Height;
            break;
        case ControlType::Image:
            o->Left = it.Left; o->Top = it.Top; o->Width = it.Width; o->Height = it.Height;
            break;
        }
        break;
    default:
        break;
    }
}

// The multi-selection is dissolved; entries held for pasting stay so that the
// object clipboard survives, every other entry is cleared in place (the list
// keeps its length, so SelUpper still indexes inside it).
void dissolveMultiSelection(CardModel& m)
{
    for (SelEntry& e : m.SelList) {
        SelEntry kept;
        if (e.Copied) {
            kept.Copied = e.Copied;
            kept.Ctl = e.Ctl;
        }
        e = kept;
    }
    if (m.SelList.empty())
        m.SelList.push_back(SelEntry{});
    m.MultiSel = 0;
}

void hideSelectionMarks(CardModel& m)
{
    for (GripBox& g : m.Grip)
        g.Visible = false;
    m.SelectBox.Visible = false;
    m.SelMarks.clear();
}

} // namespace

void InitUndo(CardModel& m)
{
    m.UndoSteps.assign(1, UndoStep{});
    m.UndoObjs.assign(1, UndoObj{});
    m.UndoPos = 0;
    // The objects on the card now were not created by any step to come.
    for (const char* n : {"Field", "Label", "Lin", "Shape", "Img", "BoundImg"}) {
        const QString name = QString::fromLatin1(n);
        m.UndoOldTop[size_t(arraySlot(name))] = highestLoaded(m, name);
    }
}

void SaveUndo(CardModel& m, int Kind, int Action)
{
    recordStep(m, Kind, Action, selectionRefs(m), Missing::EndsRecording);
}

void SaveUndo(CardModel& m, int Kind, int Action, const std::vector<ObjRef>& objects)
{
    recordStep(m, Kind, Action, objects, Missing::PassedOver);
}

bool SnapshotObject(CardModel& m, const ObjRef& Obj, int Slot)
{
    if (Slot < 0 || Slot >= int(m.UndoObjs.size()))
        return false;
    UndoObj& rec = m.UndoObjs[size_t(Slot)];
    rec.Item = CardItem{};
    rec.Picture = QImage();
    if (Obj.isNull())
        return true;
    const CardObject* o = m.object(Obj);
    if (!o)
        return false;

    CardItem& it = rec.Item;
    it.Name = o->ArrayName;
    it.Index = o->Index;
    // The kind comes from the array, whatever LinkTimeout holds (objects read
    // from a file, pasted or re-created carry the template's 50 there).
    it.Kind = kindOfArrayName(o->ArrayName);
    it.Section = qint16(o->Tag.toInt());
    switch (o->Type) {
    case ControlType::Line:
        copyLineFields(*o, it);
        break;
    case ControlType::Shape:
        it.Left = o->Left; it.Top = o->Top; it.Width = o->Width; it.Height = o->Height;
        it.BorderWidth = o->BorderWidth;
        it.BorderStyle = o->BorderStyle;
        it.BorderColor = o->BorderColor;
        it.BackStyle = o->BackStyle;
        it.BackColor = o->BackColor;
        it.ShapeKind = o->Shape;
        break;
    case ControlType::Label:
        copyLabelFields(*o, it);
        break;
    case ControlType::Image:
        it.Left = o->Left; it.Top = o->Top; it.Width = o->Width; it.Height = o->Height;
        rec.Picture = o->Picture; // shared, so keeping it costs no copy
        break;
    }
    return true;
}

ObjRef RecreateObject(CardModel& m, const CardItem& Item, const QImage& picture)
{
    if (m.object(ObjRef{Item.Name, Item.Index}))
        return {};
    ControlArray* arr = m.arrayOfKind(Item.Kind);
    if (!arr)
        return {};
    CardObject* o = arr->load(Item.Index);
    if (!o)
        return {};
    const QString tag = QString::number(Item.Section);
    switch (o->Type) {
    case ControlType::Label:
        o->Left = Item.Left; o->Top = Item.Top; o->Width = Item.Width; o->Height = Item.Height;
        o->BorderStyle = Item.BorderStyle;
        o->BackStyle = (arr->name() == QLatin1String("BoundImg")) ? qint16(1) : Item.BackStyle;
        o->BackColor = Item.BackColor;
        o->FontName = Item.FontName;
        o->ForeColor = Item.ForeColor;
        o->FontSize = Item.FontSize;
        o->FontBold = Item.FontBold != 0;
        o->FontItalic = Item.FontItalic != 0;
        o->FontUnderline = Item.FontUnderline != 0;
        o->Alignment = Item.Alignment;
        o->Tag = tag;
        o->Caption = Item.Caption;
        break;
    case ControlType::Line:
        o->X1 = Item.X1; o->Y1 = Item.Y1; o->X2 = Item.X2; o->Y2 = Item.Y2;
        o->BorderColor = Item.BorderColor;
        o->BorderStyle = Item.BorderStyle;
        o->BorderWidth = Item.BorderWidth;
        o->Tag = tag;
        break;
    case ControlType::Shape:
        o->Left = Item.Left; o->Top = Item.Top; o->Width = Item.Width; o->Height = Item.Height;
        o->BorderColor = Item.BorderColor;
        o->BorderStyle = Item.BorderStyle;
        o->BorderWidth = Item.BorderWidth;
        o->BackColor = Item.BackColor;
        o->BackStyle = Item.BackStyle;
        o->Tag = tag;
        o->Shape = Item.ShapeKind;
        break;
    case ControlType::Image: {
        o->Left = Item.Left; o->Top = Item.Top; o->Width = Item.Width; o->Height = Item.Height;
        o->Tag = tag;
        // The logo gets its own picture back; the template's placeholder
        // stays only when the record holds none.
        if (!picture.isNull()) {
            o->Picture = picture;
        } else if (!Item.PictureBytes.isEmpty()) {
            const QImage decoded = pictureFromBytes(Item.PictureBytes);
            if (!decoded.isNull())
                o->Picture = decoded;
        }
        break;
    }
    }
    o->Visible = true;

    // Back into the stacking list: at its old entry when that is still
    // there, otherwise once at the top.
    const ObjRef ref{arr->name(), Item.Index};
    const int used = std::min<int>(m.ZCount, int(m.ZList.size()));
    bool listed = false;
    for (int i = 0; i < used && !listed; ++i)
        listed = m.ZList[size_t(i)].Name == ref.Name && m.ZList[size_t(i)].Index == ref.Index;
    if (!listed && m.ZCount >= 0) {
        m.ZList.resize(size_t(m.ZCount) + 1);
        m.ZList[size_t(m.ZCount)] = ZEntry{ref.Name, qint16(ref.Index)};
        ++m.ZCount;
    }
    return ref;
}

void UndoRedo(CardModel& m, bool IsUndo)
{
    dissolveMultiSelection(m);
    const int upper = int(m.UndoSteps.size()) - 1;
    if (IsUndo) {
        if (m.UndoPos > 0)
            --m.UndoPos;
    } else {
        if (m.UndoPos >= upper)
            return;
        if (m.UndoSteps[size_t(m.UndoPos)].Action != UndoCreated)
            ++m.UndoPos;
    }
    const int pos = std::clamp<int>(m.UndoPos, 0, upper);
    const UndoStep step = m.UndoSteps[size_t(pos)];
    if (step.Kind == UndoKindObjects) {
        for (size_t i = 1; i < m.UndoObjs.size(); ++i)
            if (m.UndoObjs[i].Step == pos)
                applyRecord(m, m.UndoObjs[i], step.Action, IsUndo);
    }
    if (!IsUndo && step.Action == UndoCreated && m.UndoPos < upper)
        ++m.UndoPos;
    m.UndoPending = 0;
    if (m.hooks)
        m.hooks->CardChanged();
}

bool CanUndo(const CardModel& m) { return m.UndoPos > 0; }

bool CanRedo(const CardModel& m) { return m.UndoPos < int(m.UndoSteps.size()) - 1; }

void UndoCommand(CardModel& m)
{
    if (m.UndoPending) {
        // The present state of the selection, as the newest step, so that
        // Redo can come back to it. After a creation it is recorded as a
        // properties step: it gives the selected objects their state back
        // and never removes them.
        const int action = (m.UndoLastAction == UndoCreated) ? int(UndoProperties) : int(m.UndoLastAction);
        recordStep(m, UndoKindObjects, action, selectionRefs(m), Missing::EndsRecording);
    }
    UndoRedo(m, true);
    hideSelectionMarks(m);
    m.SingleSel = 0;
    if (m.hooks) {
        m.hooks->UpdateCommandStates();
        m.hooks->CardChanged();
    }
    m.DocSaved = false;
}

void RedoCommand(CardModel& m)
{
    UndoRedo(m, false);
    if (m.hooks)
        m.hooks->UpdateCommandStates();
    m.DocSaved = false;
}

} // namespace doc
