#pragma once
// Text in the GBK code page: card files, settings values written by older
// versions, URL escapes. Characters GBK cannot hold fall back to their
// GB18030 form so that nothing turns into '?'. Reading takes code page 936
// (0x80 is the euro sign) and GB18030 only for what the writer stores in
// GB18030's form: its four-byte sequences and the two-byte codes of the
// characters code page 936 lacks (the private-use characters code page 936
// reads at those codes are written in four bytes).
#include <QByteArray>
#include <QString>

namespace platform {
QByteArray toGbk(const QString& text);
// The most bytes the GBK form of `chars` UTF-16 units takes.
qsizetype maxGbkBytes(qsizetype chars);
// Writes the GBK form of `text` at `out`, which has room for
// maxGbkBytes(text.size()) bytes; returns the end of what it wrote.
char* toGbk(QStringView text, char* out);
QString fromGbk(const QByteArray& bytes);
QString fromGbk(const char* data, qsizetype size);
// The code page 936 bytes of `text` alone, no GB18030 form: `*held` false
// when code page 936 cannot hold all of it.
QByteArray cp936Bytes(QStringView text, bool* held);
} // namespace platform
