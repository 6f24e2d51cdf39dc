// Card file text: code page 936, with GB18030's forms for the characters
// that code page lacks.
#include "platform/codec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

struct Decoded {
    const char* bytes;
    const char16_t* text;
};

// Byte sequences that code page 936 and GB18030 read differently, and
// four-byte sequences among code page 936 text.
const Decoded Cases[] = {
    {"\x80", u"\u20AC"},                      // the euro sign
    {"\x80" "100", u"\u20AC" "100"},
    {"\xA2\xE3", u"\uE76C"},                  // GB18030 reads the euro sign here
    {"\xA8\xBC", u"\u1E3F"},                  // GB18030's two-byte codes of what code page 936 lacks
    {"\xA9\x8A", u"\u2FF0"},
    {"\xFE\x50", u"\u2E81"},
    {"\xFE\x9F", u"\u4DAE"},
    {"\xD6\xD0\xFE\x9F\xCE\xC4", u"中\u4DAE文"},
    {"\xFE\x9F\x95\x32\x82\x36\xA8\xBC", u"\u4DAE\U00020000\u1E3F"},
    {"\xD6\xD0\xCE\xC4", u"中文"},            // the same in both
    {"\x95\x32\x82\x36", u"\U00020000"},      // four bytes: outside code page 936
    {"\x81\x30\x81\x30", u"\u0080"},
    {"A\x80\x95\x32\x82\x36\xD6\xD0", u"A\u20AC\U00020000中"},
};

TEST(Codec, ReadsCodePage936AndFourByteSequences)
{
    for (const Decoded& c : Cases)
        EXPECT_EQ(platform::fromGbk(QByteArray(c.bytes)), QString::fromUtf16(c.text)) << c.bytes;
}

TEST(Codec, WhatIsWrittenReadsBackUnchanged)
{
    for (const char16_t* text : {u"\u20AC 99", u"价格\u20AC\U00020000︵‥", u"\uE76C\uE815", u"ASCII only"}) {
        const QString s = QString::fromUtf16(text);
        const QByteArray bytes = platform::toGbk(s);
        EXPECT_EQ(platform::fromGbk(bytes), s) << bytes.toHex().constData();
    }
    EXPECT_EQ(platform::toGbk(QStringLiteral("\u20AC")), QByteArray("\x80")); // one byte, as code page 936 has it
}

// Every character goes out in a form that reads back as that character:
// code page 936 where it has the character, GB18030 otherwise (two bytes
// for the characters GB18030 added among the two-byte codes, four bytes for
// the rest and for the private-use characters code page 936 reads at those
// two-byte codes).
TEST(Codec, EveryCharacterReadsBackAsWritten)
{
    QString all;
    for (char32_t u = 1; u <= 0x10FFFF; ++u) {
        if (u >= 0xD800 && u <= 0xDFFF)
            continue;
        const QString one = QString::fromUcs4(&u, 1);
        all += one;
        if (u > 0xFFFF)
            continue; // the rest in the one string below
        const QByteArray bytes = platform::toGbk(one);
        ASSERT_EQ(platform::fromGbk(bytes), one) << "U+" << std::hex << quint32(u) << " as " << bytes.toHex().constData();
    }
    EXPECT_EQ(platform::fromGbk(platform::toGbk(all)), all);
}

// Over the whole two-byte range: the codes that hold a character code page
// 936 lacks are the writer's form of that character; every other code reads
// as code page 936 reads it, as card files written by code page 936 always
// have.
TEST(Codec, TwoByteCodesReadAsTheWriterMeantThem)
{
    QStringDecoder gb18030("GB18030", QStringConverter::Flag::Stateless);
    QStringDecoder cp936("windows-936", QStringConverter::Flag::Stateless);
    QStringList added;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const char pair[] = {char(lead), char(trail)};
            const QByteArray code(pair, 2);
            const QString wide = gb18030.decode(code);
            QStringEncoder to936("windows-936", QStringConverter::Flag::Stateless);
            const QByteArray in936 = to936.encode(wide);
            const QString read = platform::fromGbk(code);
            if (to936.hasError()) {
                added << wide;
                EXPECT_EQ(read, wide) << code.toHex().constData();
                EXPECT_EQ(platform::toGbk(wide), code) << code.toHex().constData();
                // The private-use character code page 936 reads there goes out in four bytes.
                const QString privateUse = cp936.decode(code);
                EXPECT_EQ(platform::toGbk(privateUse).size(), 4) << code.toHex().constData();
            } else {
                EXPECT_EQ(read, cp936.decode(code)) << code.toHex().constData();
            }
        }
    }
    // Among them the characters of a name typed on a card.
    for (const char16_t* c : {u"\u01F9", u"\u1E3F", u"\u3447", u"\u4723", u"\u4DAE"})
        EXPECT_TRUE(added.contains(QString::fromUtf16(c)));
}

// The converters are kept from one string to the next: a string that ends
// in half a character or needs the GB18030 fallback leaves nothing behind.
TEST(Codec, EachStringStartsAfresh)
{
    EXPECT_EQ(platform::fromGbk(QByteArray("\xD6\xD0\xD6")), QStringLiteral("中")); // the half is dropped
    EXPECT_EQ(platform::fromGbk(QByteArray("\xCE\xC4")), QStringLiteral("文"));
    EXPECT_EQ(platform::toGbk(QStringLiteral("\U00020000")), QByteArray("\x95\x32\x82\x36"));
    EXPECT_EQ(platform::toGbk(QStringLiteral("中文")), QByteArray("\xD6\xD0\xCE\xC4"));
    EXPECT_EQ(platform::toGbk(QStringLiteral("A\u20AC")), QByteArray("A\x80"));
    EXPECT_EQ(platform::fromGbk(QByteArray("plain")), QStringLiteral("plain"));
}

} // namespace
