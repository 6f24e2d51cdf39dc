// libFuzzer target: the card file reader on arbitrary bytes. Whatever the
// input, parsing must end with a record or an error, and a parsed record
// must rebuild a card without trouble.
#include "document/cardfile.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    doc::CardRec rec;
    QString error;
    if (!doc::ParseCardFile(bytes, &rec, &error)) {
        if (error.isEmpty())
            __builtin_trap(); // a refused file always says why
        return 0;
    }
    doc::CardDocument card;
    doc::RebuildCard(rec, card);
    if (card.ZCount() > int(rec.Items.size()))
        __builtin_trap();
    return 0;
}
