#include "platform/codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace platform {

QByteArray toGbk(const QString& text)
{
    QStringEncoder gbk("windows-936", QStringConverter::Flag::Stateless);
    QByteArray whole = gbk.encode(text);
    if (!gbk.hasError())
        return whole;
    // Encode character by character; what GBK rejects goes out as GB18030
    // (a superset, so the decoder below reads it back).
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringView ch(text.constData() + i, len);
        QStringEncoder one("windows-936", QStringConverter::Flag::Stateless);
        QByteArray b = one.encode(ch);
        if (one.hasError()) {
            QStringEncoder wide("GB18030", QStringConverter::Flag::Stateless);
            b = wide.encode(ch);
        }
        out += b;
        i += len - 1;
    }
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
    // Code page 936 is what the writer uses; only the four-byte sequences it
    // writes for characters outside that code page are GB18030's.
    QStringDecoder cp936("windows-936", QStringConverter::Flag::Stateless);
    std::optional<QStringDecoder> wide; // made at the first four-byte sequence
    const auto* p = reinterpret_cast<const uchar*>(data);
    QString out;
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < size) {
        if (isFourByte(p + i, size - i)) {
            out += cp936.decode(QByteArrayView(data + runStart, i - runStart));
            if (!wide)
                wide.emplace("GB18030", QStringConverter::Flag::Stateless);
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
