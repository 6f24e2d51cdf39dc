#pragma once
// A card with its undo history and its editor, as the designer window holds them.
#include "canvas/cardeditor.h"
#include "document/carddocument.h"
#include "document/undo.h"

struct CardSetup {
    doc::CardDocument card;
    doc::UndoHistory undo;
    canvas::CardEditor ed{card, undo};
};
