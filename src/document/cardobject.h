#pragma once
// Card objects: plain data painted by the card canvas. Each kind lives in
// its own control array, whose element 0 is the hidden template every new
// element is copied from.
#include "document/picturebytes.h"

#include <QString>
#include <memory>
#include <vector>

namespace doc {

// Object kind codes, shared by the toolbox, the card file and undo. No kind has code 3.
enum ObjectKind : qint16 {
    KindNone = 0,
    KindField = 1,    // special symbol, array "Field"
    KindLabel = 2,    // text, array "Label"
    KindLine = 4,     // line, array "Lin"
    KindShape = 5,    // shape, array "Shape"
    KindImg = 6,      // logo image, array "Img"
    KindBoundImg = 7, // colour block, array "BoundImg"
};

enum class ControlType { Label, Image, Shape, Line };

struct CardItem;

// The six kinds that have a control array, in the order the card lists its arrays.
inline constexpr ObjectKind ObjectKinds[] = {KindField, KindLabel, KindLine, KindShape, KindImg, KindBoundImg};
// Whether `kind` is one of the six object kinds.
bool isObjectKind(int kind);

// Array name of a kind ("Field", "Label", "Lin", "Shape", "Img", "BoundImg"); empty for others.
// Names are for display only; code compares kinds.
QString arrayNameOfKind(int kind);

inline constexpr int MaxElementIndex = 32767; // 16-bit indexes and counters

// The codes of the style properties, as the card file stores them.
// Shape: the outline of a shape object.
enum ShapeKind : qint16 {
    ShapeRectangle = 0,
    ShapeSquare = 1,
    ShapeOval = 2,
    ShapeCircle = 3,
    ShapeRoundedRectangle = 4,
    ShapeRoundedSquare = 5,
};
// FillStyle: how a shape's inside is filled with FillColor.
enum FillStyleCode : qint16 {
    FillSolid = 0,
    FillTransparent = 1,
    FillHorizontalLines = 2,
    FillVerticalLines = 3,
    FillUpwardDiagonal = 4,   // "/"
    FillDownwardDiagonal = 5, // "\"
    FillCross = 6,
    FillDiagonalCross = 7,
};
// BorderStyle: a label's or an image's frame (none or single), a shape's
// border or a line's pen.
enum BorderStyleCode : qint32 {
    BorderNone = 0, // transparent on a shape or a line
    BorderSolid = 1, // single on a label or an image
    BorderDash = 2,
    BorderDot = 3,
    BorderDashDot = 4,
    BorderDashDotDot = 5,
    BorderInsideSolid = 6,
};
// BackStyle: whether BackColor fills the box.
enum BackStyleCode : qint16 {
    BackTransparent = 0,
    BackOpaque = 1,
};
// Alignment: how a label's lines sit in its box.
enum TextAlignment : qint32 {
    TextLeft = 0,
    TextRight = 1,
    TextCentre = 2,
};

struct CardObject {
    ObjectKind Kind = KindNone; // the kind of the array the object belongs to
    int Index = 0;
    ControlType Type = ControlType::Label;

    bool Visible = false;
    QString Tag;           // "0" on a card object, empty on templates
    int LinkTimeout = 50;  // the creators write the kind code here for label kinds
    QString ToolTipText;

    // Box geometry (label, image, shape), twips.
    float Left = 0, Top = 0, Width = 0, Height = 0;
    // Line ends, twips.
    float X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;

    // Label.
    QString Caption;
    QString FontName = QStringLiteral("Arial");
    float FontSize = 8.25f;
    bool FontBold = false, FontItalic = false, FontUnderline = false;
    quint32 ForeColor = 0;
    qint32 Alignment = TextLeft; // TextAlignment
    bool AutoSize = false;
    bool WordWrap = false;

    // Label and shape.
    quint32 BackColor = 0x00FFFFFF;
    qint16 BackStyle = BackOpaque; // BackStyleCode

    // Label and image: BorderNone or BorderSolid; shape and line: any BorderStyleCode.
    qint32 BorderStyle = BorderNone;
    qint16 BorderWidth = 1;
    quint32 BorderColor = 0;

    // Shape.
    qint16 FillStyle = FillTransparent; // FillStyleCode
    quint32 FillColor = 0;
    qint16 Shape = ShapeRectangle; // ShapeKind

    // Image.
    doc::Picture Picture; // the kept file bytes of an undecoded logo go with it
    bool Stretch = false;

    // The record of the card file this object was read from, where reading
    // left some recorded fields at the template's values (a colour block's
    // font and caption); see PropUses::FileKept.
    std::shared_ptr<const CardItem> FileRecord;

    bool isBox() const { return Type != ControlType::Line; }
    QString ArrayName() const { return arrayNameOfKind(Kind); }
    // Every property alike; pictures compare by content, shared ones at once.
    bool operator==(const CardObject&) const = default;
};

// A reference to an element by kind and index; it may name an element that
// is no longer loaded, so every use looks it up again.
struct ObjRef {
    ObjectKind Kind = KindNone;
    int Index = 0;
    bool isNull() const { return Kind == KindNone; }
    QString Name() const { return arrayNameOfKind(Kind); }
    bool operator==(const ObjRef&) const = default;
};

class ControlArray {
public:
    ControlArray(ObjectKind kind, ControlType type);
    ControlArray(const ControlArray& other);
    ControlArray& operator=(const ControlArray& other);

    QString name() const { return arrayNameOfKind(kind_); }
    ObjectKind kind() const { return kind_; }
    ControlType type() const { return type_; }

    CardObject& templ() { return *elems_.at(0); }
    const CardObject& templ() const { return *elems_.at(0); }

    // A loaded element (index >= 1), or nullptr.
    CardObject* at(int index);
    const CardObject* at(int index) const;
    bool isLoaded(int index) const { return at(index) != nullptr; }

    // Loads element `index` as a copy of the template. nullptr when the index
    // is outside 1..MaxElementIndex or already loaded.
    CardObject* load(int index);
    void unload(int index);
    void unloadAll();
    std::vector<int> loadedIndexes() const;

    // The elements handed out to change: every element at() gives out to
    // change, loads or unloads is written down, so that who keeps a copy
    // of the card (the undo history, the canvas's pictures) compares only
    // those. Each reader keeps its own place, writeCount() as it last
    // looked; writtenSince(place, out) appends the indexes written since
    // (possibly some twice) and returns false when the array changed as a
    // whole since (assigned, emptied, or too much written for the record to
    // reach back): the reader then compares every element.
    // An element's pointer to change is asked for in the change that
    // changes it: one kept from an earlier change writes unseen.
    quint64 writeCount() const
    {
        sealed_ = writes_;
        return writes_;
    }
    bool writtenSince(quint64 place, std::vector<int>& out) const;
    // Records a change of the array as a whole (every element may differ).
    void markAllWritten();
    // Indexes the record keeps at most before it counts as a change of
    // the whole array.
    static constexpr size_t MaxWriteRecord = size_t(1) << 16;

private:
    ObjectKind kind_;
    ControlType type_;
    // By index, null where no element is loaded; element 0 is the template.
    std::vector<std::unique_ptr<CardObject>> elems_;
    // The indexes written, the oldest kept being write number recordStart_
    // (the count of writes and whole changes so far is writes_).
    std::vector<int> written_;
    quint64 writes_ = 0, recordStart_ = 0;
    // Writes a reader has its place after: the same element written again
    // after them is written down again.
    mutable quint64 sealed_ = 0;
    void noteWrite(int index);
};

} // namespace doc
