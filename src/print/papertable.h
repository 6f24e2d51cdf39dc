#pragma once
// Paper sizes by Windows paper code (the dmPaperSize value a printer driver
// reports). The table's size wins over whatever the driver says.
#include <array>

class QPageSize;

namespace print {

// "Option2": the two orientation buttons of the print window.
enum class Orientation { Portrait, Landscape };

// One text per paper code 1..376 at position code - 1: width "X" height in
// 0.1 mm, in the position the table lists the paper (a rotated format has
// its long side first).
inline constexpr int PaperSizeCount = 376;
extern const std::array<const char*, PaperSizeCount> PaperSizes;

struct PaperSize {
    float PaperW = 0; // 0.1 mm, in the chosen orientation
    float PaperH = 0;
};

// The paper of code PaperId in the given orientation. Landscape exchanges
// width and height for every entry, rotated formats included. A code
// outside 1..376, and the reserved codes 48 and 49 ("0.1X0.1"), give 0 x 0.
PaperSize SetPaperSize(int PaperId, Orientation orientation);

// The paper code of a printer's paper: the Windows code Qt names for a
// standard size, else the first code whose table size (as listed, within
// 0.5 mm) is the paper's. 0 when no code has its size.
int PaperCodeOf(const QPageSize& paper);

} // namespace print
