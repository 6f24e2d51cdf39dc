#pragma once
// The designer's command numbers. Each number is also the index of the
// command's button in the button array `cool`; the dispatcher
// frmDesign::cool_Click runs a command by its number.
#include <Qt>

namespace designer {

enum CommandId : int {
    CmdNew = 0,
    CmdOpen = 1,
    CmdSave = 2,
    CmdPrint = 3,
    CmdHelp = 4,
    CmdAbout = 5,
    CmdExit = 6,
    CmdUndo = 7,
    CmdRedo = 8,
    CmdCut = 9,
    CmdCopy = 10,
    CmdPaste = 11,
    CmdBringToFront = 12,
    CmdSendToBack = 13,
    CmdDelete = 14,
    // 15..19: background strips, handles and the picture button of the toolbar.
    CmdWidthUp = 20,
    CmdWidthDown = 21,
    CmdHeightUp = 22,
    CmdHeightDown = 23,
    CmdNudgeUp = 24,
    CmdNudgeDown = 25,
    CmdNudgeLeft = 26,
    CmdNudgeRight = 27,
    CmdAlignLeft = 28,
    CmdLineHorizontal = 29,
    CmdLineVertical = 30,
    CmdBackgroundGallery = 31,
    CmdBackgroundPicture = 32,
    CmdClearBackground = 33,
    CmdToTraditional = 34,
    CmdToSimplified = 35,
    CmdToPinyin = 36,
    CmdTitleDictionary = 37,
    CmdAlignRight = 38,
    CmdAlignTop = 39,
    CmdAlignBottom = 40,
    CmdFontSizeUp = 41,
    CmdFontSizeDown = 42,
    CmdCenterHorizontal = 43,
    CmdCenterVertical = 44,
    CmdSameWidth = 45,
    CmdSameHeight = 46,
    CmdMoveToLeftEdge = 47,
    CmdMoveToRightEdge = 48,
    CmdMoveToTopEdge = 49,
    CmdMoveToBottomEdge = 50,
    CmdLogoFromFile = 51,
    CmdLogoFromCamera = 52,
    CmdVerticalText = 53,
    // 54: the toolbox caption.
    CmdHorizontalText = 55,
    CmdFontRegular = 56,
    CmdFontBold = 57,
    CmdFontItalic = 58,
    CmdFontBoldItalic = 59,
    CmdToggleUnderline = 60,
};

// Buttons in `cool`: one per number 0..60.
inline constexpr int CommandCount = 61;

// The command a key pressed on the card runs, or -1 for none. Arrows alone
// (or with any combination of modifiers but exactly Shift, Ctrl or Alt)
// nudge; with Shift they change the size, with Ctrl they move to the card's
// edges, with Alt they align; Alt+P previews and prints. Meta and the keypad
// flag do not count as modifiers.
int CardKeyCommand(int key, Qt::KeyboardModifiers modifiers);

} // namespace designer
