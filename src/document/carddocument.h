#pragma once
// The card document: what a card file stores and what the renderer paints.
// Its size and background, the six control arrays of card objects with their
// counters, the stacking list, the formats for new objects and the document
// state. It knows nothing of the selection, the pointer or the undo history;
// canvas editing and the undo history keep those beside it.
#include "document/carditem.h"
#include "document/cardobject.h"

#include <QImage>
#include <vector>

namespace doc {

inline constexpr float StandardCardWidth = 5103.0f;   // 90 mm
inline constexpr float StandardCardHeight = 3061.8f;  // 54 mm
inline const QString UntitledName = QStringLiteral("新建名片");
// Objects a card holds at most: its stacking list and a card file count them
// in 16 bits.
inline constexpr int MaxCardObjects = 32767;

struct LineFmt {
    quint32 BorderColor = 0;
    qint16 BorderWidth = 1;
    qint16 StyleIndex = 0;
    qint16 FillStyle = FillTransparent;
};
struct FillFmt {
    qint16 BackStyle = BackOpaque;
    quint32 BackColor = 0x00FFFFFF;
};
struct TextFmt {
    quint32 ForeColor = 0;
    QString FontName = QStringLiteral("宋体");
    qint16 FontSize = 9;
    qint16 FontBold = 0, FontItalic = 0, FontUnderline = 0;
    qint16 Alignment = TextLeft;
    qint16 BackStyle = BackTransparent; // not reset by ResetDefaultFormats
    qint16 BorderStyle = BorderNone;
};

// One entry of the stacking list: an object by kind and index.
struct ZEntry {
    ObjectKind Kind = KindNone;
    qint16 Index = 0;
    QString Name() const { return arrayNameOfKind(Kind); }
    ObjRef ref() const { return ObjRef{Kind, Index}; }
    bool operator==(const ZEntry&) const = default;
};

// Whether two stacking lists are the same, compared as bytes (a card's
// list is compared after each of its changes).
bool sameZList(const std::vector<ZEntry>& a, const std::vector<ZEntry>& b);

class CardDocument {
public:
    CardDocument();
    CardDocument(const CardDocument&) = default;
    CardDocument& operator=(const CardDocument&) = default;

    // The six control arrays, by their names.
    ControlArray Field, Label, Lin, Shape, Img, BoundImg;
    // The array of an object kind; nullptr for a code that has none (0, 3, ...).
    ControlArray* array(int kind);
    const ControlArray* array(int kind) const;
    CardObject* object(const ObjRef& ref);
    const CardObject* object(const ObjRef& ref) const;

    // The card canvas picSection(0).
    float CardWidth = StandardCardWidth;
    float CardHeight = StandardCardHeight;
    quint32 CardBackColor = 0x00FFFFFF;
    Picture CardPicture; // the background picture

    // Per-kind counters: the highest index loaded since the card was emptied.
    qint16 FieldCount = 0, LabelCount = 0, LinCount = 0, ShapeCount = 0, ImgCount = 0, BoundImgCount = 0;
    // The counter of an object kind; nullptr for a code that has none.
    qint16* counter(int kind);

    // Stacking order, bottom first.
    std::vector<ZEntry> ZList;
    // The number of ZList entries, as the file's 16-bit count holds it.
    qint16 ZCount() const { return qint16(ZList.size()); }

    // Formats for new objects.
    LineFmt DefLineFmt;
    FillFmt DefFillFmt;
    TextFmt DefTextFmt;
    qint16 DefAutoSize = 0;

    QString CurFileName = UntitledName;

    // Unloads every card object, sets the counters and ZList to 0. Leaves the
    // card size, background and formats alone.
    void emptyObjects();
    // A new card: no objects, the standard size, white with no picture, the
    // formats for new objects reset, untitled. (Whether it counts as saved
    // is its undo history's: doc::UndoHistory::DocSaved.)
    void resetToNewCard();
    // Whether `count` more objects fit on the card (MaxCardObjects in all).
    bool hasRoomFor(int count) const;
    // Whether `count` more objects of `kind` can be numbered: the kind's
    // counter only grows until the card is emptied (false for a code
    // without an array).
    bool kindHasRoomFor(int kind, int count) const;
    // Appends `ref` to ZList (nothing for a null reference or on a full card).
    void AddToZList(const ObjRef& ref);
    // Whether ZList holds an entry for `ref` among its ZCount() entries.
    bool isListed(const ObjRef& ref) const;
    // Removes the first entry for `ref`; the entries above it move down one
    // place. False (nothing changed) when no
    // entry names it.
    bool RemoveFromZList(const ObjRef& ref);
    // Puts the entry for `ref` just below the entry for `above`, or on top
    // when `above` is null; false (nothing changed) when either has no entry.
    bool PlaceInZList(const ObjRef& ref, const ObjRef& above);
    void ResetDefaultFormats();

    // The pictures the card keeps as file bytes because they could not be
    // decoded: its loaded logos' and its background.
    int undecodedPictures() const;
    // Those of them not decoded for their size (a side past
    // MaxCardPictureSide): the background first, then the logos by index.
    struct OversizedPicture {
        bool background;
        QSize size;
    };
    std::vector<OversizedPicture> oversizedPictures() const;

    // Card objects in stacking order that are loaded (whatever their visibility).
    std::vector<CardObject*> objectsInZOrder();
    std::vector<const CardObject*> objectsInZOrder() const;

private:
    struct KindSlots {
        ControlArray* array = nullptr;
        qint16* counter = nullptr;
    };
    // The array and the counter of an object kind; none for other codes.
    KindSlots slotsOf(int kind);
    // How many ZList entries count: ZCount(), none once it has wrapped.
    int zListed() const;
    // The place of the first counted ZList entry for `ref`; -1 when none names it.
    int zIndexOf(const ObjRef& ref) const;
    void setUpTemplates();
};

float ClampY(float v, float max);
float ClampX(float v, float max);

} // namespace doc
