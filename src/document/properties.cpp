#include "document/properties.h"

#include <type_traits>
#include <utility>

namespace doc {
namespace {

template <typename T> void assign(T& to, const T& from) { to = from; }
// Font flags: a bool on the object, -1 for set in the record.
void assign(qint16& to, bool from) { to = from ? qint16(-1) : qint16(0); }
void assign(bool& to, qint16 from) { to = from != 0; }

// Calls f(&CardObject::field, &CardItem::field) for property p: the one
// place that pairs an object field with its record field.
template <typename F> decltype(auto) withMembers(Prop p, F&& f)
{
    switch (p) {
    case Prop::Left: return f(&CardObject::Left, &CardItem::Left);
    case Prop::Top: return f(&CardObject::Top, &CardItem::Top);
    case Prop::Width: return f(&CardObject::Width, &CardItem::Width);
    case Prop::Height: return f(&CardObject::Height, &CardItem::Height);
    case Prop::X1: return f(&CardObject::X1, &CardItem::X1);
    case Prop::Y1: return f(&CardObject::Y1, &CardItem::Y1);
    case Prop::X2: return f(&CardObject::X2, &CardItem::X2);
    case Prop::Y2: return f(&CardObject::Y2, &CardItem::Y2);
    case Prop::Caption: return f(&CardObject::Caption, &CardItem::Caption);
    case Prop::FontName: return f(&CardObject::FontName, &CardItem::FontName);
    case Prop::FontSize: return f(&CardObject::FontSize, &CardItem::FontSize);
    case Prop::FontBold: return f(&CardObject::FontBold, &CardItem::FontBold);
    case Prop::FontItalic: return f(&CardObject::FontItalic, &CardItem::FontItalic);
    case Prop::FontUnderline: return f(&CardObject::FontUnderline, &CardItem::FontUnderline);
    case Prop::ForeColor: return f(&CardObject::ForeColor, &CardItem::ForeColor);
    case Prop::Alignment: return f(&CardObject::Alignment, &CardItem::Alignment);
    case Prop::BackColor: return f(&CardObject::BackColor, &CardItem::BackColor);
    case Prop::BackStyle: return f(&CardObject::BackStyle, &CardItem::BackStyle);
    case Prop::BorderStyle: return f(&CardObject::BorderStyle, &CardItem::BorderStyle);
    case Prop::BorderWidth: return f(&CardObject::BorderWidth, &CardItem::BorderWidth);
    case Prop::BorderColor: return f(&CardObject::BorderColor, &CardItem::BorderColor);
    case Prop::FillStyle: return f(&CardObject::FillStyle, &CardItem::FillStyle);
    case Prop::Shape: return f(&CardObject::Shape, &CardItem::ShapeKind);
    }
    Q_UNREACHABLE();
}

// Calls f(object field, record field) for property p.
template <typename Object, typename Item, typename F> void withFields(Prop p, Object& o, Item& it, F&& f)
{
    withMembers(p, [&](auto objectField, auto itemField) { f(o.*objectField, it.*itemField); });
}

// ---------------------------------------------------------------- the table

using enum Prop;

constexpr Prop Box[] = {Left, Top, Width, Height};

// A line: its ends and its pen, the same in every use.
constexpr Prop LineFields[] = {X1, Y1, X2, Y2, BorderColor, BorderStyle, BorderWidth};

constexpr Prop ShapeFile[] = {Shape, Left, Top, Width, Height, FillStyle,
                              BorderColor, BorderStyle, BorderWidth, BackColor, BackStyle};

// A special symbol, a text or a colour block (the three label kinds).
constexpr Prop TextFields[] = {Left, Top, Width, Height, Caption,
                               FontName, FontSize, FontBold, FontItalic, FontUnderline,
                               ForeColor, BackColor, BackStyle, Alignment, BorderStyle};
// A colour block read from a file takes only its box and back colour: the
// rest stays the template's, though the file records all the text fields.
constexpr Prop BlockRead[] = {Left, Top, Width, Height, BackColor};
constexpr Prop BlockKept[] = {Caption,   FontName,  FontSize,  FontBold,  FontItalic,
                              FontUnderline, ForeColor, BackStyle, Alignment, BorderStyle};

// A logo read from a file takes the record's border style, which the writer
// never fills: a logo from a file has border style 0.
constexpr Prop LogoRead[] = {Left, Top, Width, Height, BorderStyle};

// The logo's picture is in none of these lists: the file records its image
// bytes. A pasted copy takes everything the file writes of its source (the
// paste places it afterwards); the logo's picture goes with it outside the
// lists. (Undo keeps whole objects: it needs no list.)
//                           write       read        paste       kept
constexpr PropUses TextUses{ TextFields, TextFields, TextFields, {}};
constexpr PropUses BlockUses{TextFields, BlockRead,  TextFields, BlockKept};
constexpr PropUses LineUses{ LineFields, LineFields, LineFields, {}};
constexpr PropUses ShapeUses{ShapeFile,  ShapeFile,  ShapeFile,  {}};
constexpr PropUses LogoUses{ Box,        LogoRead,   Box,        {}};
constexpr PropUses NoUses{};

} // namespace

void copyToItem(Prop p, const CardObject& o, CardItem& it)
{
    withFields(p, o, it, [](const auto& from, auto& to) { assign(to, from); });
}

void copyFromItem(Prop p, const CardItem& it, CardObject& o)
{
    withFields(p, o, it, [](auto& to, const auto& from) { assign(to, from); });
}

// The lists' loops have the property switch inline: the card file copies
// every property of every object through them.
void copyToItem(PropList props, const CardObject& o, CardItem& it)
{
    for (Prop p : props)
        withFields(p, o, it, [](const auto& from, auto& to) { assign(to, from); });
}

void copyFromItem(PropList props, const CardItem& it, CardObject& o)
{
    for (Prop p : props)
        withFields(p, o, it, [](auto& to, const auto& from) { assign(to, from); });
}

bool sameValue(Prop p, const CardObject& a, const CardObject& b)
{
    // Compared as the record holds them: two values the record cannot tell
    // apart are the same.
    return withMembers(p, [&](auto objectField, auto itemField) {
        std::remove_cvref_t<decltype(std::declval<CardItem&>().*itemField)> x{}, y{};
        assign(x, a.*objectField);
        assign(y, b.*objectField);
        return x == y;
    });
}

const PropUses& propUses(int kind)
{
    switch (kind) {
    case KindField:
    case KindLabel: return TextUses;
    case KindBoundImg: return BlockUses;
    case KindLine: return LineUses;
    case KindShape: return ShapeUses;
    case KindImg: return LogoUses;
    default: return NoUses;
    }
}

} // namespace doc
