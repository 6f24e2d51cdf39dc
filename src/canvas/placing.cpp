#include "canvas/placing.h"

#include "canvas/selection.h"
#include "document/creators.h"
#include "platform/prompts.h"

namespace canvas {

bool RoomForObjects(const CardEditor& e, int count)
{
    if (e.card.hasRoomFor(count))
        return true;
    platform::MsgBox(QStringLiteral("一张名片最多容纳 %1 个对象，这张名片已放不下更多对象。")
                         .arg(doc::MaxCardObjects),
                     platform::vbExclamation, QStringLiteral("提示"));
    return false;
}

doc::CardObject* PlaceNewObject(CardEditor& e, int kind, int section, float x, float y)
{
    EditingState& s = e.edit;
    doc::CardObject* o = doc::CreateOfKind(e.card, kind, section, s.DownLeft, s.DownTop, x, y);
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
        ShowGrips(e, section);
        break;
    }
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
