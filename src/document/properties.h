#pragma once
// Card object properties and the record uses that carry them.
//
// A property (Prop) is a setting of a card object that the record CardItem
// holds too. copyToItem and copyFromItem move properties between an object
// and a record; they are the one place that pairs an object field with its
// record field and converts between the two (a font flag is a bool on the
// object and 0 / -1 in the record; the object's Shape is the record's
// ShapeKind).
//
// Every use of a record (writing the card file, reading it, pasting a copy
// of an object) is a list of properties per object kind, and all the lists
// are in one table, propUses(), so what one use carries and another leaves
// out is read in one place. (The undo history keeps whole objects.)
//
// Outside the lists, each use handles on its own: the record's kind and
// section and the object's Tag; a logo's picture (image bytes in the file);
// and the file reader's check that drops implausible geometry and border
// widths.
#include "document/carditem.h"
#include "document/cardobject.h"

#include <span>

namespace doc {

enum class Prop : quint8 {
    Left, Top, Width, Height, // box, twips
    X1, Y1, X2, Y2,           // line ends, twips
    Caption,
    FontName,
    FontSize,
    FontBold,
    FontItalic,
    FontUnderline,
    ForeColor,
    Alignment,
    BackColor,
    BackStyle,
    BorderStyle,
    BorderWidth,
    BorderColor,
    FillStyle,
    Shape,
};

using PropList = std::span<const Prop>;

void copyToItem(Prop p, const CardObject& o, CardItem& it);
void copyFromItem(Prop p, const CardItem& it, CardObject& o);

void copyToItem(PropList props, const CardObject& o, CardItem& it);
void copyFromItem(PropList props, const CardItem& it, CardObject& o);

// The properties each use of a record carries for one object kind.
struct PropUses {
    PropList FileWrite;      // object -> file record
    PropList FileRead;       // file record -> object, where the value is plausible
    PropList Paste;          // source -> its pasted copy (before the copy is placed)
    // Written but not read: an object read from a file keeps the template's
    // values of these, and the writer writes back the file's own while the
    // object still has them (an unchanged card is saved as it was read).
    PropList FileKept;
};

// Whether `a` and `b` hold the same value of `p`.
bool sameValue(Prop p, const CardObject& a, const CardObject& b);

// The uses of the kind's objects; every list is empty for a code that is not
// an object kind.
const PropUses& propUses(int kind);

} // namespace doc
