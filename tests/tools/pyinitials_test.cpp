// Pinyin initials: the code page 936 ranges, the generated rare-character
// lists, the characters that pass through and "!" for the rest.
#include "tools/pyinitials.h"

#include "platform/pinyintable.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

TEST(PyInitials, OneInitialForEachCharacter)
{
    struct { QString text, initials; } cases[] = {
        {u"经理"_qs, u"jl"_qs},
        {u"总经理"_qs, u"zjl"_qs},
        {u"IT工程师"_qs, u"ITgcs"_qs},
        {u"(计算机)硬件工程师"_qs, u"(jsj)yjgcs"_qs},
        {u"店员、售货员"_qs, u"dy!shy"_qs},
        {u"会计"_qs, u"hj"_qs},
        {u"啊"_qs, u"a"_qs},    // B0A1, the first range's first code
        {u"座"_qs, u"z"_qs},    // D7F9, the last range's last code
        {u"嗒"_qs, u"d"_qs},    // rare: lists d and t, d comes first
        {u"嚣"_qs, u"x"_qs},    // its range decides
        {u"亍"_qs, u"c"_qs},    // the first level-2 character
        {u"陂"_qs, u"b"_qs},
        {u"繇"_qs, u"y"_qs},
        {u"繞"_qs, u"k"_qs},    // C040: outside GB2312, inside the range of k
        {u"盃"_qs, u"!"_qs},    // B0A0: below the first range, in no list
        {u"["_qs, u"["_qs},
        {u"]"_qs, u"!"_qs},
        {u"张 三"_qs, u"z!s"_qs},
        {u"!.#$%()*+-,/[\\|^~`@{}_"_qs, u"!.#$%()*+-,/[\\|^~`@{}_"_qs},
        {u"&':;<=>?\""_qs, u"!!!!!!!!!"_qs},
        {u"Ａ１"_qs, u"!!"_qs},  // full-width letters and digits are no ASCII
        {u"𠀀"_qs, u"!!"_qs},    // beyond code page 936: one "!" per UTF-16 unit
        {u"𠀀经理"_qs, u"!!jl"_qs}, // and the characters after it still have theirs
        {u""_qs, u""_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tools::PyInitials(c.text), c.initials) << c.text.toStdString();
}

TEST(PyInitials, TheRareListsCoverTheLevel2Characters)
{
    const auto& lists = platform::RareInitialLists();
    auto list = [&](char letter) { return lists[platform::RareInitialLetters.find(letter)]; };
    for (char16_t c : u"讴怄瓯耦")
        if (c) {
            EXPECT_NE(list('o').find(c), std::u16string_view::npos);
        }
    for (char16_t c : u"噩谔垩苊莪萼呃愕屙婀轭腭锇锷鹗颚鳄诶蒽摁佴迩珥铒鸸鲕")
        if (c) {
            EXPECT_NE(list('e').find(c), std::u16string_view::npos);
        }
    // Every level-2 character (D8A1..F7FE) gets a letter, from a list.
    QStringDecoder gb2312("GB2312");
    int characters = 0;
    for (int lead = 0xD8; lead <= 0xF7; ++lead)
        for (int trail = 0xA1; trail <= 0xFE; ++trail) {
            const char bytes[2] = {char(lead), char(trail)};
            const QString c = gb2312(QByteArray(bytes, 2));
            if (gb2312.hasError() || c.size() != 1 || c == QChar(QChar::ReplacementCharacter)) {
                gb2312.resetState();
                continue;
            }
            ++characters;
            const QString initial = tools::PyInitials(c);
            EXPECT_TRUE(initial != u"!"_qs && tools::PyInitial(c.at(0)).isEmpty()) << c.toStdString();
        }
    EXPECT_EQ(characters, 3008);
}

} // namespace
