#pragma once
// The command numbers of the designer. Each number is also the index of the
// command's button in the window's button array `cool`, wherever the button
// lies (toolbar, toolbox or a property panel); the designer's dispatcher runs
// a command by its number.
namespace ui {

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

// Buttons of `cool` that run no command: the toolbar's background strips,
// its row handles and picture button, and the toolbox caption.
inline constexpr int BtnToolbarStrip1 = 15;
inline constexpr int BtnToolbarHandle1 = 16;
inline constexpr int BtnToolbarPicture = 17;
inline constexpr int BtnToolbarStrip2 = 18;
inline constexpr int BtnToolbarHandle2 = 19;
inline constexpr int BtnToolboxCaption = 54;

// Buttons in `cool`: one per number 0..60.
inline constexpr int CommandCount = 61;

} // namespace ui
