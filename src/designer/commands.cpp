// The command dispatcher's frame, the menu handlers of the window and the
// enabling of the Edit and Format commands.
#include "designer/frmdesign.h"

#include "canvas/selection.h"
#include "designer/bitmapexport.h"
#include "designer/commandid.h"
#include "designer/dialog2.h"
#include "ui/twips.h"
#include "canvas/undocommands.h"
#include "platform/appdirs.h"
#include "platform/modal.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "platform/units.h"
#include "tools/frmtip.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

void frmDesign::cool_Click(int Index)
{
    using namespace designer;
    // Numbers without a command (decorative buttons, anything outside 0..60)
    // run no case; the card still takes the keyboard back.
    switch (Index) {
    case CmdNew: NewFile_Click(); break;
    case CmdOpen: OpenFile_Click(); break;
    case CmdSave: SaveFile_Click(); break;
    case CmdHelp: bzzt_Click(); break;
    case CmdExit:
        // The window may be gone now: nothing more to do.
        tc_Click();
        return;
    case CmdUndo: mnuUndo_Click(); break;
    case CmdRedo: mnuRedo_Click(); break;
    default: break;
    }
    // The card takes the keyboard back, so that its keys keep working after a
    // button, a panel or a menu was used.
    if (auto* card = picSection(0); card && card->isVisible())
        card->setFocus();
}

void frmDesign::picSection_KeyDown(int Index, int KeyCode, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Index);
    // The commands' enabled states are not consulted: each command copes with
    // an empty selection itself.
    if (KeyCode == Qt::Key_Delete) {
        DeleteSelectedCtlObject();
        return;
    }
    if (const int command = designer::CardKeyCommand(KeyCode, Shift); command >= 0)
        cool_Click(command);
}

void frmDesign::cool_MouseMove(int Index)
{
    if (Index < 0 || Index >= int(cool.size()) || !cool[size_t(Index)])
        return;
    Label2->setText(cool[size_t(Index)]->toolTip());
    Label2->adjustSize();
    ui::setTwWidth(Label2, platform::pxToTwips(Label2->width()));
}

void frmDesign::combo1_Click(int Index)
{
    if (Index == 2) {
        const QString category = combo1(2)->currentText();
        if (!category.isEmpty())
            File1->setPath(platform::appFile(QStringLiteral("/bzt/") + category));
    }
}

void frmDesign::NewFile_Click() { NewCard(); }
void frmDesign::OpenFile_Click() { OpenCard(); }
void frmDesign::SaveFile_Click() { SaveCard(false); }
void frmDesign::SaveFileAs_Click() { SaveCard(true); }
void frmDesign::prnt_Click() { cool_Click(3); }

void frmDesign::bcwtp_Click()
{
    canvas::ClearSelection(editor_);
    const designer::BitmapExportResult r = designer::SaveCardBitmap(card_, this, CDlg);
    if (!r.status.isEmpty()) {
        Label2->setText(r.status);
        Label2->adjustSize();
        ui::setTwWidth(Label2, platform::pxToTwips(Label2->width()));
    }
}

void frmDesign::MPDX_Click()
{
    Dialog2 dialog(card_, this);
    connect(&dialog, &Dialog2::cardSizeApplied, this, [this] {
        cardGeometryChanged();
        // The background swatch shows the card's colour, which a new size keeps.
        Picture3(3)->setBackColor(card_.CardBackColor);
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
    platform::ShellOpen(help);
}

void frmDesign::mnuUndo_Click() { canvas::UndoCommand(editor_); }
void frmDesign::mnuRedo_Click() { canvas::RedoCommand(editor_); }

void frmDesign::rjyl_Click()
{
    frmTip tip(this);
    platform::execModal(tip);
}

void frmDesign::UpdateCommandStates()
{
    const bool selection = editor_.edit.SingleSel || editor_.edit.MultiSel;
    const bool multi = editor_.edit.MultiSel != 0;
    const bool clip = editor_.edit.ClipFull != 0;

    CutObj->setEnabled(selection);
    CopyObj->setEnabled(selection);
    PasteObj->setEnabled(clip);
    DelObj->setEnabled(selection);
    kd->menuAction()->setEnabled(selection);
    gd->menuAction()->setEnabled(selection);
    dq->menuAction()->setEnabled(true);
    jz->menuAction()->setEnabled(selection);
    tycc->menuAction()->setEnabled(multi);
    mnuUndo->setEnabled(undo_.CanUndo());
    mnuRedo->setEnabled(undo_.CanRedo());

    auto set = [this](int i, bool on) { cool[size_t(i)]->setEnabled(on); };
    set(7, mnuUndo->isEnabled());
    set(8, mnuRedo->isEnabled());
    set(9, selection);
    set(10, selection);
    set(11, clip);
    for (int i : {12, 13, 14})
        set(i, selection);
    set(20, kd->menuAction()->isEnabled());
    set(21, kd->menuAction()->isEnabled());
    set(22, gd->menuAction()->isEnabled());
    set(23, gd->menuAction()->isEnabled());
    for (int i : {24, 25, 26, 27})
        set(i, selection);
    for (int i : {28, 38, 39, 40})
        set(i, dq->menuAction()->isEnabled());
    set(43, jz->menuAction()->isEnabled());
    set(44, jz->menuAction()->isEnabled());
    set(45, multi);
    set(46, multi);
    for (int i : {47, 48, 49, 50})
        set(i, selection);
}
