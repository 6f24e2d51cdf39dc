#include "platform/pinyintable.h"

#include <algorithm>

namespace platform {

QString MandarinReading(char32_t c)
{
    using namespace pinyindata;
    const Reading* end = kReadings + kReadingCount;
    const Reading* it = std::lower_bound(kReadings, end, c, [](const Reading& r, char32_t v) { return r.code < v; });
    if (it == end || it->code != c || it->syllable >= kSyllableCount)
        return {};
    return QString::fromUtf8(kSyllables[it->syllable]);
}

const std::array<std::u16string_view, 23>& RareInitialLists()
{
    static const std::array<std::u16string_view, 23> lists = [] {
        std::array<std::u16string_view, 23> l;
        for (size_t i = 0; i < l.size(); ++i)
            l[i] = pinyindata::kRareLists[i];
        return l;
    }();
    return lists;
}

} // namespace platform
