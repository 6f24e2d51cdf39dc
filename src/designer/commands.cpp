// The command dispatcher's frame, the menu handlers of the window and the
// enabling of the Edit and Format commands.
#include "designer/frmdesign.h"

#include "canvas/arrange.h"
#include "canvas/clipboardpicture.h"
#include "canvas/objectclipboard.h"
#include "canvas/resizing.h"
#include "canvas/stacking.h"
#include "document/textmetrics.h"
#include "canvas/selection.h"
#include "designer/bitmapexport.h"
#include "designer/commandid.h"
#include "designer/dialog2.h"
#include "designer/helpwindow.h"
#include "format/form3.h"
#include "format/textcommands.h"
#include "ui/twips.h"
#include "canvas/undocommands.h"
#include "platform/appdirs.h"
#include "platform/modal.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "platform/units.h"
#include "print/printcommand.h"
#include "tools/frmabout.h"
#include "tools/frmabout1.h"
#include "tools/frmmm.h"
#include "tools/presence.h"
#include "tools/frmtip.h"
#include "tools/yhdz.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

namespace designer {

void frmDesign::cool_Click(int Index)
{
    using namespace designer;
    const CardEvent event(this);
    // Numbers without a command (decorative buttons, anything outside 0..60)
    // run no case; the card still takes the keyboard back.
    bool focusCard = true;
    switch (Index) {
    case CmdNew: NewFile_Click(); break;
    case CmdOpen: OpenFile_Click(); break;
    case CmdSave: SaveFile_Click(); break;
    case CmdHelp: bzzt_Click(); break;
    case CmdAbout: mnuAbout_Click(); break;
    case CmdExit:
        // The window may be gone now: nothing more to do.
        tc_Click();
        return;
    case CmdPrint:
        // No printer: the question is all, and the card keeps what has the focus.
        if (!print::PrinterInstalled(this)) {
            focusCard = false;
            break;
        }
        canvas::ClearSelection(editor_);
        print::ShowPrintWindow(card_, printSession_, this);
        break;
    case CmdUndo: mnuUndo_Click(); break;
    case CmdRedo: mnuRedo_Click(); break;
    case CmdCut: CutObj_Click(); break;
    case CmdCopy: CopyObj_Click(); break;
    case CmdPaste: PasteObj_Click(); break;
    case CmdBringToFront: BringFront_Click(); break;
    case CmdSendToBack: SendBack_Click(); break;
    case CmdDelete: DelObj_Click(); break;
    case CmdWidthUp: case CmdWidthDown: case CmdHeightUp: case CmdHeightDown:
    case CmdNudgeUp: case CmdNudgeDown: case CmdNudgeLeft: case CmdNudgeRight:
        canvas::SizeStepCommand(editor_, Index);
        break;
    case CmdAlignLeft: case CmdAlignRight: case CmdAlignTop: case CmdAlignBottom:
        canvas::AlignCommand(editor_, Index);
        break;
    case CmdCenterHorizontal: case CmdCenterVertical: canvas::CenterCommand(editor_, Index); break;
    case CmdSameWidth: case CmdSameHeight: canvas::SameSizeCommand(editor_, Index); break;
    case CmdMoveToLeftEdge: case CmdMoveToRightEdge: case CmdMoveToTopEdge: case CmdMoveToBottomEdge:
        canvas::MoveToEdgeCommand(editor_, Index);
        break;
    case CmdLineHorizontal: canvas::StraightenCommand(editor_, 0); break;
    case CmdLineVertical: canvas::StraightenCommand(editor_, 1); break;
    case CmdBackgroundGallery: panels().background->CmdBackgroundGallery(); break;
    case CmdBackgroundPicture:
        // A cancelled dialog leaves the keyboard where it is.
        focusCard = panels().background->CmdBackgroundPicture();
        break;
    case CmdClearBackground: panels().background->CmdClearBackground(); break;
    case CmdLogoFromFile:
        // The keyboard stays where the dialog left it.
        panels().logo->CmdLogoFromFile();
        focusCard = false;
        break;
    case CmdLogoFromCamera: panels().logo->CmdLogoFromCamera(); break;
    case CmdTitleDictionary:
        tools::ShowTitleDictionary(
            panels().text->Text1->text(), [this](const QString& entry) { panels().text->PutCaption(entry); }, this);
        break;
    case CmdToTraditional:
    case CmdToSimplified:
    case CmdToPinyin:
    case CmdFontSizeUp:
    case CmdFontSizeDown:
    case CmdVerticalText:
    case CmdHorizontalText:
    case CmdFontRegular:
    case CmdFontBold:
    case CmdFontItalic:
    case CmdFontBoldItalic:
    case CmdToggleUnderline:
        // Vertical text of an empty text, or of a vertical one, ends at once.
        focusCard = panels().text->RunCommand(Index);
        break;
    default: break;
    }
    commandDone(focusCard);
}

void frmDesign::commandDone(bool focusCard)
{
    // Whatever the command did, the marks on the card and the commands'
    // states are right at once.
    canvas::RefreshFeedback(editor_);
    editor_.commandStates();
    // The card takes the keyboard back, so that its keys keep working after a
    // button, a panel or a menu was used.
    if (auto* card = picSection(0); focusCard && card && card->isVisible())
        card->setFocus();
}

void frmDesign::picSection_KeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Index);
    const CardEvent event(this);
    // The commands' enabled states are not consulted: each command copes with
    // an empty selection itself.
    if (KeyCode == Qt::Key_Space) {
        canvas::ClipboardPictureIntoLogos(editor_);
        return;
    }
    // The key leaves the object clipboard as it is.
    if (KeyCode == Qt::Key_Delete) {
        DeleteSelectedCtlObject();
        return;
    }
    if (const int command = designer::CardKeyCommand(KeyCode, Shift); command >= 0)
        cool_Click(command);
}

void frmDesign::picSection_MouseDown(int, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y)
{
    const CardEvent event(this);
    editor_.MouseDown(Button, Shift, X, Y);
}

void frmDesign::picSection_MouseMove(int, Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X, float Y)
{
    const CardEvent event(this, Pointer::Moves);
    editor_.MouseMove(Button, Shift, X, Y);
}

void frmDesign::picSection_MouseUp(int, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X, float Y)
{
    const CardEvent event(this);
    editor_.MouseUp(Button, Shift, X, Y);
}

void frmDesign::CardObject_MouseDown(doc::ObjRef Obj, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X,
                                     float Y)
{
    const CardEvent event(this);
    editor_.ObjectMouseDown(Obj, Button, Shift, X, Y);
}

void frmDesign::CardObject_MouseMove(doc::ObjRef Obj, Qt::MouseButtons Button, Qt::KeyboardModifiers Shift, float X,
                                     float Y)
{
    const CardEvent event(this, Pointer::Moves);
    editor_.ObjectMouseMove(Obj, Button, Shift, X, Y);
}

void frmDesign::CardObject_MouseUp(doc::ObjRef Obj, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, float X,
                                   float Y)
{
    const CardEvent event(this);
    editor_.ObjectMouseUp(Obj, Button, Shift, X, Y);
}

void frmDesign::optAction_Click(int Index)
{
    const CardEvent event(this);
    editor_.optAction_Click(Index);
    // The card takes the keyboard back, as after a command.
    if (auto* card = picSection(0); card && card->isVisible())
        card->setFocus();
}

void frmDesign::cool_MouseMove(int Index)
{
    if (Index < 0 || Index >= int(cool.size()) || !cool[size_t(Index)])
        return;
    showStatusText(cool[size_t(Index)]->toolTip());
}

// The file commands are events of the card: a value typed into a panel box
// is on the card before them, and whatever they show, the commands' states
// are decided once, as they end.
void frmDesign::NewFile_Click()
{
    const CardEvent event(this);
    files_.NewCard();
}

void frmDesign::OpenFile_Click()
{
    const CardEvent event(this);
    files_.OpenCard();
}

void frmDesign::SaveFile_Click()
{
    const CardEvent event(this);
    files_.SaveCard(false);
}

void frmDesign::SaveFileAs_Click()
{
    const CardEvent event(this);
    files_.SaveCard(true);
}

void frmDesign::mLastFile_Click(int Index)
{
    if (Index < 0 || Index >= int(mLastFile.size()) || !mLastFile[size_t(Index)])
        return;
    const CardEvent event(this);
    files_.OpenRecentFile(mLastFile[size_t(Index)]->data().toString());
}
void frmDesign::prnt_Click() { cool_Click(designer::CmdPrint); }

void frmDesign::bcwtp_Click()
{
    const CardEvent event(this);
    canvas::ClearSelection(editor_);
    const designer::BitmapExportResult r = designer::SaveCardBitmap(card_, this, CDlg);
    if (!r.status.isEmpty())
        showStatusText(r.status);
}

void frmDesign::MPDX_Click()
{
    const CardEvent event(this);
    Dialog2 dialog(editor_, this);
    connect(&dialog, &Dialog2::cardSizeApplied, this, [this] {
        cardGeometryChanged();
        // A new size starts the background swatch over at white; the card keeps its colour.
        panels().background->CardSwatch->setBackColor(0xFFFFFF);
    });
    platform::execModal(dialog);
}

void frmDesign::bzzt_Click()
{
    const QString help = platform::appFile(QStringLiteral("/help.html"));
    if (!QFileInfo(help).isFile()) {
        platform::MsgBox(QStringLiteral("找不到帮助文件 ") + help, platform::vbExclamation, QStringLiteral("提示"), this);
        return;
    }
    designer::OpenHelp(help, this);
}

void frmDesign::mnuUndo_Click() { undoRedo(true); }
void frmDesign::mnuRedo_Click() { undoRedo(false); }

void frmDesign::lzdxt_Click()
{
    const CardEvent event(this);
    canvas::SameBothSizesCommand(editor_);
    commandDone(true);
}

void frmDesign::undoRedo(bool undo)
{
    // Undo is offered while a typed value is held; applied, it may have
    // changed nothing, and then there may be nothing to take back.
    if (undo ? !undo_.CanUndo() : !undo_.CanRedo())
        return;
    const float width = card_.CardWidth, height = card_.CardHeight;
    const quint32 colour = card_.CardBackColor;
    if (undo)
        canvas::UndoCommand(editor_);
    else
        canvas::RedoCommand(editor_);
    followCard(colour, false);
    // A step that gives the card another size fits the canvas and its shadow
    // as the size dialog does.
    if (card_.CardWidth != width || card_.CardHeight != height)
        cardGeometryChanged();
}

void frmDesign::CutObj_Click() { canvas::CutObjects(editor_); }
void frmDesign::CopyObj_Click() { canvas::CopyObjects(editor_); }
void frmDesign::PasteObj_Click() { canvas::PasteObjects(editor_); }

void frmDesign::DelObj_Click()
{
    editor_.DeleteSelectedCtlObject(true);
    canvas::DeselectAll(editor_);
}

void frmDesign::BringFront_Click() { canvas::BringFront(editor_); }
void frmDesign::SendBack_Click() { canvas::SendBack(editor_); }

void frmDesign::ShowSymbolPicker()
{
    tools::frmAbout1 picker(this);
    // The picker opens for the symbol just placed: its choice ends the placing.
    picker.Insert = [this](const QString& symbol) { format::InsertSymbol(editor_, symbol, true); };
    // The close box leaves the symbol as placed and shows no panel.
    if (platform::execModal(picker) == QDialog::Rejected)
        return;
    if (auto* panel = panels().Picture10(canvas::PanelText))
        panel->show();
    GetTextFormat();
    editor_.changed();
}

void frmDesign::CYMM_Click()
{
    const CardEvent event(this);
    panels().background->GalleryBackgroundMode = false;
    format::Form3 gallery(editor_, panels().background->GalleryBackgroundMode, this);
    gallery.combo1->setCurrentIndex(card_.CardWidth > card_.CardHeight ? 0 : 1);
    platform::execModal(gallery);
}

void frmDesign::rjyl_Click()
{
    tools::frmTip tip(this);
    platform::execModal(tip);
}

void frmDesign::zxsj_Click()
{
    tools::Frmmm update(QString(), this);
    if (platform::execModal(update) != tools::Frmmm::UpdateReady)
        return;
    // The program ends as the Exit command ends it, and only once it does go
    // does the new program take the old one's place.
    ExitProg_Click();
    if (isVisible()) {
        update.Abandon();
        platform::MsgBox(QStringLiteral("退出已取消,更新没有安装,原程序未改动。"), platform::vbInformation,
                         QStringLiteral("下载更新"), this);
        return;
    }
    QString error;
    if (!update.Install(&error))
        platform::MsgBox(error, platform::vbExclamation, QStringLiteral("下载更新"), this);
}

void frmDesign::mnuAbout_Click()
{
    tools::frmAbout about(this);
    platform::execModal(about);
}

void frmDesign::QQLY_Click() { tools::OpenWebLink(tools::ChatLink(), this); }
void frmDesign::Image3_Click(int Index)
{
    Q_UNUSED(Index);
    QQLY_Click();
}
void frmDesign::ztxz_Click() { tools::OpenWebLink(tools::FontSite(), this); }

void frmDesign::combo2_Click()
{
    if (const QString url = tools::LogoSearchUrl(panels().logo->combo2->currentIndex()); !url.isEmpty())
        tools::OpenWebLink(url, this);
    FocusCard();
}

void frmDesign::RefreshPresence() { presence_->RefreshPresence(); }
void frmDesign::ShowPresenceStatus(const QString& reached) { presence_->ShowPresenceStatus(reached); }

void frmDesign::UpdateCommandStates()
{
    designer::EnablingInputs in;
    in.selection = editor_.edit.SingleSel() || editor_.edit.MultiSel();
    in.multi = editor_.edit.MultiSel();
    in.clipFull = canvas::ClipFull(editor_.edit, card_);
    in.canRestack = canvas::CanRestack(editor_);
    const doc::UndoHistory::States history = undo_.CommandStates();
    // A value typed into a panel box is applied as Undo begins, and taken back.
    in.canUndo = history.canUndo || editor_.holdsTyped();
    in.canRedo = history.canRedo;
    applyCommandStates(designer::DecideCommandStates(in));
}

void frmDesign::applyCommandStates(const designer::CommandStates& states)
{
    for (auto [item, id] : commandItems_)
        item->setEnabled(states[id]);
    BringFront->setEnabled(states.restackItems);
    SendBack->setEnabled(states.restackItems);
    for (designer::CommandId id : designer::FollowingCommands)
        cool[size_t(id)]->setEnabled(states[id]);
}

} // namespace designer
