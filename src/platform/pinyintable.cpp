#include "platform/pinyintable.h"

#include "platform/scriptconv.h"

#include <algorithm>
#include <string>

namespace platform {
namespace {

using namespace pinyindata;

const Reading* findReading(const Reading* begin, std::size_t count, char32_t c)
{
    const Reading* end = begin + count;
    const Reading* it = std::lower_bound(begin, end, c, [](const Reading& r, char32_t v) { return r.code < v; });
    return it != end && it->code == c && it->syllable < kSyllableCount ? it : nullptr;
}

QString syllable(unsigned short index) { return QString::fromUtf8(kSyllables[index]); }

// The reading of a character on its own: the dictionary's heaviest, else
// the Unihan one; empty for a character without a reading.
QString characterReading(char32_t c)
{
    if (const Reading* r = findReading(kWordCharacters, kWordCharacterCount, c))
        return syllable(r->syllable);
    return MandarinReading(c);
}

bool hasReading(char32_t c)
{
    return findReading(kWordCharacters, kWordCharacterCount, c) || findReading(kReadings, kReadingCount, c);
}

// The readings of the dictionary's word `word`, `word.size()` of them; null
// when the dictionary does not know the word.
const unsigned short* wordSyllables(std::u32string_view word)
{
    for (std::size_t t = 0; t < kWordTableCount; ++t) {
        const WordTable& table = kWordTables[t];
        if (table.length != word.size())
            continue;
        std::size_t low = 0, high = table.count;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            const int order = std::u32string_view(table.words + mid * table.length, table.length).compare(word);
            if (order == 0)
                return table.syllables + mid * table.length;
            if (order < 0)
                low = mid + 1;
            else
                high = mid;
        }
    }
    return nullptr;
}

std::size_t longestWordLength()
{
    std::size_t longest = 1;
    for (std::size_t t = 0; t < kWordTableCount; ++t)
        longest = std::max(longest, kWordTables[t].length);
    return longest;
}

// The number of characters of the longest word of the dictionary that
// starts at the start of `text`; 1 when none does.
std::size_t longestWord(std::u32string_view text)
{
    for (std::size_t length = std::min(text.size(), longestWordLength()); length > 1; --length) {
        if (wordSyllables(text.substr(0, length)))
            return length;
    }
    return 1;
}

// The surname that `run` starts with, its two-character surnames first;
// null for none.
const Surname* surnameOf(std::u32string_view run)
{
    const Surname* found = nullptr;
    for (std::size_t i = 0; i < kSurnameCount; ++i) {
        const Surname& s = kSurnames[i];
        if (run.substr(0, s.length) == std::u32string_view(s.name, s.length) && (!found || s.length > found->length))
            found = &s;
    }
    return found;
}

// The syllables of a run of characters that all have a reading, each
// followed by one blank. The run is read as the longest words the
// dictionary knows, from left to right. A run of two to four characters
// that is not a word itself is a name when it starts with a surname that
// no word of the run takes in: the surname then takes its reading as a
// surname (单雄信 "shan xiong xin", but 单价表 "dan jia biao").
void appendRun(QString& out, std::u32string_view run)
{
    const auto put = [&out](const QString& s) { out += s + QLatin1Char(' '); };
    std::size_t at = 0;
    if (run.size() >= 2 && run.size() <= 4 && !wordSyllables(run)) {
        const Surname* surname = surnameOf(run);
        if (surname && longestWord(run) <= surname->length) {
            for (std::size_t i = 0; i < surname->length; ++i)
                put(syllable(surname->syllables[i]));
            at = surname->length;
        }
    }
    while (at < run.size()) {
        const std::u32string_view rest = run.substr(at);
        const std::size_t length = longestWord(rest);
        if (length == 1) {
            put(characterReading(run[at]));
        } else {
            const unsigned short* syllables = wordSyllables(rest.substr(0, length));
            for (std::size_t i = 0; i < length; ++i)
                put(syllable(syllables[i]));
        }
        at += length;
    }
}

} // namespace

QString MandarinReading(char32_t c)
{
    const Reading* r = findReading(kReadings, kReadingCount, c);
    return r ? syllable(r->syllable) : QString();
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

QString PinyinOf(const QString& text)
{
    const std::u32string chars = text.toStdU32String();
    QString out;
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t end = i;
        while (end < chars.size() && hasReading(chars[end]))
            ++end;
        if (end == i) {
            out += QString::fromUcs4(&chars[i], 1);
            ++i;
            continue;
        }
        appendRun(out, std::u32string_view(chars).substr(i, end - i));
        i = end;
    }
    return out;
}

} // namespace platform
