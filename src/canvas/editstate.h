#pragma once
// The editing state of the card canvas: the selection, the pointer's state
// and positions, and the feedback drawn over the card (grips, the SelectBox
// frame, the multi-selection handles). It is canvas editing's alone: the card
// file never sees it, and the renderer gets only the feedback, on the canvas.
#include "document/cardobject.h"
#include "document/render.h"

#include <QRectF>
#include <array>
#include <optional>
#include <vector>

namespace canvas {

// The card's one section: every card object carries it as its Tag ("0").
constexpr int CardSection = 0;

// EditState: what the pointer is doing on the card.
enum PointerState : int {
    StateIdle = 0,
    StatePlacing = 1,      // a creation tool is pressed on the card
    StateOnObject = 2,     // pressed on an object
    StateSizing = 5,       // a grip or a new object's corner follows the pointer
    StateAtBottomEdge = 9, // the card's bottom edge follows the pointer
    StateAtRightEdge = 10, // the card's right edge follows the pointer
    StateMoving = 11,      // the selection follows the pointer
    StateRubberBand = 13,  // a selection frame is drawn
};

// MousePointer: the card's mouse pointer, by the old pointer numbers.
enum PointerShape : int {
    PointerDefault = 0,
    PointerSizeAll = 5,    // on an object
    PointerSizeNESW = 6,   // grips 1 and 3
    PointerSizeNS = 7,     // grips 4 and 6, the bottom edge
    PointerSizeNWSE = 8,   // grips 0 and 2
    PointerSizeWE = 9,     // grips 5 and 7, the right edge
    PointerTool = 99,      // the chosen creation tool's icon
};

inline constexpr float GripSize = 75.0f; // twips

// One entry of the multi-selection.
struct SelEntry {
    qint16 Grip = 0;    // grip under the pointer when the drag began
    doc::ObjRef Ctl;
    float DX1 = 0, DY1 = 0, DX2 = 0, DY2 = 0;
};

// A number that tells objects apart, for sets of references.
inline quint64 refKey(const doc::ObjRef& ref) { return (quint64(quint32(ref.Kind)) << 32) | quint32(ref.Index); }

// The members of a multi-selection in the order they were added (a member
// may be listed twice), each with its drag anchors. After Copy or Cut the
// objects held for Paste are a list of their own (EditingState::ClipList).
//
// Commands walk the selection through members() or refs(): each object once,
// by its first entry, so that an object listed twice is never acted on twice.
class Selection {
public:
    // Forgets every member.
    void clear() { entries_.clear(); }
    // Adds `ref` as the last member, its anchors cleared.
    SelEntry& append(const doc::ObjRef& ref)
    {
        entries_.push_back(SelEntry{0, ref});
        return entries_.back();
    }
    // The entries, each object once (its first entry), in order.
    std::vector<SelEntry*> members();
    std::vector<const SelEntry*> members() const;
    // The members' references, each once, in order.
    std::vector<doc::ObjRef> refs() const;
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    SelEntry& operator[](size_t k) { return entries_[k]; }
    const SelEntry& operator[](size_t k) const { return entries_[k]; }
    std::vector<SelEntry>::iterator begin() { return entries_.begin(); }
    std::vector<SelEntry>::iterator end() { return entries_.end(); }
    std::vector<SelEntry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<SelEntry>::const_iterator end() const { return entries_.end(); }

private:
    // The places of each object's first entry, in order.
    std::vector<size_t> firstEntries() const;
    std::vector<SelEntry> entries_;
};

struct GripBox {
    float Left = 0, Top = 0;  // GripSize x GripSize twips
    bool Visible = false;
};

// The dotted frame around the current object (also the drag outline and the rubber band).
struct SelectBoxState {
    float Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = false;
};

// What the card shows selected: nothing, the current object alone
// (CurrentCtl), the multi-selection (SelList), or both at once: a creator
// selects its new object while a group stays active, and the commands that
// act on the selection then treat both parts.
enum class SelState { None, Single, Multi, SingleAndMulti };

struct EditingState {
    // Selection.
    doc::ObjRef CurrentCtl;
    bool SingleSel() const { return selState_ == SelState::Single || selState_ == SelState::SingleAndMulti; }
    bool MultiSel() const { return selState_ == SelState::Multi || selState_ == SelState::SingleAndMulti; }
    // Only the current object, or only the multi-selection, is selected.
    void selectSingle() { selState_ = SelState::Single; }
    void selectMulti() { selState_ = SelState::Multi; }
    void clearSelectionState() { selState_ = SelState::None; }
    // Turns on the single part or the multi part; the other stays as it is.
    void addSingle() { setParts(true, MultiSel()); }
    void addMulti() { setParts(SingleSel(), true); }
    // Ends the single part or the multi part; the other stays as it is.
    void endSingle() { setParts(false, MultiSel()); }
    void endMulti() { setParts(SingleSel(), false); }
    Selection SelList;
    // Index of the last member; -1 with none.
    int SelUpper() const { return int(SelList.size()) - 1; }

    // The object clipboard: the objects Copy or Cut took, in the order Paste
    // copies them. A list of its own, so that no later selection changes what
    // Paste pastes; cut objects stay loaded (hidden) while it holds them.
    std::vector<doc::ObjRef> ClipList;

    int CurSection = 0;

    // Pointer.
    PointerState EditState = StateIdle, PrevEditState = StateIdle;
    int ToolState = 0;        // 0 the pointer tool, 1 a creation tool
    qint16 CurGrip = 0;
    float DownLeft = 0, DownTop = 0;   // the canvas press point, or the pressed object's Left and Top
    float DownX = 0, DownY = 0, DownX2 = 0, DownY2 = 0; // drag anchors
    int HoverX = 0, HoverY = 0;        // the pointer inside the object under it
    qint16 ObjKind = 0;       // kind of the chosen tool or of the current object
    qint16 ObjMouseDown = 0;  // a button went down on the card and is not yet released
    qint16 DragStarted = 0;   // the first move of a drag has been handled
    // The undo step a press opened for its gesture (an auto-size text fitted
    // as it is pressed), by UndoHistory::StepSerial(): the drag that follows
    // goes on in it while it is still open.
    std::optional<quint64> PressStep;
    qint16 NewFieldFlag = 0;  // a symbol was just placed
    qint16 NewImgFlag = 0, NewBlockFlag = 0;
    float RefLeft = 0, RefRight = 0, RefTop = 0, RefBottom = 0;

    // Results of the hover test.
    doc::ObjRef EnumCtl;
    qint16 HoverHit = 0;      // a line or shape body is under the pointer
    qint16 HoverGrip = 0;     // a handle of the multi-selection is under the pointer

    // The window's mouse pointer (the creation tool's own by ObjKind).
    int MousePointer = PointerDefault;

    // Feedback on the card.
    std::array<GripBox, 8> Grip{};
    quint32 GripColor = 0;            // fill of every grip, set when they are shown
    SelectBoxState SelectBox;
    std::vector<QRectF> SelMarks;     // multi-selection handles, twips
    // The guide lines that follow a dragged outline: the vertical one at
    // GuideLeft (Label3(1)), the horizontal one at GuideTop (Label3(0)).
    bool GuidesVisible = false;
    float GuideLeft = 0, GuideTop = 0;
    // Their colours; a new card colour gives both its inverse.
    quint32 GuideColorH = 0x00FF0000, GuideColorV = 0x00C00000;

    // Ruler arrows, in ruler millimetres: the pointer's (Label6) and the
    // dragged outline's (Label5), each pair along the top and the left ruler.
    double PointerArrowX = 0, PointerArrowY = 0;
    bool PointerArrowsVisible = false;
    double OutlineArrowX = 0, OutlineArrowY = 0;
    bool OutlineArrowsVisible = false;

    // The feedback as the renderer draws it; without the multi-selection's
    // marks when `marks` is false.
    doc::SelectionFeedback feedback(bool marks = true) const;

private:
    void setParts(bool single, bool multi)
    {
        selState_ = single ? (multi ? SelState::SingleAndMulti : SelState::Single)
                           : (multi ? SelState::Multi : SelState::None);
    }
    SelState selState_ = SelState::None;
};

} // namespace canvas
