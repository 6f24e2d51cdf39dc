#pragma once
// The designer's command numbers (ui/commandid.h) and the keys of the card
// that run them; the dispatcher frmDesign::cool_Click runs a command by its
// number.
#include "ui/commandid.h"

#include <Qt>

namespace designer {

using ui::CommandId;
using enum ui::CommandId;
using ui::CommandCount;

// The command a key pressed on the card runs, or -1 for none. Arrows alone
// (or with any combination of modifiers but exactly Shift, Ctrl or Alt)
// nudge; with Shift they change the size, with Ctrl they move to the card's
// edges, with Alt they align; Alt+P previews and prints. Meta and the keypad
// flag do not count as modifiers.
int CardKeyCommand(int key, Qt::KeyboardModifiers modifiers);

} // namespace designer
