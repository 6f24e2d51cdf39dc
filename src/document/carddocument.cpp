#include "document/carddocument.h"

#include <QPainter>
#include <algorithm>

namespace doc {
namespace {
// The picture a new logo shows until it gets one of its own: 180 x 184.
QImage placeholderLogo()
{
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
    auto label = [](CardObject& t, const char* caption, float w, float h) {
        t.Caption = QString::fromUtf8(caption);
        t.Width = w;
        t.Height = h;
        t.BackStyle = 0;
        t.FontName = QStringLiteral("Arial");
        t.FontSize = 8.25f;
        t.AutoSize = false;
        t.WordWrap = false;
        t.BorderStyle = 0;
        t.ForeColor = 0;
        t.BackColor = 0x00FFFFFF;
    };
    label(Field.templ(), "F", 135, 165);
    label(Label.templ(), "L", 90, 75);
    label(BoundImg.templ(), "", 75, 75);
    BoundImg.templ().BackColor = 0x00000000;
    BoundImg.templ().BackStyle = 1;
    BoundImg.templ().ForeColor = 0x80000008;

    CardObject& lin = Lin.templ();
    lin.BorderColor = 0;
    lin.BorderWidth = 2;
    lin.BorderStyle = 1;
    lin.X1 = 2220;
    lin.Y1 = 150;
    lin.X2 = 2400;
    lin.Y2 = 240;

    CardObject& shp = Shape.templ();
    shp.Width = 135;
    shp.Height = 135;
    shp.BackColor = 0x00FF0000;
    shp.BackStyle = 0;
    shp.BorderStyle = 1;
    shp.BorderWidth = 1;
    shp.FillStyle = 1;
    shp.Shape = 0;

    CardObject& img = Img.templ();
    img.Width = 135;
    img.Height = 135;
    img.Stretch = true;
    img.BorderStyle = 0;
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
    default: return {};
    }
}

ControlArray* CardDocument::array(int kind) { return slotsOf(kind).array; }

const ControlArray* CardDocument::array(int kind) const
{
    return const_cast<CardDocument*>(this)->array(kind);
}

CardObject* CardDocument::object(const ObjRef& ref)
{
    ControlArray* a = array(ref.Kind);
    return a ? a->at(ref.Index) : nullptr;
}

const CardObject* CardDocument::object(const ObjRef& ref) const
{
    return const_cast<CardDocument*>(this)->object(ref);
}

qint16* CardDocument::counter(int kind) { return slotsOf(kind).counter; }

void CardDocument::emptyObjects()
{
    for (ObjectKind k : ObjectKinds) {
        array(k)->unloadAll();
        *counter(k) = 0;
    }
    ZList.clear();
    ZCount = 0;
}

void CardDocument::AddToZList(const ObjRef& ref)
{
    if (ZCount < 0 || ref.isNull())
        return;
    ZList.resize(size_t(ZCount) + 1);
    ZList[size_t(ZCount)] = ZEntry{ref.Kind, qint16(ref.Index)};
    ++ZCount;
}

bool CardDocument::isListed(const ObjRef& ref) const
{
    const int used = std::min<int>(ZCount, int(ZList.size()));
    for (int i = 0; i < used; ++i)
        if (ZList[size_t(i)].ref() == ref)
            return true;
    return false;
}

void CardDocument::ResetDefaultFormats()
{
    DefLineFmt = LineFmt{};
    DefFillFmt = FillFmt{};
    const qint16 keepBackStyle = DefTextFmt.BackStyle;
    DefTextFmt = TextFmt{};
    DefTextFmt.BackStyle = keepBackStyle;
}

std::vector<CardObject*> CardDocument::objectsInZOrder()
{
    std::vector<CardObject*> out;
    for (int i = 0; i < ZCount && i < int(ZList.size()); ++i)
        if (CardObject* o = object(ZList[size_t(i)].ref()))
            out.push_back(o);
    return out;
}

bool CardDocument::RemoveFromZList(const ObjRef& ref)
{
    const int used = std::min<int>(ZCount, int(ZList.size()));
    for (int i = 0; i < used; ++i) {
        if (ZList[size_t(i)].ref() == ref) {
            ZList.erase(ZList.begin() + i);
            --ZCount;
            return true;
        }
    }
    return false;
}

bool CardDocument::PlaceInZList(const ObjRef& ref, const ObjRef& above)
{
    if (!isListed(ref) || (!above.isNull() && (above == ref || !isListed(above))))
        return false;
    RemoveFromZList(ref);
    const int used = std::min<int>(ZCount, int(ZList.size()));
    int at = used;
    for (int i = 0; i < used && !above.isNull(); ++i) {
        if (ZList[size_t(i)].ref() == above) {
            at = i;
            break;
        }
    }
    ZList.insert(ZList.begin() + at, ZEntry{ref.Kind, qint16(ref.Index)});
    ++ZCount;
    return true;
}

ObjRef CardDocument::entryAbove(const ObjRef& ref) const
{
    const int used = std::min<int>(ZCount, int(ZList.size()));
    for (int i = 0; i < used; ++i)
        if (ZList[size_t(i)].ref() == ref)
            return i + 1 < used ? ZList[size_t(i) + 1].ref() : ObjRef{};
    return {};
}

std::vector<const CardObject*> CardDocument::objectsInZOrder() const
{
    std::vector<const CardObject*> out;
    for (CardObject* o : const_cast<CardDocument*>(this)->objectsInZOrder())
        out.push_back(o);
    return out;
}

int CardDocument::undecodedPictures() const
{
    int n = CardPicture.isUndecoded() ? 1 : 0;
    for (int i : Img.loadedIndexes())
        n += Img.at(i)->Picture.isUndecoded() ? 1 : 0;
    return n;
}

float ClampY(float v, float max)
{
    if (v < 0)
        return 0;
    if (v > max)
        return max;
    return v;
}

float ClampX(float v, float max) { return ClampY(v, max); }

} // namespace doc
