#pragma once
// A card with its undo history and its editor, as the designer window holds them.
#include "canvas/cardeditor.h"
#include "canvas/placing.h"
#include "cardobjects.h"
#include "document/carddocument.h"
#include "document/creators.h"
#include "document/undo.h"

#include <utility>

// A new object of `kind` placed by `e` at the creation point (DownLeft,
// DownTop), as an edit of its own; (x, y) is a line's second end.
inline doc::CardObject* placeObject(canvas::CardEditor& e, int kind, float x, float y)
{
    doc::CardObject* o = nullptr;
    e.applyEdit(canvas::EditStep::Own, doc::UndoCreated, canvas::Shows::Card, [&](const canvas::CardWrite& w) {
        o = canvas::PlaceNewObject(e, w, kind, x, y);
        return o != nullptr;
    });
    return o;
}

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
    doc::CardObject* place(int kind, float x, float y) { return placeObject(ed, kind, x, y); }
    // Runs `write` as an edit of its own, the one way to the card to change
    // (`write` takes the canvas::CardWrite the edit hands out).
    template <class Write>
    void inEdit(Write&& write)
    {
        ed.applyEdit(canvas::EditStep::Own, doc::UndoProperties, canvas::Shows::Card, std::forward<Write>(write));
    }
};
