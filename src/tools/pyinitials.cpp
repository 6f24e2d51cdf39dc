/*
 * Maps each character to one output character for the job-title search. Letters, digits and the
 * listed symbols are copied as they are. Any other character first goes through its code page 936
 * code and the consecutive code ranges, then through the rare-character lists, and a character
 * found in neither becomes "!".
 */
#include "tools/pyinitials.h"

#include "platform/codec.h"
#include "platform/pinyintable.h"

#include <array>

namespace tools {
namespace {

struct Range {
    // Both bounds are inclusive.
    char letter;
    quint16 first, last;
};
// Consecutive: each range starts one above the end of the one before.
constexpr std::array<Range, 23> kRanges{{
    {'a', 0xB0A1, 0xB0C4}, {'b', 0xB0C5, 0xB2C0}, {'c', 0xB2C1, 0xB4ED}, {'d', 0xB4EE, 0xB6E9},
    {'e', 0xB6EA, 0xB7A1}, {'f', 0xB7A2, 0xB8C0}, {'g', 0xB8C1, 0xB9FD}, {'h', 0xB9FE, 0xBBF6},
    {'j', 0xBBF7, 0xBFA5}, {'k', 0xBFA6, 0xC0AB}, {'l', 0xC0AC, 0xC2E7}, {'m', 0xC2E8, 0xC4C2},
    {'n', 0xC4C3, 0xC5B5}, {'o', 0xC5B6, 0xC5BD}, {'p', 0xC5BE, 0xC6D9}, {'q', 0xC6DA, 0xC8BA},
    {'r', 0xC8BB, 0xC8F5}, {'s', 0xC8F6, 0xCBF9}, {'t', 0xCBFA, 0xCDD9}, {'w', 0xCDDA, 0xCEF3},
    {'x', 0xCEF4, 0xD1B8}, {'y', 0xD1B9, 0xD4D0}, {'z', 0xD4D1, 0xD7F9},
}};

constexpr char16_t kPassThrough[] =
    u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!.#$%()*+-,/[\\|^~`@{}_";

bool passesThrough(QChar c)
{
    // Iterating the array also visits its terminating null, which the p test skips.
    for (char16_t p : kPassThrough)
        if (p && QChar(p) == c)
            return true;
    return false;
}

QString rareInitial(QChar c)
{
    // The lists are searched in order, so a character held by two lists takes the first one's
    // letter; list i gives RareInitialLetters[i].
    const auto& lists = platform::RareInitialLists();
    for (size_t i = 0; i < lists.size(); ++i)
        if (lists[i].find(c.unicode()) != std::u16string_view::npos)
            return QString(QLatin1Char(platform::RareInitialLetters[i]));
    return {};
}

} // namespace

QString PyInitial(QChar ch)
{
    // Code page 936 only: a character it cannot hold has no code.
    bool held = false;
    const QByteArray bytes = platform::cp936Bytes(QString(ch), &held);
    // One-byte codes such as ASCII are rejected here, so only double-byte characters reach the
    // ranges.
    if (!held || bytes.size() != 2)
        return {};
    // The high byte comes first: bytes B0 A1 give 0xB0A1, the first code of the 'a' range.
    const quint16 code = quint16((quint8(bytes[0]) << 8) | quint8(bytes[1]));
    // The ranges carry no i, u or v, and a code outside every range gives an empty string.
    for (const Range& r : kRanges)
        if (code >= r.first && code <= r.last)
            return QString(QLatin1Char(r.letter));
    return {};
}

QString PyInitials(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (passesThrough(c)) {
            out += c;
            continue;
        }
        QString letter = PyInitial(c);
        if (letter.isEmpty())
            letter = rareInitial(c);
        // The "!" marker cannot be told apart from a "!" that was copied through.
        out += letter.isEmpty() ? QStringLiteral("!") : letter;
    }
    return out;
}

} // namespace tools
