#include "platform/pinyintable.h"

#include "platform/scriptconv.h"

#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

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

// Whether `text` is one of the `count` sorted words of `list`.
bool listHolds(const char32_t* const* list, std::size_t count, std::u32string_view text)
{
    const char32_t* const* end = list + count;
    const char32_t* const* it = std::lower_bound(
        list, end, text, [](const char32_t* word, std::u32string_view v) { return std::u32string_view(word) < v; });
    return it != end && std::u32string_view(*it) == text;
}

bool isTitle(std::u32string_view text) { return listHolds(kTitles, kTitleCount, text); }
bool isLabel(std::u32string_view text) { return listHolds(kLabels, kLabelCount, text); }

// Whether `text` begins (ends) with a title or a label of two characters or
// more.
bool beginsWithTitle(std::u32string_view text)
{
    for (std::size_t length = 2; length <= text.size(); ++length) {
        if (isTitle(text.substr(0, length)))
            return true;
    }
    return false;
}

bool endsWithTitleOrLabel(std::u32string_view text)
{
    for (std::size_t length = 2; length <= text.size(); ++length) {
        const std::u32string_view tail = text.substr(text.size() - length);
        if (isTitle(tail) || isLabel(tail))
            return true;
    }
    return false;
}

// The surname that `run` starts with, its two-character surnames first;
// null for none. A rare surname counts only where `plain`.
const Surname* surnameOf(std::u32string_view run, bool plain)
{
    const Surname* found = nullptr;
    for (std::size_t i = 0; i < kSurnameCount; ++i) {
        const Surname& s = kSurnames[i];
        if ((plain || !s.rare) && run.substr(0, s.length) == std::u32string_view(s.name, s.length) &&
            (!found || s.length > found->length))
            found = &s;
    }
    return found;
}

// The surname of `name` when it reads as a name: two to four characters,
// no word of the dictionary, starting with a surname that no word of it
// takes in (单雄信 is a name, 单价表 is not). A name that is `plain`
// (padded, beside a title or a label) may start with a rare surname, and
// then has a given name of one or two characters.
const Surname* nameSurname(std::u32string_view name, bool plain)
{
    if (name.size() < 2 || name.size() > 4 || wordSyllables(name))
        return nullptr;
    const Surname* surname = surnameOf(name, plain);
    if (!surname || (surname->rare && name.size() - surname->length > 2) || longestWord(name) > surname->length)
        return nullptr;
    return surname;
}

bool isBlank(char32_t c) { return c == U' ' || c == U'\u3000'; }
bool isColon(char32_t c) { return c == U':' || c == U'：'; }

// Whether `c` says how or where one goes, so that a 行 after it is a walk,
// not a trade: the words of speed and manner and the sides of a road that
// the dictionaries hold no word of with 行 (快行, 缓行, 禁行, 靠右行).
bool goesBy(char32_t c)
{
    return std::u32string_view(U"快缓急疾速禁左右顺").find(c) != std::u32string_view::npos;
}

// Whether every character of `gap` is a blank, or with `colons` a blank or
// a colon; an empty gap is none.
bool onlyBlanks(std::u32string_view gap, bool colons = false)
{
    return !gap.empty() && std::all_of(gap.begin(), gap.end(), [colons](char32_t c) {
        return isBlank(c) || (colons && isColon(c));
    });
}

// Appends the syllables of a run of characters that all have a reading,
// each followed by one blank.
class RunReader {
public:
    explicit RunReader(QString& out) : out_(out) {}

    // The run as the longest words the dictionary knows, from left to
    // right. With `lastWord` (a whole run, or a title), a 长 or a 行 left
    // alone at its end after other characters is a title or a shop (课长
    // "ke zhang", 琴行 "qin hang"); 成长 and 进行 are words and keep their
    // readings, as do 慢行 and 瘦长. A 长 alone between a word and a title
    // is a title too (股长助理). A 行 after a word of how or where one goes
    // is a walk (缓行, 靠右行). Straight after a bank (a 行 read "hang",
    // 开户行, 银行) and as a label (行号：), 行号 is the bank's number.
    void words(std::u32string_view run, bool lastWord = false)
    {
        std::size_t at = 0;
        while (at < run.size()) {
            const std::u32string_view rest = run.substr(at);
            std::size_t length = longestWord(rest);
            if (rest.substr(0, 2) == U"行号" && (afterBank_ || (label_ && rest.size() == 2))) {
                length = 2;
                put(QStringLiteral("hang"));
                put(QStringLiteral("hao"));
            } else if (length > 1) {
                const unsigned short* syllables = wordSyllables(rest.substr(0, length));
                for (std::size_t i = 0; i < length; ++i)
                    put(syllable(syllables[i]));
            } else if (at > 0 && rest[0] == U'长' &&
                       ((lastWord && rest.size() == 1) || beginsWithTitle(rest.substr(1)))) {
                put(QStringLiteral("zhang"));
            } else if (lastWord && at > 0 && rest == U"行" && !goesBy(run[at - 1])) {
                put(QStringLiteral("hang"));
            } else {
                put(characterReading(run[at]));
            }
            afterBank_ = run[at + length - 1] == U'行' && out_.endsWith(QLatin1String("hang "));
            at += length;
        }
    }

    // A word, a title or a label whose characters are padded apart to the
    // card's width, `gaps` the blanks between them (单　位 "dan 　wei ",
    // 联 系 人); false, writing nothing, where the word does not read a
    // syllable a character.
    bool paddedWord(std::u32string_view word, const std::vector<std::u32string_view>& gaps)
    {
        QString read;
        RunReader reader(read);
        reader.words(word, true);
        const QStringList syllables = read.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (syllables.size() != qsizetype(word.size()))
            return false;
        for (qsizetype i = 0; i < syllables.size(); ++i) {
            put(syllables[i]);
            if (std::size_t(i) < gaps.size())
                out_ += QString::fromUcs4(gaps[std::size_t(i)].data(), qsizetype(gaps[std::size_t(i)].size()));
        }
        return true;
    }

    // What stands between two runs: a bank's 行号 reads as the bank's only
    // across blanks and colons.
    void between(std::u32string_view gap)
    {
        if (!onlyBlanks(gap, true))
            afterBank_ = false;
    }

    // Whether the run read next is a label, a colon after it.
    void labelNext(bool label) { label_ = label; }

    // `name` read as a name with `surname`.
    void name(std::u32string_view name, const Surname& surname)
    {
        for (std::size_t i = 0; i < surname.length; ++i)
            put(syllable(surname.syllables[i]));
        words(name.substr(surname.length));
    }

    // A whole run. A run that is no word and no title is a name when it is
    // a surname and a given name of one or two characters followed by a
    // title (曾小明经理; a surname alone before a title, 曾经理, 单总;
    // a title of one character only there), when it is a title or a label
    // followed by a name (总经理曾小明), or when it is a name itself; a run
    // that is `plain` stands beside a title or a label.
    void run(std::u32string_view run, bool plain)
    {
        const bool word = wordSyllables(run) || isTitle(run) || isLabel(run);
        if (word || !(titledName(run) || namedAfterTitle(run) || plainName(run, plain)))
            words(run, true);
    }

private:
    // Each reads `run` and says true when it is its kind of name.
    bool titledName(std::u32string_view run)
    {
        for (std::size_t length = run.size() - 1; length > 0; --length) {
            const std::u32string_view title = run.substr(run.size() - length);
            if (!isTitle(title))
                continue;
            const std::u32string_view given = run.substr(0, run.size() - length);
            const Surname* surname = surnameOf(given, true);
            if (!surname || given.size() - surname->length > 2 || (length == 1 && given.size() > surname->length))
                continue;
            if (given.size() > surname->length && longestWord(given) > surname->length)
                continue;
            name(given, *surname);
            words(title, true);
            return true;
        }
        return false;
    }

    bool namedAfterTitle(std::u32string_view run)
    {
        for (std::size_t length = 2; length + 2 <= run.size(); ++length) {
            const std::u32string_view before = run.substr(0, length);
            if (!isTitle(before) && !isLabel(before))
                continue;
            if (const Surname* surname = nameSurname(run.substr(length), true)) {
                words(before, true);
                name(run.substr(length), *surname);
                return true;
            }
        }
        return false;
    }

    bool plainName(std::u32string_view run, bool plain)
    {
        const Surname* surname = nameSurname(run, plain);
        if (surname)
            name(run, *surname);
        return surname;
    }

    void put(const QString& s) { out_ += s + QLatin1Char(' '); }

    QString& out_;
    bool afterBank_ = false;
    bool label_ = false;
};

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

// The text as runs of characters that have a reading and what lies between
// them. Besides the run itself, its neighbours tell a word or a name:
// characters standing alone between blanks that together are a word, a
// title or a label are that word padded to the card's width (单　位："dan
// 　wei ："); a surname alone before blanks and then one or two characters
// that end their run, no word together and no label (no colon after them),
// is a name padded so (曾　伟 "zeng 　wei "), with a rare surname only
// after a title or a label; and a run after a title or a label
// (联系人：员小明) or before a title (员小明 经理) is plainly a name.
QString PinyinOf(const QString& text)
{
    const std::u32string chars = text.toStdU32String();
    const std::u32string_view all(chars);
    struct Run {
        std::size_t begin, end;
    };
    std::vector<Run> runs;
    for (std::size_t i = 0; i < chars.size();) {
        std::size_t end = i;
        while (end < chars.size() && hasReading(chars[end]))
            ++end;
        if (end > i)
            runs.push_back({i, end});
        i = std::max(end, i + 1);
    }
    const auto part = [&](std::size_t begin, std::size_t end) { return all.substr(begin, end - begin); };
    // Whether a colon follows `end`, after blanks or straight away.
    const auto colonAfter = [&](std::size_t end) {
        while (end < all.size() && isBlank(all[end]))
            ++end;
        return end < all.size() && isColon(all[end]);
    };
    // The number of runs from `r` on, of one character each with blanks
    // between, that are together the longest word, title or label; 0 for
    // none of two characters or more.
    const auto paddedWordRuns = [&](std::size_t r) {
        std::u32string word;
        std::size_t found = 0;
        for (std::size_t i = r; i < runs.size() && runs[i].end - runs[i].begin == 1 && word.size() < 8; ++i) {
            if (i > r && !onlyBlanks(part(runs[i - 1].end, runs[i].begin)))
                break;
            word += all[runs[i].begin];
            if (word.size() > 1 && (wordSyllables(word) || isTitle(word) || isLabel(word)))
                found = i - r + 1;
        }
        return found;
    };
    QString out;
    const auto copy = [&](std::u32string_view s) { out += QString::fromUcs4(s.data(), qsizetype(s.size())); };
    RunReader reader(out);
    std::size_t at = 0;
    bool paddedTitle = false; // the last runs were a title or a label padded apart
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const Run& run = runs[r];
        const std::u32string_view gapBefore = part(at, run.begin);
        copy(gapBefore);
        reader.between(gapBefore);
        reader.labelNext(colonAfter(run.end));
        const std::u32string_view self = part(run.begin, run.end);
        const Run* next = r + 1 < runs.size() ? &runs[r + 1] : nullptr;
        const std::u32string_view gapAfter = next ? part(run.end, next->begin) : std::u32string_view();
        const bool afterTitle = r > 0 && onlyBlanks(gapBefore, true) &&
                                (paddedTitle || endsWithTitleOrLabel(part(runs[r - 1].begin, runs[r - 1].end)));
        paddedTitle = false;
        if (const std::size_t padded = paddedWordRuns(r)) {
            const std::size_t last = r + padded - 1;
            std::u32string word;
            std::vector<std::u32string_view> gaps;
            for (std::size_t i = r; i <= last; ++i) {
                word += part(runs[i].begin, runs[i].end);
                if (i < last)
                    gaps.push_back(part(runs[i].end, runs[i + 1].begin));
            }
            if (reader.paddedWord(word, gaps)) {
                paddedTitle = isTitle(word) || isLabel(word);
                at = runs[last].end;
                r = last;
                continue;
            }
        }
        if (next && onlyBlanks(gapAfter) && next->end - next->begin <= 2 && !colonAfter(next->end)) {
            const Surname* surname = surnameOf(self, afterTitle);
            if (surname && surname->length == self.size()) {
                reader.name(self, *surname);
                copy(gapAfter);
                reader.words(part(next->begin, next->end));
                at = next->end;
                ++r;
                continue;
            }
        }
        const bool beforeTitle = next && onlyBlanks(gapAfter) && beginsWithTitle(part(next->begin, next->end));
        reader.run(self, afterTitle || beforeTitle);
        at = run.end;
    }
    copy(all.substr(at));
    return out;
}

} // namespace platform
