// Pictures other programs put on the system clipboard are decoded within limits.
#include "platform/clipboard.h"

#include "common/testenv.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

namespace {

// Returns whatever QImage::save writes into an in-memory buffer; the format name picks Qt's writer
// for that encoding.
QByteArray encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

} // namespace

// Width 4000 decodes and 4001 does not, so 4000 is the last accepted width. A valid `refused` size
// is expected only from bytes that decode as a picture but are too large; "nothing" and "not a
// picture" leave it invalid.
TEST(ClipboardPicture, DecodesWithinTheLimitsOnly)
{
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::green);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"a PNG", encoded(small, "PNG"), true},
        {"a BMP", encoded(small, "BMP"), true},
        // Few pixels, but wider than any picture the card takes: not decoded.
        {"a PNG 4001 pixels wide", encoded(QImage(4001, 1, QImage::Format_Mono), "PNG"), false},
        {"4000 pixels wide", encoded(QImage(4000, 1, QImage::Format_Mono), "PNG"), true},
        {"a PNG 8000 pixels high", encoded(QImage(1, 8000, QImage::Format_Mono), "PNG"), false},
        {"no picture", QByteArray("not a picture"), false},
        {"nothing", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QSize refused;
        // `refused` is an out-parameter that receives the size of a picture turned away for its
        // size.
        const QImage picture = platform::decodeClipboardPicture(c.bytes, &refused);
        EXPECT_EQ(!picture.isNull(), c.decodes);
        // A picture that decodes but is too large says its size.
        EXPECT_EQ(refused.isValid(), !c.decodes && !c.bytes.isEmpty() && c.bytes != "not a picture");
    }
    // Calls the overload without the out-parameter and checks that a sampled pixel keeps its
    // colour through the PNG round trip.
    EXPECT_EQ(platform::decodeClipboardPicture(encoded(small, "PNG")).pixel(5, 5), small.pixel(5, 5));
}

TEST(ClipboardPicture, TheSystemClipboardTakesThePictureInItsFirstKnownFormatOnly)
{
    // A null service selects the system clipboard; the test clipboard is put back at the end so
    // later tests keep using it.
    platform::setClipboardService(nullptr); // the system clipboard itself
    QClipboard* cb = QGuiApplication::clipboard();
    QImage small(40, 30, QImage::Format_RGB32);
    small.fill(Qt::green);
    const QImage wide(20001, 1, QImage::Format_Mono);
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, QByteArray>> formats;
        bool picture;
    };
    const Case cases[] = {
        {"a PNG", {{"text/plain", "x"}, {"image/png", encoded(small, "PNG")}}, true},
        // Too wide as PNG; the icon form of the same picture is not taken instead.
        {"too wide, also offered as an icon",
         {{"image/png", encoded(wide, "PNG")}, {"image/ico", encoded(small, "ICO")}}, false},
        {"a format no reader knows, then a BMP", {{"image/x-nothing", "abc"}, {"image/bmp", encoded(small, "BMP")}},
         true},
        {"text only", {{"text/plain", "名片"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // QClipboard::setMimeData takes ownership of the data, so each case allocates a fresh
        // object and never deletes it.
        auto* data = new QMimeData;
        for (const auto& [format, bytes] : c.formats)
            data->setData(QString::fromLatin1(format), bytes);
        cb->setMimeData(data);
        // The icon case expects no picture: once the 20001-pixel PNG is refused, the later ICO is
        // not tried.
        EXPECT_EQ(!platform::clipboardService().image().isNull(), c.picture);
    }
    // Clearing the clipboard keeps the last case's data from reaching other tests.
    cb->clear();
    platform::setClipboardService(&testenv::clipboard());
}
