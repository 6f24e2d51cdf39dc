#include "document/cardfile.h"

#include "document/bmpwriter.h"
#include "document/creators.h"
#include "document/picturebytes.h"
#include "document/properties.h"
#include "platform/codec.h"
#include "platform/ioerrors.h"
#include "platform/safefile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>


namespace doc {

namespace {
// The fixed start of every file: the count, the card record's numbers and
// Items' descriptor.
constexpr qsizetype HeaderBytes = 42;
// The smallest serialised CardItem: numbers only, every string and array empty.
constexpr qsizetype MinItemBytes = 94;
} // namespace

// ---------------------------------------------------------------- building

namespace {

// The objects a file records, bottom first: those on the card canvas (Tag
// "0") that are loaded and shown.
std::vector<const CardObject*> fileObjects(const CardDocument& m)
{
    // Every entry of the list: past 32767 objects the record is one the
    // writer refuses.
    const size_t entries = m.ZList.size();
    std::vector<const CardObject*> out;
    out.reserve(entries);
    for (size_t i = 0; i < entries; ++i) {
        const CardObject* o = m.object(m.ZList[i].ref());
        if (o && o->Visible && o->Tag == QLatin1String("0"))
            out.push_back(o);
    }
    return out;
}

// The card's own fields of its record; no elements yet.
CardRec recordHead(const CardDocument& m)
{
    CardRec rec;
    rec.Width = m.CardWidth;
    rec.ShowFlag = -1; // the card canvas is always shown
    rec.Height = m.CardHeight;
    rec.BackColor = {m.CardBackColor, 0, 0, 0, 0};
    return rec;
}

// The element of an object, without its picture. What reading left at the
// template's value goes back as the object's file had it.
void fillItem(const CardDocument& m, const CardObject& o, CardItem& it)
{
    it = CardItem{};
    it.Kind = o.Kind;
    it.Section = 0;
    const PropUses& uses = propUses(o.Kind);
    copyToItem(uses.FileWrite, o, it);
    const ControlArray* array = m.array(o.Kind);
    if (!o.FileRecord || !array)
        return;
    CardObject filed;
    for (Prop p : uses.FileKept) {
        if (!sameValue(p, o, array->templ()))
            continue;
        copyFromItem(p, *o.FileRecord, filed);
        copyToItem(p, filed, it);
    }
}

// The count a file starts with: the object elements, at most MaxCardItems.
qint16 fileItemCount(size_t objects) { return qint16(std::min<size_t>(objects, MaxCardItems)); }

// ---------------------------------------------------------------- writing

// Little-endian values into room a Writer gave.
class Fields {
public:
    explicit Fields(char* at) : p_(at) {}
    Fields& i16(qint16 v) { return put(v); }
    Fields& i32(qint32 v) { return put(v); }
    Fields& u32(quint32 v) { return put(v); }
    Fields& f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return put(bits);
    }
    const char* end() const { return p_; }

private:
    template <typename T> Fields& put(T v)
    {
        qToLittleEndian<T>(v, p_);
        p_ += sizeof(T);
        return *this;
    }
    char* p_;
};

// Serialises the file image little-endian: every byte but the pictures'
// into memory, each string encoded once, and the pictures as references to
// their images or bytes, put in their places when the image is written out.
// The size is known before anything is written. The first failure (a value
// the file cannot hold) sets the message; nothing is kept after it. Past
// MaxCardFileBytes the bytes are only counted, for the message.
class Writer {
public:
    void i16(qint16 v) { fields(2, [&](Fields& f) { f.i16(v); }); }
    void i32(qint32 v) { fields(4, [&](Fields& f) { f.i32(v); }); }
    void u32(quint32 v) { fields(4, [&](Fields& f) { f.u32(v); }); }
    void f32(float v) { fields(4, [&](Fields& f) { f.f32(v); }); }
    // `n` bytes of numbers, which `fill` puts into the Fields it is given.
    template <typename Fill> void fields(qsizetype n, Fill&& fill)
    {
        if (!ok())
            return;
        Fields f(room(n));
        fill(f);
        Q_ASSERT(f.end() == body_.constData() + used_);
        counted(n);
    }

    // A string the same as the last one given as `Repeats` (a font name) is not encoded again.
    enum Kind { Once, Repeats };
    void str(const QString& s, const char* what, Kind kind = Once)
    {
        if (s.isEmpty())
            return i16(0);
        if (kind == Repeats && s == repeated_)
            return bytes(repeatedBytes_);
        if (!ok())
            return;
        const qsizetype lengthAt = used_;
        room(2 + platform::maxGbkBytes(s.size()));
        const char* start = body_.constData() + lengthAt + 2;
        const qsizetype n = platform::toGbk(QStringView(s), body_.data() + lengthAt + 2) - start;
        used_ = lengthAt + 2 + n;
        if (n > MaxStringBytes) {
            fail(QStringLiteral("%1太长（%2 字节，最多 %3 字节），无法保存")
                     .arg(QString::fromUtf8(what))
                     .arg(n)
                     .arg(MaxStringBytes));
            return;
        }
        qToLittleEndian<qint16>(qint16(n), body_.data() + lengthAt);
        if (kind == Repeats) {
            repeated_ = s;
            repeatedBytes_ = QByteArray(body_.constData() + lengthAt, 2 + n);
        }
        counted(2 + n);
    }
    // A picture's file bytes.
    void picture(const QByteArray& b) { picture(b.size(), nullptr, false, b); }
    // A picture's image, written as BMP on the way out.
    void picture(const QImage& image)
    {
        const bool alpha = bmpHasAlpha(image);
        picture(bmpSize(image, alpha), &image, alpha, {});
    }
    // A picture: the bytes it came with from a file, else its image, encoded as BMP on the way out.
    void picture(const Picture& p)
    {
        if (!p.fileBytes().isEmpty())
            picture(p.fileBytes());
        else
            picture(p.image());
    }

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    qint64 size() const { return size_; }
    void fail(const QString& msg)
    {
        if (error_.isEmpty())
            error_ = msg;
    }
    // Room for about `n` bytes, so that the kept bytes grow in one step.
    void reserve(qint64 n) { body_.resize(qsizetype(std::min(n, MaxCardFileBytes))); }

    // Writes the file image to `out`; false with the reason in `error()` when a write fails.
    bool writeTo(QIODevice& out)
    {
        qsizetype from = 0;
        for (const Piece& p : pictures_) {
            if (!write(out, body_.constData() + from, p.at - from))
                return false;
            errno = 0;
            if (p.image ? !writeBmp(*p.image, p.alpha, out) : out.write(p.bytes) != p.bytes.size())
                return writeFailed(out, errno);
            from = p.at;
        }
        return write(out, body_.constData() + from, used_ - from);
    }

private:
    struct Piece {
        qsizetype at; // where in the bytes kept
        const QImage* image;
        bool alpha; // the image is written with its alpha channel
        QByteArray bytes;
    };

    void picture(qint64 n, const QImage* image, bool alpha, const QByteArray& bytes)
    {
        if (n == 0) {
            i16(0); // never sized
            return;
        }
        if (n > std::numeric_limits<qint32>::max()) {
            fail(QStringLiteral("图片太大，无法保存"));
            return;
        }
        i16(1);
        i32(qint32(n));
        i32(0);
        if (!ok())
            return;
        pictures_.push_back(Piece{used_, image, alpha, bytes});
        counted(n);
    }

    // Bytes as they are.
    void bytes(const QByteArray& b)
    {
        if (!ok())
            return;
        std::memcpy(room(b.size()), b.constData(), size_t(b.size()));
        counted(b.size());
    }
    // `n` more bytes at the end of the kept bytes.
    char* room(qsizetype n)
    {
        if (used_ + n > body_.size())
            body_.resize(std::max(used_ + n, body_.size() * 2));
        char* at = body_.data() + used_;
        used_ += n;
        return at;
    }
    void counted(qint64 n)
    {
        size_ += n;
        if (size_ <= MaxCardFileBytes)
            return;
        // Too large to write: from here on every value is only counted.
        if (!over_)
            body_ = QByteArray();
        over_ = true;
        used_ = 0;
        pictures_.clear();
    }
    bool write(QIODevice& out, const char* p, qint64 n)
    {
        errno = 0;
        return out.write(p, n) == n || writeFailed(out, errno);
    }
    bool writeFailed(QIODevice& out, int err)
    {
        fail(platform::writeFailureText(QStringLiteral("写入文件失败"), out, err));
        return false;
    }

    QString repeated_;
    QByteArray repeatedBytes_; // its length and GBK bytes
    QByteArray body_; // the kept bytes: the first used_, the rest room to grow
    qsizetype used_ = 0;
    bool over_ = false;
    std::vector<Piece> pictures_;
    qint64 size_ = 0;
    QString error_;
};

void writeItem(Writer& w, const CardItem& it, const Picture* logo, const Picture* back)
{
    w.str(it.Name, "对象名");
    w.fields(60, [&](Fields& f) {
        f.i32(it.Index).i16(it.Kind).i16(it.Section);
        for (float v : {it.X1, it.Y1, it.X2, it.Y2, it.Left, it.Top, it.Width, it.Height})
            f.f32(v);
        f.i16(it.BorderWidth).i32(it.BorderStyle).u32(it.BorderColor).i16(it.BackStyle);
        f.u32(it.BackColor).u32(it.ForeColor);
    });
    w.str(it.FontName, "字体名", Writer::Repeats);
    w.fields(14, [&](Fields& f) {
        f.f32(it.FontSize).i16(it.FontBold).i16(it.FontItalic).i16(it.FontUnderline).i32(it.Alignment);
    });
    w.str(it.Caption, "文字");
    w.str(it.Reserved, "保留文字");
    w.i16(it.FillStyle);
    if (logo)
        w.picture(*logo);
    else
        w.picture(it.PictureBytes);
    if (back)
        w.picture(*back);
    else
        w.picture(it.BackPictureBytes);
    w.fields(4, [&](Fields& f) { f.i16(it.ShapeKind).i16(it.Reserved2); });
    w.str(it.DataField, "数据字段");
}

// The start of the file image: the count, the card record's own fields and
// the descriptor of `elements` elements.
void writeHead(Writer& w, qint16 CardItemCount, const CardRec& rec, size_t elements)
{
    w.i16(CardItemCount);
    w.f32(rec.Width);
    w.i16(rec.ShowFlag);
    w.f32(rec.Height);
    for (quint32 c : rec.BackColor)
        w.u32(c);
    if (elements == 0) {
        w.i16(0);
        return;
    }
    w.i16(1);
    w.i32(qint32(elements));
    w.i32(0);
}

bool tooManyObjects(Writer& w, size_t objects)
{
    if (objects <= size_t(MaxCardItems))
        return false;
    w.fail(QStringLiteral("名片上有 %1 个对象，名片文件最多保存 %2 个，无法保存").arg(objects).arg(MaxCardItems));
    return true;
}

// Whether the serialised image is one to write; the message in `error` if not.
bool finishImage(Writer& w, QString* error)
{
    if (w.ok() && w.size() > MaxCardFileBytes)
        w.fail(QStringLiteral("名片太大：文件将有 %1 MB，名片文件最大 %2 MB，无法保存")
                   .arg(double(w.size()) / (1024 * 1024), 0, 'f', 1)
                   .arg(MaxCardFileBytes / (1024 * 1024)));
    if (w.ok())
        return true;
    if (error)
        *error = w.error();
    return false;
}

// Room for the image of `elements` elements holding `chars` characters of
// text: two bytes a character is what Chinese text takes in GBK.
void reserveFor(Writer& w, size_t elements, qint64 chars)
{
    w.reserve(HeaderBytes + qint64(elements) * MinItemBytes + 2 * chars);
}

// What a text of an ordinary card holds: a font name and a short line.
constexpr qint64 TypicalChars = 16;

// The pictures of an element written from their images (or kept bytes)
// rather than from the element's own picture bytes.
struct ElementPictures {
    const Picture* logo = nullptr;
    const Picture* back = nullptr;
};

// The file image: the count, `head`'s own fields, then `elements` elements,
// each filled by `element(i, it, pictures)` and written as it is filled.
// `chars`: about how many characters their texts hold.
template <typename Element>
bool serialise(Writer& w, qint16 CardItemCount, const CardRec& head, size_t elements, qint64 chars,
               Element&& element, QString* error)
{
    if (tooManyObjects(w, elements == 0 ? 0 : elements - 1))
        return finishImage(w, error);
    reserveFor(w, elements, chars);
    writeHead(w, CardItemCount, head, elements);
    CardItem it;
    for (size_t i = 0; i < elements && w.ok(); ++i) {
        ElementPictures pictures;
        element(i, it, pictures);
        writeItem(w, it, pictures.logo, pictures.back);
    }
    return finishImage(w, error);
}

// The file image of a card, straight from its objects, one element at a
// time; the pictures are written from their images (or kept bytes) when
// the image goes out.
bool serialiseCard(Writer& w, const CardDocument& m, QString* error)
{
    const std::vector<const CardObject*> objects = fileObjects(m);
    const size_t elements = objects.size() + 1;
    return serialise(w, fileItemCount(objects.size()), recordHead(m), elements,
                     qint64(objects.size()) * TypicalChars,
                     [&](size_t i, CardItem& it, ElementPictures& pictures) {
                         if (i == 0)
                             it = CardItem{};
                         else
                             fillItem(m, *objects[i - 1], it);
                         if (i > 0 && it.Kind == KindImg)
                             pictures.logo = &objects[i - 1]->Picture;
                         // The card's background rides in the last element.
                         if (i == elements - 1)
                             pictures.back = &m.CardPicture;
                     },
                     error);
}

// The whole image `w` holds, in memory.
QByteArray imageBytes(Writer& w)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(w.size()));
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    w.writeTo(buf);
    return bytes;
}

} // namespace

bool WriteCardBytes(const CardDocument& m, QByteArray* out, QString* error)
{
    Writer w;
    if (!serialiseCard(w, m, error))
        return false;
    if (out)
        *out = imageBytes(w);
    return true;
}

bool WriteRecordBytes(qint16 CardItemCount, const CardRec& rec, QByteArray* out, QString* error)
{
    Writer w;
    qint64 chars = 0;
    for (const CardItem& it : rec.Items)
        chars += it.Name.size() + it.FontName.size() + it.Caption.size() + it.Reserved.size() + it.DataField.size();
    const bool written = serialise(w, CardItemCount, rec, rec.Items.size(), chars,
                                   [&](size_t i, CardItem& it, ElementPictures&) { it = rec.Items[i]; }, error);
    if (!written)
        return false;
    if (out)
        *out = imageBytes(w);
    return true;
}

bool WriteCardFile(const CardDocument& m, const QString& path, QString* error)
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    Writer w;
    if (!serialiseCard(w, m, error))
        return false;

    QString what;
    if (!platform::isWritableTarget(path, &what))
        return fail(what + QStringLiteral("，不能保存为名片文件"));
    // A file marked read-only stays as it is, though its folder would take a new one.
    if (platform::fileIsReadOnly(path))
        return fail(QStringLiteral("文件是只读的，不能改写（可以用“另存为”保存为其他文件）"));
    return platform::writeFileReplacing(
        path, w.size(),
        [&w](QIODevice& out, QString* why) {
            const bool written = w.writeTo(out);
            *why = w.error();
            return written;
        },
        error);
}

// ---------------------------------------------------------------- reading

namespace {

// Reads little-endian values from the file image. Every read checks the
// bytes that remain; the first failure sets the message and every later
// read returns zero.
class Reader {
public:
    // `viewPictures`: picture bytes point into `b` instead of being copied.
    Reader(QByteArrayView b, bool viewPictures) : data_(b.data()), size_(b.size()), view_(viewPictures) {}

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    qsizetype remaining() const { return size_ - pos_; }
    qsizetype pos() const { return pos_; }

    void fail(const QString& msg)
    {
        if (error_.isEmpty())
            error_ = msg;
    }

    qint16 i16() { return get<qint16>(); }
    quint16 u16() { return get<quint16>(); }
    qint32 i32() { return get<qint32>(); }
    quint32 u32() { return get<quint32>(); }
    // Any value, NaN and infinities included: whoever applies it checks it.
    float f32()
    {
        const quint32 bits = get<quint32>();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    QString str()
    {
        const qsizetype at = pos_;
        const quint16 n = u16();
        if (!ok())
            return {};
        // The length is a signed 16-bit number: past MaxStringBytes it is
        // negative, and no string the writer could store again.
        if (n > MaxStringBytes) {
            fail(QStringLiteral("文件已损坏：第 %1 字节处的文字长度 %2 无效").arg(at).arg(n));
            return {};
        }
        if (n > remaining()) {
            fail(QStringLiteral("文件已损坏：第 %1 字节处的文字长度 %2 超出文件末尾").arg(at).arg(n));
            return {};
        }
        QString s = platform::fromGbk(data_ + pos_, n);
        pos_ += n;
        return s;
    }

    // A growable array's descriptor: the number of elements (0 when the
    // array was never sized), or -1 after a failure. `elemSize` bounds the
    // count by the bytes that remain of a file of `fileSize` bytes.
    qint64 arrayCount(qsizetype elemSize) { return arrayCount(elemSize, size_); }
    qint64 arrayCount(qsizetype elemSize, qint64 fileSize)
    {
        const qsizetype at = pos_;
        const qint16 dims = i16();
        if (!ok())
            return -1;
        if (dims == 0)
            return 0;
        if (dims != 1) {
            fail(QStringLiteral("文件已损坏：第 %1 字节处的数组维数 %2 无效").arg(at).arg(dims));
            return -1;
        }
        const qint32 count = i32();
        const qint32 lower = i32();
        if (!ok())
            return -1;
        if (count < 0) {
            fail(QStringLiteral("文件已损坏：第 %1 字节处的元素个数 %2 无效").arg(at + 2).arg(count));
            return -1;
        }
        if (lower != 0) {
            fail(QStringLiteral("文件已损坏：第 %1 字节处的数组下界 %2 无效").arg(at + 6).arg(lower));
            return -1;
        }
        if (qint64(count) * elemSize > fileSize - pos_) {
            fail(QStringLiteral("文件已损坏：第 %1 字节处的元素个数 %2 超出文件末尾").arg(at + 2).arg(count));
            return -1;
        }
        return count;
    }

    QByteArray bytes()
    {
        const qint64 n = arrayCount(1);
        if (n <= 0)
            return {};
        const char* at = data_ + pos_;
        pos_ += qsizetype(n);
        return view_ ? QByteArray::fromRawData(at, qsizetype(n)) : QByteArray(at, qsizetype(n));
    }

private:
    template <typename T> T get()
    {
        if (!ok())
            return 0;
        if (remaining() < qsizetype(sizeof(T))) {
            fail(QStringLiteral("文件不完整：在第 %1 字节处意外结束").arg(size_));
            pos_ = size_;
            return 0;
        }
        T v = qFromLittleEndian<T>(data_ + pos_);
        pos_ += sizeof(T);
        return v;
    }

    const char* data_;
    qsizetype size_;
    qsizetype pos_ = 0;
    bool view_;
    QString error_;
};

CardItem readItem(Reader& r)
{
    CardItem it;
    it.Name = r.str();
    it.Index = r.i32();
    it.Kind = r.i16();
    it.Section = r.i16();
    it.X1 = r.f32();
    it.Y1 = r.f32();
    it.X2 = r.f32();
    it.Y2 = r.f32();
    it.Left = r.f32();
    it.Top = r.f32();
    it.Width = r.f32();
    it.Height = r.f32();
    it.BorderWidth = r.i16();
    it.BorderStyle = r.i32();
    it.BorderColor = r.u32();
    it.BackStyle = r.i16();
    it.BackColor = r.u32();
    it.ForeColor = r.u32();
    it.FontName = r.str();
    it.FontSize = r.f32();
    it.FontBold = r.i16();
    it.FontItalic = r.i16();
    it.FontUnderline = r.i16();
    it.Alignment = r.i32();
    it.Caption = r.str();
    it.Reserved = r.str();
    it.FillStyle = r.i16();
    it.PictureBytes = r.bytes();
    it.BackPictureBytes = r.bytes();
    it.ShapeKind = r.i16();
    it.Reserved2 = r.i16();
    it.DataField = r.str();
    return it;
}

bool isTextKind(int kind) { return kind == KindLabel || kind == KindField; }

// Reads and checks the header of a file of `fileSize` bytes; `count`
// receives the number of elements, at least the first, empty one every card
// file holds. A side under 1 mm (the size dialog of earlier versions wrote 0
// for an empty box) becomes the standard card's side, with a notice; a side
// that is not a number or too large is damage, and so is a file without
// elements (a picture given the card's extension, say).
bool readHeader(Reader& r, qint64 fileSize, CardRec& out, qint64* count, QStringList* notices)
{
    r.i16(); // the leading object count: the Items descriptor decides
    out.Width = r.f32();
    out.ShowFlag = r.i16();
    out.Height = r.f32();
    for (quint32& c : out.BackColor)
        c = r.u32();
    if (!r.ok())
        return false;
    // A little slack above the largest size: the card size dialog computes in single precision.
    const float maxSide = MaxCardSide + 0.05f;
    if (!(std::isfinite(out.Width) && out.Width <= maxSide && std::isfinite(out.Height) && out.Height <= maxSide)) {
        r.fail(QStringLiteral("文件已损坏：名片尺寸 %1 × %2 缇无效").arg(out.Width).arg(out.Height));
        return false;
    }
    // A side under the smallest the program makes shows no card to work on.
    const float minSide = MinCardSide - 0.05f;
    if (out.Width < minSide || out.Height < minSide) {
        if (notices)
            notices->append(QStringLiteral("名片的宽度或高度小于 1 毫米，已改用标准名片的尺寸（90 × 54 毫米）。"));
        if (out.Width < minSide)
            out.Width = StandardCardWidth;
        if (out.Height < minSide)
            out.Height = StandardCardHeight;
    }

    const qsizetype countAt = r.pos() + 2;
    *count = r.arrayCount(MinItemBytes, fileSize);
    if (!r.ok())
        return false;
    // Every card file holds the card's elements, the first one at least: a
    // file without them is something else given the card's extension.
    if (*count < 1) {
        r.fail(QStringLiteral("文件已损坏：第 %1 字节处没有名片的对象表，这不是名片文件").arg(countAt - 2));
        return false;
    }
    if (*count > qint64(MaxCardItems) + 1) {
        r.fail(QStringLiteral("文件已损坏：第 %1 字节处的对象个数 %2 过多（最多 %3 个）")
                   .arg(countAt)
                   .arg(*count)
                   .arg(MaxCardItems));
        return false;
    }
    return true;
}

bool parseCard(QByteArrayView bytes, bool viewPictures, CardRec* rec, QString* error, QStringList* notices)
{
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("文件是空的"));

    Reader r(bytes, viewPictures);
    CardRec out;
    QStringList noticed;
    qint64 count = 0;
    if (!readHeader(r, bytes.size(), out, &count, &noticed))
        return fail(r.error());
    out.Items.reserve(size_t(count));
    for (qint64 i = 0; i < count && r.ok(); ++i) {
        const qsizetype at = r.pos();
        CardItem it = readItem(r);
        if (!r.ok())
            break;
        if (i >= 1 && isTextKind(it.Kind) && !(it.FontSize >= MinFontSize && it.FontSize <= MaxFontSize))
            return fail(QStringLiteral("文件已损坏：第 %1 字节处对象的字号 %2 无效").arg(at).arg(it.FontSize));
        out.Items.push_back(std::move(it));
    }
    if (!r.ok())
        return fail(r.error());
    // A card file ends with its record.
    if (r.remaining() > 0)
        return fail(QStringLiteral("文件已损坏：名片的记录在第 %1 字节处结束，之后还有 %2 字节，这不是名片文件")
                        .arg(r.pos())
                        .arg(r.remaining()));
    if (rec)
        *rec = std::move(out);
    if (notices)
        notices->append(noticed);
    return true;
}

} // namespace

bool ParseCardFile(const QByteArray& bytes, CardRec* rec, QString* error, QStringList* notices)
{
    return parseCard(bytes, false, rec, error, notices);
}

namespace {

bool plausibleCoord(float v) { return std::fabs(v) <= MaxCoordinate; }
bool plausibleSize(float v) { return v >= 0 && v <= MaxCoordinate; }

// The file reader applies a geometry or border width value only when the
// object accepts it; otherwise the object keeps its template's setting.
bool plausible(Prop p, const CardItem& it)
{
    switch (p) {
    case Prop::Left: return plausibleCoord(it.Left);
    case Prop::Top: return plausibleCoord(it.Top);
    case Prop::Width: return plausibleSize(it.Width);
    case Prop::Height: return plausibleSize(it.Height);
    case Prop::X1: return plausibleCoord(it.X1);
    case Prop::Y1: return plausibleCoord(it.Y1);
    case Prop::X2: return plausibleCoord(it.X2);
    case Prop::Y2: return plausibleCoord(it.Y2);
    case Prop::BorderWidth: return it.BorderWidth >= 1 && it.BorderWidth <= MaxBorderWidth;
    default: return true;
    }
}

// What a rebuilt card could not take as its file has it, for the user.
struct Refused {
    int borderWidths = 0; // objects whose border or line width was not applied
};

// The record's picture bytes may point into the file's bytes, which go once
// the card is read: keep a copy of them, never the bytes themselves.
void restoreObject(CardObject& o, const CardItem& it, qint64* pixelsLeft, Refused& refused)
{
    for (Prop p : propUses(o.Kind).FileRead) {
        if (plausible(p, it))
            copyFromItem(p, it, o);
        else if (p == Prop::BorderWidth)
            ++refused.borderWidths;
    }
    // A logo's picture: its bytes, decoded; bytes that do not decode are
    // kept and the template's placeholder shows.
    if (o.Kind == KindImg && !it.PictureBytes.isEmpty())
        o.Picture = decodePicture(it.PictureBytes, o.Picture.image(), pixelsLeft);
    // The fields reading leaves alone, for the writer (no pictures: their
    // bytes may lie in the read buffer).
    if (!propUses(o.Kind).FileKept.empty()) {
        auto kept = std::make_shared<CardItem>(it);
        kept->PictureBytes.clear();
        kept->BackPictureBytes.clear();
        o.FileRecord = std::move(kept);
    }
}

// The card's background: the last element's that has one (the writer puts
// it into the last element); kept as bytes when they do not decode.
void applyBackPicture(CardDocument& m, const CardRec& rec, qint64* pixelsLeft)
{
    const size_t first = rec.Items.size() > 1 ? 1 : 0;
    for (size_t i = rec.Items.size(); i-- > first;) {
        if (!rec.Items[i].BackPictureBytes.isEmpty()) {
            m.CardPicture = decodePicture(rec.Items[i].BackPictureBytes, QImage(), pixelsLeft);
            return;
        }
    }
}

} // namespace

ObjRef RebuildCard(const CardRec& rec, CardDocument& m, QStringList* notices)
{
    m.emptyObjects();
    ObjRef last;
    m.CardPicture = QImage();
    m.CardWidth = rec.Width;
    m.CardHeight = rec.Height;
    m.CardBackColor = rec.BackColor[0];

    // Pictures decode in file order, logos then the background, while the card's budget lasts.
    qint64 pixelsLeft = CardPixelBudget;
    Refused refused;
    for (size_t i = 1; i < rec.Items.size(); ++i) {
        const CardItem& it = rec.Items[i];
        // Every object goes onto the one card canvas, whatever Section says.
        CardObject* o = loadNextElement(m, it.Kind, 0);
        if (o) {
            restoreObject(*o, it, &pixelsLeft, refused);
            o->Visible = true;
            last = ObjRef{o->Kind, o->Index};
            m.AddToZList(last);
        }
    }
    applyBackPicture(m, rec, &pixelsLeft);
    if (notices && refused.borderWidths)
        notices->append(QStringLiteral("有 %1 个对象的线宽超出本程序的范围（1 至 %2），已改用默认线宽。")
                            .arg(refused.borderWidths)
                            .arg(MaxBorderWidth));
    return last;
}

bool ReadCardFile(const QString& path, CardDocument& into, QString* error, ObjRef* last, QStringList* notices)
{
    QString failure;
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    const QFileInfo fi(path);
    if (!fi.exists())
        return fail(QStringLiteral("文件不存在"));
    // Opening a pipe would wait for a writer; a folder holds no card.
    if (!fi.isFile())
        return fail(QStringLiteral("这不是一个普通文件（可能是文件夹），不能作为名片文件打开"));
    QFile f(path);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("无法打开文件（%1）").arg(platform::systemErrorText(errno)));
    const qint64 size = f.size();
    if (size > MaxCardFileBytes)
        return fail(QStringLiteral("文件太大，不是名片文件"));

    // The file is read, not mapped: a mapped file that shrinks or whose
    // drive fails under the reader ends the program. A damaged header is
    // found before the rest is read.
    char head[HeaderBytes];
    const qint64 headSize = std::min<qint64>(size, HeaderBytes);
    if (!platform::readFully(f, head, headSize, &failure))
        return fail(failure);
    if (headSize == HeaderBytes) {
        Reader r(QByteArrayView(head, HeaderBytes), false);
        CardRec header;
        qint64 count = 0;
        if (!readHeader(r, size, header, &count, nullptr))
            return fail(r.error());
    }
    // The file's bytes live only while the card is read: a large file's
    // would otherwise hold its memory for the rest of the run.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    std::memcpy(bytes.data(), head, size_t(headSize));
    if (!platform::readFully(f, bytes.data() + headSize, size - headSize, &failure))
        return fail(failure);

    CardRec rec;
    if (!parseCard(bytes, true, &rec, error, notices))
        return false;
    // The record's picture bytes point into `bytes`: rebuilt while they last.
    const ObjRef rebuilt = RebuildCard(rec, into, notices);
    if (last)
        *last = rebuilt;
    return true;
}

} // namespace doc
