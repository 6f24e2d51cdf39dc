#pragma once
// Objects put straight on a card for a test (no selection), and the
// reference the selection and the undo steps name them by.
#include "document/carddocument.h"
#include "document/creators.h"

// A box kind at (left, top) sized w x h.
inline doc::CardObject* putBox(doc::CardDocument& card, int kind, float left, float top, float w, float h)
{
    doc::CardObject* o = doc::CreateOfKind(card, kind, 0, left, top, 0, 0);
    o->Width = w;
    o->Height = h;
    return o;
}

inline doc::ObjRef refOf(const doc::CardObject* o) { return doc::ObjRef{o->Kind, o->Index}; }
