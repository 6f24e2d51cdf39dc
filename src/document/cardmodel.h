#pragma once
// The designer's card: its size and background, the six control arrays of
// card objects, the stacking list, the formats for new objects, the
// document state, the selection state that canvas editing works on, and the
// undo history. One instance per designer window.
#include "document/carditem.h"
#include "document/cardobject.h"

#include <QImage>
#include <QRectF>
#include <array>
#include <vector>

namespace doc {

inline constexpr float StandardCardWidth = 5103.0f;   // 90 mm
inline constexpr float StandardCardHeight = 3061.8f;  // 54 mm
inline const QString UntitledName = QStringLiteral("新建名片");

struct LineFmt {
    quint32 BorderColor = 0;
    qint16 BorderWidth = 1;
    qint16 StyleIndex = 0;
    qint16 FillStyle = 1;
};
struct FillFmt {
    qint16 BackStyle = 1;
    quint32 BackColor = 0x00FFFFFF;
};
struct TextFmt {
    quint32 ForeColor = 0;
    QString FontName = QStringLiteral("宋体");
    qint16 FontSize = 9;
    qint16 FontBold = 0, FontItalic = 0, FontUnderline = 0;
    qint16 Alignment = 0;
    qint16 BackStyle = 0;   // not reset by ResetDefaultFormats
    qint16 BorderStyle = 0;
};

struct ZEntry {
    QString Name;
    qint16 Index = 0;
};

struct SelEntry {
    qint16 Copied = 0;
    qint16 Grip = 0;
    ObjRef Ctl;
    float DX1 = 0, DY1 = 0, DX2 = 0, DY2 = 0;
};

struct GripBox {
    float Left = 0, Top = 0;  // 75 x 75 twips
    bool Visible = false;
};

// The dotted frame around the current object (also the drag outline and the rubber band).
struct SelectBoxState {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = false;
};

// What the model calls back into the window that shows it.
class CardHooks {
public:
    virtual ~CardHooks() = default;
    virtual void ShowGrips(int /*section*/) {}
    virtual void GetTextFormat() {}
    virtual void UpdateCommandStates() {}
    virtual void CardChanged() {} // repaint
};

class CardModel {
public:
    CardModel();
    CardModel(const CardModel&) = default;
    CardModel& operator=(const CardModel&) = default;

    // The six control arrays, by their names.
    ControlArray Field, Label, Lin, Shape, Img, BoundImg;
    ControlArray* array(const QString& name);
    const ControlArray* array(const QString& name) const;
    ControlArray* arrayOfKind(int kind) { return array(arrayNameOfKind(kind)); }
    CardObject* object(const ObjRef& ref);
    const CardObject* object(const ObjRef& ref) const;
    CardObject* current() { return object(CurrentCtl); }

    // The card canvas picSection(0).
    float CardWidth = StandardCardWidth;
    float CardHeight = StandardCardHeight;
    quint32 CardBackColor = 0x00FFFFFF;
    QImage CardPicture;

    // Per-kind counters: the highest index loaded since the card was emptied.
    qint16 FieldCount = 0, LabelCount = 0, LinCount = 0, ShapeCount = 0, ImgCount = 0, BoundImgCount = 0;
    qint16* counter(const QString& arrayName);

    // Stacking order, bottom first.
    std::vector<ZEntry> ZList;
    qint16 ZCount = 0;

    // Formats for new objects.
    LineFmt DefLineFmt;
    FillFmt DefFillFmt;
    TextFmt DefTextFmt;
    qint16 DefAutoSize = 0;

    // Document state.
    bool DocSaved = true;
    QString CurFileName = UntitledName;

    // Selection state.
    ObjRef CurrentCtl;
    qint16 SingleSel = 0;
    qint16 MultiSel = 0;
    std::vector<SelEntry> SelList;
    qint16 SelUpper = -1;
    qint16 ClipFull = 0;
    int EditState = 0, PrevEditState = 0;
    qint16 CurGrip = 0;
    float DownLeft = 0, DownTop = 0;
    qint16 ObjKind = 0;
    qint16 NewFieldFlag = 0;
    float RefLeft = 0, RefRight = 0, RefTop = 0, RefBottom = 0;
    std::array<GripBox, 8> Grip{};
    quint32 GripColor = 0;            // fill and border of every grip, set when they are shown
    SelectBoxState SelectBox;
    std::vector<QRectF> SelMarks;     // multi-selection handles drawn on the canvas, twips

    // Undo history.
    std::vector<UndoStep> UndoSteps{UndoStep{}};
    std::vector<UndoObj> UndoObjs{UndoObj{}};
    qint16 UndoPos = 0;
    qint16 UndoPending = 0;
    qint16 UndoLastAction = 0;
    // Per array (Field, Label, Lin, Shape, Img, BoundImg): the highest element
    // index that was already on the card when the history last took in new
    // objects; a creation step records only objects above it.
    std::array<int, 6> UndoOldTop{};

    CardHooks* hooks = nullptr; // not owned; may be null

    // Unloads every card object, sets the counters and ZList to 0. Leaves the
    // card size, background, formats and undo history alone.
    void emptyObjects();
    // Appends CurrentCtl to ZList (nothing while ZCount is negative).
    void AddToZList();
    void ResetDefaultFormats();

    // Card objects in stacking order that are loaded (whatever their visibility).
    std::vector<CardObject*> objectsInZOrder();
    std::vector<const CardObject*> objectsInZOrder() const;

private:
    void setUpTemplates();
};

float ClampY(float v, float max);
float ClampX(float v, float max);

} // namespace doc
