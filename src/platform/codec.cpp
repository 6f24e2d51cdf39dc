#include "platform/codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace platform {

namespace {

// Making a converter looks the code page up by name in ICU's tables, which
// costs far more than converting a short string: each thread keeps one of
// each. Stateless, so every call converts its string to the end and carries
// nothing into the next; only the error count is cleared before each use
// (resetState() would close the ICU converter in this Qt).
template <typename Converter> class Reused : public Converter {
public:
    explicit Reused(const char* name) : Converter(name, QStringConverter::Flag::Stateless) {}
    Reused& fresh()
    {
        this->state.invalidChars = 0;
        return *this;
    }
};

enum CodePage { Cp936, Gb18030 };

// The thread's converter of `page` in one direction, its error count cleared.
template <typename Converter> Converter& converter(CodePage page)
{
    thread_local Reused<Converter> kept[] = {Reused<Converter>("windows-936"), Reused<Converter>("GB18030")};
    return kept[page].fresh();
}

QStringEncoder& encoder936() { return converter<QStringEncoder>(Cp936); }
QStringEncoder& encoderGb18030() { return converter<QStringEncoder>(Gb18030); }
QStringDecoder& decoder936() { return converter<QStringDecoder>(Cp936); }
QStringDecoder& decoderGb18030() { return converter<QStringDecoder>(Gb18030); }

// The two-byte codes of GB18030 whose characters code page 936 lacks: the
// writer stores these characters in this two-byte form. Code page 936 reads
// the same codes as private-use points, which stood for these very
// characters before Unicode had them. Read back, the bytes mean the GB18030
// character; the private-use characters themselves are written in their
// four-byte GB18030 form so that they too come back as they were. Sorted by
// the bytes.
struct TwoByteAddition {
    quint16 bytes;   // lead byte first
    char16_t gb18030; // the character GB18030 has there
    char16_t cp936;   // the private-use character code page 936 reads there
};
constexpr TwoByteAddition TwoByteAdditions[] = {
    {0xA8BC, 0x1E3F, 0xE7C7}, {0xA8BF, 0x01F9, 0xE7C8}, {0xA989, 0x303E, 0xE7E7}, {0xA98A, 0x2FF0, 0xE7E8},
    {0xA98B, 0x2FF1, 0xE7E9}, {0xA98C, 0x2FF2, 0xE7EA}, {0xA98D, 0x2FF3, 0xE7EB}, {0xA98E, 0x2FF4, 0xE7EC},
    {0xA98F, 0x2FF5, 0xE7ED}, {0xA990, 0x2FF6, 0xE7EE}, {0xA991, 0x2FF7, 0xE7EF}, {0xA992, 0x2FF8, 0xE7F0},
    {0xA993, 0x2FF9, 0xE7F1}, {0xA994, 0x2FFA, 0xE7F2}, {0xA995, 0x2FFB, 0xE7F3}, {0xFE50, 0x2E81, 0xE815},
    {0xFE54, 0x2E84, 0xE819}, {0xFE55, 0x3473, 0xE81A}, {0xFE56, 0x3447, 0xE81B}, {0xFE57, 0x2E88, 0xE81C},
    {0xFE58, 0x2E8B, 0xE81D}, {0xFE5A, 0x359E, 0xE81F}, {0xFE5B, 0x361A, 0xE820}, {0xFE5C, 0x360E, 0xE821},
    {0xFE5D, 0x2E8C, 0xE822}, {0xFE5E, 0x2E97, 0xE823}, {0xFE5F, 0x396E, 0xE824}, {0xFE60, 0x3918, 0xE825},
    {0xFE62, 0x39CF, 0xE827}, {0xFE63, 0x39DF, 0xE828}, {0xFE64, 0x3A73, 0xE829}, {0xFE65, 0x39D0, 0xE82A},
    {0xFE68, 0x3B4E, 0xE82D}, {0xFE69, 0x3C6E, 0xE82E}, {0xFE6A, 0x3CE0, 0xE82F}, {0xFE6B, 0x2EA7, 0xE830},
    {0xFE6E, 0x2EAA, 0xE833}, {0xFE6F, 0x4056, 0xE834}, {0xFE70, 0x415F, 0xE835}, {0xFE71, 0x2EAE, 0xE836},
    {0xFE72, 0x4337, 0xE837}, {0xFE73, 0x2EB3, 0xE838}, {0xFE74, 0x2EB6, 0xE839}, {0xFE75, 0x2EB7, 0xE83A},
    {0xFE77, 0x43B1, 0xE83C}, {0xFE78, 0x43AC, 0xE83D}, {0xFE79, 0x2EBB, 0xE83E}, {0xFE7A, 0x43DD, 0xE83F},
    {0xFE7B, 0x44D6, 0xE840}, {0xFE7C, 0x4661, 0xE841}, {0xFE7D, 0x464C, 0xE842}, {0xFE80, 0x4723, 0xE844},
    {0xFE81, 0x4729, 0xE845}, {0xFE82, 0x477C, 0xE846}, {0xFE83, 0x478D, 0xE847}, {0xFE84, 0x2ECA, 0xE848},
    {0xFE85, 0x4947, 0xE849}, {0xFE86, 0x497A, 0xE84A}, {0xFE87, 0x497D, 0xE84B}, {0xFE88, 0x4982, 0xE84C},
    {0xFE89, 0x4983, 0xE84D}, {0xFE8A, 0x4985, 0xE84E}, {0xFE8B, 0x4986, 0xE84F}, {0xFE8C, 0x499F, 0xE850},
    {0xFE8D, 0x499B, 0xE851}, {0xFE8E, 0x49B7, 0xE852}, {0xFE8F, 0x49B6, 0xE853}, {0xFE92, 0x4CA3, 0xE856},
    {0xFE93, 0x4C9F, 0xE857}, {0xFE94, 0x4CA0, 0xE858}, {0xFE95, 0x4CA1, 0xE859}, {0xFE96, 0x4C77, 0xE85A},
    {0xFE97, 0x4CA2, 0xE85B}, {0xFE98, 0x4D13, 0xE85C}, {0xFE99, 0x4D14, 0xE85D}, {0xFE9A, 0x4D15, 0xE85E},
    {0xFE9B, 0x4D16, 0xE85F}, {0xFE9C, 0x4D17, 0xE860}, {0xFE9D, 0x4D18, 0xE861}, {0xFE9E, 0x4D19, 0xE862},
    {0xFE9F, 0x4DAE, 0xE863},
};
constexpr char16_t FirstSharedPrivateUse = 0xE7C7;
constexpr char16_t LastSharedPrivateUse = 0xE863;

// The character GB18030 reads at the two bytes `lead`, `trail` when it is
// one of the additions, else 0.
char16_t twoByteAddition(uchar lead, uchar trail)
{
    if (lead != 0xA8 && lead != 0xA9 && lead != 0xFE)
        return 0;
    const quint16 bytes = quint16(lead << 8 | trail);
    const auto* end = std::end(TwoByteAdditions);
    const auto* at = std::lower_bound(std::begin(TwoByteAdditions), end, bytes,
                                      [](const TwoByteAddition& a, quint16 b) { return a.bytes < b; });
    return at != end && at->bytes == bytes ? at->gb18030 : 0;
}

// A private-use character that code page 936 writes as the bytes of an addition.
bool sharesAdditionBytes(QChar c)
{
    const char16_t u = c.unicode();
    if (u < FirstSharedPrivateUse || u > LastSharedPrivateUse)
        return false;
    return std::any_of(std::begin(TwoByteAdditions), std::end(TwoByteAdditions),
                       [u](const TwoByteAddition& a) { return a.cp936 == u; });
}

// Code page 936 is ASCII below 0x80: such text needs no converter.
bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool isAscii(const char* data, qsizetype size)
{
    return std::all_of(data, data + size, [](char c) { return uchar(c) < 0x80; });
}

} // namespace

qsizetype maxGbkBytes(qsizetype chars)
{
    // Four bytes a character at most (GB18030), and the slack Qt's ICU
    // converters ask for beyond that.
    return (chars + 10) * 4;
}

char* toGbk(QStringView text, char* out)
{
    if (isAscii(text))
        return std::transform(text.begin(), text.end(), out, [](QChar c) { return char(c.unicode()); });
    if (std::none_of(text.begin(), text.end(), sharesAdditionBytes)) {
        QStringEncoder& gbk = encoder936();
        char* end = gbk.appendToBuffer(out, text);
        if (!gbk.hasError())
            return end;
    }
    // Encode character by character; what GBK rejects, and the private-use
    // characters whose GBK bytes the reader takes for GB18030's, go out as
    // GB18030 (a superset, so the decoder below reads it back).
    char* end = out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = text.sliced(i, len);
        if (sharesAdditionBytes(ch.front())) {
            end = encoderGb18030().appendToBuffer(end, ch);
        } else {
            QStringEncoder& one = encoder936();
            char* next = one.appendToBuffer(end, ch);
            end = one.hasError() ? encoderGb18030().appendToBuffer(end, ch) : next;
        }
        i += len - 1;
    }
    return end;
}

QByteArray toGbk(const QString& text)
{
    if (isAscii(text))
        return text.toLatin1();
    QByteArray out(maxGbkBytes(text.size()), Qt::Uninitialized);
    out.truncate(toGbk(QStringView(text), out.data()) - out.constData());
    return out;
}

namespace {

bool isLead(uchar c) { return c >= 0x81 && c <= 0xFE; }
bool isTrail(uchar c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }
bool isDigit(uchar c) { return c >= 0x30 && c <= 0x39; }

// A GB18030 four-byte sequence starts at `p` (code page 936 has none: its
// trail bytes are never digits).
bool isFourByte(const uchar* p, qsizetype left)
{
    return left >= 4 && isLead(p[0]) && isDigit(p[1]) && isLead(p[2]) && isDigit(p[3]);
}

} // namespace

QString fromGbk(const char* data, qsizetype size)
{
    if (isAscii(data, size))
        return QString::fromLatin1(data, size);
    // Code page 936 is what the writer uses; the four-byte sequences and
    // the two-byte additions it writes for characters outside that code
    // page are GB18030's.
    QStringDecoder& cp936 = decoder936();
    QStringDecoder* wide = nullptr; // taken at the first four-byte sequence
    const auto* p = reinterpret_cast<const uchar*>(data);
    QString out;
    qsizetype runStart = 0;
    qsizetype i = 0;
    auto endRun = [&](qsizetype at, qsizetype next) {
        out += cp936.decode(QByteArrayView(data + runStart, at - runStart));
        runStart = i = next;
    };
    while (i < size) {
        if (isFourByte(p + i, size - i)) {
            const qsizetype at = i;
            endRun(at, at + 4);
            if (!wide)
                wide = &decoderGb18030();
            out += wide->decode(QByteArrayView(data + at, 4));
            continue;
        }
        if (!isLead(p[i]) || i + 1 >= size || !isTrail(p[i + 1])) {
            ++i;
            continue;
        }
        if (const char16_t added = twoByteAddition(p[i], p[i + 1])) {
            endRun(i, i + 2);
            out += QChar(added);
            continue;
        }
        i += 2;
    }
    if (runStart == 0)
        return cp936.decode(QByteArrayView(data, size));
    out += cp936.decode(QByteArrayView(data + runStart, size - runStart));
    return out;
}

QString fromGbk(const QByteArray& bytes)
{
    return fromGbk(bytes.constData(), bytes.size());
}

QByteArray cp936Bytes(QStringView text, bool* held)
{
    QStringEncoder& cp936 = encoder936();
    QByteArray bytes = cp936(text);
    *held = !cp936.hasError();
    return bytes;
}

} // namespace platform
