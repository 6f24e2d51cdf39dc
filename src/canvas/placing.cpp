/*
 * Checks that a card can take new objects, and places a new one. RoomForObjects tests the card's
 * total first, then each kind's count, and shows a message box naming the limit that stops it.
 * PlaceNewObject asks the kind's creator for the object at the press point. It then makes the
 * object the current single selection in the sizing state and sets its grips: all on one point for
 * a shape, one per end for a line, the usual ones otherwise.
 */
#include "canvas/placing.h"

#include "canvas/selection.h"
#include "document/creators.h"
#include "platform/prompts.h"

#include <map>

namespace canvas {

namespace {
// What the user calls an object of a kind.
QString kindName(int kind)
{
    // Any kind without a name of its own falls to a generic word.
    switch (kind) {
    case doc::KindField: return QStringLiteral("特殊符号");
    case doc::KindLabel: return QStringLiteral("标签");
    case doc::KindLine: return QStringLiteral("线条");
    case doc::KindShape: return QStringLiteral("形状");
    case doc::KindImg: return QStringLiteral("标志图");
    case doc::KindBoundImg: return QStringLiteral("色块");
    default: return QStringLiteral("对象");
    }
}
} // namespace

bool RoomForObjects(const CardEditor& e, const std::vector<int>& kinds)
{
    if (!e.card.hasRoomFor(int(kinds.size()))) {
        platform::MsgBox(QStringLiteral("一张名片最多容纳 %1 个对象，这张名片已放不下更多对象。")
                             .arg(doc::MaxCardObjects),
                         platform::vbExclamation, QStringLiteral("提示"));
        return false;
    }
    std::map<int, int> wanted;
    // Values that are not object kinds are skipped here, so they count against the card's total
    // but against no kind's numbers.
    for (const int kind : kinds)
        if (doc::isObjectKind(kind))
            ++wanted[kind];
    for (const auto& [kind, n] : wanted) {
        if (e.card.kindHasRoomFor(kind, n))
            continue;
        platform::MsgBox(QStringLiteral("这张名片放置过的%1已用完 %2 个编号（删除%1不会空出编号），"
                                        "不能再放置%1。\n保存名片后重新打开，就可以继续放置。")
                             .arg(kindName(kind))
                             .arg(doc::MaxElementIndex),
                         platform::vbExclamation, QStringLiteral("提示"));
        return false;
    }
    return true;
}

doc::CardObject* PlaceNewObject(CardEditor& e, const CardWrite& w, int kind, float x, float y)
{
    EditingState& s = e.edit;
    doc::CardObject* o = doc::CreateOfKind(w, kind, CardSection, s.DownLeft, s.DownTop, x, y);
    if (!o)
        return nullptr;
    s.CurrentCtl = doc::ObjRef{o->Kind, o->Index};
    switch (o->Kind) {
    case doc::KindShape:
        // A new shape starts as a point: every grip sits on it.
        for (GripBox& g : s.Grip)
            g = GripBox{s.DownLeft - 0.04f, s.DownTop - 0.04f, true};
        break;
    case doc::KindLine:
        s.Grip[0] = GripBox{s.DownLeft - 0.04f, s.DownTop - 0.04f, true};
        s.Grip[1] = GripBox{x - 0.04f, y - 0.04f, true};
        break;
    default:
        ShowGrips(e);
        break;
    }
    // Labels get the text format; fields, logos and colour blocks raise their own new-object flag.
    if (o->Kind == doc::KindLabel)
        e.textFormat();
    if (o->Kind == doc::KindField)
        s.NewFieldFlag = -1;
    if (o->Kind == doc::KindImg)
        s.NewImgFlag = -1;
    if (o->Kind == doc::KindBoundImg)
        s.NewBlockFlag = -1;
    s.addSingle();
    s.EditState = StateSizing;
    e.changed();
    return o;
}

} // namespace canvas
