#pragma once
// Pinyin data generated at build time (see scripts/gen_pinyin.py): from the
// Unihan readings the toneless reading of a character and the lists of
// rarer characters by the initial letters of their readings; from the Rime
// dictionary pinyin_simp the readings of characters and words that the
// pinyin of a text is read with (PinyinOf, platform/scriptconv.h).
#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

namespace platform {

// The most customary Mandarin reading of `c` without its tone ("zhong" for
// 中, "lü" for 绿), or an empty string for a character without one.
QString MandarinReading(char32_t c);

// The initial letters that have a rare-character list, in list order.
inline constexpr std::string_view RareInitialLetters = "abcdefghjklmnopqrstwxyz";
// The GB2312 level-2 characters grouped by the initials of their readings,
// one list per letter of RareInitialLetters; a character with readings of
// several initials stands in several lists.
const std::array<std::u16string_view, 23>& RareInitialLists();

namespace pinyindata {
struct Reading {
    char32_t code;
    unsigned short syllable; // index into kSyllables
};
extern const char* const kSyllables[];
extern const std::size_t kSyllableCount;
extern const Reading kReadings[];   // ascending by code
extern const std::size_t kReadingCount;
extern const char16_t* const kRareLists[23];

// The Rime dictionary's heaviest reading of each of its characters,
// ascending by code.
extern const Reading kWordCharacters[];
extern const std::size_t kWordCharacterCount;
// The words of `length` characters, `count` of them one after the other in
// `words`, sorted; their readings in `syllables`, `length` a word.
struct WordTable {
    std::size_t length;
    const char32_t* words;
    const unsigned short* syllables;
    std::size_t count;
};
extern const WordTable kWordTables[];
extern const std::size_t kWordTableCount;
// Surnames read otherwise than their characters' usual readings; a rare
// one reads as a surname only where a run is plainly a name.
struct Surname {
    const char32_t* name;
    std::size_t length;
    unsigned short syllables[2];
    bool rare;
};
extern const Surname kSurnames[];
extern const std::size_t kSurnameCount;
// The words a name stands beside on a card, each list sorted: the job
// titles and honorifics that follow a name or a surname (and may come
// before a name), and the labels a name follows (联系人, 姓名).
extern const char32_t* const kTitles[];
extern const std::size_t kTitleCount;
extern const char32_t* const kLabels[];
extern const std::size_t kLabelCount;
} // namespace pinyindata

} // namespace platform
