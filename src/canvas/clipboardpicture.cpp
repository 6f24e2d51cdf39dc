#include "canvas/clipboardpicture.h"

#include "canvas/undocommands.h"
#include "platform/clipboard.h"

namespace canvas {

void ClipboardPictureIntoLogos(CardEditor& e)
{
    std::vector<doc::CardObject*> logos;
    for (const doc::ObjRef& ref : selectionRefs(e.edit))
        if (doc::CardObject* o = e.card.object(ref); o && o->Kind == doc::KindImg)
            logos.push_back(o);
    if (logos.empty())
        return;
    const QImage picture = platform::clipboardService().image();
    if (picture.isNull())
        return;
    SaveUndo(e, doc::UndoKindObjects, doc::UndoProperties);
    for (doc::CardObject* o : logos)
        o->Picture = picture;
    e.card.markChanged();
    e.changed();
}

} // namespace canvas
