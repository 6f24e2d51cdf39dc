/*
 * Tests the card file format: the exact bytes written for known cards, round trips through memory
 * and through real files, what the reader refuses, what it mends or passes over on opening, and
 * how saving behaves when the disk refuses. Cards are built with place() and turned into bytes
 * with WriteCardBytes; they come back through ParseCardFile and then RebuildCard, or go through
 * WriteCardFile and ReadCardFile on disk. Records the writer would never make from a card are
 * built as CardRec values and encoded by recBytes, so the reader can be fed odd kinds, counts and
 * values. Damaged files are made by patching bytes at the offsets that header() lays out.
 */
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/picturebytes.h"
#include "platform/codec.h"
#include "platform/safefile.h"

#include "common/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <limits>

#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace doc;

namespace {

// Hex dump text to bytes; blanks and '|' are ignored.
QByteArray hex(const char* text)
{
    // Only hex digits are kept, so any separator works, not just blanks and '|'.
    // QByteArray::fromHex then pairs the remaining digits into bytes.
    QByteArray digits;
    for (const char* p = text; *p; ++p)
        if (std::isxdigit(static_cast<unsigned char>(*p)))
            digits += *p;
    return QByteArray::fromHex(digits);
}

QByteArray zeros(int n) { return QByteArray(n, '\0'); }

// Creates the kind's next element, makes it visible and appends it to the stacking list. The
// writer skips hidden objects and writes in stacking order, so every object a test wants in the
// file is made through here.
CardObject* place(CardDocument& m, ControlArray& arr)
{
    CardObject* o = loadNextElement(m, arr.kind(), 0);
    o->Visible = true;
    m.AddToZList(ObjRef{arr.kind(), o->Index});
    return o;
}

// The card's file image, as the program writes it.
QByteArray cardBytes(const CardDocument& m)
{
    QByteArray out;
    QString err;
    // A failure is reported with EXPECT rather than ASSERT, so the caller still gets whatever was
    // produced and the test goes on.
    EXPECT_TRUE(WriteCardBytes(m, &out, &err)) << err.toStdString();
    return out;
}

// The card's file as the reader finds it; its leading count goes to `*count`.
CardRec cardRecord(const CardDocument& m, qint16* count)
{
    // The leading count is read as a signed little-endian 16-bit value, as the file stores it. If
    // there are fewer than two bytes, it is reported as -1 instead of reading past the end.
    const QByteArray bytes = cardBytes(m);
    CardRec rec;
    QString err;
    EXPECT_TRUE(ParseCardFile(bytes, &rec, &err)) << err.toStdString();
    *count = bytes.size() >= 2 ? qFromLittleEndian<qint16>(bytes.constData()) : qint16(-1);
    return rec;
}

// A record the program would not write from a card, for the reader.
QByteArray recBytes(const CardRec& rec, qint16 leadingCount)
{
    QByteArray out;
    QString err;
    // leadingCount is written exactly as given, not derived from rec.Items, so reader tests can
    // make it disagree with the element array.
    EXPECT_TRUE(WriteRecordBytes(leadingCount, rec, &out, &err)) << err.toStdString();
    return out;
}



QImage tinyPicture(QRgb a, QRgb b)
{
    // A 3×2 picture with pixels (1,0) and (2,1) in the second colour. Mirroring it or swapping its
    // rows gives a different image, so a round trip that flips rows fails samePicture.
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(a);
    img.setPixel(1, 0, b);
    img.setPixel(2, 1, b);
    return img;
}

bool samePicture(const QImage& a, const QImage& b)
{
    // A null first picture never matches, so two missing pictures do not pass as equal. Both are
    // converted to RGB32 first, so a picture that comes back in another pixel format is still
    // compared by its pixels.
    return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

std::vector<std::pair<QString, int>> zlist(const CardDocument& m)
{
    std::vector<std::pair<QString, int>> out;
    // Walks only the first ZCount() entries and names each by its kind name and index, giving
    // pairs such as {"Lin", 1} to compare with an expected stacking order.
    for (int i = 0; i < m.ZCount(); ++i)
        out.emplace_back(m.ZList[size_t(i)].Name(), m.ZList[size_t(i)].Index);
    return out;
}

// The header of a standard white card followed by Items' descriptor.
QByteArray header(int leadingCount, int itemCount)
{
    // This is the layout the damaged-file cases rely on. Offset 0 holds the 2-byte little-endian
    // leading count, and the white card's fields follow from offset 2 (width at 2, height at 8).
    // Offset 32 holds the element array's dimension count, set to 1 here; offset 34 holds the
    // 32-bit element count; offset 38 holds a zero lower bound. The 42 bytes end where element 0
    // begins.
    QByteArray h;
    h += char(leadingCount & 0xFF);
    h += char((leadingCount >> 8) & 0xFF);
    h += hex("00 78 9f 45 ff ff cd 5c 3f 45 ff ff ff 00");
    h += zeros(16);
    h += hex("01 00");
    char c[4];
    qToLittleEndian<qint32>(itemCount, c);
    h += QByteArray(c, 4);
    h += zeros(4);
    return h;
}

// Overwrites with.size() bytes at the offset and keeps the length, unlike the inserted helper
// further down, which may remove and insert different amounts.
void patch(QByteArray& b, int offset, const QByteArray& with) { b.replace(offset, with.size(), with); }

// A card with one of every kind and a background picture.
struct EveryKind {
    CardDocument m;
    QImage logo = tinyPicture(qRgb(200, 10, 10), qRgb(10, 10, 200));
    QImage back = tinyPicture(qRgb(250, 240, 10), qRgb(0, 128, 0));
    // One object of each of the six kinds, placed in this order, so the stacking list read back is
    // Lin, Shape, Label, Field, Img, BoundImg, each at index 1. The values are deliberately off
    // the defaults so that a field lost or altered on the way through shows up.
    EveryKind()
    {
        // 4819.5 and 2721.6 are not whole numbers, so the round trip checks that the sides are
        // kept exactly as floats and not rounded.
        m.CardWidth = 4819.5f;
        m.CardHeight = 2721.6f;
        m.CardBackColor = 0x00336699;
        m.CardPicture = back;

        CardObject* line = place(m, m.Lin);
        line->X1 = 100;
        line->Y1 = 200.5f;
        line->X2 = -300;
        line->Y2 = 2721.6f;
        line->BorderColor = 0x000000FF;
        line->BorderStyle = 3;
        line->BorderWidth = 4;

        CardObject* shape = place(m, m.Shape);
        shape->Left = 50;
        shape->Top = 60;
        shape->Width = 700;
        shape->Height = 400;
        shape->FillStyle = 4;
        shape->BorderColor = 0x0000FF00;
        shape->BorderStyle = 2;
        shape->BorderWidth = 3;
        shape->BackColor = 0x00ABCDEF;
        shape->BackStyle = 1;
        shape->Shape = 4;

        CardObject* text = place(m, m.Label);
        text->Left = 600;
        text->Top = 300;
        text->Width = 1200;
        text->Height = 255;
        text->BackStyle = 1;
        text->BackColor = 0x00EEEEEE;
        text->ForeColor = 0x00112233;
        text->BorderStyle = 1;
        text->FontName = QStringLiteral("黑体");
        text->FontSize = 10.5f;
        text->FontBold = true;
        text->FontItalic = true;
        text->FontUnderline = true;
        text->Alignment = 2;
        text->Caption = QStringLiteral("总经理︵‥ A&B\n第二行");

        CardObject* sym = place(m, m.Field);
        sym->Left = 10;
        sym->Top = 20;
        sym->Width = 135;
        sym->Height = 165;
        sym->BackStyle = 0;
        sym->BackColor = 0x00FFFFFF;
        sym->ForeColor = 0x000000C0;
        sym->FontName = QStringLiteral("宋体");
        sym->FontSize = 12;
        sym->Alignment = 1;
        sym->Caption = QStringLiteral("☎");

        CardObject* img = place(m, m.Img);
        img->Left = 3000;
        img->Top = 100;
        img->Width = 900;
        img->Height = 880;
        img->Picture = logo;

        // The colour block is given a caption, a font and BackStyle 0 here. On reading, only its
        // place, size and colour come back, which the round-trip test checks against the block
        // template.
        CardObject* block = place(m, m.BoundImg);
        block->Left = 0;
        block->Top = 2500;
        block->Width = 4819.5f;
        block->Height = 221.6f;
        block->BackColor = 0x00805020;
        block->Caption = QStringLiteral("丢弃");
        block->FontName = QStringLiteral("黑体");
        block->FontSize = 20;
        block->BackStyle = 0;
        block->BorderStyle = 1;
    }
};

} // namespace

// ---------------------------------------------------------------- exact bytes

TEST(CardFileBytes, EmptyCardIsThe136BytesOfTheFormat)
{
    // 136 bytes in all: the 42-byte header with leading count 0 and element count 1, followed by
    // the 94 zero bytes of element 0, which every file carries.
    CardDocument m;
    const QByteArray expected = hex("00 00 00 78 9f 45 ff ff cd 5c 3f 45 ff ff ff 00"
                                    "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"
                                    "01 00 01 00 00 00 00 00 00 00") +
                                zeros(94);
    ASSERT_EQ(expected.size(), 136);
    EXPECT_EQ(cardBytes(m).toHex(' '), expected.toHex(' '));

    // The file written to disk must equal the in-memory bytes exactly, so WriteCardFile adds
    // nothing around them.
    const QString path = testenv::tempDir() + QStringLiteral("/空白.kvx");
    QString err;
    ASSERT_TRUE(WriteCardFile(m, path, &err)) << err.toStdString();
    EXPECT_EQ(testenv::readFile(path), expected);
}

TEST(CardFileBytes, OneLineCard)
{
    CardDocument m;
    CardObject* line = place(m, m.Lin);
    line->X1 = 100;
    line->Y1 = 200;
    line->X2 = 1100;
    line->Y2 = 200;
    line->BorderWidth = 1;
    line->BorderStyle = 1;
    line->BorderColor = 0;

    // The line is element 1, after the all-zero element 0, so header(1, 2) holds one object in the
    // leading count and two elements in the descriptor. A line with no strings or pictures takes
    // the same 94 bytes as element 0.
    const QByteArray item = hex("00 00 | 00 00 00 00 | 04 00 | 00 00 |"
                                "00 00 c8 42 00 00 48 43 00 80 89 44 00 00 48 43") +
                            zeros(16) + hex("01 00 01 00 00 00 00 00 00 00") + zeros(42);
    ASSERT_EQ(item.size(), 94);
    EXPECT_EQ(cardBytes(m).toHex(' '), (header(1, 2) + zeros(94) + item).toHex(' '));
}

TEST(CardFileBytes, TextInSongTiNineBold)
{
    CardDocument m;
    CardObject* t = place(m, m.Label);
    t->Left = 600;
    t->Top = 300;
    t->Width = 1200;
    t->Height = 255;
    t->BackStyle = 0;
    t->BackColor = 0x00FFFFFF;
    t->ForeColor = 0;
    t->FontName = QStringLiteral("宋体");
    t->FontSize = 9;
    t->FontBold = true;
    t->Caption = QStringLiteral("新标签1");

    // The font name and the caption are each a 2-byte length followed by their bytes, so this
    // element is 105 bytes long and the file is 42 + 94 + 105 = 241 bytes.
    const QByteArray item = hex("00 00 | 00 00 00 00 | 02 00 | 00 00") + zeros(16) +
                            hex("00 00 16 44 | 00 00 96 43 | 00 00 96 44 | 00 00 7f 43"
                                "00 00 | 00 00 00 00 | 00 00 00 00 | 00 00 | ff ff ff 00 | 00 00 00 00"
                                "04 00 cb ce cc e5 | 00 00 10 41 | ff ff 00 00 00 00 | 00 00 00 00"
                                "07 00 d0 c2 b1 ea c7 a9 31 | 00 00 | 00 00 | 00 00 | 00 00 | 00 00 | 00 00 | 00 00");
    const QByteArray expected = header(1, 2) + zeros(94) + item;
    ASSERT_EQ(expected.size(), 241);
    EXPECT_EQ(cardBytes(m).toHex(' '), expected.toHex(' '));

    // Read back: same caption, font, size and bold; LinkTimeout is the template's.
    CardRec rec;
    QString err;
    ASSERT_TRUE(ParseCardFile(expected, &rec, &err)) << err.toStdString();
    CardDocument back;
    RebuildCard(rec, back);
    const CardObject* r = back.Label.at(1);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Caption, QStringLiteral("新标签1"));
    EXPECT_EQ(r->FontName, QStringLiteral("宋体"));
    EXPECT_EQ(r->FontSize, 9.0f);
    EXPECT_TRUE(r->FontBold);
    EXPECT_EQ(r->LinkTimeout, 50);
    // AutoSize is not taken from the file; a text read back has it off.
    EXPECT_FALSE(r->AutoSize);
}

TEST(CardFileBytes, BackgroundPictureGoesIntoTheLastElement)
{
    const QImage pic = tinyPicture(qRgb(1, 2, 3), qRgb(250, 251, 252));
    // The expected file is built from the same BMP bytes the writer stores. len is their size,
    // written as the 32-bit little-endian count that comes before the picture bytes.
    const QByteArray bmp = pictureToBytes(pic);
    ASSERT_TRUE(bmp.startsWith("BM"));
    char len[4];
    qToLittleEndian<qint32>(qint32(bmp.size()), len);

    {
        SCOPED_TRACE("no objects: the picture rides in Items(0)");
        CardDocument m;
        m.CardPicture = pic;
        // Element 0 grows beyond 94 bytes: 84 leading bytes, an empty first picture field, then
        // the background picture field (one dimension, the count and a zero lower bound) followed
        // by the BMP, and finally the six bytes of the trailing fields.
        const QByteArray item0 = zeros(84) + hex("00 00 01 00") + QByteArray(len, 4) + zeros(4) + bmp + zeros(6);
        const QByteArray bytes = cardBytes(m);
        // header(0, 1): no objects and a single element, which carries the picture.
        EXPECT_EQ(bytes.toHex(' '), (header(0, 1) + item0).toHex(' '));

        CardRec rec;
        ASSERT_TRUE(ParseCardFile(bytes, &rec, nullptr));
        CardDocument back;
        RebuildCard(rec, back);
        EXPECT_EQ(back.ZCount(), 0);
        // A file holding only the picture still opens with the standard card sides and a white
        // background.
        EXPECT_EQ(back.CardWidth, StandardCardWidth);
        EXPECT_EQ(back.CardHeight, StandardCardHeight);
        EXPECT_EQ(back.CardBackColor, 0x00FFFFFFu);
        EXPECT_TRUE(samePicture(back.CardPicture, pic));
    }
    {
        SCOPED_TRACE("three objects: the picture rides in Items(3)");
        CardDocument m;
        m.CardPicture = pic;
        place(m, m.Lin);
        place(m, m.Shape);
        place(m, m.BoundImg);
        qint16 n = 0;
        const CardRec rec = cardRecord(m, &n);
        // The leading count is the number of objects, 3, while Items holds 4 because element 0
        // comes first. Only the last element carries the background picture.
        EXPECT_EQ(n, 3);
        ASSERT_EQ(rec.Items.size(), 4u);
        EXPECT_TRUE(rec.Items[0].BackPictureBytes.isEmpty());
        EXPECT_TRUE(rec.Items[1].BackPictureBytes.isEmpty());
        EXPECT_TRUE(rec.Items[2].BackPictureBytes.isEmpty());
        EXPECT_EQ(rec.Items[3].BackPictureBytes, bmp);
        // The file ends with the last element's picture and its three trailing fields.
        EXPECT_TRUE(cardBytes(m).endsWith(bmp + zeros(6)));
    }
}

// ---------------------------------------------------------------- round trips

TEST(CardFileRoundTrip, EveryKindComesBackThroughARealFile)
{
    EveryKind src;
    const QString path = testenv::tempDir() + QStringLiteral("/全部.kvx");
    QString err;
    ASSERT_TRUE(WriteCardFile(src.m, path, &err)) << err.toStdString();

    CardDocument m;
    ObjRef last;
    // last receives the reference of the topmost object read, which here is the block placed last.
    ASSERT_TRUE(ReadCardFile(path, m, &err, &last)) << err.toStdString();

    EXPECT_EQ(m.CardWidth, 4819.5f);
    EXPECT_EQ(m.CardHeight, 2721.6f);
    EXPECT_EQ(m.CardBackColor, 0x00336699u);
    EXPECT_TRUE(samePicture(m.CardPicture, src.back));

    const std::vector<std::pair<QString, int>> order = {
        {"Lin", 1}, {"Shape", 1}, {"Label", 1}, {"Field", 1}, {"Img", 1}, {"BoundImg", 1}};
    EXPECT_EQ(zlist(m), order);
    EXPECT_EQ(last, (ObjRef{KindBoundImg, 1}));
    // Each kind's count field is 1, matching the single object read back for each kind.
    for (qint16 c : {m.LinCount, m.ShapeCount, m.LabelCount, m.FieldCount, m.ImgCount, m.BoundImgCount})
        EXPECT_EQ(c, 1);

    const CardObject* line = m.Lin.at(1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->X1, 100.0f);
    EXPECT_EQ(line->Y1, 200.5f);
    EXPECT_EQ(line->X2, -300.0f);
    EXPECT_EQ(line->Y2, 2721.6f);
    EXPECT_EQ(line->BorderColor, 0x000000FFu);
    EXPECT_EQ(line->BorderStyle, 3);
    EXPECT_EQ(line->BorderWidth, 4);

    const CardObject* shape = m.Shape.at(1);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Left, 50.0f);
    EXPECT_EQ(shape->Top, 60.0f);
    EXPECT_EQ(shape->Width, 700.0f);
    EXPECT_EQ(shape->Height, 400.0f);
    EXPECT_EQ(shape->FillStyle, 4);
    EXPECT_EQ(shape->BorderColor, 0x0000FF00u);
    EXPECT_EQ(shape->BorderStyle, 2);
    EXPECT_EQ(shape->BorderWidth, 3);
    EXPECT_EQ(shape->BackColor, 0x00ABCDEFu);
    EXPECT_EQ(shape->BackStyle, 1);
    EXPECT_EQ(shape->Shape, 4);

    // Both text kinds are checked against the same list of properties, each compared with the
    // source object of that kind.
    for (ObjectKind kind : {KindLabel, KindField}) {
        SCOPED_TRACE(arrayNameOfKind(kind).toStdString());
        const CardObject* want = src.m.object(ObjRef{kind, 1});
        const CardObject* got = m.object(ObjRef{kind, 1});
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->Left, want->Left);
        EXPECT_EQ(got->Top, want->Top);
        EXPECT_EQ(got->Width, want->Width);
        EXPECT_EQ(got->Height, want->Height);
        EXPECT_EQ(got->BackStyle, want->BackStyle);
        EXPECT_EQ(got->BackColor, want->BackColor);
        EXPECT_EQ(got->ForeColor, want->ForeColor);
        EXPECT_EQ(got->BorderStyle, want->BorderStyle);
        EXPECT_EQ(got->FontName, want->FontName);
        EXPECT_EQ(got->FontSize, want->FontSize);
        EXPECT_EQ(got->FontBold, want->FontBold);
        EXPECT_EQ(got->FontItalic, want->FontItalic);
        EXPECT_EQ(got->FontUnderline, want->FontUnderline);
        EXPECT_EQ(got->Alignment, want->Alignment);
        EXPECT_EQ(got->Caption, want->Caption);
        // Objects from a file: the template's LinkTimeout, no auto size, no tool tip.
        EXPECT_EQ(got->LinkTimeout, 50);
        EXPECT_FALSE(got->AutoSize);
        EXPECT_TRUE(got->ToolTipText.isEmpty());
        EXPECT_TRUE(got->Visible);
        EXPECT_EQ(got->Tag, QStringLiteral("0"));
    }

    const CardObject* img = m.Img.at(1);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->Left, 3000.0f);
    EXPECT_EQ(img->Width, 900.0f);
    EXPECT_EQ(img->Height, 880.0f);
    EXPECT_TRUE(samePicture(img->Picture, src.logo));
    // An image read from a file has Stretch set.
    EXPECT_TRUE(img->Stretch);

    // A colour block keeps only its place, size and colour; the rest is the template's.
    const CardObject* block = m.BoundImg.at(1);
    const CardObject& tpl = m.BoundImg.templ();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Top, 2500.0f);
    EXPECT_EQ(block->Width, 4819.5f);
    EXPECT_EQ(block->Height, 221.6f);
    EXPECT_EQ(block->BackColor, 0x00805020u);
    EXPECT_EQ(block->Caption, tpl.Caption);
    EXPECT_EQ(block->FontName, tpl.FontName);
    EXPECT_EQ(block->FontSize, tpl.FontSize);
    // BackStyle comes back as 1 even though the source block was written with 0.
    EXPECT_EQ(block->BackStyle, 1);
    EXPECT_EQ(block->BorderStyle, tpl.BorderStyle);
    EXPECT_EQ(block->LinkTimeout, 50);
}

// The file image in memory is the file: one writer for both, pictures
// (a logo, the background) and every kind of object included.
TEST(CardFileWriter, TheImageInMemoryIsTheFileByteForByte)
{
    EveryKind src;
    const QString path = testenv::tempDir() + QStringLiteral("/同一.kvx");
    QString err;
    ASSERT_TRUE(WriteCardFile(src.m, path, &err)) << err.toStdString();
    const QByteArray file = testenv::readFile(path);
    // More than 136 bytes shows that the pictures and objects were written, not just the empty
    // frame.
    ASSERT_GT(file.size(), 136);
    EXPECT_EQ(cardBytes(src.m), file);
}

TEST(CardFileRoundTrip, WritingWhatWasReadGivesTheSameBytes)
{
    EveryKind src;
    src.m.BoundImg.unload(1); // a colour block's font and caption are not kept by design
    const QByteArray first = cardBytes(src.m);
    CardRec rec;
    QString err;
    ASSERT_TRUE(ParseCardFile(first, &rec, &err)) << err.toStdString();
    CardDocument m;
    RebuildCard(rec, m);
    // A second write from the rebuilt card must give the same bytes, so every field the reader
    // keeps is written back exactly. Comparing the hex form shows where a mismatch lies.
    EXPECT_EQ(cardBytes(m).toHex(' '), first.toHex(' '));
}

TEST(CardFileRoundTrip, CharactersOutsideGbkSurvive)
{
    CardDocument m;
    CardObject* t = place(m, m.Label);
    t->FontName = QStringLiteral("宋体");
    t->FontSize = 9;
    // The emoji and the U+20000 ideograph have no plain GBK code, yet the caption read back equals
    // the one that was set.
    t->Caption = QStringLiteral("︵‥ 𠀀 😀 é");
    CardRec rec;
    ASSERT_TRUE(ParseCardFile(cardBytes(m), &rec, nullptr));
    ASSERT_EQ(rec.Items.size(), 2u);
    EXPECT_EQ(rec.Items[1].Caption, t->Caption);
    EXPECT_EQ(platform::toGbk(QStringLiteral("︵‥")).size(), 4); // plain GBK, two bytes each
}

TEST(CardFileWriter, PassesOverCutAndUnloadedObjectsAndKeepsTheOrder)
{
    CardDocument m;
    place(m, m.Lin);
    place(m, m.Label)->Caption = QStringLiteral("甲");
    place(m, m.Shape);
    place(m, m.Label)->Caption = QStringLiteral("乙");
    place(m, m.Img);
    m.Shape.at(1)->Visible = false; // cut: hidden, still loaded
    m.Img.unload(1);                // creation undone: the entry stays in ZList
    // Bring the line to the front: stacking order, not creation order, decides.
    std::rotate(m.ZList.begin(), m.ZList.begin() + 1, m.ZList.begin() + m.ZCount());

    // Of the five objects placed, the hidden shape and the unloaded image are left out, so the
    // count is 3. After the rotate the list runs 甲, Shape, 乙, Img, Lin; the end of the list is the
    // front, so the written order is 甲, 乙, then the line.
    qint16 n = 0;
    const CardRec rec = cardRecord(m, &n);
    ASSERT_EQ(n, 3);
    ASSERT_EQ(rec.Items.size(), 4u);
    EXPECT_EQ(rec.Items[1].Kind, KindLabel);
    EXPECT_EQ(rec.Items[1].Caption, QStringLiteral("甲"));
    EXPECT_EQ(rec.Items[2].Caption, QStringLiteral("乙"));
    EXPECT_EQ(rec.Items[3].Kind, KindLine);
    // The undo-only fields Name, Index and Section are written empty or zero in every element.
    for (const CardItem& it : rec.Items) {
        EXPECT_TRUE(it.Name.isEmpty());
        EXPECT_EQ(it.Index, 0);
        EXPECT_EQ(it.Section, 0);
    }

    CardDocument back;
    // Rebuilding numbers each kind from 1 in file order, so the two texts become Label 1 and Label
    // 2.
    RebuildCard(rec, back);
    const std::vector<std::pair<QString, int>> order = {{"Label", 1}, {"Label", 2}, {"Lin", 1}};
    EXPECT_EQ(zlist(back), order);
}

// ---------------------------------------------------------------- reader rules

TEST(CardFileReader, SkipsUnknownKindsReadsByTheDescriptorAndUsesTheOneCanvas)
{
    const QImage pic = tinyPicture(qRgb(9, 99, 199), qRgb(0, 0, 0));
    CardRec rec;
    rec.Width = 5103;
    rec.Height = 3061.8f;
    rec.BackColor = {0x00C0FFEE, 7, 7, 7, 7}; // reserved colours are ignored
    CardItem line;
    line.Kind = KindLine;
    line.X1 = 1;
    line.X2 = 2;
    line.BorderWidth = 1;
    CardItem three;
    three.Kind = 3;
    three.BackPictureBytes = pictureToBytes(pic); // still applied
    CardItem none;
    none.Kind = 0;
    none.Name = QStringLiteral("Label");
    CardItem text;
    text.Kind = KindLabel;
    text.Section = 5; // there is one canvas: the object lands on it
    text.FontName = QStringLiteral("宋体");
    text.FontSize = 9;
    text.Caption = QStringLiteral("文字");
    text.Name = QStringLiteral("Shape"); // undo-only fields are not read
    text.Index = 999;
    // The elements are: the unused element 0, a line, an element of kind 3, one of kind 0 named
    // Label, and a text whose Name, Index and Section differ from anything the reader uses.
    rec.Items = {CardItem{}, line, three, none, text};

    const QByteArray bytes = recBytes(rec, 77); // leading count disagrees with the descriptor
    CardRec parsed;
    QString err;
    ASSERT_TRUE(ParseCardFile(bytes, &parsed, &err)) << err.toStdString();
    // The parser keeps all five elements whatever their kind; deciding which objects to build is
    // left to RebuildCard.
    EXPECT_EQ(parsed.Items.size(), 5u);

    CardDocument m;
    place(m, m.Shape); // whatever was on the card goes
    m.CardPicture = tinyPicture(qRgb(1, 1, 1), qRgb(2, 2, 2));
    RebuildCard(parsed, m);
    // Only the line and the text are built. Kinds 3 and 0 give no object, and the shape placed
    // beforehand is gone, with its count back to 0.
    const std::vector<std::pair<QString, int>> order = {{"Lin", 1}, {"Label", 1}};
    EXPECT_EQ(zlist(m), order);
    EXPECT_EQ(m.ShapeCount, 0);
    EXPECT_EQ(m.Shape.at(1), nullptr);
    EXPECT_EQ(m.CardBackColor, 0x00C0FFEEu);
    // The picture from the kind 3 element also replaces the one m held before the rebuild.
    EXPECT_TRUE(samePicture(m.CardPicture, pic));
    ASSERT_NE(m.Label.at(1), nullptr);
    // Every object read from a file gets the Tag "0".
    EXPECT_EQ(m.Label.at(1)->Tag, QStringLiteral("0"));
    EXPECT_EQ(m.Label.at(1)->Caption, QStringLiteral("文字"));
}

TEST(CardFileReader, UndecodablePicturesLeaveTheTemplatePicture)
{
    CardRec rec;
    rec.Width = 5103;
    rec.Height = 3061.8f;
    CardItem logo;
    logo.Kind = KindImg;
    logo.Width = 500;
    logo.Height = 500;
    // Both byte strings begin with a known image signature but have no valid image body after it.
    logo.PictureBytes = "BM this is not a bitmap";
    logo.BackPictureBytes = "GIF89a broken";
    rec.Items = {CardItem{}, logo};
    CardRec parsed;
    ASSERT_TRUE(ParseCardFile(recBytes(rec, 1), &parsed, nullptr));
    CardDocument m;
    RebuildCard(parsed, m);
    ASSERT_NE(m.Img.at(1), nullptr);
    // The image keeps its template's picture and the card stays without one, while the read itself
    // still succeeds.
    EXPECT_TRUE(samePicture(m.Img.at(1)->Picture, m.Img.templ().Picture));
    EXPECT_TRUE(m.CardPicture.isNull());
}

TEST(CardFileReader, ValuesAnObjectCannotTakeKeepTheTemplateSetting)
{
    CardRec rec;
    rec.Width = 5103;
    rec.Height = 3061.8f;
    CardItem shape;
    shape.Kind = KindShape;
    shape.Left = 2.0e7f;
    shape.Top = 10;
    shape.Width = -40;
    shape.Height = 30;
    shape.BorderWidth = 0;
    CardItem line;
    line.Kind = KindLine;
    line.X1 = -3.0e9f;
    line.Y1 = 5;
    line.BorderWidth = -2;
    rec.Items = {CardItem{}, shape, line};
    CardRec parsed;
    ASSERT_TRUE(ParseCardFile(recBytes(rec, 2), &parsed, nullptr));
    CardDocument m;
    RebuildCard(parsed, m);
    const CardObject* s = m.Shape.at(1);
    const CardObject* l = m.Lin.at(1);
    ASSERT_TRUE(s && l);
    // 2.0e7 and -3.0e9 are far beyond any card side, and -40, 0 and -2 are not a width or border a
    // shape or line can have. Each such field falls back to the template on its own, while Top,
    // Height and Y1 of the same elements are still taken.
    EXPECT_EQ(s->Left, m.Shape.templ().Left);
    EXPECT_EQ(s->Top, 10.0f);
    EXPECT_EQ(s->Width, m.Shape.templ().Width);
    EXPECT_EQ(s->Height, 30.0f);
    EXPECT_EQ(s->BorderWidth, m.Shape.templ().BorderWidth);
    EXPECT_EQ(l->X1, m.Lin.templ().X1);
    EXPECT_EQ(l->Y1, 5.0f);
    EXPECT_EQ(l->BorderWidth, m.Lin.templ().BorderWidth);
}

TEST(CardFileReader, BorderWidthsPastTheLinePanelsWidestKeepTheTemplateWidth)
{
    // The line panel offers 1 to 20 pixels; a wider border from a file would
    // only make painting slow.
    struct Case {
        qint16 width;
        bool applied;
    };
    // 20, the widest the panel offers, is taken, and 21 already keeps the template width. 32767 is
    // the largest value a signed 16-bit field can hold.
    for (const Case c : {Case{1, true}, Case{7, true}, Case{20, true}, Case{21, false}, Case{8192, false},
                         Case{32767, false}}) {
        CardRec rec;
        rec.Width = 5103;
        rec.Height = 3061.8f;
        CardItem shape;
        shape.Kind = KindShape;
        shape.Width = 300;
        shape.Height = 300;
        shape.BorderWidth = c.width;
        CardItem line;
        line.Kind = KindLine;
        line.BorderWidth = c.width;
        rec.Items = {CardItem{}, shape, line};
        CardRec parsed;
        ASSERT_TRUE(ParseCardFile(recBytes(rec, 2), &parsed, nullptr));
        CardDocument m;
        RebuildCard(parsed, m);
        ASSERT_TRUE(m.Shape.at(1) && m.Lin.at(1));
        EXPECT_EQ(m.Shape.at(1)->BorderWidth, c.applied ? c.width : m.Shape.templ().BorderWidth) << c.width;
        EXPECT_EQ(m.Lin.at(1)->BorderWidth, c.applied ? c.width : m.Lin.templ().BorderWidth) << c.width;
    }
}

// Every card file holds at least the first, empty element: a file whose
// element array is missing or empty is no card file.
TEST(CardFileReader, NoElementsIsNoCardFile)
{
    // The first 32 bytes are the header up to the element array's descriptor. What follows is
    // either a descriptor with no dimensions or one dimension holding zero elements.
    for (const QByteArray& items : {hex("00 00"), hex("01 00 00 00 00 00 00 00 00 00")}) {
        const QByteArray b = header(0, 1).left(32) + items;
        CardRec rec;
        QString err;
        EXPECT_FALSE(ParseCardFile(b, &rec, &err));
        EXPECT_TRUE(err.startsWith(QStringLiteral("文件已损坏"))) << err.toStdString();
    }
}

TEST(CardFileReader, MostObjectsAFileMayHold)
{
    // 32767 lines fill the line array exactly; one element more is refused.
    CardItem line;
    line.Kind = KindLine;
    line.BorderWidth = 1;
    QByteArray oneLine;
    {
        CardRec r;
        r.Width = r.Height = 100;
        r.Items = {line};
        // A record whose only element is the line, with its 42-byte header cut off, leaves exactly
        // one 94-byte line element to repeat.
        oneLine = recBytes(r, 0).mid(42);
    }
    ASSERT_EQ(oneLine.size(), 94);
    // zeros(94) is element 0, followed by MaxCardItems lines, so the descriptor must count
    // MaxCardItems + 1 elements.
    const QByteArray body = zeros(94) + oneLine.repeated(MaxCardItems);

    CardRec rec;
    QString err;
    ASSERT_TRUE(ParseCardFile(header(0, MaxCardItems + 1) + body, &rec, &err)) << err.toStdString();
    CardDocument m;
    RebuildCard(rec, m);
    EXPECT_EQ(m.LinCount, MaxCardItems);
    EXPECT_EQ(m.ZCount(), MaxCardItems);

    // One more line, with a matching count, is refused while parsing, before anything is built.
    EXPECT_FALSE(ParseCardFile(header(0, MaxCardItems + 2) + body + oneLine, &rec, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("过多"))) << err.toStdString();
}

TEST(CardFileReader, FilesFromAnotherEncoderReadAsWritten)
{
    // The seed files beside this test were made by a separate encoder of the format.
    const QString data = QStringLiteral(VELMORA_SOURCE_DIR "/tests/document/data/");
    QString err;
    {
        CardDocument m;
        ASSERT_TRUE(ReadCardFile(data + "empty.kvx", m, &err)) << err.toStdString();
        EXPECT_EQ(m.ZCount(), 0);
        // Reading a file and writing it again must reproduce the other encoder's bytes, so the two
        // writers agree on every byte of these files.
        EXPECT_EQ(cardBytes(m), testenv::readFile(data + "empty.kvx"));
    }
    {
        CardDocument m;
        ASSERT_TRUE(ReadCardFile(data + "line.kvx", m, &err)) << err.toStdString();
        ASSERT_EQ(m.ZCount(), 1);
        EXPECT_EQ(m.Lin.at(1)->X2, 1100.0f);
        EXPECT_EQ(cardBytes(m), testenv::readFile(data + "line.kvx"));
    }
    {
        CardDocument m;
        ASSERT_TRUE(ReadCardFile(data + "mixed.kvx", m, &err)) << err.toStdString();
        const std::vector<std::pair<QString, int>> order = {{"Label", 1}, {"Shape", 1}, {"Img", 1}};
        EXPECT_EQ(zlist(m), order);
        EXPECT_EQ(m.Label.at(1)->Caption, QStringLiteral("新标签1"));
        EXPECT_EQ(m.Label.at(1)->FontName, QStringLiteral("宋体"));
        EXPECT_TRUE(m.Label.at(1)->FontBold);
        EXPECT_EQ(m.Shape.at(1)->Shape, 3);
        EXPECT_EQ(m.Shape.at(1)->FillStyle, 4);
        // image() gives the decoded picture, which is 2×2 in this file.
        const QImage& logo = m.Img.at(1)->Picture.image();
        ASSERT_EQ(logo.size(), QSize(2, 2));
        EXPECT_EQ(logo.pixel(0, 1), qRgb(255, 0, 0)); // bottom-up rows, BGR triples
        EXPECT_EQ(logo.pixel(1, 1), qRgb(0, 0, 255));
        ASSERT_EQ(m.CardPicture.size(), QSize(1, 1));
        EXPECT_EQ(m.CardPicture.image().pixel(0, 0), qRgb(240, 220, 200));
        // The pictures go back with the bytes they came with.
        EXPECT_EQ(cardBytes(m).toHex(' '), testenv::readFile(data + "mixed.kvx").toHex(' '));
    }
}

// ---------------------------------------------------------------- long strings

TEST(CardFileStrings, TheWriterRefusesAStringTooLongForItsLengthFieldAndKeepsTheOldFile)
{
    const QString dir = testenv::tempDir() + QStringLiteral("/long");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/名片.kvx");
    CardDocument m;
    CardObject* t = place(m, m.Label);
    t->FontName = QStringLiteral("宋体");
    t->FontSize = 9;

    // 16383 Chinese characters and one letter: 32767 bytes, the most a string holds.
    t->Caption = QString(16383, QChar(0x4E2D)) + QLatin1Char('a');
    // The arithmetic: 16383 characters of two bytes each plus one single-byte letter gives 16383 ×
    // 2 + 1 = 32767 bytes.
    QString err;
    ASSERT_TRUE(WriteCardFile(m, path, &err)) << err.toStdString();
    const QByteArray saved = testenv::readFile(path);
    CardDocument back;
    ASSERT_TRUE(ReadCardFile(path, back, &err)) << err.toStdString();
    EXPECT_EQ(back.Label.at(1)->Caption, t->Caption);

    // One byte more: the save fails with a reason and the file on disk stays as it was.
    t->Caption = QString(16384, QChar(0x4E2D));
    EXPECT_FALSE(WriteCardFile(m, path, &err));
    EXPECT_TRUE(err.contains(QStringLiteral("太长"))) << err.toStdString();
    EXPECT_EQ(testenv::readFile(path), saved);
    // Only the card file is in the folder, so the failed save left no temporary or partial file
    // behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("名片.kvx")});
}

// The length is a signed 16-bit number: the reader takes what the writer
// stores, 32767 bytes at most, and a longer string (a negative length) is damage.
TEST(CardFileStrings, TheReaderTakesTheLengthsTheWriterStores)
{
    CardRec rec;
    rec.Width = 5103;
    rec.Height = 3061.8f;
    CardItem text;
    text.Kind = KindLabel;
    text.FontSize = 9;
    text.Caption = QStringLiteral("@@@@");
    rec.Items = {CardItem{}, text};
    const QByteArray b = recBytes(rec, 1);
    // The caption's length field and bytes are found by their content, so the test does not depend
    // on where the element puts them.
    const int at = b.indexOf(QByteArray("\x04\x00@@@@", 6));
    ASSERT_GT(at, 0);
    // 32767 is the largest positive signed 16-bit length. 32768 and 40000 both have the top bit
    // set, so they read as negative.
    for (const auto& [length, opens] : {std::pair{32767, true}, std::pair{32768, false}, std::pair{40000, false}}) {
        SCOPED_TRACE(length);
        // The caption is exactly length bytes long and ends in a two-byte character, so the last
        // byte the length covers is that character's second half.
        const QByteArray caption = QByteArray(length - 2, 'x') + "\xd6\xd0"; // ends in 中
        // The length is stored little-endian, low byte first.
        const char field[2] = {char(length & 0xFF), char(length >> 8)};
        QByteArray file = b;
        // The 2-byte length and the four @ bytes are replaced by the new length and caption, and
        // the file grows to fit.
        file.replace(at, 6, QByteArray(field, 2) + caption);
        CardRec parsed;
        QString err;
        EXPECT_EQ(ParseCardFile(file, &parsed, &err), opens) << err.toStdString();
        // When the length is refused, the expected message names the byte offset of the length
        // field and the length as written: 40000, not a negative value.
        if (opens) {
            EXPECT_EQ(parsed.Items[1].Caption, QString(length - 2, QLatin1Char('x')) + QStringLiteral("中"));
        }
        else
            EXPECT_EQ(err, QStringLiteral("文件已损坏：第 %1 字节处的文字长度 %2 无效").arg(at).arg(length));
    }
}

// ---------------------------------------------------------------- hostile files

TEST(CardFileHostile, EveryTruncationIsAnErrorAndLeavesTheCardAlone)
{
    EveryKind src;
    // Without the background picture the file stays short; the loop below writes and reads one
    // file for each prefix length.
    src.m.CardPicture = QImage();
    const QByteArray whole = cardBytes(src.m);
    ASSERT_GT(whole.size(), 300);
    const QString path = testenv::tempDir() + QStringLiteral("/cut.kvx");

    CardDocument m;
    // This is a card already open, and its shape must survive every failed read.
    place(m, m.Shape)->Left = 1234;
    // Every prefix from 0 bytes up to one byte short of the whole file is refused by both the
    // parser and ReadCardFile. After each attempt the open card still has its single shape at Left
    // 1234.
    for (int len = 0; len < whole.size(); ++len) {
        SCOPED_TRACE(len);
        CardRec rec;
        QString err;
        EXPECT_FALSE(ParseCardFile(whole.left(len), &rec, &err));
        EXPECT_FALSE(err.isEmpty());
        ASSERT_TRUE(testenv::writeFile(path, whole.left(len)));
        EXPECT_FALSE(ReadCardFile(path, m, &err));
        ASSERT_NE(m.Shape.at(1), nullptr);
        EXPECT_EQ(m.Shape.at(1)->Left, 1234.0f);
        EXPECT_EQ(m.ZCount(), 1);
    }
    // Nothing may follow the record: such a file is no card file.
    CardRec rec;
    QString err;
    EXPECT_FALSE(ParseCardFile(whole + "trailing", &rec, &err));
    EXPECT_TRUE(err.startsWith(QStringLiteral("文件已损坏"))) << err.toStdString();
}

TEST(CardFileHostile, DamagedDescriptorsLengthsAndValuesAreErrors)
{
    // Both cards use offsets that follow from header(): element 0 starts at 42, and element 1 at
    // 136 = 42 + 94.
    const QByteArray empty = cardBytes(CardDocument{});
    QByteArray textCard;
    {
        CardDocument m;
        CardObject* t = place(m, m.Label);
        t->FontName.clear();
        t->FontSize = 9;
        textCard = cardBytes(m);
    }
    const int item1 = 136;
    const int fontSize = item1 + 64; // after an empty FontName

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // with overwrites bytes in place and keeps the size. inserted replaces `removed` bytes with w
    // of any length, shifting everything after it.
    auto with = [](QByteArray b, int at, const QByteArray& w) {
        patch(b, at, w);
        return b;
    };
    auto inserted = [](QByteArray b, int at, int removed, const QByteArray& w) {
        b.replace(at, removed, w);
        return b;
    };
    // The offsets used below: 32 is the dimension count, 34 the element count, 38 the lower bound,
    // and 42 the first 2-byte length in element 0. 42 + 84 and 42 + 86 are element 0's two picture
    // fields, and 2 and 8 are the card's width and height. Each case damages one of these, or the
    // font size, and nothing else.
    const std::vector<Case> cases = {
        {"Items count 0x7FFFFFFF", with(empty, 34, hex("ff ff ff 7f"))},
        {"Items count 2 with one element", with(empty, 34, hex("02 00 00 00"))},
        {"negative Items count", with(empty, 34, hex("ff ff ff ff"))},
        {"two dimensions", with(empty, 32, hex("02 00"))},
        {"negative dimensions", with(empty, 32, hex("ff ff"))},
        {"lower bound 5", with(empty, 38, hex("05 00 00 00"))},
        {"string longer than the rest", with(empty, 42, hex("ff ff"))},
        {"string of 32768 bytes, a negative length", inserted(empty, 42, 2, hex("00 80") + QByteArray(32768, 'a'))},
        {"picture count beyond the end", inserted(empty, 42 + 84, 2, hex("01 00 f0 ff ff 7f 00 00 00 00"))},
        {"negative picture count", inserted(empty, 42 + 86, 2, hex("01 00 fe ff ff ff 00 00 00 00"))},
        {"picture lower bound 1", inserted(empty, 42 + 86, 2, hex("01 00 01 00 00 00 01 00 00 00") + "x")},
        {"picture with three dimensions", inserted(empty, 42 + 86, 2, hex("03 00 01 00 00 00 00 00 00 00") + "x")},
        {"NaN width", with(empty, 2, hex("00 00 c0 7f"))},
        {"infinite height", with(empty, 8, hex("00 00 80 7f"))},
        {"width of 1000 mm", with(empty, 2, hex("00 c0 5d 47"))}, // 56768
        {"font size 0", with(textCard, fontSize, hex("00 00 00 00"))},
        {"font size 5000", with(textCard, fontSize, hex("00 40 9c 45"))},
        {"negative font size", with(textCard, fontSize, hex("00 00 10 c1"))},
        {"NaN font size", with(textCard, fontSize, hex("00 00 c0 7f"))},
        {"infinite font size", with(textCard, fontSize, hex("00 00 80 7f"))},
        {"empty file", QByteArray()},
    };
    // Every case must fail with a message that speaks of the file, not merely return false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardRec rec;
        QString err;
        EXPECT_FALSE(ParseCardFile(c.bytes, &rec, &err));
        EXPECT_FALSE(err.isEmpty());
        EXPECT_TRUE(err.contains(QStringLiteral("文件"))) << err.toStdString();
    }
    // The limits themselves are accepted.
    CardRec rec;
    EXPECT_TRUE(ParseCardFile(with(textCard, fontSize, hex("00 c0 cc 44")), &rec, nullptr)); // 1638 pt
    EXPECT_TRUE(ParseCardFile(with(textCard, fontSize, hex("00 00 80 3f")), &rec, nullptr)); // 1 pt
    // MaxCardSide itself is accepted as a width. One millimetre is 10 × 5.67 = 56.7 units, so 1000
    // mm is 56700, and the 56768 refused above lies just beyond it.
    float maxSide = MaxCardSide;
    char side[4];
    std::memcpy(side, &maxSide, 4);
    EXPECT_TRUE(ParseCardFile(with(empty, 2, QByteArray(side, 4)), &rec, nullptr));
}

TEST(CardFileIO, MissingFilesAndUnwritablePathsGiveReasons)
{
    CardDocument m;
    QString err;
    // A missing file gives this exact message.
    EXPECT_FALSE(ReadCardFile(testenv::tempDir() + QStringLiteral("/无此文件.kvx"), m, &err));
    EXPECT_EQ(err, QStringLiteral("文件不存在"));

    EXPECT_FALSE(WriteCardFile(m, testenv::tempDir() + QStringLiteral("/no/such/folder/x.kvx"), &err));
    EXPECT_FALSE(err.isEmpty());
    EXPECT_FALSE(WriteCardFile(m, testenv::tempDir(), &err)); // a folder, not a file
    EXPECT_FALSE(err.isEmpty());
}

// ---------------------------------------------------------------- what the reader mends

TEST(CardFileReader, NotANumberCountsOnlyWhereTheValueIsApplied)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CardRec rec;
    rec.Width = 5103;
    rec.Height = 3061.8f;
    CardItem zero; // element 0 is never applied
    zero.X1 = nan;
    zero.FontSize = inf;
    CardItem shape; // a shape has no ends and no font; a non-finite box keeps the template's
    shape.Kind = KindShape;
    shape.X1 = nan;
    shape.Y2 = -inf;
    shape.FontSize = nan;
    shape.Left = nan;
    shape.Top = 20;
    shape.Width = inf;
    shape.Height = 30;
    shape.BorderWidth = 1;
    CardItem block; // a colour block read from a file takes no font
    block.Kind = KindBoundImg;
    block.FontSize = nan;
    block.Left = 40;
    CardItem logo;
    logo.Kind = KindImg;
    logo.FontSize = inf;
    logo.X2 = nan;
    logo.Top = -inf;
    CardItem unknown;
    unknown.Kind = 9;
    unknown.Left = nan;
    unknown.FontSize = nan;
    rec.Items = {zero, shape, block, logo, unknown};

    CardRec parsed;
    QString err;
    // Parsing accepts non-finite values in fields the element's kind does not use, unlike the text
    // card's non-finite font size, which the damaged cases refuse.
    ASSERT_TRUE(ParseCardFile(recBytes(rec, 4), &parsed, &err)) << err.toStdString();
    CardDocument m;
    RebuildCard(parsed, m);
    // Three objects are built: the shape, the block and the image. Element 0 and kind 9 give none.
    EXPECT_EQ(m.ZCount(), 3);
    const CardObject* s = m.Shape.at(1);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Left, m.Shape.templ().Left);
    EXPECT_EQ(s->Top, 20.0f);
    EXPECT_EQ(s->Width, m.Shape.templ().Width);
    EXPECT_EQ(s->Height, 30.0f);
    ASSERT_NE(m.BoundImg.at(1), nullptr);
    EXPECT_EQ(m.BoundImg.at(1)->Left, 40.0f);
    EXPECT_EQ(m.BoundImg.at(1)->FontSize, m.BoundImg.templ().FontSize);
    ASSERT_NE(m.Img.at(1), nullptr);
    EXPECT_EQ(m.Img.at(1)->Top, m.Img.templ().Top);
}

TEST(CardFileReader, ASideUnderOneMillimetreOpensAsTheStandardSideWithOneNotice)
{
    const float oneMm = 10 * 5.67f; // the smallest side the card size dialog makes
    const struct {
        float width, height, wantWidth, wantHeight;
    } cases[] = {
        {0, 3000, StandardCardWidth, 3000},
        {4000, -5, 4000, StandardCardHeight},
        {0, -0.0f, StandardCardWidth, StandardCardHeight},
        {-1.0e30f, 0, StandardCardWidth, StandardCardHeight},
        {4000, 3000, 4000, 3000},
        // Sides no card of this program has: the bytes of a file that is no card.
        {1.0e-40f, 3000, StandardCardWidth, 3000},
        {4000, 56.0f, 4000, StandardCardHeight},
        {1.0f, 0.5f, StandardCardWidth, StandardCardHeight},
        {oneMm, oneMm, oneMm, oneMm},
    };
    // The same path is rewritten for each case.
    const QString path = testenv::tempDir() + QStringLiteral("/旧版.kvx");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        CardRec rec;
        rec.Width = c.width;
        rec.Height = c.height;
        CardItem line;
        line.Kind = KindLine;
        line.X2 = 900;
        line.BorderWidth = 1;
        rec.Items = {CardItem{}, line};
        ASSERT_TRUE(testenv::writeFile(path, recBytes(rec, 1)));

        CardDocument m;
        QString err;
        QStringList notices;
        ASSERT_TRUE(ReadCardFile(path, m, &err, nullptr, &notices)) << err.toStdString();
        EXPECT_EQ(m.CardWidth, c.wantWidth);
        EXPECT_EQ(m.CardHeight, c.wantHeight);
        EXPECT_EQ(m.ZCount(), 1);
        // A case counts as mended when either side changed. 0, -0.0, 1.0e-40, 56.0 and 0.5 are all
        // under 56.7 and are replaced, while exactly oneMm is kept.
        const bool mended = c.width != c.wantWidth || c.height != c.wantHeight;
        // There is one notice, not one per side: the third case mends both sides and still expects
        // a single notice.
        ASSERT_EQ(notices.size(), mended ? 1 : 0);
        if (mended) {
            EXPECT_TRUE(notices[0].contains(QStringLiteral("标准名片"))) << notices[0].toStdString();
        }
    }
}

// ---------------------------------------------------------------- what the writer refuses

TEST(CardFileWriter, RefusesACardItsReaderCouldNotOpenAndKeepsTheOldFile)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + QStringLiteral("/名片.kvx");
    QString err;
    // A valid file is saved first, so each refused save can be checked to leave its bytes
    // untouched.
    ASSERT_TRUE(WriteCardFile(CardDocument{}, path, &err)) << err.toStdString();
    const QByteArray saved = testenv::readFile(path);

    const struct {
        const char* what;
        void (*make)(CardDocument&);
        const char* says;
    } cases[] = {
        {"32768 objects",
         [](CardDocument& m) {
             for (int i = 0; i < MaxCardItems; ++i)
                 place(m, m.Lin)->BorderWidth = 1;
             // The card takes no further object and its count stays put ...
             EXPECT_EQ(loadNextElement(m, KindShape, 0), nullptr);
             m.AddToZList(ObjRef{KindLine, 1});
             EXPECT_EQ(m.ZCount(), MaxCardItems);
             // ... but a list built past it by hand is refused as well.
             CardObject* extra = m.Shape.load(1);
             // The shape loaded straight into its array is given the Tag and Visible a written
             // object has, then pushed onto ZList. That makes MaxCardItems + 1 entries, which the
             // writer must still refuse.
             extra->Tag = QStringLiteral("0");
             extra->Visible = true;
             m.ZList.push_back(ZEntry{KindShape, 1});
         },
         "32768 个对象"},
        // 16000 x 12000 pixels: 576 MB as a 24-bit BMP; refused before anything is encoded.
        {"a picture past the largest file",
         [](CardDocument& m) {
             // As a one-bit image it takes about 24 MB in memory (16000 × 12000 / 8 bytes); only
             // its BMP form would exceed the limit.
             QImage huge(16000, 12000, QImage::Format_Mono);
             huge.fill(1);
             place(m, m.Img)->Picture = huge;
         },
         "太大"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CardDocument m;
        c.make(m);
        EXPECT_FALSE(WriteCardFile(m, path, &err));
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.says))) << err.toStdString();
        EXPECT_EQ(testenv::readFile(path), saved);
        // No temporary file is left beside the card after a refusal.
        EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("名片.kvx")});
    }

    // The most objects a file holds are written and read back.
    CardDocument m;
    // Exactly MaxCardItems objects is the limit, and such a card must still save and open.
    for (int i = 0; i < MaxCardItems; ++i)
        place(m, m.Lin)->BorderWidth = 1;
    ASSERT_TRUE(WriteCardFile(m, path, &err)) << err.toStdString();
    CardDocument back;
    ASSERT_TRUE(ReadCardFile(path, back, &err)) << err.toStdString();
    EXPECT_EQ(back.ZCount(), MaxCardItems);
}

// ---------------------------------------------------------------- files on disk

TEST(CardFileIO, AHugeFileWithABadHeaderIsRefusedWithoutReadingTheRest)
{
    QByteArray head = cardBytes(CardDocument{});
    patch(head, 2, hex("00 00 c0 7f")); // a width that is not a number
    const QString path = testenv::tempDir() + QStringLiteral("/大.kvx");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(head), head.size());
        ASSERT_TRUE(f.resize(511 * 1024 * 1024)); // sparse: no disk space taken
    }
    // ru_maxrss is the peak resident size in kilobytes on Linux, so the check allows at most 64 MB
    // of growth while the 511 MB file is opened.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    CardDocument m;
    QString err;
    EXPECT_FALSE(ReadCardFile(path, m, &err));
    // The bad width is caught from the header alone.
    EXPECT_TRUE(err.contains(QStringLiteral("名片尺寸"))) << err.toStdString();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64 * 1024) << "KB more at the peak";

    // One byte past the largest card file: refused by its size.
    QFile f(path);
    // QFile::resize works on the closed file through its name. One byte past MaxCardFileBytes
    // makes ReadCardFile refuse the file by its size, with this exact message.
    ASSERT_TRUE(f.resize(MaxCardFileBytes + 1));
    EXPECT_FALSE(ReadCardFile(path, m, &err));
    EXPECT_EQ(err, QStringLiteral("文件太大，不是名片文件"));
}

// Bytes the heap has handed out and not taken back.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    // On glibc, uordblks counts the bytes handed out from the heap arenas and hblkhd counts those
    // in separately mapped blocks, so large allocations are included too.
    return m.uordblks + m.hblkhd;
}

TEST(CardFileIO, NothingOfALargeFileStaysInMemoryOnceItsCardIsGone)
{
    // A card with a logo of a few million pixels: a file of about 9 MB.
    CardDocument big;
    // 2000 × 1500 pixels come to about 9 MB as a 24-bit BMP (2000 × 1500 × 3 = 9,000,000 bytes).
    QImage logo(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            logo.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    CardObject* o = place(big, big.Img);
    o->Picture = logo;
    const QString bigPath = testenv::tempDir() + QStringLiteral("/大图.kvx");
    QString err;
    ASSERT_TRUE(WriteCardFile(big, bigPath, &err)) << err.toStdString();
    big.resetToNewCard();
    const qint64 fileSize = QFileInfo(bigPath).size();
    ASSERT_GT(fileSize, 8 << 20);
    // A small card read first: what any read sets up once is in place.
    CardDocument small;
    place(small, small.Img)->Picture = tinyPicture(qRgb(1, 2, 3), qRgb(4, 5, 6));
    const QString smallPath = testenv::tempDir() + QStringLiteral("/小图.kvx");
    ASSERT_TRUE(WriteCardFile(small, smallPath, &err)) << err.toStdString();

    CardDocument m;
    ASSERT_TRUE(ReadCardFile(smallPath, m, &err)) << err.toStdString();
    m.resetToNewCard();
    // before is taken on an empty card. After reading the 9 MB file and resetting again, the heap
    // may be at most 1 MiB larger.
    const size_t before = heapInUse();
    ASSERT_TRUE(ReadCardFile(bigPath, m, &err)) << err.toStdString();
    // The picture is checked first, so the read is known to have decoded it in full before memory
    // is measured.
    ASSERT_TRUE(samePicture(m.object(m.ZList.back().ref())->Picture.image(), logo));
    m.resetToNewCard(); // 新建
    const size_t after = heapInUse();
    EXPECT_LT(qint64(after) - qint64(before), qint64(1) << 20) << "bytes more in use than before the file was read";
}

TEST(CardFileIO, FoldersAndPipesAreNotRegularFiles)
{
    const QString dir = testenv::tempDir();
    const QString folder = dir + QStringLiteral("/x.kvx");
    const QString fifo = dir + QStringLiteral("/y.kvx");
    ASSERT_TRUE(QDir().mkpath(folder));
    // mkfifo makes a named pipe; opening it for reading would block until a writer appears.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    CardDocument m;
    QString err;
    for (const QString& path : {folder, fifo}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(ReadCardFile(path, m, &err)); // a pipe is never opened: no wait for a writer
        EXPECT_TRUE(err.contains(QStringLiteral("不是一个普通文件"))) << err.toStdString();
        EXPECT_FALSE(WriteCardFile(m, path, &err));
        EXPECT_TRUE(err.contains(QStringLiteral("不是一个普通文件"))) << err.toStdString();
    }
    // The failed write left the folder in place.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(CardFileIO, AFolderThatCannotBeWrittenIsNamed)
{
    // Root writes into any folder of a writable disk: it gets a read-only disk instead.
    testenv::ScratchDisk readOnlyDisk("64k", true);
    QString dir = readOnlyDisk.path();
    // Permission bits bind only a user other than root, so a non-root run uses the temp folder
    // instead, made read-and-search only.
    if (geteuid() != 0) {
        dir = testenv::tempDir();
        ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    // dir is empty when running as root and no read-only disk could be mounted.
    if (dir.isEmpty())
        GTEST_SKIP() << "cannot mount a read-only disk";
    QString err;
    EXPECT_FALSE(WriteCardFile(CardDocument{}, dir + QStringLiteral("/名片.kvx"), &err));
    EXPECT_TRUE(err.contains(QStringLiteral("不能写入"))) << err.toStdString();
    // The message names the folder, and on a read-only disk its wording is checked in full.
    EXPECT_TRUE(err.contains(dir)) << err.toStdString();
    if (!readOnlyDisk.path().isEmpty()) { // a read-only disk is said to be one
        EXPECT_EQ(err, QStringLiteral("文件夹“%1”所在的磁盘是只读的，不能写入").arg(dir));
    }
}

// The copies (and their notes) in the user's folder for them.
QStringList asideCopies() { return QDir(platform::keptCopiesFolder()).entryList(QDir::Files | QDir::Hidden); }

// The user's own card in a folder that takes no new file: saved in place,
// nothing left behind; on a disk that fills up while it is written, the old
// card comes back whole.
TEST(CardFileIO, AWritableCardInAFolderThatTakesNoNewFileIsSavedInPlace)
{
    // The test uses a 64 KB scratch disk when one can be mounted, and the temp folder otherwise.
    // The full-disk part at the end runs only on the disk.
    testenv::ScratchDisk disk("64k");
    const QString dir = disk.path().isEmpty() ? testenv::tempDir() : disk.path();
    const QString path = dir + QStringLiteral("/名片.kvx");
    CardDocument m;
    place(m, m.Label)->Caption = QStringLiteral("旧的");
    QString err;
    ASSERT_TRUE(WriteCardFile(m, path, &err)) << err.toStdString();
    const QByteArray old = testenv::readFile(path);
    const QStringList asideBefore = asideCopies();
    // The folder loses write permission, so no new file can be made in it, while the existing card
    // stays writable.
    ASSERT_TRUE(QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Writable gives the folder its write permission back when the test ends, including after a
    // skip or a failed assertion.
    struct Writable {
        QString dir;
        ~Writable() { QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner); }
    } writableAgain{dir};
    // NoOverride drops root's power to ignore the folder's mode; without that the folder checks
    // mean nothing, so the test is skipped.
    testenv::NoOverride asUser;
    if (!asUser.ok())
        GTEST_SKIP() << "root's override of file modes cannot be dropped here";
    // A new file cannot be made there.
    EXPECT_FALSE(WriteCardFile(m, dir + QStringLiteral("/新.kvx"), &err));
    EXPECT_TRUE(err.contains(QStringLiteral("不能写入"))) << err.toStdString();

    m.Label.at(1)->Caption = QStringLiteral("新的");
    // The existing card is overwritten in place: the save succeeds even though no new file can be
    // made beside it.
    ASSERT_TRUE(WriteCardFile(m, path, &err)) << err.toStdString();
    CardDocument back;
    ASSERT_TRUE(ReadCardFile(path, back, &err)) << err.toStdString();
    EXPECT_EQ(back.Label.at(1)->Caption, QStringLiteral("新的"));
    // The folder holds only the card, and the folder of kept copies gains nothing.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("名片.kvx")});
    EXPECT_EQ(asideCopies(), asideBefore);

    if (disk.path().isEmpty())
        return; // a disk that fills up needs root
    const QByteArray second = testenv::readFile(path);
    QImage logo(200, 200, QImage::Format_RGB32); // 120 KB as a BMP: more than the disk holds
    logo.fill(qRgb(10, 20, 30));
    place(m, m.Img)->Picture = logo;
    EXPECT_FALSE(WriteCardFile(m, path, &err));
    // The message is checked word for word; it reports the full disk and that the old contents
    // were put back.
    EXPECT_EQ(err, QStringLiteral("写入文件失败（磁盘空间不足），原文件已恢复"));
    // The card holds the second save's bytes again, and these differ from the first save's, so the
    // restore brought back the latest contents.
    EXPECT_EQ(testenv::readFile(path), second);
    EXPECT_NE(second, old);
    EXPECT_EQ(asideCopies(), asideBefore);
}

TEST(CardFileIO, AFullDiskSaysSoAndKeepsTheOldFile)
{
    // Mounting the disk needs root; elsewhere the test is skipped.
    testenv::ScratchDisk disk("64k");
    if (disk.path().isEmpty())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString path = disk.path() + QStringLiteral("/名片.kvx");
    CardDocument m;
    QString err;
    ASSERT_TRUE(WriteCardFile(m, path, &err)) << err.toStdString();
    const QByteArray saved = testenv::readFile(path);

    // 200 × 200 × 3 = 120,000 bytes as a BMP, more than the 64 KB disk holds.
    QImage logo(200, 200, QImage::Format_RGB32); // 120 KB as a BMP
    logo.fill(qRgb(10, 20, 30));
    place(m, m.Img)->Picture = logo;
    // The save fails on the full disk while a plain new file would still be attempted here, since
    // the folder is writable.
    EXPECT_FALSE(WriteCardFile(m, path, &err));
    EXPECT_EQ(err, QStringLiteral("写入文件失败（磁盘空间不足）"));
    EXPECT_EQ(testenv::readFile(path), saved);
    // The old file keeps its bytes and no partial file remains on the disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("名片.kvx")});
}
