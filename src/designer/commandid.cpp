/*
 * Turns a key pressed on the card into a command number and decides which commands are enabled.
 * CardKeyCommand looks the key up in a four-row arrow table, then tries Alt+P. DecideCommandStates
 * fills a CommandStates from an EnablingInputs and reads nothing else; the window applies the
 * record to its menus and buttons.
 */
#include "designer/commandid.h"

#include <initializer_list>

namespace designer {

int CardKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    // The shift state as the key handler weighs it: Shift 1, Ctrl 2, Alt 4.
    const int shift = (modifiers.testFlag(Qt::ShiftModifier) ? 1 : 0) |
                      (modifiers.testFlag(Qt::ControlModifier) ? 2 : 0) |
                      (modifiers.testFlag(Qt::AltModifier) ? 4 : 0);
    struct Arrow { int key, plain, withShift, withCtrl, withAlt; };
    static constexpr Arrow arrows[] = {
        {Qt::Key_Left, CmdNudgeLeft, CmdWidthDown, CmdMoveToLeftEdge, CmdAlignLeft},
        {Qt::Key_Right, CmdNudgeRight, CmdWidthUp, CmdMoveToRightEdge, CmdAlignRight},
        {Qt::Key_Up, CmdNudgeUp, CmdHeightUp, CmdMoveToTopEdge, CmdAlignTop},
        {Qt::Key_Down, CmdNudgeDown, CmdHeightDown, CmdMoveToBottomEdge, CmdAlignBottom},
    };
    for (const Arrow& a : arrows) {
        if (a.key != key)
            continue;
        // Only a lone modifier picks a column: Ctrl+Shift+Left gives shift 3, falls to the default
        // and nudges left, as the bare key does.
        switch (shift) {
        case 1: return a.withShift;
        case 2: return a.withCtrl;
        case 4: return a.withAlt;
        default: return a.plain;
        }
    }
    // Exactly Alt: Alt+Shift+P gives shift 5 and returns -1.
    if (key == Qt::Key_P && shift == 4)
        return CmdPrint;
    return -1;
}

CommandStates DecideCommandStates(const EnablingInputs& in)
{
    CommandStates s;
    // Writes each listed command's entry. Unlisted entries keep the false of the value-initialised
    // array.
    auto set = [&s](std::initializer_list<CommandId> ids, bool on) {
        for (CommandId id : ids)
            s.enabled[size_t(id)] = on;
    };
    set({CmdUndo}, in.canUndo);
    set({CmdRedo}, in.canRedo);
    set({CmdCut, CmdCopy, CmdDelete, CmdBringToFront, CmdSendToBack}, in.selection);
    set({CmdPaste}, in.clipFull);
    set({CmdWidthUp, CmdWidthDown, CmdHeightUp, CmdHeightDown}, in.selection);
    set({CmdNudgeUp, CmdNudgeDown, CmdNudgeLeft, CmdNudgeRight}, in.selection);
    // Alignment is enabled once the states are first decided, selection or not.
    set({CmdAlignLeft, CmdAlignRight, CmdAlignTop, CmdAlignBottom}, true);
    set({CmdCenterHorizontal, CmdCenterVertical}, in.selection);
    set({CmdSameWidth, CmdSameHeight}, in.multi);
    set({CmdMoveToLeftEdge, CmdMoveToRightEdge, CmdMoveToTopEdge, CmdMoveToBottomEdge}, in.selection);
    s.restackItems = in.canRestack;
    return s;
}

} // namespace designer
