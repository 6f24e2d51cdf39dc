#pragma once
// The designer's command numbers (ui/commandid.h), the keys of the card
// that run them and the commands' enabled states; the dispatcher
// frmDesign::cool_Click runs a command by its number.
#include "ui/commandid.h"

#include <Qt>
#include <array>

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

// What the commands' enabling depends on.
struct EnablingInputs {
    bool selection = false; // one object or a multi-selection
    bool multi = false;     // a multi-selection
    bool clipFull = false;  // the object clipboard has something to paste
    bool canRestack = false; // the current object is among the selection
    bool canUndo = false;
    bool canRedo = false;
};

// The commands whose enabling follows the selection, the object clipboard and
// the undo position. Every other command (the file and help commands, the
// panels' commands) is always enabled.
inline constexpr std::array<CommandId, 28> FollowingCommands = {
    CmdUndo, CmdRedo, CmdCut, CmdCopy, CmdPaste, CmdBringToFront, CmdSendToBack, CmdDelete,
    CmdWidthUp, CmdWidthDown, CmdHeightUp, CmdHeightDown, CmdNudgeUp, CmdNudgeDown, CmdNudgeLeft,
    CmdNudgeRight, CmdAlignLeft, CmdAlignRight, CmdAlignTop, CmdAlignBottom, CmdCenterHorizontal,
    CmdCenterVertical, CmdSameWidth, CmdSameHeight, CmdMoveToLeftEdge, CmdMoveToRightEdge,
    CmdMoveToTopEdge, CmdMoveToBottomEdge};

// The one record of which commands are enabled: a command's menu item and its
// button both follow its entry, and nothing reads a widget's state back.
// Default-constructed it is the state before the first decision: every
// following command disabled, the Align commands included.
struct CommandStates {
    std::array<bool, CommandCount> enabled{}; // by command number; read for FollowingCommands only
    // The Edit menu's bring-to-front and send-to-back items, which also open
    // as the object menu: they act on the current object, so they want it
    // among the selection (their buttons want a selection only).
    bool restackItems = false;

    bool operator[](CommandId id) const { return enabled[size_t(id)]; }
};

CommandStates DecideCommandStates(const EnablingInputs& in);

} // namespace designer
