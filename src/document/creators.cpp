#include "document/creators.h"

#include "document/textmetrics.h"

namespace doc {

CardObject* loadNextElement(CardModel& m, ControlArray& arr, int section)
{
    qint16* count = m.counter(arr.name());
    if (!count || *count >= MaxElementIndex)
        return nullptr;
    CardObject* o = arr.load(*count + 1);
    if (!o)
        return nullptr;
    ++*count;
    o->Tag = QString::number(section);
    return o;
}

namespace {
// Steps common to every creator once the kind's own settings are made.
void finishBox(CardModel& m, CardObject* o, bool showGrips)
{
    o->Left = m.DownLeft;
    o->Top = m.DownTop;
    applyAutoSize(*o);
    o->Visible = true;
    if (showGrips && m.hooks)
        m.hooks->ShowGrips(o->Tag.toInt());
}

CardObject* begin(CardModel& m, ControlArray& arr, int section)
{
    CardObject* o = loadNextElement(m, arr, section);
    if (o)
        m.CurrentCtl = ObjRef{arr.name(), o->Index};
    return o;
}

void end(CardModel& m)
{
    m.SingleSel = -1;
    m.EditState = 5;
    m.AddToZList();
    if (m.hooks)
        m.hooks->CardChanged();
}

void textFormats(CardModel& m, CardObject* o)
{
    o->FontName = m.DefTextFmt.FontName;
    o->FontSize = m.DefTextFmt.FontSize;
    o->Alignment = m.DefTextFmt.Alignment;
    o->BorderStyle = m.DefTextFmt.BorderStyle;
    o->BackColor = m.DefFillFmt.BackColor;
    o->ForeColor = m.DefTextFmt.ForeColor;
    o->AutoSize = m.DefAutoSize != 0;
}
} // namespace

CardObject* CreateField(CardModel& m, int section)
{
    CardObject* o = begin(m, m.Field, section);
    if (!o)
        return nullptr;
    o->LinkTimeout = KindField;
    textFormats(m, o);
    o->FontBold = m.DefTextFmt.FontBold != 0;
    o->Caption = QStringLiteral("☆");
    o->ToolTipText = QStringLiteral("特殊符号");
    finishBox(m, o, true);
    m.NewFieldFlag = -1;
    end(m);
    return o;
}

CardObject* CreateLabel(CardModel& m, int section)
{
    CardObject* o = begin(m, m.Label, section);
    if (!o)
        return nullptr;
    o->LinkTimeout = KindLabel;
    o->BackStyle = m.DefTextFmt.BackStyle;
    textFormats(m, o);
    o->FontBold = false;
    o->FontItalic = false;
    o->FontUnderline = false;
    o->Caption = QStringLiteral("新标签") + QString::number(m.LabelCount);
    finishBox(m, o, true);
    if (m.hooks)
        m.hooks->GetTextFormat();
    end(m);
    return o;
}

CardObject* CreateColorBlock(CardModel& m, int section)
{
    CardObject* o = begin(m, m.BoundImg, section);
    if (!o)
        return nullptr;
    o->LinkTimeout = KindBoundImg;
    o->FontName = QStringLiteral("宋体");
    o->FontSize = 10;
    o->Alignment = 0;
    o->Caption = QStringLiteral(" ");
    finishBox(m, o, true);
    end(m);
    return o;
}

CardObject* CreateImage(CardModel& m, int section)
{
    CardObject* o = begin(m, m.Img, section);
    if (!o)
        return nullptr;
    o->BorderStyle = 0;
    finishBox(m, o, true);
    end(m);
    return o;
}

namespace {
void lineFormats(CardModel& m, CardObject* o)
{
    o->BorderWidth = m.DefLineFmt.BorderWidth;
    o->BorderColor = m.DefLineFmt.BorderColor;
    o->BorderStyle = m.DefLineFmt.StyleIndex + 1;
}
} // namespace

CardObject* CreateShape(CardModel& m, int section)
{
    CardObject* o = begin(m, m.Shape, section);
    if (!o)
        return nullptr;
    o->Shape = 0;
    o->BackStyle = m.DefFillFmt.BackStyle;
    o->BackColor = m.DefFillFmt.BackColor;
    lineFormats(m, o);
    finishBox(m, o, false);
    for (GripBox& g : m.Grip)
        g = GripBox{m.DownLeft - 0.04f, m.DownTop - 0.04f, true};
    end(m);
    return o;
}

CardObject* CreateLine(CardModel& m, int section, float x, float y)
{
    CardObject* o = begin(m, m.Lin, section);
    if (!o)
        return nullptr;
    o->X1 = m.DownLeft;
    o->Y1 = m.DownTop;
    o->X2 = x;
    o->Y2 = ClampY(y, m.CardHeight);
    lineFormats(m, o);
    o->Visible = true;
    m.Grip[0] = GripBox{m.DownLeft - 0.04f, m.DownTop - 0.04f, true};
    m.Grip[1] = GripBox{x - 0.04f, y - 0.04f, true};
    end(m);
    return o;
}

CardObject* CreateOfKind(CardModel& m, int kind, int section, float x, float y)
{
    switch (kind) {
    case KindField: return CreateField(m, section);
    case KindLabel: return CreateLabel(m, section);
    case KindLine: return CreateLine(m, section, x, y);
    case KindShape: return CreateShape(m, section);
    case KindImg: return CreateImage(m, section);
    case KindBoundImg: return CreateColorBlock(m, section);
    default: return nullptr;
    }
}

} // namespace doc
