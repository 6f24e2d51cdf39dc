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
    QStringEncoder& gbk = encoder936();
    char* end = gbk.appendToBuffer(out, text);
    if (!gbk.hasError())
        return end;
    // Encode character by character; what GBK rejects goes out as GB18030
    // (a superset, so the decoder below reads it back).
    end = out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = text.sliced(i, len);
        QStringEncoder& one = encoder936();
        char* next = one.appendToBuffer(end, ch);
        end = one.hasError() ? encoderGb18030().appendToBuffer(end, ch) : next;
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
    // Code page 936 is what the writer uses; only the four-byte sequences it
    // writes for characters outside that code page are GB18030's.
    QStringDecoder& cp936 = decoder936();
    QStringDecoder* wide = nullptr; // taken at the first four-byte sequence
    const auto* p = reinterpret_cast<const uchar*>(data);
    QString out;
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < size) {
        if (isFourByte(p + i, size - i)) {
            out += cp936.decode(QByteArrayView(data + runStart, i - runStart));
            if (!wide)
                wide = &decoderGb18030();
            out += wide->decode(QByteArrayView(data + i, 4));
            i += 4;
            runStart = i;
            continue;
        }
        i += (isLead(p[i]) && i + 1 < size) ? 2 : 1;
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

} // namespace platform
