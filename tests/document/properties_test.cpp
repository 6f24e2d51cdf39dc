// Which fields of a card object each use of a record carries, per kind, seen
// from outside through the public functions (file bytes, undo history). The
// source object and the object the use writes to start with a different
// value in every field; afterwards each field shows whether it came across,
// stayed as it was, or was set to something else. For writing the file, each
// field is changed on its own to see which record field it lands in.
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/undo.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

using namespace doc;

namespace {

using Names = std::set<std::string>;

Names operator+(Names a, const Names& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

bool same(const QImage& a, const QImage& b)
{
    return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}
bool same(const Picture& a, const Picture& b)
{
    // The same picture: what it shows, and the bytes of one that shows a stand-in.
    return same(a.image(), b.image()) && a.isUndecoded() == b.isUndecoded() &&
           (!a.isUndecoded() || a.fileBytes() == b.fileBytes());
}
template <typename T> bool same(const T& a, const T& b) { return a == b; }

std::string describe(const QString& s) { return s.toStdString(); }
std::string describe(const QByteArray& b) { return std::to_string(b.size()) + " bytes"; }
std::string describe(const QImage& i) { return std::to_string(i.width()) + "x" + std::to_string(i.height()); }
std::string describe(const Picture& p) { return describe(p.image()); }
template <typename T> std::string describe(const T& v)
{
    static_assert(std::is_arithmetic_v<T>);
    return std::to_string(v);
}

// A field of a record type R, by name.
template <typename R> struct Field {
    std::string name;
    std::function<bool(const R&, const R&)> same;
    std::function<std::string(const R&)> describe;
    std::function<void(R&, const R&)> copy;
};

template <typename R, typename T> Field<R> field(std::string name, T R::*member)
{
    return {std::move(name), [member](const R& a, const R& b) { return same(a.*member, b.*member); },
            [member](const R& r) { return describe(r.*member); },
            [member](R& to, const R& from) { to.*member = from.*member; }};
}

const std::vector<Field<CardObject>>& objectFields()
{
    using O = CardObject;
    static const std::vector<Field<O>> fields = {
        field("Left", &O::Left),           field("Top", &O::Top),
        field("Width", &O::Width),         field("Height", &O::Height),
        field("X1", &O::X1),               field("Y1", &O::Y1),
        field("X2", &O::X2),               field("Y2", &O::Y2),
        field("Caption", &O::Caption),     field("FontName", &O::FontName),
        field("FontSize", &O::FontSize),   field("FontBold", &O::FontBold),
        field("FontItalic", &O::FontItalic), field("FontUnderline", &O::FontUnderline),
        field("ForeColor", &O::ForeColor), field("Alignment", &O::Alignment),
        field("BackColor", &O::BackColor), field("BackStyle", &O::BackStyle),
        field("BorderStyle", &O::BorderStyle), field("BorderWidth", &O::BorderWidth),
        field("BorderColor", &O::BorderColor), field("FillStyle", &O::FillStyle),
        field("FillColor", &O::FillColor), field("Shape", &O::Shape),
        field("Picture", &O::Picture),     field("Stretch", &O::Stretch),
        field("AutoSize", &O::AutoSize),   field("WordWrap", &O::WordWrap),
        field("ToolTipText", &O::ToolTipText), field("LinkTimeout", &O::LinkTimeout),
    };
    return fields;
}

// The record's fields an object can fill, named as the object names them.
const std::vector<Field<CardItem>>& recordFields()
{
    using I = CardItem;
    static const std::vector<Field<I>> fields = {
        field("Left", &I::Left),           field("Top", &I::Top),
        field("Width", &I::Width),         field("Height", &I::Height),
        field("X1", &I::X1),               field("Y1", &I::Y1),
        field("X2", &I::X2),               field("Y2", &I::Y2),
        field("Caption", &I::Caption),     field("FontName", &I::FontName),
        field("FontSize", &I::FontSize),   field("FontBold", &I::FontBold),
        field("FontItalic", &I::FontItalic), field("FontUnderline", &I::FontUnderline),
        field("ForeColor", &I::ForeColor), field("Alignment", &I::Alignment),
        field("BackColor", &I::BackColor), field("BackStyle", &I::BackStyle),
        field("BorderStyle", &I::BorderStyle), field("BorderWidth", &I::BorderWidth),
        field("BorderColor", &I::BorderColor), field("FillStyle", &I::FillStyle),
        field("Shape", &I::ShapeKind),     field("Picture", &I::PictureBytes),
        field("Reserved", &I::Reserved),   field("Reserved2", &I::Reserved2),
        field("DataField", &I::DataField), field("BackPicture", &I::BackPictureBytes),
    };
    return fields;
}

QImage picture(int n)
{
    QImage img(3, 2, QImage::Format_RGB32);
    img.fill(qRgb(40 * n, 200, 10));
    return img;
}

// Gives every field a value for state `n` (1 or 2) that differs from its
// value in the other state. BackStyle takes neither 0 nor 1, so that a value
// forced on it shows as such; the three font flags do not all take the same
// value, so that two of them swapped show too.
void setEveryField(CardObject& o, int n)
{
    const float f = float(n);
    o.Left = 100 + f;
    o.Top = 200 + f;
    o.Width = 300 + f;
    o.Height = 400 + f;
    o.X1 = 500 + f;
    o.Y1 = 600 + f;
    o.X2 = 700 + f;
    o.Y2 = 800 + f;
    o.Caption = QStringLiteral("文字%1").arg(n);
    o.FontName = n == 1 ? QStringLiteral("宋体") : QStringLiteral("黑体");
    o.FontSize = 10 + f;
    o.FontBold = n == 1;
    o.FontItalic = n == 2;
    o.FontUnderline = n == 1;
    o.ForeColor = 0x00000010u + quint32(n);
    o.Alignment = n;
    o.BackColor = 0x00002000u + quint32(n);
    o.BackStyle = qint16(1 + n);
    o.BorderStyle = 2 + n;
    o.BorderWidth = qint16(2 + n);
    o.BorderColor = 0x00300000u + quint32(n);
    o.FillStyle = qint16(3 + n);
    o.FillColor = 0x00404040u + quint32(n);
    o.Shape = qint16(1 + n);
    o.Picture = picture(n);
    o.Stretch = n == 2;
    o.AutoSize = n == 1;
    o.WordWrap = n == 1;
    o.ToolTipText = QStringLiteral("提示%1").arg(n);
    o.LinkTimeout = 60 + n;
}

// What happened to each field of `after`, once `before` had gone through a
// use that had `source` to give: the names of the fields that took the
// source's value, and "name=value" for a field set to a value of neither.
Names fieldsCarried(const CardObject& after, const CardObject& source, const CardObject& before)
{
    Names out;
    for (const Field<CardObject>& f : objectFields()) {
        if (f.same(after, before))
            continue;
        out.insert(f.same(after, source) ? f.name : f.name + "=" + f.describe(after));
    }
    return out;
}

// A card with one object of `kind` in state 1, and its undo history.
struct OneObject {
    CardDocument card;
    UndoHistory undo;
    ObjRef ref;

    explicit OneObject(ObjectKind kind)
    {
        InitUndo(card, undo);
        CardObject* o = loadNextElement(card, kind, 0);
        setEveryField(*o, 1);
        o->Visible = true;
        ref = ObjRef{kind, o->Index};
        card.AddToZList(ref);
    }
    CardObject& obj() { return *card.object(ref); }
    // The object's element as the card's file holds it.
    CardItem record() const
    {
        QByteArray bytes;
        QString error;
        EXPECT_TRUE(WriteCardBytes(card, &bytes, &error)) << error.toStdString();
        CardRec rec;
        EXPECT_TRUE(ParseCardFile(bytes, &rec, &error)) << error.toStdString();
        return rec.Items.at(1);
    }
};

enum class Use { FileWrite, FileRead, Undo, Recreate };

const char* useName(Use u)
{
    switch (u) {
    case Use::FileWrite: return "file write";
    case Use::FileRead: return "file read";
    case Use::Undo: return "undo of an edit";
    case Use::Recreate: return "re-creation";
    }
    return "";
}

// The record fields that change with each field of the object, one field
// changed from state 1 to state 2 at a time: the field's name when it changes
// the record field of its name, "field->record field" for any other.
Names writtenFields(ObjectKind kind)
{
    OneObject c(kind);
    CardObject other = c.obj();
    setEveryField(other, 2);
    const CardObject source = c.obj();
    const CardItem record = c.record();
    Names out;
    for (const Field<CardObject>& f : objectFields()) {
        f.copy(c.obj(), other);
        const CardItem changed = c.record();
        c.obj() = source;
        for (const Field<CardItem>& r : recordFields())
            if (!r.same(changed, record))
                out.insert(r.name == f.name ? f.name : f.name + "->" + r.name);
    }
    return out;
}

// The object written to card file bytes and read back onto a new card, whose
// template for the kind is in state 2.
Names fieldsReadBack(ObjectKind kind)
{
    OneObject src(kind);
    QByteArray bytes;
    QString error;
    EXPECT_TRUE(WriteCardBytes(src.card, &bytes, &error)) << error.toStdString();
    CardRec parsed;
    EXPECT_TRUE(ParseCardFile(bytes, &parsed, &error)) << error.toStdString();
    CardDocument read;
    setEveryField(read.array(kind)->templ(), 2);
    RebuildCard(parsed, read);
    const CardObject* after = read.object(ObjRef{kind, 1});
    if (!after) {
        ADD_FAILURE() << "not read back";
        return {};
    }
    return fieldsCarried(*after, src.obj(), read.array(kind)->templ());
}

// A step opened with the object in state 1, the object edited to state 2,
// then Undo.
Names fieldsUndone(ObjectKind kind)
{
    OneObject c(kind);
    SaveUndo(c.card, c.undo, UndoKindObjects, UndoProperties);
    const CardObject source = c.obj();
    setEveryField(c.obj(), 2);
    const CardObject before = c.obj();
    UndoRedo(c.card, c.undo, true);
    return fieldsCarried(c.obj(), source, before);
}

// The creation of the object in state 1 undone, the kind's template put in
// state 2, then the creation redone.
Names fieldsRecreated(ObjectKind kind)
{
    OneObject c(kind); // the object came onto the card after the history began
    const CardObject source = c.obj();
    UndoRedo(c.card, c.undo, true);
    EXPECT_EQ(c.card.object(c.ref), nullptr);
    setEveryField(c.card.array(kind)->templ(), 2);
    UndoRedo(c.card, c.undo, false);
    const CardObject* after = c.card.object(c.ref);
    if (!after) {
        ADD_FAILURE() << "not re-created";
        return {};
    }
    return fieldsCarried(*after, source, c.card.array(kind)->templ());
}

Names run(Use use, ObjectKind kind)
{
    switch (use) {
    case Use::FileWrite: return writtenFields(kind);
    case Use::FileRead: return fieldsReadBack(kind);
    case Use::Undo: return fieldsUndone(kind);
    case Use::Recreate: return fieldsRecreated(kind);
    }
    return {};
}

std::string joined(const Names& names)
{
    std::string s;
    for (const std::string& n : names)
        s += (s.empty() ? "" : " ") + n;
    return s;
}

} // namespace

TEST(PropertyUses, EachUseCarriesExactlyItsFieldsPerKind)
{
    const Names position{"Left", "Top"};
    const Names box = position + Names{"Width", "Height"};
    const Names ends{"X1", "Y1", "X2", "Y2"};
    const Names line = ends + Names{"BorderColor", "BorderStyle", "BorderWidth"};
    const Names shapeFile =
        box + Names{"Shape", "BorderColor", "BorderStyle", "BorderWidth", "BackColor", "BackStyle", "FillStyle"};
    const Names textEdit = box + Names{"Caption", "FontName", "FontSize", "FontBold", "FontItalic", "FontUnderline",
                                       "ForeColor", "BackColor", "BackStyle"};
    const Names text = textEdit + Names{"Alignment", "BorderStyle"};
    const Names logo = box + Names{"Picture"};
    // Undo and Redo give an object back whole, pictures and settings the file
    // does not keep included.
    Names all;
    for (const Field<CardObject>& f : objectFields())
        all.insert(f.name);

    struct Row {
        ObjectKind kind;
        Use use;
        Names carried;
    };
    const Row rows[] = {
        {KindLine, Use::FileWrite, line},
        {KindLine, Use::FileRead, line},
        {KindLine, Use::Undo, all},
        {KindLine, Use::Recreate, all},

        {KindShape, Use::FileWrite, shapeFile},
        {KindShape, Use::FileRead, shapeFile},
        {KindShape, Use::Undo, all},
        {KindShape, Use::Recreate, all},

        {KindLabel, Use::FileWrite, text},
        {KindLabel, Use::FileRead, text},
        {KindLabel, Use::Undo, all},
        {KindLabel, Use::Recreate, all},

        {KindField, Use::FileWrite, text},
        {KindField, Use::FileRead, text},
        {KindField, Use::Undo, all},
        {KindField, Use::Recreate, all},

        // The file records a colour block like a text, but reading takes
        // only its box and colour.
        {KindBoundImg, Use::FileWrite, text},
        {KindBoundImg, Use::FileRead, box + Names{"BackColor"}},
        {KindBoundImg, Use::Undo, all},
        {KindBoundImg, Use::Recreate, all},

        // The file does not record a logo's border style, but reading sets it
        // from the record: a logo from a file has none.
        {KindImg, Use::FileWrite, logo},
        {KindImg, Use::FileRead, logo + Names{"BorderStyle=0"}},
        {KindImg, Use::Undo, all},
        {KindImg, Use::Recreate, all},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(arrayNameOfKind(row.kind).toStdString() + ", " + useName(row.use));
        EXPECT_EQ(joined(run(row.use, row.kind)), joined(row.carried));
    }
}
