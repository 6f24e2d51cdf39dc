#include "document/cardfile.h"

#include "document/bmpwriter.h"
#include "document/creators.h"
#include "document/picturebytes.h"
#include "document/properties.h"
#include "platform/codec.h"
#include "platform/ioerrors.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace doc {

// ---------------------------------------------------------------- building

namespace {

// The pictures the file writer streams straight from their images, by element.
struct StreamedPictures {
    std::vector<const QImage*> logo;
    const QImage* back = nullptr; // rides in the last element
};

// The object elements of a record: all but the first, which is the card's own.
qsizetype objectElements(const CardRec& rec) { return qsizetype(rec.Items.size()) - 1; }
// The count a file starts with: the object elements, at most MaxCardItems.
qint16 fileItemCount(const CardRec& rec) { return qint16(std::min<qsizetype>(objectElements(rec), MaxCardItems)); }

// Fills the record. With `streamed` the pictures stay out of the record and
// are listed there instead.
CardRec buildRecord(const CardDocument& m, StreamedPictures* streamed)
{
    CardRec rec;
    rec.Items.assign(1, CardItem{});
    rec.Width = m.CardWidth;
    rec.ShowFlag = -1; // the card canvas is always shown
    rec.Height = m.CardHeight;
    rec.BackColor = {m.CardBackColor, 0, 0, 0, 0};
    if (streamed)
        streamed->logo.assign(1, nullptr);

    // Every entry of the list: past 32767 objects the 16-bit count has
    // wrapped, and the record is one the writer refuses.
    for (size_t i = 0; i < m.ZList.size(); ++i) {
        const ZEntry& z = m.ZList[i];
        const ControlArray* arr = m.array(z.Kind);
        const CardObject* o = arr ? arr->at(z.Index) : nullptr;
        // Only objects on the card canvas (Tag "0") that are loaded and shown.
        if (!o || !o->Visible || o->Tag != QLatin1String("0"))
            continue;
        CardItem it;
        it.Kind = arr->kind();
        it.Section = 0;
        copyToItem(propUses(arr->kind()).FileWrite, *o, it);
        // The file records a logo's picture as image bytes.
        const bool logo = arr->kind() == KindImg;
        // A picture kept as the file's bytes goes out as those bytes.
        const bool stream = logo && !o->Picture.isUndecoded();
        if (streamed)
            streamed->logo.push_back(stream ? &o->Picture.image() : nullptr);
        if (logo && (!streamed || !stream))
            it.PictureBytes = pictureFileBytes(o->Picture);
        rec.Items.push_back(std::move(it));
    }
    if (streamed && !m.CardPicture.isUndecoded())
        streamed->back = &m.CardPicture.image();
    else
        rec.Items.back().BackPictureBytes = pictureFileBytes(m.CardPicture);
    return rec;
}

} // namespace

CardRec BuildCardRecord(const CardDocument& m, qint16* CardItemCount)
{
    CardRec rec = buildRecord(m, nullptr);
    if (CardItemCount)
        *CardItemCount = fileItemCount(rec);
    return rec;
}

// ---------------------------------------------------------------- writing

namespace {

// Serialises little-endian values into a device through a buffer of its
// own, or, without a device, only counts the bytes. The first failure (a
// value the file cannot hold, a short write) sets the message; nothing is
// written after it.
class Writer {
public:
    explicit Writer(QIODevice* out) : out_(out) {}

    void i16(qint16 v) { put<qint16>(v); }
    void i32(qint32 v) { put<qint32>(v); }
    void u32(quint32 v) { put<quint32>(v); }
    void f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        put<quint32>(bits);
    }
    void str(const QString& s, const char* what)
    {
        const QByteArray b = platform::toGbk(s);
        if (b.size() > MaxStringBytes) {
            fail(QStringLiteral("%1太长（%2 字节，最多 %3 字节），无法保存")
                     .arg(QString::fromUtf8(what))
                     .arg(b.size())
                     .arg(MaxStringBytes));
            return;
        }
        i16(qint16(b.size()));
        raw(b.constData(), b.size());
    }
    // A picture: its file bytes, or an image encoded as BMP on the way out.
    void picture(const QByteArray& b, const QImage* image)
    {
        const qint64 n = image ? bmpSize(*image) : b.size();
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
        if (!image) {
            raw(b.constData(), n);
            return;
        }
        size_ += n;
        if (out_ && ok() && flush()) {
            errno = 0;
            if (!writeBmp(*image, *out_))
                writeFailed(errno);
        }
    }

    bool finish() { return !out_ || !ok() || flush(); }
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    qint64 size() const { return size_; }
    void fail(const QString& msg)
    {
        if (error_.isEmpty())
            error_ = msg;
    }

private:
    template <typename T> void put(T v)
    {
        char b[sizeof(T)];
        qToLittleEndian<T>(v, b);
        raw(b, sizeof(T));
    }
    void raw(const char* p, qint64 n)
    {
        size_ += n;
        if (!out_ || !ok())
            return;
        if (buf_.size() + n > BufferBytes && !flush())
            return;
        if (n > BufferBytes) {
            errno = 0;
            if (out_->write(p, n) != n)
                writeFailed(errno);
            return;
        }
        buf_.append(p, n);
    }
    bool flush()
    {
        errno = 0;
        if (out_->write(buf_) != buf_.size()) {
            writeFailed(errno);
            return false;
        }
        buf_.resize(0);
        return true;
    }
    void writeFailed(int err)
    {
        fail(platform::writeFailureText(QStringLiteral("写入文件失败"), *out_, err));
    }

    static constexpr qsizetype BufferBytes = 64 * 1024;
    QIODevice* out_;
    QByteArray buf_;
    qint64 size_ = 0;
    QString error_;
};

void writeItem(Writer& w, const CardItem& it, const QImage* logo, const QImage* back)
{
    w.str(it.Name, "对象名");
    w.i32(it.Index);
    w.i16(it.Kind);
    w.i16(it.Section);
    for (float v : {it.X1, it.Y1, it.X2, it.Y2, it.Left, it.Top, it.Width, it.Height})
        w.f32(v);
    w.i16(it.BorderWidth);
    w.i32(it.BorderStyle);
    w.u32(it.BorderColor);
    w.i16(it.BackStyle);
    w.u32(it.BackColor);
    w.u32(it.ForeColor);
    w.str(it.FontName, "字体名");
    w.f32(it.FontSize);
    w.i16(it.FontBold);
    w.i16(it.FontItalic);
    w.i16(it.FontUnderline);
    w.i32(it.Alignment);
    w.str(it.Caption, "文字");
    w.str(it.Reserved, "保留文字");
    w.i16(it.FillStyle);
    w.picture(it.PictureBytes, logo);
    w.picture(it.BackPictureBytes, back);
    w.i16(it.ShapeKind);
    w.i16(it.Reserved2);
    w.str(it.DataField, "数据字段");
}

// Writes the file image of a record (pictures from `streamed` when given)
// or, without a device, only measures it.
void writeRecord(Writer& w, qint16 CardItemCount, const CardRec& rec, const StreamedPictures* streamed)
{
    const qsizetype objects = objectElements(rec);
    if (objects > MaxCardItems) {
        w.fail(QStringLiteral("名片上有 %1 个对象，名片文件最多保存 %2 个，无法保存").arg(objects).arg(MaxCardItems));
        return;
    }
    w.i16(CardItemCount);
    w.f32(rec.Width);
    w.i16(rec.ShowFlag);
    w.f32(rec.Height);
    for (quint32 c : rec.BackColor)
        w.u32(c);
    if (rec.Items.empty()) {
        w.i16(0);
        return;
    }
    w.i16(1);
    w.i32(qint32(rec.Items.size()));
    w.i32(0);
    for (size_t i = 0; i < rec.Items.size() && w.ok(); ++i) {
        const bool last = i + 1 == rec.Items.size();
        writeItem(w, rec.Items[i], streamed ? streamed->logo[i] : nullptr,
                  streamed && last ? streamed->back : nullptr);
    }
}

// Measures the file image first, so that nothing is written (or encoded)
// for a record the file cannot hold or the reader would refuse as too large.
bool measureRecord(qint16 CardItemCount, const CardRec& rec, const StreamedPictures* streamed, qint64* size,
                   QString* error)
{
    Writer w(nullptr);
    writeRecord(w, CardItemCount, rec, streamed);
    if (w.ok() && w.size() > MaxCardFileBytes)
        w.fail(QStringLiteral("名片太大：文件将有 %1 MB，名片文件最大 %2 MB，无法保存")
                   .arg(double(w.size()) / (1024 * 1024), 0, 'f', 1)
                   .arg(MaxCardFileBytes / (1024 * 1024)));
    if (!w.ok()) {
        if (error)
            *error = w.error();
        return false;
    }
    *size = w.size();
    return true;
}

} // namespace

bool WriteCardBytes(qint16 CardItemCount, const CardRec& rec, QByteArray* out, QString* error)
{
    qint64 size = 0;
    if (!measureRecord(CardItemCount, rec, nullptr, &size, error))
        return false;
    QByteArray bytes;
    bytes.reserve(qsizetype(size));
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    Writer w(&buf);
    writeRecord(w, CardItemCount, rec, nullptr);
    w.finish();
    if (out)
        *out = std::move(bytes);
    return true;
}

bool WriteCardFile(const CardDocument& m, const QString& path, QString* error)
{
    auto fail = [&](const QString& what) {
        if (error)
            *error = what;
        return false;
    };
    StreamedPictures pictures;
    const CardRec rec = buildRecord(m, &pictures);
    const qint16 count = fileItemCount(rec);
    qint64 size = 0;
    if (!measureRecord(count, rec, &pictures, &size, error))
        return false;

    const QFileInfo target(path);
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("这不是一个普通文件（可能是文件夹），不能保存为名片文件"));
    QSaveFile f(path);
    errno = 0;
    if (!f.open(QIODevice::WriteOnly)) {
        const int err = errno;
        const QFileInfo folder(target.absolutePath());
        if (folder.isDir() && !folder.isWritable())
            return fail(QStringLiteral("文件夹“%1”不能写入").arg(QDir::toNativeSeparators(folder.filePath())));
        return fail(platform::writeFailureText(QStringLiteral("无法创建文件"), f, err));
    }
    Writer w(&f);
    writeRecord(w, count, rec, &pictures);
    if (!w.finish() || !w.ok()) {
        f.cancelWriting();
        return fail(w.error());
    }
    errno = 0;
    if (!f.commit())
        return fail(platform::writeFailureText(QStringLiteral("写入文件失败"), f, errno));
    return true;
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

// The smallest serialised CardItem: numbers only, every string and array empty.
constexpr qsizetype MinItemBytes = 94;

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

// The fixed start of every file: the count, the card record's numbers and
// Items' descriptor.
constexpr qsizetype HeaderBytes = 42;

// Reads and checks the header of a file of `fileSize` bytes; `count`
// receives the number of elements. A side of 0 or less (the size dialog of
// earlier versions wrote that for an empty box) becomes the standard card's
// side, with a notice; a side that is not a number or too large is damage.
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
    if (out.Width <= 0 || out.Height <= 0) {
        if (notices)
            notices->append(QStringLiteral("名片的宽度或高度为 0 或负数，已改用标准名片的尺寸（90 × 54 毫米）。"));
        if (out.Width <= 0)
            out.Width = StandardCardWidth;
        if (out.Height <= 0)
            out.Height = StandardCardHeight;
    }

    const qsizetype countAt = r.pos() + 2;
    *count = r.arrayCount(MinItemBytes, fileSize);
    if (!r.ok())
        return false;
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

// The record's picture bytes may point into the mapped file, which goes
// once the card is read: keep a copy of them, never the bytes themselves.
void restoreObject(CardObject& o, const CardItem& it, qint64* pixelsLeft)
{
    for (Prop p : propUses(o.Kind).FileRead)
        if (plausible(p, it))
            copyFromItem(p, it, o);
    // A logo's picture: its bytes, decoded; bytes that do not decode are
    // kept and the template's placeholder shows.
    if (o.Kind == KindImg && !it.PictureBytes.isEmpty())
        o.Picture = decodePicture(it.PictureBytes, o.Picture.image(), pixelsLeft);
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

ObjRef RebuildCard(const CardRec& rec, CardDocument& m)
{
    m.emptyObjects();
    ObjRef last;
    m.CardPicture = QImage();
    m.CardWidth = rec.Width;
    m.CardHeight = rec.Height;
    m.CardBackColor = rec.BackColor[0];

    // Pictures decode in file order, logos then the background, while the card's budget lasts.
    qint64 pixelsLeft = CardPixelBudget;
    for (size_t i = 1; i < rec.Items.size(); ++i) {
        const CardItem& it = rec.Items[i];
        // Every object goes onto the one card canvas, whatever Section says.
        CardObject* o = loadNextElement(m, it.Kind, 0);
        if (o) {
            restoreObject(*o, it, &pixelsLeft);
            o->Visible = true;
            last = ObjRef{o->Kind, o->Index};
            m.AddToZList(last);
        }
    }
    applyBackPicture(m, rec, &pixelsLeft);
    return last;
}

bool ReadCardFile(const QString& path, CardDocument& into, QString* error, ObjRef* last, QStringList* notices)
{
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
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法打开文件（%1）").arg(platform::systemErrorText(errno)));
    const qint64 size = f.size();
    if (size > MaxCardFileBytes)
        return fail(QStringLiteral("文件太大，不是名片文件"));

    // The file is read through a mapping: nothing is copied, pictures are
    // decoded from their place in it, and a damaged header is found before
    // the rest is touched. Where mapping fails the bytes are read, the
    // header checked first.
    QByteArray readBytes;
    QByteArrayView bytes;
    if (const uchar* mapped = size > 0 ? f.map(0, size) : nullptr) {
        bytes = QByteArrayView(mapped, size);
    } else {
        readBytes = f.read(HeaderBytes);
        if (readBytes.size() == HeaderBytes) {
            Reader r(readBytes, false);
            CardRec header;
            qint64 count = 0;
            if (!readHeader(r, size, header, &count, nullptr))
                return fail(r.error());
        }
        readBytes += f.readAll();
        if (f.error() != QFileDevice::NoError)
            return fail(QStringLiteral("读取文件失败（") + f.errorString() + QStringLiteral("）"));
        bytes = readBytes;
    }

    CardRec rec;
    if (!parseCard(bytes, true, &rec, error, notices))
        return false;
    // The record's picture bytes point into the mapping: rebuilt while it lasts.
    const ObjRef rebuilt = RebuildCard(rec, into);
    if (last)
        *last = rebuilt;
    return true;
}

} // namespace doc
