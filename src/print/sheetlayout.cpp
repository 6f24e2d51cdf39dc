#include "print/sheetlayout.h"

#include "platform/numbers.h"
#include "print/printnumbers.h"

#include <algorithm>
#include <cmath>

namespace print {
namespace {

// A gap box's text as a whole number of 0.1 mm (0 without a leading number).
int readGap(const QString& text) { return platform::roundToIntHalfEven(platform::leadingNumber(text)); }

// Whole cards across one direction of the paper. The gap is reserved once
// for each card of the gap-free fit, and 5 mm of the paper is held back.
// An impossible layout (no positive card size, gaps wider than the paper)
// gives 0, and never more cards than the gap-free fit (a negative gap).
int cardsAcross(double paper, double card, int gap, int fit)
{
    if (!(card > 0.0) || !std::isfinite(card))
        return 0;
    const double count = (paper - PaperHoldback - double(gap) * double(fit)) / card;
    return std::clamp(platform::truncToInt(count), 0, fit);
}

int gapFreeFit(double paper, double card)
{
    if (!(card > 0.0) || !std::isfinite(card))
        return 0;
    return std::max(0, platform::truncToInt(paper / card));
}

QString summaryText(const SheetLayout& l, float calibLeft, float calibTop)
{
    const QString eol = QStringLiteral("\n\r");
    QString s;
    s += QStringLiteral("[ 纸    高: ") + formatSingle(l.PaperH / 10.0f) + QStringLiteral("mm ]") + eol;
    s += QStringLiteral("[ 纸    宽: ") + formatSingle(l.PaperW / 10.0f) + QStringLiteral("mm ]") + eol;
    s += QStringLiteral("[ 每页分栏: ") + QString::number(l.Cols) + QStringLiteral(" ]") + eol;
    s += QStringLiteral("[ 每栏数量: ") + QString::number(l.Rows) + QStringLiteral(" ]") + eol;
    s += QStringLiteral("[ 名片数量:  ") + QString::number(l.CardCount) + QStringLiteral("张/幅") + QStringLiteral(" ]")
         + eol;
    s += QStringLiteral("[ 左校准值:  ") + formatHashDot00(calibLeft / 10.0f) + QStringLiteral("mm ]") + eol;
    s += QStringLiteral("[ 上校准值:  ") + formatHashDot00(calibTop / 10.0f) + QStringLiteral("mm ]") + eol;
    return s;
}

} // namespace

SheetLayout js(const SheetInput& in) { return js(SetPaperSize(in.PaperId, in.orientation), in); }

SheetLayout js(const PaperSize& paper, const SheetInput& in)
{
    SheetLayout l;
    l.PaperW = paper.PaperW;
    l.PaperH = paper.PaperH;

    // 1. The sheet is the paper at full size.
    l.SheetHeight = float(double(l.PaperH) * platform::TwipsPerTenthMm);
    l.SheetWidth = float(double(l.PaperW) * platform::TwipsPerTenthMm);

    // 2. How many cards would fit with no gap and no margin.
    l.FitX = gapFreeFit(l.PaperW, in.CardW);
    l.FitY = gapFreeFit(l.PaperH, in.CardH);

    // 3. The gaps.
    l.GapX = readGap(in.GapXText);
    l.GapY = readGap(in.GapYText);

    // 4. Columns and rows.
    l.Cols = cardsAcross(l.PaperW, in.CardW, l.GapX, l.FitX);
    l.Rows = cardsAcross(l.PaperH, in.CardH, l.GapY, l.FitY);
    l.CardCount = qint64(l.Cols) * qint64(l.Rows);

    // 5. The summary.
    l.Summary = summaryText(l, in.CalibLeft, in.CalibTop);

    // 6. The block (cards and the gaps between them) centred on the paper,
    // then moved by the calibration into the printable area's coordinates.
    l.OffsetX = float((double(l.PaperW) - double(in.CardW) * l.Cols - (double(l.Cols) - 1.0) * l.GapX) / 2.0
                      - double(in.CalibLeft));
    l.OffsetY = float((double(l.PaperH) - double(in.CardH) * l.Rows - (double(l.Rows) - 1.0) * l.GapY) / 2.0
                      - double(in.CalibTop));

    // The block's origin in whole twips; the sheet's very corner is never
    // used (0 becomes 1), negative positions stay.
    l.x0 = platform::roundToIntHalfEven(double(l.OffsetX) * platform::TwipsPerTenthMm);
    l.y0 = platform::roundToIntHalfEven(double(l.OffsetY) * platform::TwipsPerTenthMm);
    if (l.x0 == 0)
        l.x0 = 1;
    if (l.y0 == 0)
        l.y0 = 1;
    return l;
}

} // namespace print
