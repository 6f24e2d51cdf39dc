// libFuzzer target: the whole path a user's file takes. The input is written
// to a file; once the reader opens it, the card is painted, saved, and the
// saved file must open again: the program never writes a card it cannot
// read. Every refusal on the way must say why.
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/render.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
QTemporaryDir* g_dir = nullptr;

// Paints texts in the fonts a card names (its own, one the system lacks) in
// every style, with Latin, Chinese and symbol characters, so that the font
// database, the fallback fonts and their caches exist before the first
// input: what an input leaves behind is then the input's own.
void warmUpFonts()
{
    doc::CardDocument card;
    const QString text = QStringLiteral("Velmora 名片 ☆①℃ €");
    int n = 0;
    for (const QString& font : {QStringLiteral("宋体"), QStringLiteral("Arial"), QStringLiteral("无此字体")}) {
        for (int style = 0; style < 8; ++style) {
            doc::CardObject* o = doc::CreateLabel(card, 0, float(n % 8) * 600, float(n / 8) * 300);
            o->Caption = text;
            o->FontName = font;
            o->FontSize = float(6 + 3 * style);
            o->FontBold = style & 1;
            o->FontItalic = style & 2;
            o->FontUnderline = style & 4;
            ++n;
        }
    }
    QImage canvas(170, 102, QImage::Format_ARGB32_Premultiplied);
    for (int pass = 0; pass < 2; ++pass) {
        QPainter p(&canvas);
        doc::paintCard(p, card);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    static QGuiApplication app(*argc, *argv);
    static QTemporaryDir dir;
    g_dir = &dir;
    warmUpFonts();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString in = g_dir->filePath(QStringLiteral("in.kvx"));
    const QString out = g_dir->filePath(QStringLiteral("out.kvx"));
    {
        QFile f(in);
        if (!f.open(QIODevice::WriteOnly) || f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            __builtin_trap();
    }
    doc::CardDocument card;
    QString error;
    if (!doc::ReadCardFile(in, card, &error)) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    QImage canvas(170, 102, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&canvas);
        doc::paintCard(p, card);
    }
    if (!doc::WriteCardFile(card, out, &error)) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    doc::CardDocument again;
    if (!doc::ReadCardFile(out, again, &error))
        __builtin_trap(); // a saved card that does not open again
    return 0;
}
