#include "canvas/cardeditor.h"

#include "canvas/hittest.h"
#include "canvas/moving.h"
#include "canvas/placing.h"
#include "canvas/resizing.h"
#include "canvas/selection.h"
#include "canvas/undocommands.h"
#include "document/textmetrics.h"
#include "platform/modal.h"
#include "platform/numbers.h"
#include "platform/units.h"

#include <cmath>
#include <utility>

namespace canvas {
namespace {

bool isLabelType(const doc::CardObject& o) { return o.Type == doc::ControlType::Label; }

// The kind the object menu is opened with for an object of its own events.
int menuKind(const doc::CardObject& o)
{
    switch (o.Kind) {
    case doc::KindLabel: return doc::KindLabel;
    case doc::KindField: return o.LinkTimeout;
    case doc::KindImg: return doc::KindImg;
    case doc::KindBoundImg: return doc::KindBoundImg;
    default: return doc::KindNone;
    }
}

int sectionOf(const doc::CardObject& o) { return o.Tag.toInt(); }

// The card's corner on the rulers, in millimetres: the top ruler starts
// 8 mm left of the card, the left ruler 4 mm above it.
constexpr double RulerLeftOffsetMm = 8, RulerTopOffsetMm = 4;
// A card position on the top ruler (x) and on the left ruler (y).
double rulerX(double twips) { return twips / platform::TwipsPerMm + RulerLeftOffsetMm; }
double rulerY(double twips) { return twips / platform::TwipsPerMm + RulerTopOffsetMm; }

// With 自动大小 ticked a text takes the box its caption needs: a box that
// changes is a change of the card (in the step `step` says), a box that
// fits already takes only the AutoSize flag, which is no change of the
// card: no step, and a saved card stays saved. Returns whether the box changed.
bool fitTicked(CardEditor& e, const doc::ObjRef& ref, EditStep step)
{
    const doc::CardObject* o = e.card.object(ref);
    if (!o)
        return false;
    doc::CardObject fitted = *o;
    fitted.AutoSize = true;
    doc::applyAutoSize(fitted);
    if (fitted.Width == o->Width && fitted.Height == o->Height) {
        if (!o->AutoSize)
            e.setAutoSizeFlag(ref);
        return false;
    }
    e.applyEdit(step, doc::UndoProperties, Shows::Card,
                [&](doc::CardDocument& card) { *card.object(ref) = std::move(fitted); });
    return true;
}

} // namespace

int panelOf(int kind)
{
    switch (kind) {
    case doc::KindLabel:
    case doc::KindField: return PanelText;
    case doc::KindImg: return PanelLogo;
    case doc::KindBoundImg: return PanelColorBlock;
    default: return PanelLine;
    }
}

QString pointerStatus(float x, float y)
{
    const auto mm = [](float v) { return QString::number(platform::truncToInt(double(v) / platform::TwipsPerMm)); };
    return QStringLiteral("X:") + mm(x) + QStringLiteral("    ") + QStringLiteral("Y:") + mm(y);
}

CardEditor::~CardEditor()
{
    if (modalWatch_ >= 0)
        platform::unwatchModalWindows(modalWatch_);
}

void CardEditor::beginEdit(EditStep step, doc::UndoAction action)
{
    // An edit inside another is part of the outer one's step.
    if (editDepth_++ > 0)
        return;
    switch (step) {
    case EditStep::Own: doc::SaveUndo(card, undo, doc::UndoKindObjects, action); break;
    case EditStep::Opens: doc::OpenGesture(card, undo, action); break;
    case EditStep::Joins: doc::JoinGesture(card, undo, action); break;
    }
}

void CardEditor::endEdit(EditStep step, bool changedCard, Shows shows)
{
    if (changedCard)
        undo.markChanged();
    // Each edit's changes are taken in as it ends: whatever changes the card
    // after it is no part of its step. A gesture of the pointer keeps its
    // step open from move to move; its release closes it.
    if (--editDepth_ == 0) {
        if (step == EditStep::Own || !edit.ObjMouseDown)
            doc::CloseStep(card, undo);
        else if (step == EditStep::Opens)
            undo.TakeChanges(); // the gesture's step is listed now, its serial known
    }
    // A change joining its gesture's step leaves Undo and Redo as they were
    // (a drag's moves); the gesture's end decides them.
    if (shows == Shows::Card)
        changed();
    else
        moved();
    if (step != EditStep::Joins)
        commandStates();
}

void CardEditor::setAutoSizeFlag(const doc::ObjRef& ref) { doc::SetAutoSizeFlag(card_, undo, ref); }

void CardEditor::stepHistory(bool isUndo) { doc::UndoRedo(card_, undo, isUndo); }

void CardEditor::openGesture(doc::UndoAction action)
{
    if (editDepth_ == 0)
        doc::OpenGesture(card, undo, action);
}

void CardEditor::endGesture()
{
    if (editDepth_ == 0)
        doc::EndGesture(card, undo);
}

void CardEditor::changed()
{
    // The commands' states follow every change.
    pending_.card = pending_.states = true;
    if (!eventDepth_)
        flush();
}

void CardEditor::moved()
{
    pending_.area = true;
    if (!eventDepth_)
        flush();
}

void CardEditor::commandStates()
{
    pending_.states = true;
    if (!eventDepth_)
        flush();
}

void CardEditor::flush()
{
    const Pending p = std::exchange(pending_, Pending{});
    if (!hooks)
        return;
    // A repaint of the whole card shows what moved too.
    if (p.card)
        hooks->CardChanged();
    else if (p.area)
        hooks->CardAreaChanged();
    if (p.states)
        hooks->UpdateCommandStates();
}

void CardEditor::beginEvent()
{
    // Told after the canvas lets go of the pointer, so that a gesture the
    // canvas ends before a window opens is in what the window hears.
    // Outside an event nothing is pending and the watch does nothing.
    if (modalWatch_ < 0)
        modalWatch_ = platform::watchModalWindows(platform::ModalWatch::TellsWindow, [this] { flush(); });
    // A value typed for the selection as it was: applied before the event acts.
    if (++eventDepth_ == 1)
        applyTyped();
}

void CardEditor::applyTyped()
{
    if (!typed_.apply)
        return;
    std::exchange(typed_, Typed{}).apply();
    commandStates();
}

void CardEditor::holdTyped(const void* box, std::function<void()> apply)
{
    // Another box's value was typed first: it is applied now, before this one.
    if (typed_.box != box)
        applyTyped();
    typed_ = Typed{box, std::move(apply)};
    // Undo takes back a value held as it takes back one applied.
    commandStates();
}

void CardEditor::dropTyped(const void* box)
{
    if (typed_.box != box || !typed_.apply)
        return;
    typed_ = Typed{};
    commandStates();
}

void CardEditor::endEvent()
{
    if (eventDepth_ == 0 || --eventDepth_ > 0)
        return;
    flush();
}

void CardEditor::textFormat()
{
    if (hooks)
        hooks->GetTextFormat();
}

void CardEditor::pointerChanged()
{
    if (hooks)
        hooks->PointerChanged();
}

void CardEditor::showPanel(int index)
{
    if (hooks)
        hooks->ShowPanel(index);
}

void CardEditor::showPanelOf(const doc::CardObject& o)
{
    showPanel(panelOf(o.Kind));
    if (o.Kind == doc::KindBoundImg && hooks)
        hooks->SetBlockSwatch(o.BackColor);
}

void CardEditor::forgetSelection()
{
    ClearSelection(*this);
    edit.clearSelectionState();
    edit.SelList.clear();
    edit.ClipList.clear();
}

// ---------------------------------------------------------------- tools

void CardEditor::optAction_Click(int Index)
{
    if (Index != 0) {
        edit.ObjKind = qint16(Index);
        edit.EditState = edit.PrevEditState = StatePlacing;
        edit.ToolState = 1;
    } else {
        edit.EditState = edit.PrevEditState = StateIdle;
        edit.ToolState = 0;
    }
    UpdateCursor(*this);
    if (hooks)
        hooks->ToolChanged(Index);
}

// ---------------------------------------------------------------- canvas

void CardEditor::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, float x, float y)
{
    EditingState& s = edit;
    // A press starts a gesture of its own: no edit of it joins the gesture
    // before (the keystrokes into a caption). A press while another is held
    // (the right button during a drag) is part of that one's.
    if (!s.ObjMouseDown)
        endGesture();
    s.CurSection = CardSection;
    s.DownLeft = x;
    s.DownTop = y;
    if (button == Qt::RightButton)
        return;
    s.ObjMouseDown = -1;
    switch (s.EditState) {
    case StatePlacing:
        break; // the first move places the object, in its own step
    case StateSizing:
        // A grip or a group handle: the selection stays and the drag resizes.
        openGesture(doc::UndoResized);
        if (s.HoverGrip)
            s.CurrentCtl = s.EnumCtl;
        // A group resize follows the pointer from this press on, whatever
        // an earlier press left in the anchors.
        if (s.HoverGrip || s.MultiSel()) {
            BeginDrag(*this, x, y);
            s.DownX = s.DownLeft;
            s.DownY = s.DownTop;
        }
        return;
    case StateOnObject:
        showPanel(PanelLine);
        s.EditState = StateMoving;
        s.SelectBox.Visible = false;
        break;
    default:
        s.EditState = StateRubberBand;
        break;
    }
    const bool singleShown = s.SingleSel(), groupShown = s.MultiSel();
    DeselectAll(*this);
    if (s.HoverHit) {
        if (shiftOnly(shift))
            shiftAppend(s, s.EnumCtl, singleShown, groupShown);
        s.CurrentCtl = s.EnumCtl;
        BeginDrag(*this, x, y);
        if (!s.MultiSel()) {
            s.addSingle();
            ShowGrips(*this);
        }
    } else {
        s.SelList.clear();
        s.endMulti();
    }
    if (!s.SelList.empty())
        ReHiliteObjects(*this);
    UpdateCursor(*this);
}

void CardEditor::MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers, float x, float y)
{
    EditingState& s = edit;
    pointerArrowsTo(rulerX(x), rulerY(y));
    if (!s.ObjMouseDown) {
        if (const int k = gripAt(s, x, y); k >= 0 && s.CurSection == CardSection) {
            s.CurGrip = qint16(k);
            s.EditState = StateSizing;
            UpdateCursor(*this);
            return;
        }
        if (y > card.CardHeight - 0.08f) {
            if (s.EditState != StateSizing)
                s.EditState = StateAtBottomEdge;
        } else if (x > card.CardWidth - 0.08f) {
            if (s.EditState != StateSizing)
                s.EditState = StateAtRightEdge;
        } else {
            s.EditState = PointerState(s.ToolState);
        }
        if (s.EditState != StatePlacing && s.EditState != StateSizing)
            HoverHitTest(*this, x, y);
    } else if (buttons == Qt::LeftButton) {
        CanvasMouseAction(s.EditState, x, y);
    } else if (buttons == Qt::RightButton) {
        return;
    }
    UpdateCursor(*this);
    if (hooks)
        hooks->SetStatus(pointerStatus(x, y));
}

void CardEditor::CanvasMouseAction(int state, float x, float y)
{
    EditingState& s = edit;
    switch (state) {
    case StateIdle:
        s.MousePointer = PointerDefault;
        pointerChanged();
        break;
    case StatePlacing: {
        if (!RoomForObjects(*this, {s.ObjKind})) {
            // The press ends here: the moves after it place nothing, and the
            // pointer tool is back as after any placing (the message box
            // took the release).
            s.ObjMouseDown = 0;
            optAction_Click(0);
            break;
        }
        ClearSelection(*this);
        const int kind = s.ObjKind;
        if (doc::isObjectKind(kind))
            s.CurGrip = kind == doc::KindLine ? 1 : 2;
        // The step holds the new object as the whole gesture leaves it:
        // placed, sized by the drag, fitted at the release.
        const doc::CardObject* o = nullptr;
        applyEdit(EditStep::Opens, doc::UndoCreated, Shows::Card, [&](const CardWrite& w) {
            o = PlaceNewObject(*this, w, kind, x, y);
            return o != nullptr;
        });
        if (o)
            showPanelOf(*o);
        break;
    }
    case StateSizing:
        // The step the press opened takes the change in.
        applyEdit(EditStep::Joins, doc::UndoResized, Shows::Moved, [&](const CardWrite& w) {
            if (s.SingleSel()) {
                const doc::CardObject* o = current();
                if (o && o->Type == doc::ControlType::Line)
                    DragLineEnd(*this, w, x, y);
                else
                    ResizeByGrip(*this, w, x, y);
            } else if (s.MultiSel()) {
                s.SelectBox.Visible = false;
                ResizeSelection(*this, w, x, y);
            }
        });
        break;
    case StateMoving:
        // The first move opens the drag's step.
        applyEdit(s.DragStarted ? EditStep::Joins : EditStep::Opens, doc::UndoMoved, Shows::Moved, [&](const CardWrite& w) {
            if (s.MultiSel())
                MoveSelection(*this, w, x, y);
            else
                MoveCurrent(*this, w, x, y);
        });
        break;
    case StateRubberBand:
        DrawMarquee(*this, x, y);
        break;
    default:
        break;
    }
}

void CardEditor::MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, float, float)
{
    EditingState& s = edit;
    s.ObjMouseDown = 0;
    if (button == Qt::RightButton) {
        int kind = doc::KindNone;
        if (s.SingleSel())
            if (const doc::CardObject* o = current())
                kind = o->Kind;
        ShowObjectMenu(kind);
        return;
    }
    if (s.SingleSel() && s.CurSection == CardSection)
        ShowGrips(*this);
    // A rubber band selected objects and made one of them current.
    bool banded = false;
    switch (s.EditState) {
    case StateSizing:
        textFormat();
        s.NewImgFlag = 0;
        if (s.NewFieldFlag) {
            const doc::CardObject* o = current();
            if (o && o->LinkTimeout == doc::KindField && hooks) {
                flush();
                hooks->ShowSymbolPicker();
            }
            s.NewFieldFlag = 0;
        } else if (s.NewBlockFlag) {
            s.NewBlockFlag = 0;
        }
        break;
    case StateRubberBand:
        if (s.SelectBox.Visible) {
            s.SelectBox.Visible = false;
            SelectInMarquee(*this);
            if (!s.SelList.empty()) {
                ReHiliteObjects(*this);
                banded = true;
            }
        }
        s.EditState = StateIdle;
        break;
    case StateMoving:
        s.EditState = StateIdle;
        s.SelectBox.Visible = false;
        if (s.MultiSel())
            ReHiliteObjects(*this);
        break;
    default:
        break;
    }
    s.DragStarted = 0;
    UpdateCursor(*this);
    if (s.ToolState != 0)
        optAction_Click(0);
    commandStates();
    if (s.SingleSel()) {
        if (const doc::CardObject* o = current()) {
            if (isLabelType(*o) && AutoSizeTicked) {
                // The end of the gesture that placed or sized it: its step.
                if (s.ObjKind == doc::KindLabel || s.ObjKind == doc::KindField)
                    fitTicked(*this, s.CurrentCtl, EditStep::Joins);
                ShowSelectBox(*this);
            }
            ShowGrips(*this);
        }
    }
    // The gesture ends with its release: a change after it is a step of its own.
    endGesture();
    if (hooks)
        hooks->ShowPropPanel();
    // A band's selection shows the panel of its current object, so that the
    // panel acts on the band's objects of that kind (a shift-click on a text
    // shows the text panel likewise).
    if (const doc::CardObject* o = banded ? current() : nullptr)
        showPanelOf(*o);
    SetRefBox(*this);
    changed();
}

void CardEditor::ShowObjectMenu(int kind)
{
    EditingState& s = edit;
    commandStates();
    const bool restack =
        (kind == doc::KindLine || kind == doc::KindShape || kind == doc::KindNone) ? s.HoverHit != 0 : true;
    if (s.MultiSel()) {
        s.endSingle();
        ReHiliteObjects(*this);
    } else if (s.SingleSel()) {
        ShowGrips(*this);
    }
    // The menu's items take their states from what the event did so far.
    flush();
    if (hooks)
        hooks->PopupObjectMenu(restack);
    s.ObjMouseDown = 0;
}

// ---------------------------------------------------------------- objects

void CardEditor::ObjectMouseDown(const doc::ObjRef& obj, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                                 float x, float y)
{
    EditingState& s = edit;
    const doc::CardObject* o = card.object(obj);
    if (!o)
        return;
    if (!s.ObjMouseDown)
        endGesture(); // as a press of the canvas
    showPanelOf(*o);
    s.CurSection = sectionOf(*o);
    s.ObjMouseDown = -1;
    if (button == Qt::RightButton) {
        s.CurrentCtl = obj;
        ShowObjectMenu(menuKind(*o));
        return;
    }
    s.DownLeft = o->Left;
    s.DownTop = o->Top;
    if (shiftOnly(shift)) {
        HideGrips(*this);
        shiftAppend(s, obj, s.SingleSel(), s.MultiSel());
    }
    s.CurrentCtl = obj;
    s.DownX = x;
    s.DownY = y;
    ShowSelectBox(*this);
    if (s.MultiSel()) {
        s.endSingle();
        ReHiliteObjects(*this);
        BeginDrag(*this, s.DownLeft + s.DownX, s.DownTop + s.DownY);
    } else {
        s.addSingle();
    }
    // A fit opens the gesture's step: the drag that may follow joins it.
    s.PressStep.reset();
    if ((o->Kind == doc::KindLabel || o->Kind == doc::KindField) && AutoSizeTicked &&
        fitTicked(*this, obj, EditStep::Opens))
        s.PressStep = undo.StepSerial();
    if (o->Kind == doc::KindField) {
        s.ObjKind = doc::KindField;
        textFormat();
    }
    changed();
}

void CardEditor::ObjectMouseMove(const doc::ObjRef& obj, Qt::MouseButtons buttons, Qt::KeyboardModifiers, float x,
                                 float y)
{
    EditingState& s = edit;
    const doc::CardObject* o = card.object(obj);
    if (!o)
        return;
    if (buttons != Qt::LeftButton) {
        s.HoverX = int(std::lrint(x));
        s.HoverY = int(std::lrint(y));
        ydyd(obj);
    }
    DragSelection(x, y);
    if (o->Kind == doc::KindLabel && hooks)
        hooks->SetStatus(QString::number(double(o->Top + o->Height)));
}

void CardEditor::DragSelection(float x, float y)
{
    EditingState& s = edit;
    s.PrevEditState = s.EditState;
    s.EditState = StateOnObject;
    s.MousePointer = PointerSizeAll;
    pointerChanged();
    if (!s.ObjMouseDown)
        return;
    s.EditState = StateMoving;
    // The drag's step: the one its press opened (an auto-size text fitted)
    // while that is still the newest, else a step the drag opens.
    const bool pressOpened = s.PressStep == undo.StepSerial();
    if (s.SingleSel()) {
        if (!s.DragStarted) {
            // The object itself moves at the release.
            if (!pressOpened)
                openGesture(doc::UndoMoved);
            ClearSelection(*this);
            s.DragStarted = -1;
        }
        s.SelectBox.Left = x - s.DownX + s.DownLeft;
        s.SelectBox.Top = y - s.DownY + s.DownTop;
        s.SelectBox.Visible = true;
        ShowGuides();
    } else if (s.MultiSel()) {
        s.SelectBox.Left = x - s.DownX + s.DownLeft;
        s.SelectBox.Top = y - s.DownY + s.DownTop;
        s.SelMarks.clear();
        applyEdit(s.DragStarted || pressOpened ? EditStep::Joins : EditStep::Opens, doc::UndoMoved, Shows::Moved,
                  [&](const CardWrite& w) { MoveSelection(*this, w, s.SelectBox.Left + s.DownX, s.SelectBox.Top + s.DownY); });
    }
    moved();
}

void CardEditor::ObjectMouseUp(const doc::ObjRef& obj, Qt::MouseButton button, Qt::KeyboardModifiers, float, float)
{
    EditingState& s = edit;
    s.ObjMouseDown = 0;
    const doc::CardObject* o = card.object(obj);
    if (!o) {
        // The object went during the press (the Delete key): the drag's
        // outline, guides and ruler arrows end with it all the same.
        s.DragStarted = 0;
        s.SelectBox.Visible = false;
        s.EditState = StateIdle;
        HideGuides();
        UpdateCursor(*this);
        endGesture();
        changed();
        return;
    }
    // The card changed when the object came to another place (or shows
    // again); a group changes as it is dragged. The drag's step, opened as
    // it began, takes the object's place in.
    applyEdit(EditStep::Joins, doc::UndoMoved, Shows::Card, [&](doc::CardDocument& card) {
        doc::CardObject& dragged = *card.object(obj);
        bool moved = !dragged.Visible || (s.MultiSel() && s.DragStarted);
        dragged.Visible = true;
        // Only a left or middle press placed the outline on the object; the
        // release of the menu's right press leaves it where it is.
        if (button != Qt::RightButton) {
            moved = moved || dragged.Left != s.SelectBox.Left || dragged.Top != s.SelectBox.Top;
            dragged.Left = s.SelectBox.Left;
            dragged.Top = s.SelectBox.Top;
        }
        return moved;
    });
    endGesture();
    s.DragStarted = 0;
    s.CurrentCtl = obj;
    if (o->Kind == doc::KindLabel || o->Kind == doc::KindField || o->Kind == doc::KindBoundImg)
        s.ObjKind = o->Kind;
    UpdateCursor(*this);
    if (s.MultiSel()) {
        if (s.EditState == StateMoving || s.EditState == StateSizing)
            ReHiliteObjects(*this);
    } else if (s.SingleSel()) {
        if (o->Kind == doc::KindLabel)
            textFormat();
        ShowGrips(*this);
    }
    s.EditState = o->Kind == doc::KindField ? s.PrevEditState : StateOnObject;
    HideGuides();
    SetRefBox(*this);
    if (hooks)
        hooks->FocusCard();
}

void CardEditor::ShowGuides()
{
    EditingState& s = edit;
    s.GuidesVisible = true;
    s.GuideLeft = s.SelectBox.Left;
    s.GuideTop = s.SelectBox.Top + s.SelectBox.Height - 30;
    s.OutlineArrowsVisible = true;
    s.OutlineArrowX = rulerX(s.GuideLeft);
    s.OutlineArrowY = rulerY(s.GuideTop);
    s.PointerArrowsVisible = false;
    if (hooks)
        hooks->RulerArrowsChanged();
}

void CardEditor::HideGuides()
{
    edit.GuidesVisible = false;
    edit.OutlineArrowsVisible = false;
    if (hooks)
        hooks->RulerArrowsChanged();
}

void CardEditor::ydyd(const doc::ObjRef& obj)
{
    if (const doc::CardObject* o = card.object(obj))
        pointerArrowsTo(rulerX(double(o->Left) + edit.HoverX), rulerY(double(o->Top) + edit.HoverY));
}

void CardEditor::pointerArrowsTo(double x, double y)
{
    edit.PointerArrowX = x;
    edit.PointerArrowY = y;
    edit.PointerArrowsVisible = true;
    if (hooks)
        hooks->RulerArrowsChanged();
}

} // namespace canvas
