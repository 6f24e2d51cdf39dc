#pragma once
// The sheet preview's card slots and the print window's state that lasts
// for the whole run. Pure geometry: the window paints the slots.
//
// Sheet coordinates are printer coordinates in twips: (0, 0) is the
// top-left corner of the printer's printable area.
#include "platform/settings.h"
#include "print/sheetlayout.h"

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <vector>

namespace print {

// One card slot (Image1(k)): slot k is row k / Cols, column k mod Cols.
struct CardSlot {
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    bool Visible = false;
};

// Lays the slots out for a new layout, the card capture measuring
// snapW x snapH twips. Slots once made stay in the list (hidden when the
// new layout needs fewer). When no card fits the paper no slot is shown,
// not even slot 0, since none would print.
void BuildPreview(std::vector<CardSlot>& Image1, const SheetLayout& layout, float snapW, float snapH);

// The number of slots the layout shows.
int shownSlots(const std::vector<CardSlot>& Image1);

// The printer this program's print jobs go to, with the paper and
// orientation chosen in the print window (the printer's own defaults are
// never changed).
struct PrinterObject {
    QString DeviceName;
    QPageSize Paper;
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
};

// What the print window keeps between its openings within one run: the
// designer owns one for the run and hands it to each print window it opens.
struct PrintSession {
    int PaperId = 0;          // paper code of the chosen paper, 0 until one is chosen
    float CardW = 0;          // card size, 0.1 mm, set at each opening
    float CardH = 0;
    float CalibLeft = 0;      // calibration of the current printer, 0.1 mm
    float CalibTop = 0;
    SheetLayout layout;       // the last layout (Cols, Rows, offsets, gaps)
    PrinterObject Printer;    // empty DeviceName: the system's default printer
};

// The largest calibration the calibration window stores: a measured 999
// less 100, in 0.1 mm.
inline constexpr float MaxCalibration = 899;

// The calibration of a printer: keys "left" and "top" of the section named
// after it, each 0 when missing, not a number or further from 0 than
// MaxCalibration.
struct Calibration {
    float left = 0;
    float top = 0;
};
Calibration ReadCalibration(const QString& printerName);
// One calibration key, "left" or "top", of a printer's section.
platform::Preference<float> CalibrationSetting(const QString& printerName, const QString& key);

// The paper last chosen for a printer, kept in this program's settings
// beside its calibration (key "paper"): paper code 0 when none. Every
// opening of the print window starts in portrait, so no orientation is kept.
struct RememberedChoice {
    int paperCode = 0;
};
RememberedChoice ReadRememberedChoice(const QString& printerName);
void RememberChoice(const QString& printerName, int paperCode);

// "分辩率:600 × 600 DPI".
QString ResolutionCaption(int dpiX, int dpiY);

// Where a sorted list (by text, letters in either case alike) takes a new
// entry: after the entries that sort before or equal to it.
int sortedInsertPosition(const QStringList& entries, const QString& text);

// ---- Viewport of the sheet: twips, pane and sheet sizes ----

// A scroll bar as the window works it: Value runs from Min (100, the
// sheet's top or left at 100 twips inside the pane) down to a negative Max
// (the far edge of the sheet 170 twips plus a bar's thickness inside the
// pane's edge). The sheet's position is the Value. Whole numbers of any
// size, so the far edge of a large sheet is always reached.
struct ScrollRange {
    int Min = 100;
    int Max = 100;
    int Value = 100;
    bool Visible = false;
};

// The bar of one axis: the sheet's extent against the pane's, with the
// other bar's thickness.
ScrollRange scrollRangeFor(float sheet, float pane, float otherBar);

// Up (down = false) or Down on the focus holder: the next value of the bar,
// a step of |Max| / 20, snapping to Max and Min near the ends.
int ScrollKeyStep(int V, int Min, int Max, bool down);

// The sheet's position on one axis after a layout pass: centred less 255
// when it fits with more than 510 to spare, else 100.
float sheetPositionFor(float pane, float sheet);

} // namespace print
