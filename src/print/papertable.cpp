/*
 * Converts Windows paper codes to sizes in 0.1 mm and printer papers back to codes, from one text
 * table. SetPaperSize parses an entry's "width X height" text; PaperCodeOf accepts Qt's Windows id
 * for named sizes and otherwise searches the table through SetPaperSize.
 */
#include "print/papertable.h"

#include "platform/numbers.h"

#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <cmath>

#include <iterator>

namespace print {

namespace {
constexpr const char* kPaperSizes[] = {
#include "print/papertable_data.inc"
};
// Keeps the included table exactly one entry per code, so code - 1 is always a valid index.
static_assert(std::size(kPaperSizes) == PaperSizeCount, "one entry per paper code");
} // namespace

const std::array<const char*, PaperSizeCount> PaperSizes = std::to_array(kPaperSizes);

PaperSize SetPaperSize(int PaperId, Orientation orientation)
{
    int w = 0;
    int h = 0;
    if (PaperId >= 1 && PaperId <= PaperSizeCount) {
        const QString entry = QString::fromLatin1(PaperSizes[std::size_t(PaperId - 1)]);
        const qsizetype x = entry.indexOf(QLatin1Char('X'));
        // An entry with no 'X', or one starting with it, leaves the size 0 x 0.
        if (x > 0) {
            w = platform::roundToIntHalfEven(platform::leadingNumber(entry.left(x)));
            h = platform::roundToIntHalfEven(platform::leadingNumber(entry.mid(x + 1)));
        }
    }
    if (orientation == Orientation::Portrait)
        return {float(w), float(h)};
    return {float(h), float(w)};
}

int PaperCodeOf(const QPageSize& paper)
{
    if (!paper.isValid())
        return 0;
    // 256 is the code of a user-defined size, which names no size of its own.
    const int named = paper.windowsId();
    if (paper.id() != QPageSize::Custom && named >= 1 && named <= PaperSizeCount && named != 256)
        return named;
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    // Millimetres times 10 give the table's 0.1 mm: A4 at 210 x 297 mm compares as 2100 x 2970.
    const double w = mm.width() * 10.0;
    const double h = mm.height() * 10.0;
    for (int code = 1; code <= PaperSizeCount; ++code) {
        const PaperSize s = SetPaperSize(code, Orientation::Portrait);
        // Zero-size entries never match; the search is in portrait, so the paper must match in the
        // table's own orientation, within 5 (0.5 mm) on each side.
        if (s.PaperW > 0 && std::abs(s.PaperW - w) <= 5.0 && std::abs(s.PaperH - h) <= 5.0)
            return code;
    }
    return 0;
}

} // namespace print
