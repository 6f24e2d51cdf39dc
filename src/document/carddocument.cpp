/*
 * Keeps the card's objects and their stacking order. Each of the six control arrays starts from a
 * template that the constructor sets up. slotsOf maps an object kind code to its array and
 * counter, and every lookup by kind or by reference goes through it; a code with no array gives
 * null. ZList is a plain vector of kind and index, bottom first, and the ZList methods only
 * search, erase and insert in it. objectsInZOrder reads objects through ZList and skips entries
 * whose object is not loaded.
 */
#include "document/carddocument.h"

#include <QPainter>
#include <algorithm>
#include <cstring>
#include <type_traits>

namespace doc {
namespace {
// The picture a new logo shows until it gets one of its own: 180 x 184.
QImage placeholderLogo()
{
    // RGB32 has no alpha channel, so the BMP writer stores this picture as 24 bits without
    // flattening it on white.
    QImage img(180, 184, QImage::Format_RGB32);
    img.fill(QColor(0xF4, 0xF6, 0xFA));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x2F, 0x5F, 0xA8), 6));
    p.setBrush(QColor(0xD6, 0xE4, 0xF7));
    p.drawEllipse(QRectF(20, 22, 140, 140));
    p.setPen(QPen(QColor(0x2F, 0x5F, 0xA8), 10, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(62, 120), QPointF(90, 60));
    p.drawLine(QPointF(90, 60), QPointF(118, 120));
    p.drawLine(QPointF(72, 100), QPointF(108, 100));
    return img;
}
} // namespace

CardDocument::CardDocument()
    : Field(KindField, ControlType::Label),
      Label(KindLabel, ControlType::Label),
      Lin(KindLine, ControlType::Line),
      Shape(KindShape, ControlType::Shape),
      Img(KindImg, ControlType::Image),
      BoundImg(KindBoundImg, ControlType::Label)
{
    setUpTemplates();
}

void CardDocument::setUpTemplates()
{
    // Text defaults shared by the three label-typed arrays; the bound image overrides its colours
    // and back style right after its call.
    auto label = [](CardObject& t, const char* caption, float w, float h) {
        t.Caption = QString::fromUtf8(caption);
        t.Width = w;
        t.Height = h;
        t.BackStyle = BackTransparent;
        t.FontName = QStringLiteral("Arial");
        t.FontSize = 8.25f;
        t.AutoSize = false;
        t.WordWrap = false;
        t.BorderStyle = BorderNone;
        t.ForeColor = 0;
        t.BackColor = 0x00FFFFFF;
    };
    label(Field.templ(), "F", 135, 165);
    label(Label.templ(), "L", 90, 75);
    label(BoundImg.templ(), "", 75, 75);
    BoundImg.templ().BackColor = 0x00000000;
    BoundImg.templ().BackStyle = BackOpaque;
    BoundImg.templ().ForeColor = 0x80000008;

    CardObject& lin = Lin.templ();
    lin.BorderColor = 0;
    lin.BorderWidth = 2;
    lin.BorderStyle = BorderSolid;
    lin.X1 = 2220;
    lin.Y1 = 150;
    lin.X2 = 2400;
    lin.Y2 = 240;

    CardObject& shp = Shape.templ();
    shp.Width = 135;
    shp.Height = 135;
    shp.BackColor = 0x00FF0000;
    shp.BackStyle = BackTransparent;
    shp.BorderStyle = BorderSolid;
    shp.BorderWidth = 1;
    shp.FillStyle = FillTransparent;
    shp.Shape = ShapeRectangle;

    CardObject& img = Img.templ();
    img.Width = 135;
    img.Height = 135;
    img.Stretch = true;
    img.BorderStyle = BorderNone;
    img.Picture = placeholderLogo();
}

CardDocument::KindSlots CardDocument::slotsOf(int kind)
{
    switch (kind) {
    case KindField: return {&Field, &FieldCount};
    case KindLabel: return {&Label, &LabelCount};
    case KindLine: return {&Lin, &LinCount};
    case KindShape: return {&Shape, &ShapeCount};
    case KindImg: return {&Img, &ImgCount};
    case KindBoundImg: return {&BoundImg, &BoundImgCount};
    // Both pointers are null here, and array(), counter() and kindHasRoomFor pass that on as "no
    // such kind".
    default: return {};
    }
}

bool sameZList(const std::vector<ZEntry>& a, const std::vector<ZEntry>& b)
{
    // memcmp is a valid equality only while ZEntry has no padding bytes; this assertion stops the
    // build if a field change adds some.
    static_assert(std::has_unique_object_representations_v<ZEntry>, "ZEntry compares as its bytes");
    // The empty check keeps memcmp away from the data pointer of an empty vector, which may be
    // null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(ZEntry)) == 0);
}

ControlArray* CardDocument::array(int kind) { return slotsOf(kind).array; }

const ControlArray* CardDocument::array(int kind) const
{
    // slotsOf only returns addresses, so the const overload reuses it instead of repeating the
    // switch.
    return const_cast<CardDocument*>(this)->array(kind);
}

CardObject* CardDocument::object(const ObjRef& ref)
{
    ControlArray* a = array(ref.Kind);
    return a ? a->at(ref.Index) : nullptr;
}

const CardObject* CardDocument::object(const ObjRef& ref) const
{
    // The const array: reading is no write.
    const ControlArray* a = array(ref.Kind);
    return a ? a->at(ref.Index) : nullptr;
}

qint16* CardDocument::counter(int kind) { return slotsOf(kind).counter; }

void CardDocument::emptyObjects()
{
    for (ObjectKind k : ObjectKinds) {
        // This dereference is unchecked: every kind in ObjectKinds must have both an array and a
        // counter in slotsOf.
        array(k)->unloadAll();
        *counter(k) = 0;
    }
    ZList.clear();
}

void CardDocument::resetToNewCard()
{
    emptyObjects();
    CardWidth = StandardCardWidth;
    CardHeight = StandardCardHeight;
    CardBackColor = 0x00FFFFFF;
    CardPicture = {};
    ResetDefaultFormats();
    CurFileName = UntitledName;
}

// The limit is reduced instead of count being raised, so the sum cannot overflow. With 32767
// entries listed, hasRoomFor(1) tests 1 <= 0 and gives false.
bool CardDocument::hasRoomFor(int count) const { return count <= MaxCardObjects - zListed(); }

bool CardDocument::kindHasRoomFor(int kind, int count) const
{
    // counter() does not change the document; the const_cast only lets this const method share it.
    // A null counter gives false.
    const qint16* n = const_cast<CardDocument*>(this)->counter(kind);
    return n && count <= MaxElementIndex - *n;
}

void CardDocument::AddToZList(const ObjRef& ref)
{
    // The count never wraps.
    if (ref.isNull() || !hasRoomFor(1))
        return;
    // There is no duplicate check: adding a listed reference twice gives two entries, and the
    // zIndexOf-based methods then act on the first one only.
    ZList.push_back(ZEntry{ref.Kind, qint16(ref.Index)});
}

// ZCount() truncates the size to qint16, so a list of 32768 entries reads -32768 and counts as 0
// here.
int CardDocument::zListed() const { return std::max<int>(0, ZCount()); }

int CardDocument::zIndexOf(const ObjRef& ref) const
{
    const int used = zListed();
    for (int i = 0; i < used; ++i)
        if (ZList[size_t(i)].ref() == ref)
            return i;
    return -1;
}

bool CardDocument::isListed(const ObjRef& ref) const { return zIndexOf(ref) >= 0; }

void CardDocument::ResetDefaultFormats()
{
    DefLineFmt = LineFmt{};
    DefFillFmt = FillFmt{};
    // The text BackStyle survives the reset; it is saved first because the next line overwrites
    // the whole struct.
    const qint16 keepBackStyle = DefTextFmt.BackStyle;
    DefTextFmt = TextFmt{};
    DefTextFmt.BackStyle = keepBackStyle;
}

namespace {
// Both objectsInZOrder(): the loaded objects of the first `listed` entries.
template <typename Object, typename Document>
std::vector<Object*> loadedInZOrder(Document& card, int listed)
{
    std::vector<Object*> out;
    out.reserve(size_t(listed));
    for (int i = 0; i < listed; ++i)
        if (Object* o = card.object(card.ZList[size_t(i)].ref()))
            out.push_back(o);
    return out;
}
} // namespace

std::vector<CardObject*> CardDocument::objectsInZOrder() { return loadedInZOrder<CardObject>(*this, zListed()); }

std::vector<const CardObject*> CardDocument::objectsInZOrder() const
{
    return loadedInZOrder<const CardObject>(*this, zListed());
}

bool CardDocument::RemoveFromZList(const ObjRef& ref)
{
    const int i = zIndexOf(ref);
    if (i < 0)
        return false;
    ZList.erase(ZList.begin() + i);
    return true;
}

bool CardDocument::PlaceInZList(const ObjRef& ref, const ObjRef& above)
{
    const int from = zIndexOf(ref);
    // Example: with [A,B,C,D], ref B and a null above, from is 1 and to is 3. After the erase the
    // list is [A,C,D], and inserting at 3 gives [A,C,D,B].
    int to = zListed() - 1; // on top: the last listed place once the entry is out
    if (!above.isNull()) {
        // Placing an entry below itself is rejected just as a missing above is.
        const int at = above == ref ? -1 : zIndexOf(above);
        if (at < 0)
            return false;
        // Example: ref A (from 0) and above C (at 2) give to = 1. Erasing A leaves [B,C,D], and
        // inserting at 1 gives [B,A,C,D].
        to = at < from ? at : at - 1; // just below `above`, counted without the entry
    }
    // This check comes after `to` is computed, but both failure paths return before the list is
    // touched.
    if (from < 0)
        return false;
    const ZEntry moved = ZList[size_t(from)];
    ZList.erase(ZList.begin() + from);
    ZList.insert(ZList.begin() + to, moved);
    return true;
}

int CardDocument::undecodedPictures() const
{
    int n = CardPicture.isUndecoded() ? 1 : 0;
    // Only the logo array is scanned, each of its loaded objects once.
    for (int i : Img.loadedIndexes())
        n += Img.at(i)->Picture.isUndecoded() ? 1 : 0;
    return n;
}

std::vector<CardDocument::OversizedPicture> CardDocument::oversizedPictures() const
{
    std::vector<OversizedPicture> found;
    if (CardPicture.oversizedSize().isValid())
        found.push_back({true, CardPicture.oversizedSize()});
    for (int i : Img.loadedIndexes())
        if (Img.at(i)->Picture.oversizedSize().isValid())
            found.push_back({false, Img.at(i)->Picture.oversizedSize()});
    return found;
}

float ClampY(float v, float max)
{
    // The lower bound is tested first, so with a negative max a negative v still gives 0. Example:
    // v = 6000 and max = 5103 give 5103.
    if (v < 0)
        return 0;
    if (v > max)
        return max;
    return v;
}

// X is clamped by the same rule as Y.
float ClampX(float v, float max) { return ClampY(v, max); }

} // namespace doc
