#include "document/cardfile.h"

#include "document/creators.h"
#include "document/picturebytes.h"
#include "document/properties.h"
#include "platform/codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace doc {

// ---------------------------------------------------------------- building

CardRec BuildCardRecord(const CardDocument& m, qint16* CardItemCount)
{
    CardRec rec;
    rec.Items.assign(1, CardItem{});
    rec.Width = m.CardWidth;
    rec.ShowFlag = -1; // the card canvas is always shown
    rec.Height = m.CardHeight;
    rec.BackColor = {m.CardBackColor, 0, 0, 0, 0};

    const int entries = std::min<int>(m.ZCount, int(m.ZList.size()));
    for (int i = 0; i < entries; ++i) {
        const ZEntry& z = m.ZList[size_t(i)];
        const ControlArray* arr = m.array(z.Kind);
        const CardObject* o = arr ? arr->at(z.Index) : nullptr;
        // Only objects on the card canvas (Tag "0") that are loaded and shown.
        if (!o || !o->Visible || o->Tag != QLatin1String("0"))
            continue;
        if (int(rec.Items.size()) > MaxCardItems)
            break;
        CardItem it;
        it.Kind = arr->kind();
        it.Section = 0;
        copyToItem(propUses(arr->kind()).FileWrite, *o, it);
        // The file records a logo's picture as image bytes.
        if (arr->kind() == KindImg)
            it.PictureBytes = pictureFileBytes(o->Picture);
        rec.Items.push_back(std::move(it));
    }
    rec.Items.back().BackPictureBytes = pictureFileBytes(m.CardPicture);
    if (CardItemCount)
        *CardItemCount = qint16(rec.Items.size() - 1);
    return rec;
}

// ---------------------------------------------------------------- writing

namespace {

class Writer {
public:
    explicit Writer(QByteArray* out) : out_(out) {}

    void i16(qint16 v) { put<qint16>(v); }
    void i32(qint32 v) { put<qint32>(v); }
    void u32(quint32 v) { put<quint32>(v); }
    void f32(float v)
    {
        quint32 bits;
        std::memcpy(&bits, &v, sizeof bits);
        put<quint32>(bits);
    }
    bool str(const QString& s, const char* what)
    {
        const QByteArray b = platform::toGbk(s);
        if (b.size() > MaxStringBytes) {
            if (error_.isEmpty())
                error_ = QStringLiteral("%1太长（%2 字节，最多 %3 字节），无法保存")
                             .arg(QString::fromUtf8(what))
                             .arg(b.size())
                             .arg(MaxStringBytes);
            return false;
        }
        i16(qint16(b.size()));
        out_->append(b);
        return true;
    }
    bool bytes(const QByteArray& b)
    {
        if (b.isEmpty()) {
            i16(0); // never sized
            return true;
        }
        if (b.size() > std::numeric_limits<qint32>::max()) {
            if (error_.isEmpty())
                error_ = QStringLiteral("图片太大，无法保存");
            return false;
        }
        i16(1);
        i32(qint32(b.size()));
        i32(0);
        out_->append(b);
        return true;
    }
    const QString& error() const { return error_; }

private:
    template <typename T> void put(T v)
    {
        char buf[sizeof(T)];
        qToLittleEndian<T>(v, buf);
        out_->append(buf, sizeof(T));
    }
    QByteArray* out_;
    QString error_;
};

bool writeItem(Writer& w, const CardItem& it)
{
    bool ok = w.str(it.Name, "对象名");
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
    ok = w.str(it.FontName, "字体名") && ok;
    w.f32(it.FontSize);
    w.i16(it.FontBold);
    w.i16(it.FontItalic);
    w.i16(it.FontUnderline);
    w.i32(it.Alignment);
    ok = w.str(it.Caption, "文字") && ok;
    ok = w.str(it.Reserved, "保留文字") && ok;
    w.i16(it.FillStyle);
    ok = w.bytes(it.PictureBytes) && ok;
    ok = w.bytes(it.BackPictureBytes) && ok;
    w.i16(it.ShapeKind);
    w.i16(it.Reserved2);
    ok = w.str(it.DataField, "数据字段") && ok;
    return ok;
}

} // namespace

bool WriteCardBytes(qint16 CardItemCount, const CardRec& rec, QByteArray* out, QString* error)
{
    QByteArray buf;
    Writer w(&buf);
    w.i16(CardItemCount);
    w.f32(rec.Width);
    w.i16(rec.ShowFlag);
    w.f32(rec.Height);
    for (quint32 c : rec.BackColor)
        w.u32(c);
    bool ok = true;
    if (rec.Items.empty()) {
        w.i16(0);
    } else {
        w.i16(1);
        w.i32(qint32(rec.Items.size()));
        w.i32(0);
        for (const CardItem& it : rec.Items)
            ok = writeItem(w, it) && ok;
    }
    if (!ok) {
        if (error)
            *error = w.error();
        return false;
    }
    if (out)
        *out = std::move(buf);
    return true;
}

bool WriteCardFile(const CardDocument& m, const QString& path, QString* error)
{
    qint16 count = 0;
    const CardRec rec = BuildCardRecord(m, &count);
    QByteArray bytes;
    if (!WriteCardBytes(count, rec, &bytes, error))
        return false;

    QSaveFile f(path);
    auto fail = [&](const QString& what) {
        if (error)
            *error = what + QStringLiteral("（") + f.errorString() + QStringLiteral("）");
        f.cancelWriting();
        return false;
    };
    if (!f.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("无法创建文件"));
    if (f.write(bytes) != bytes.size())
        return fail(QStringLiteral("写入文件失败"));
    if (!f.commit()) {
        if (error)
            *error = QStringLiteral("写入文件失败（") + f.errorString() + QStringLiteral("）");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- reading

namespace {

// Reads little-endian values from the file image. Every read checks the
// bytes that remain; the first failure sets the message and every later
// read returns zero.
class Reader {
public:
    explicit Reader(const QByteArray& b) : data_(b.constData()), size_(b.size()) {}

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
    float f32()
    {
        const quint32 bits = get<quint32>();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) {
            fail(QStringLiteral("文件已损坏：第 %1 字节处的数值无效").arg(pos_ - 4));
            return 0;
        }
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
    // count by the bytes that remain.
    qint64 arrayCount(qsizetype elemSize)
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
        if (qint64(count) * elemSize > remaining()) {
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
        QByteArray b(data_ + pos_, qsizetype(n));
        pos_ += qsizetype(n);
        return b;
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

} // namespace

bool ParseCardFile(const QByteArray& bytes, CardRec* rec, QString* error)
{
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("文件是空的"));

    Reader r(bytes);
    CardRec out;
    r.i16(); // the leading object count: the Items descriptor decides
    out.Width = r.f32();
    out.ShowFlag = r.i16();
    out.Height = r.f32();
    for (quint32& c : out.BackColor)
        c = r.u32();
    if (!r.ok())
        return fail(r.error());
    // A little slack above the largest size: the card size dialog computes in single precision.
    const float maxSide = MaxCardSide + 0.05f;
    if (!(out.Width > 0 && out.Width <= maxSide && out.Height > 0 && out.Height <= maxSide))
        return fail(QStringLiteral("文件已损坏：名片尺寸 %1 × %2 缇无效").arg(out.Width).arg(out.Height));

    const qsizetype countAt = r.pos() + 2;
    const qint64 count = r.arrayCount(MinItemBytes);
    if (!r.ok())
        return fail(r.error());
    if (count > qint64(MaxCardItems) + 1)
        return fail(QStringLiteral("文件已损坏：第 %1 字节处的对象个数 %2 过多（最多 %3 个）")
                        .arg(countAt)
                        .arg(count)
                        .arg(MaxCardItems));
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
    return true;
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

bool ReadCardFile(const QString& path, CardDocument& into, QString* error, ObjRef* last)
{
    auto fail = [&](const QString& msg) {
        if (error)
            *error = msg;
        return false;
    };
    QFile f(path);
    if (!QFileInfo(path).isFile())
        return fail(QStringLiteral("文件不存在"));
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法打开文件（") + f.errorString() + QStringLiteral("）"));
    if (f.size() > MaxCardFileBytes)
        return fail(QStringLiteral("文件太大，不是名片文件"));
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return fail(QStringLiteral("读取文件失败（") + f.errorString() + QStringLiteral("）"));
    f.close();

    CardRec rec;
    if (!ParseCardFile(bytes, &rec, error))
        return false;
    const ObjRef rebuilt = RebuildCard(rec, into);
    if (last)
        *last = rebuilt;
    return true;
}

} // namespace doc
