// Pictures in card files, through real files on disk: what decodes shows,
// what does not (other formats, BMPs shorter than their headers, pictures
// past the card's pixel budget) shows the placeholder and is written back
// byte for byte.
#include "document/cardfile.h"
#include "document/picturebytes.h"

#include "common/craftedpictures.h"
#include "common/testenv.h"
#include "platform/clipboard.h"
#include "platform/picturelimits.h"

#include <QBuffer>
#include <QImageWriter>

#include <gtest/gtest.h>

using namespace doc;
using testenv::bmpFile;

namespace {

CardItem logoItem(const QByteArray& bytes)
{
    CardItem it;
    it.Kind = KindImg;
    it.Width = 600;
    it.Height = 600;
    it.PictureBytes = bytes;
    return it;
}

// Writes a card of one logo per entry of `logos` and the background `back` to `path`.
void writeCard(const QString& path, const std::vector<QByteArray>& logos, const QByteArray& back)
{
    CardRec rec;
    rec.Width = StandardCardWidth;
    rec.Height = StandardCardHeight;
    rec.Items = {CardItem{}};
    for (const QByteArray& b : logos)
        rec.Items.push_back(logoItem(b));
    rec.Items.back().BackPictureBytes = back;
    QByteArray bytes;
    QString err;
    ASSERT_TRUE(WriteRecordBytes(qint16(rec.Items.size() - 1), rec, &bytes, &err)) << err.toStdString();
    ASSERT_TRUE(testenv::writeFile(path, bytes));
}

// Saves `m` to `path` and parses the file again.
CardRec saveAndParse(const CardDocument& m, const QString& path)
{
    QString err;
    EXPECT_TRUE(WriteCardFile(m, path, &err)) << err.toStdString();
    CardRec rec;
    EXPECT_TRUE(ParseCardFile(testenv::readFile(path), &rec, &err)) << err.toStdString();
    return rec;
}

QByteArray encoded(const QImage& img, const char* format)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(QImageWriter(&buf, format).write(img));
    return out;
}

QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 4 % 256, y * 4 % 256, (x ^ y) % 256));
    return img;
}

bool samePixels(const QImage& a, const QImage& b)
{
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(CardPictures, WhatDoesNotDecodeShowsThePlaceholderAndIsWrittenBackUnchanged)
{
    const QByteArray png = encoded(gradient(64, 64), "png");
    const QByteArray jpeg = encoded(gradient(64, 64), "jpeg");
    // An 8-bit run-length BMP: one run of four pixels of colour 5, then the end of the bitmap.
    const QByteArray rle = bmpFile(40, 64, 64, 8, 1, -1, QByteArray::fromHex("0405" "0001"));

    struct Row {
        const char* what;
        QByteArray bytes;
        bool decodes;
    };
    const std::vector<Row> rows = {
        {"BMP as this program writes it", pictureToBytes(gradient(5, 3)), true},
        {"1-bit BMP with a core header", bmpFile(12, 64, 64, 1), true},
        {"32-bit V5 BMP with colour masks", bmpFile(124, 16, 16, 32, 3), true},
        {"run-length BMP that ends early", rle, true},
        {"JPEG missing its last quarter (the decoder fills the rest)", jpeg.left(jpeg.size() * 3 / 4), true},
        {"WMF", testenv::wmfFile(), false},
        {"EMF", testenv::emfFile(), false},
        {"24-bit BMP with 2 of its 64 rows", bmpFile(40, 64, 64, 24, 0, 2 * 192), false},
        {"8-bit top-down BMP one byte short", bmpFile(40, 64, -64, 8, 0, 64 * 64 - 1), false},
        {"V5 BMP with colour masks one row short", bmpFile(124, 16, 16, 32, 3, 16 * 4 * 15), false},
        {"BMP header of 8000 x 8000 with 64 bytes of pixels", bmpFile(40, 8000, 8000, 24, 0, 64), false},
        {"BMP header of the largest sides a header holds", bmpFile(40, 0x7FFFFFFF, -0x7FFFFFFF, 32, 0, 64), false},
        {"PNG cut in half", png.left(png.size() / 2), false},
    };
    const QByteArray back = bmpFile(40, 300, 200, 24, 0, 1000); // short too

    const QString path = testenv::tempDir() + QStringLiteral("/图片.kvx");
    std::vector<QByteArray> logos;
    for (const Row& r : rows)
        logos.push_back(r.bytes);
    writeCard(path, logos, back);

    CardDocument m;
    QString err;
    ASSERT_TRUE(ReadCardFile(path, m, &err)) << err.toStdString();
    int undecoded = 1; // the background
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        const CardObject* o = m.Img.at(int(i) + 1);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Picture.isUndecoded(), !rows[i].decodes);
        if (rows[i].decodes) {
            EXPECT_FALSE(o->Picture.isNull());
        } else {
            ++undecoded;
            EXPECT_TRUE(samePixels(o->Picture, m.Img.templ().Picture));
        }
        // Decoded or not, the picture keeps the bytes it came with.
        EXPECT_EQ(o->Picture.fileBytes(), rows[i].bytes);
    }
    EXPECT_TRUE(m.CardPicture.isNull());
    EXPECT_EQ(m.CardPicture.fileBytes(), back);
    EXPECT_EQ(m.undecodedPictures(), undecoded);
    // The run-length picture's pixels that no run wrote are colour 0, whatever the memory held.
    const QImage& runs = m.Img.at(4)->Picture.image();
    EXPECT_EQ(runs.pixel(0, 63), qRgb(5, 5, 5));
    EXPECT_EQ(runs.pixel(4, 63), qRgb(0, 0, 0));
    EXPECT_EQ(runs.pixel(30, 0), qRgb(0, 0, 0));

    const CardRec saved = saveAndParse(m, testenv::tempDir() + QStringLiteral("/另存.kvx"));
    ASSERT_EQ(saved.Items.size(), rows.size() + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].what);
        const QByteArray& bytes = saved.Items[i + 1].PictureBytes;
        if (rows[i].decodes) {
            EXPECT_TRUE(samePixels(pictureFromBytes(bytes), m.Img.at(int(i) + 1)->Picture));
        }
        else
            EXPECT_EQ(bytes, rows[i].bytes);
    }
    EXPECT_EQ(saved.Items.back().BackPictureBytes, back);
}

TEST(CardPictures, ANewPictureReplacesTheKeptBytesACopyKeepsThem)
{
    const QString path = testenv::tempDir() + QStringLiteral("/wmf.kvx");
    writeCard(path, {testenv::wmfFile()}, testenv::emfFile());
    CardDocument m;
    ASSERT_TRUE(ReadCardFile(path, m, nullptr));
    ASSERT_EQ(m.undecodedPictures(), 2);

    const CardDocument copy = m;
    const QImage own = gradient(7, 5);
    m.Img.at(1)->Picture = own;
    m.CardPicture = QImage(); // as the card size dialog clears it
    EXPECT_EQ(m.undecodedPictures(), 0);

    const CardRec saved = saveAndParse(m, testenv::tempDir() + QStringLiteral("/new.kvx"));
    EXPECT_EQ(saved.Items[1].PictureBytes, pictureToBytes(own));
    EXPECT_TRUE(saved.Items[1].BackPictureBytes.isEmpty());

    const CardRec kept = saveAndParse(copy, testenv::tempDir() + QStringLiteral("/copy.kvx"));
    EXPECT_EQ(kept.Items[1].PictureBytes, testenv::wmfFile());
    EXPECT_EQ(kept.Items[1].BackPictureBytes, testenv::emfFile());
}

TEST(CardPictures, TheCardsPixelBudgetEndsDecodingInFileOrder)
{
    // Seventeen complete 1-bit pictures of 2048 x 2048 (4.2 million pixels
    // each): sixteen fill the budget exactly, the seventeenth and the
    // one-pixel background are past it.
    constexpr int Filling = 16;
    static_assert(Filling * qint64(2048) * 2048 == CardPixelBudget);
    const QByteArray big = bmpFile(40, 2048, 2048, 1);
    const QByteArray dot = pictureToBytes(gradient(1, 1));
    const QString path = testenv::tempDir() + QStringLiteral("/budget.kvx");
    writeCard(path, std::vector<QByteArray>(Filling + 1, big), dot);

    CardDocument m;
    ASSERT_TRUE(ReadCardFile(path, m, nullptr));
    for (int i = 1; i <= Filling; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(m.Img.at(i)->Picture.isUndecoded());
        EXPECT_EQ(m.Img.at(i)->Picture.size(), QSize(2048, 2048));
    }
    EXPECT_EQ(m.Img.at(Filling + 1)->Picture.fileBytes(), big);
    EXPECT_EQ(m.CardPicture.fileBytes(), dot);
    EXPECT_EQ(m.undecodedPictures(), 2);

    // The same background on a card of its own decodes.
    writeCard(path, {}, dot);
    ASSERT_TRUE(ReadCardFile(path, m, nullptr));
    EXPECT_EQ(m.CardPicture.size(), QSize(1, 1));
    EXPECT_EQ(m.undecodedPictures(), 0);
}

// A picture is checked by the size its reader will allocate, read from its
// headers before anything is decoded: a 35-byte GIF's 1 x 1 frame on a
// 65535 x 1000 screen is decoded into the whole screen, and an icon file
// whose directory says 256 x 256 may hold a PNG of any size. Past the
// card's side, however the picture comes (a card file, a file or the
// clipboard), no decode starts; within it it decodes.
TEST(CardPictures, PicturesAreCheckedByWhatTheirReaderAllocatesBeforeDecoding)
{
    const struct {
        const char* what;
        QByteArray bytes;
        QSize allocated;
    } cases[] = {
        {"GIF of a 1 x 1 frame on a 65535 x 1000 screen", testenv::gifFile(65535, 1000), {65535, 1000}},
        {"GIF without a screen, its frame at 30000, 7", testenv::gifFile(0, 0, 30000, 7), {30001, 8}},
        {"GIF of a 1 x 1 frame on a 4000 x 3 screen", testenv::gifFile(4000, 3), {4000, 3}},
        {"icon over an 8000 x 8000 PNG", testenv::icoFile(testenv::blankPng(8000, 8000)), {8000, 8000}},
        {"icon over a 30000 x 1 PNG", testenv::icoFile(testenv::blankPng(30000, 1), 16), {30000, 1}},
        {"icon over a 16 x 16 PNG", testenv::icoFile(testenv::blankPng(16, 16), 16), {16, 16}},
    };
    ASSERT_EQ(cases[0].bytes.size(), 35);
    const QString path = testenv::tempDir() + QStringLiteral("/大图.kvx");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::decodedPictureSize(c.bytes), c.allocated);

        // Brought to the card (a file, the clipboard): the card's side.
        const bool fitsCard = platform::sidesFitCard(c.allocated);
        qint64 decodes = platform::picturesDecoded();
        QSize refused;
        const QImage brought = pictureFromBytes(c.bytes, platform::MaxCardPictureSide, &refused);
        EXPECT_EQ(platform::picturesDecoded() - decodes, fitsCard ? 1 : 0);
        EXPECT_EQ(brought.isNull() ? QSize() : brought.size(), fitsCard ? c.allocated : QSize());
        EXPECT_EQ(refused, fitsCard ? QSize() : c.allocated);
        decodes = platform::picturesDecoded();
        refused = {};
        const QImage pasted = platform::decodeClipboardPicture(c.bytes, &refused);
        EXPECT_EQ(pasted.isNull() ? QSize() : pasted.size(), fitsCard ? c.allocated : QSize());
        EXPECT_EQ(refused, fitsCard ? QSize() : c.allocated);
        EXPECT_EQ(platform::picturesDecoded() - decodes, fitsCard ? 1 : 0);

        // In a card file: the same side, within the card's budget.
        writeCard(path, {c.bytes}, {});
        CardDocument m;
        decodes = platform::picturesDecoded();
        ASSERT_TRUE(ReadCardFile(path, m, nullptr));
        EXPECT_EQ(platform::picturesDecoded() - decodes, fitsCard ? 1 : 0);
        EXPECT_EQ(m.Img.at(1)->Picture.isUndecoded(), !fitsCard);
    }
}
