#pragma once
// The sheet layout of the print window: how many cards fit on the paper in
// columns and rows, where the block of cards starts, and the seven-line
// summary shown in the "及时信息:" frame. A pure computation: the print window
// fills a SheetInput from its controls and applies the SheetLayout.
//
// Units: paper, card, gaps, offsets and calibration in 0.1 mm; the sheet and
// the block origin in twips, 5.67 twips per 0.1 mm.
#include "platform/units.h"
#include "print/papertable.h"

#include <QString>
#include <QtGlobal>

namespace print {

// Held back from the paper in each direction before cards are counted (5 mm).
inline constexpr double PaperHoldback = 50.0;

struct SheetInput {
    int PaperId = 0;                                   // Windows paper code
    Orientation orientation = Orientation::Portrait;   // Option2(0) / Option2(1)
    float CardW = 0;                                   // card width, 0.1 mm
    float CardH = 0;                                   // card height, 0.1 mm
    QString GapXText;                                  // Text1(3), "水平间隔"
    QString GapYText;                                  // Text1(2), "垂直间隔"
    float CalibLeft = 0;                               // printer calibration, 0.1 mm
    float CalibTop = 0;
};

struct SheetLayout {
    float PaperW = 0;        // paper in the chosen orientation, 0.1 mm
    float PaperH = 0;
    float SheetWidth = 0;    // Picture1(0), the paper at full size in twips
    float SheetHeight = 0;
    int FitX = 0;            // cards across / down with no gap and no margin
    int FitY = 0;
    int GapX = 0;            // gaps read from the two boxes, 0.1 mm
    int GapY = 0;
    int Cols = 0;            // cards across ("每页分栏"), never negative
    int Rows = 0;            // cards down ("每栏数量"), never negative
    qint64 CardCount = 0;    // Cols x Rows
    float OffsetX = 0;       // block's top-left corner from the printable
    float OffsetY = 0;       // area's corner (calibration applied), 0.1 mm
    int x0 = 1;              // the same in whole twips; 0 becomes 1
    int y0 = 1;
    QString Summary;         // Label1(4): seven lines, each ended by LF then CR
};

// The layout for the paper of in.PaperId in in.orientation.
SheetLayout js(const SheetInput& in);

// The same for a paper whose size is already known (in.PaperId and
// in.orientation are not read).
SheetLayout js(const PaperSize& paper, const SheetInput& in);

} // namespace print
