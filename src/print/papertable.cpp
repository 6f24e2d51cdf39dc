#include "print/papertable.h"

#include "platform/numbers.h"
#include "print/printnumbers.h"

#include <QString>

#include <iterator>

namespace print {

namespace {
constexpr const char* kPaperSizes[] = {
#include "print/papertable_data.inc"
};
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
        if (x > 0) {
            w = roundToIntHalfEven(platform::leadingNumber(entry.left(x)));
            h = roundToIntHalfEven(platform::leadingNumber(entry.mid(x + 1)));
        }
    }
    if (orientation == Orientation::Portrait)
        return {float(w), float(h)};
    return {float(h), float(w)};
}

} // namespace print
