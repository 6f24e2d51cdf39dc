/*
 * Puts the clipboard image into every selected object of image kind, as one undoable edit. It
 * reads the clipboard only when such objects are selected. It warns and stops when the clipboard
 * refused an oversized image, and it stops silently when there is no image.
 */
#include "canvas/clipboardpicture.h"

#include "canvas/undocommands.h"
#include "platform/clipboard.h"
#include "platform/picturelimits.h"
#include "platform/prompts.h"

namespace canvas {

void ClipboardPictureIntoLogos(CardEditor& e)
{
    std::vector<doc::ObjRef> logos;
    for (const doc::ObjRef& ref : selectionRefs(e.edit))
        if (const doc::CardObject* o = e.card.object(ref); o && o->Kind == doc::KindImg)
            logos.push_back(ref);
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
    e.applyEdit(EditStep::Own, doc::UndoProperties, Shows::Card, [&](doc::CardDocument& card) {
        for (const doc::ObjRef& ref : logos)
            card.object(ref)->Picture = picture;
    });
}

} // namespace canvas
