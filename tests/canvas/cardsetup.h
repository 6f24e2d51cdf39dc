#pragma once
// A card with its undo history and its editor, as the designer window holds them.
#include "canvas/cardeditor.h"
#include "cardobjects.h"
#include "document/carddocument.h"
#include "document/creators.h"
#include "document/undo.h"

struct CardSetup {
    doc::CardDocument card;
    doc::UndoHistory undo;
    canvas::CardEditor ed{card, undo};

    // Objects put straight on the card (no selection), box kinds at
    // (left, top) sized w x h, lines between two ends.
    doc::CardObject* box(int kind, float left, float top, float w, float h)
    {
        return putBox(card, kind, left, top, w, h);
    }
    doc::CardObject* line(float x1, float y1, float x2, float y2)
    {
        doc::CardObject* o = doc::CreateLine(card, 0, x1, y1, x2, y2);
        o->Y2 = y2; // off the card too
        return o;
    }
    static doc::ObjRef ref(const doc::CardObject* o) { return refOf(o); }
};
