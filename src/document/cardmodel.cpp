/*
 * Holds a card's six control arrays (Field, Label, Lin, Shape, Img, BoundImg). Each is built with
 * its kind and control type and given a template that new objects start from. Objects are found by
 * array name and index, and the const lookups forward to the non-const ones. ZList records
 * stacking order as name/index pairs: AddToZList appends from CurrentCtl, and objectsInZOrder
 * walks the first ZCount entries bottom first. emptyObjects resets the arrays, counters, ZList and
 * UndoOldTop together.
 */
#include "document/cardmodel.h"

#include <QPainter>

namespace doc {
namespace {
// The picture a new logo shows until it gets one of its own: 180 x 184.
QImage placeholderLogo()
{
    // Drawn afresh on each call; RGB32 has no alpha, so the background fill covers every pixel
    // before the circle and letter strokes go on top.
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

CardModel::CardModel()
    : Field(QStringLiteral("Field"), KindField, ControlType::Label),
      Label(QStringLiteral("Label"), KindLabel, ControlType::Label),
      Lin(QStringLiteral("Lin"), KindLine, ControlType::Line),
      Shape(QStringLiteral("Shape"), KindShape, ControlType::Shape),
      Img(QStringLiteral("Img"), KindImg, ControlType::Image),
      BoundImg(QStringLiteral("BoundImg"), KindBoundImg, ControlType::Label)
{
    setUpTemplates();
}

void CardModel::setUpTemplates()
{
    // Sets the label-style defaults shared by Field, Label and BoundImg; BoundImg then overrides
    // its back colour, back style and fore colour.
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

ControlArray* CardModel::array(const QString& name)
{
    for (ControlArray* a : {&Field, &Label, &Lin, &Shape, &Img, &BoundImg})
        if (a->name() == name)
            return a;
    return nullptr;
}

const ControlArray* CardModel::array(const QString& name) const
{
    // The non-const lookup only reads the array names, so the const version can reuse it.
    return const_cast<CardModel*>(this)->array(name);
}

CardObject* CardModel::object(const ObjRef& ref)
{
    ControlArray* a = array(ref.Name);
    // A name that none of the six arrays carries gives null rather than an object.
    return a ? a->at(ref.Index) : nullptr;
}

const CardObject* CardModel::object(const ObjRef& ref) const
{
    return const_cast<CardModel*>(this)->object(ref);
}

// Names must match those given to the arrays in the constructor; any other name gives null.
qint16* CardModel::counter(const QString& n)
{
    if (n == QLatin1String("Field")) return &FieldCount;
    if (n == QLatin1String("Label")) return &LabelCount;
    if (n == QLatin1String("Lin")) return &LinCount;
    if (n == QLatin1String("Shape")) return &ShapeCount;
    if (n == QLatin1String("Img")) return &ImgCount;
    if (n == QLatin1String("BoundImg")) return &BoundImgCount;
    return nullptr;
}

void CardModel::emptyObjects()
{
    for (ControlArray* a : {&Field, &Label, &Lin, &Shape, &Img, &BoundImg})
        a->unloadAll();
    FieldCount = LabelCount = LinCount = ShapeCount = ImgCount = BoundImgCount = 0;
    ZList.clear();
    ZCount = 0;
    UndoOldTop.fill(0);
}

void CardModel::AddToZList()
{
    // A negative ZCount or no current object appends nothing.
    if (ZCount < 0 || CurrentCtl.isNull())
        return;
    // Resizing to ZCount + 1 instead of pushing back keeps ZList's size in step with ZCount. For
    // example, with ZCount 3 and five entries, entries 0 to 2 are kept, the new entry is written
    // at 3 and entry 4 is dropped.
    ZList.resize(size_t(ZCount) + 1);
    // The index is narrowed to 16 bits to fit the entry.
    ZList[size_t(ZCount)] = ZEntry{CurrentCtl.Name, qint16(CurrentCtl.Index)};
    ++ZCount;
}

void CardModel::ResetDefaultFormats()
{
    DefLineFmt = LineFmt{};
    DefFillFmt = FillFmt{};
    // Only the text back style survives the reset; every other line, fill and text default returns
    // to its default-constructed value.
    const qint16 keepBackStyle = DefTextFmt.BackStyle;
    DefTextFmt = TextFmt{};
    DefTextFmt.BackStyle = keepBackStyle;
}

std::vector<CardObject*> CardModel::objectsInZOrder()
{
    std::vector<CardObject*> out;
    // The loop is bounded by both ZCount and the list size, so a ZCount larger than the list never
    // reads past its end. Entries whose object cannot be found are skipped.
    for (int i = 0; i < ZCount && i < int(ZList.size()); ++i)
        if (CardObject* o = object(ObjRef{ZList[size_t(i)].Name, ZList[size_t(i)].Index}))
            out.push_back(o);
    return out;
}

std::vector<const CardObject*> CardModel::objectsInZOrder() const
{
    std::vector<const CardObject*> out;
    for (CardObject* o : const_cast<CardModel*>(this)->objectsInZOrder())
        out.push_back(o);
    return out;
}

// Clamps into 0..max; for example, -5 gives 0, and 12000 with max 9000 gives 9000. A NaN passes
// both tests and is returned unchanged.
float ClampY(float v, float max)
{
    if (v < 0)
        return 0;
    if (v > max)
        return max;
    return v;
}

// X uses exactly the same bounds as Y.
float ClampX(float v, float max) { return ClampY(v, max); }

} // namespace doc
