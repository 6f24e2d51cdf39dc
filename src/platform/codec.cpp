#include "platform/codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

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

QString fromGbk(const char* data, qsizetype size)
{
    QStringDecoder dec("GB18030", QStringConverter::Flag::Stateless);
    return dec.decode(QByteArrayView(data, size));
}

QString fromGbk(const QByteArray& bytes)
{
    return fromGbk(bytes.constData(), bytes.size());
}

} // namespace platform
