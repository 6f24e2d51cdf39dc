#include "canvas/clipboardpicture.h"

#include "canvas/undocommands.h"
#include "platform/clipboard.h"
#include "platform/picturelimits.h"
#include "platform/prompts.h"

namespace canvas {

void ClipboardPictureIntoLogos(CardEditor& e)
{
    std::vector<doc::CardObject*> logos;
    for (const doc::ObjRef& ref : selectionRefs(e.edit))
        if (doc::CardObject* o = e.card.object(ref); o && o->Kind == doc::KindImg)
            logos.push_back(o);
    if (logos.empty())
        return;
    QSize refused;
    const QImage picture = platform::clipboardService().image(&refused);
    if (refused.isValid()) {
        platform::MsgBox(platform::oversizedPictureText(QStringLiteral("剪贴板中的图片"), refused),
                         platform::vbExclamation, QStringLiteral("提示"));
        return;
    }
    if (picture.isNull())
        return;
    e.applyEdit(EditStep::Own, doc::UndoProperties, Shows::Card, [&] {
        for (doc::CardObject* o : logos)
            o->Picture = picture;
    });
}

} // namespace canvas
