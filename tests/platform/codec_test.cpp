// Card file text: code page 936, with GB18030's four-byte sequences for the
// characters that code page lacks.
#include "platform/codec.h"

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
    {"\xA8\xBC", u"\uE7C7"},
    {"\xA9\x8A", u"\uE7E8"},
    {"\xFE\x50", u"\uE815"},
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
