/*
 * Builds new card objects. loadNextElement takes the next index of a kind's array, copies the
 * template and tags the copy with its section. Each creator then writes its kind's settings from
 * the card's formats, places the object and appends it to the stacking list. CreateOfKind picks
 * the creator by kind code.
 */
#include "document/creators.h"

#include "document/textmetrics.h"

namespace doc {

CardObject* loadNextElement(CardDocument& card, int kind, int section)
{
    ControlArray* arr = card.array(kind);
    qint16* count = card.counter(kind);
    if (!arr || !count || !card.kindHasRoomFor(kind, 1) || !card.hasRoomFor(1))
        return nullptr;
    // The index comes from the counter, not the first free slot: with FieldCount 3 this loads
    // Field 4 and the counter becomes 4. If that index is still loaded, load refuses and the
    // counter stays as it was.
    CardObject* o = arr->load(*count + 1);
    if (!o)
        return nullptr;
    ++*count;
    o->Tag = QString::number(section);
    return o;
}

namespace {
// Steps common to every box creator once the kind's own settings are made.
void placeBox(CardObject* o, float left, float top)
{
    o->Left = left;
    o->Top = top;
    applyAutoSize(*o);
    o->Visible = true;
}

CardObject* finish(CardDocument& card, CardObject* o)
{
    card.AddToZList(ObjRef{o->Kind, o->Index});
    return o;
}

void textFormats(const CardDocument& card, CardObject* o)
{
    o->FontName = card.DefTextFmt.FontName;
    o->FontSize = card.DefTextFmt.FontSize;
    o->Alignment = card.DefTextFmt.Alignment;
    o->BorderStyle = card.DefTextFmt.BorderStyle;
    o->BackColor = card.DefFillFmt.BackColor;
    o->ForeColor = card.DefTextFmt.ForeColor;
    o->AutoSize = card.DefAutoSize != 0;
}

void lineFormats(const CardDocument& card, CardObject* o)
{
    o->BorderWidth = card.DefLineFmt.BorderWidth;
    o->BorderColor = card.DefLineFmt.BorderColor;
    // Style indexes are offset by one into BorderStyleCode, so they never give BorderNone:
    // StyleIndex 0 gives BorderSolid (1), and 2 gives BorderDot (3).
    o->BorderStyle = card.DefLineFmt.StyleIndex + 1;
}
} // namespace

CardObject* CreateField(CardDocument& card, int section, float left, float top)
{
    CardObject* o = loadNextElement(card, KindField, section);
    if (!o)
        return nullptr;
    o->LinkTimeout = KindField;
    textFormats(card, o);
    o->FontBold = card.DefTextFmt.FontBold != 0;
    o->Caption = QStringLiteral("☆");
    o->ToolTipText = QStringLiteral("特殊符号");
    placeBox(o, left, top);
    return finish(card, o);
}

CardObject* CreateLabel(CardDocument& card, int section, float left, float top)
{
    CardObject* o = loadNextElement(card, KindLabel, section);
    if (!o)
        return nullptr;
    o->LinkTimeout = KindLabel;
    o->BackStyle = card.DefTextFmt.BackStyle;
    textFormats(card, o);
    // A label's font styles are always plain, whatever the text defaults say; a field takes only
    // boldness from them.
    o->FontBold = false;
    o->FontItalic = false;
    o->FontUnderline = false;
    // loadNextElement has already raised LabelCount, so the number is the new label's index: a
    // card with LabelCount 2 gets a caption ending in 3.
    o->Caption = QStringLiteral("新标签") + QString::number(card.LabelCount);
    placeBox(o, left, top);
    return finish(card, o);
}

CardObject* CreateColorBlock(CardDocument& card, int section, float left, float top)
{
    CardObject* o = loadNextElement(card, KindBoundImg, section);
    if (!o)
        return nullptr;
    o->LinkTimeout = KindBoundImg;
    // A colour block ignores the text and fill defaults and uses a fixed font, size and alignment
    // with a one-space caption.
    o->FontName = QStringLiteral("宋体");
    o->FontSize = 10;
    o->Alignment = TextLeft;
    o->Caption = QStringLiteral(" ");
    placeBox(o, left, top);
    return finish(card, o);
}

CardObject* CreateImage(CardDocument& card, int section, float left, float top)
{
    CardObject* o = loadNextElement(card, KindImg, section);
    if (!o)
        return nullptr;
    o->BorderStyle = BorderNone;
    placeBox(o, left, top);
    return finish(card, o);
}

CardObject* CreateShape(CardDocument& card, int section, float left, float top)
{
    CardObject* o = loadNextElement(card, KindShape, section);
    if (!o)
        return nullptr;
    o->Shape = ShapeRectangle;
    o->BackStyle = card.DefFillFmt.BackStyle;
    o->BackColor = card.DefFillFmt.BackColor;
    lineFormats(card, o);
    placeBox(o, left, top);
    return finish(card, o);
}

CardObject* CreateLine(CardDocument& card, int section, float left, float top, float x, float y)
{
    CardObject* o = loadNextElement(card, KindLine, section);
    if (!o)
        return nullptr;
    o->X1 = left;
    o->Y1 = top;
    o->X2 = x;
    // Only the far end's y is clamped to the card height; the start point and x are used as given.
    o->Y2 = ClampY(y, card.CardHeight);
    lineFormats(card, o);
    // A line has no box, so it skips placeBox and its auto-size step and is made visible here.
    o->Visible = true;
    return finish(card, o);
}

CardObject* CreateOfKind(CardDocument& card, int kind, int section, float left, float top, float x, float y)
{
    switch (kind) {
    case KindField: return CreateField(card, section, left, top);
    case KindLabel: return CreateLabel(card, section, left, top);
    case KindLine: return CreateLine(card, section, left, top, x, y);
    case KindShape: return CreateShape(card, section, left, top);
    case KindImg: return CreateImage(card, section, left, top);
    case KindBoundImg: return CreateColorBlock(card, section, left, top);
    // Kind codes without a creator, such as 0 and 3, return null without touching the card.
    default: return nullptr;
    }
}

} // namespace doc
