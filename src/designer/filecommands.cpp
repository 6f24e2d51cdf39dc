// New, open and save of card files, and reopening from the recent-file list.
#include "designer/frmdesign.h"

#include "canvas/selection.h"
#include "document/cardfile.h"
#include "document/recentfiles.h"
#include "document/undo.h"
#include "platform/appdirs.h"
#include "platform/prompts.h"

#include <QFileInfo>

using platform::MsgBox;

namespace {
// The filter takes the "description|pattern" form that CDlg.setFilter reads. SaveCard appends
// CardExt to a chosen name that lacks it, so "mycard" is saved as "mycard.kvx".
const QString CardFilter = QStringLiteral("名片文件 (*.kvx)|*.kvx");
const QString CardExt = QStringLiteral(".kvx");

// A file the open commands can read: it exists and is a plain file.
bool cardFileFound(const QString& path)
{
    const QFileInfo fi(path);
    // An empty path fails at once, and a folder that exists still fails because it is not a plain
    // file.
    return !path.isEmpty() && fi.exists() && fi.isFile();
}

} // namespace

// Gives the name the user chose, unchanged, or nullopt when the dialog was cancelled. `save` picks
// the save dialog over the open one, and both start in the card folder.
std::optional<QString> frmDesign::cardFileDialog(bool save, const QString& title)
{
    CDlg.hwnd = this;
    CDlg.setFilter(CardFilter);
    CDlg.Flags = 526340;
    CDlg.InitDir = platform::cardFolder();
    CDlg.DialogTitle = title;
    const bool ok = save ? CDlg.ShowSave() : CDlg.ShowOpen();
    if (!ok)
        return std::nullopt;
    return CDlg.FileName;
}

void frmDesign::UpdateCaption()
{
    QString caption = AppTitle + QStringLiteral(" - ") + card_.CurFileName;
    // "[*]" in a file name is text, not the window's modified marker.
    caption.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(caption);
}

// Returns the toolbox to the pointer: all panels are hidden, option 0 is checked and the editor's
// ObjKind goes back to 0.
void frmDesign::ResetPanels()
{
    ShowAllPanels(false);
    if (optAction(0))
        optAction(0)->setChecked(true);
    editor_.edit.ObjKind = 0;
}

// Restores a blank card of the standard size with no picture and no objects. InitUndo comes after
// the card is emptied, so the history starts from the empty card. DocSaved is set so the fresh
// card raises no save question, and cardGeometryChanged then resizes the canvas to the new size.
void frmDesign::ResetCanvas()
{
    card_.ResetDefaultFormats();
    ResetPanels();
    editor_.edit.CurrentCtl = {};
    card_.CardWidth = doc::StandardCardWidth;
    card_.CardHeight = doc::StandardCardHeight;
    card_.CardPicture = QImage();
    card_.CardBackColor = 0x00FFFFFF;
    card_.ZList.clear();
    card_.ZCount = 0;
    doc::InitUndo(card_, undo_);
    card_.DocSaved = true;
    editor_.forgetSelection();
    card_.FieldCount = card_.LabelCount = card_.LinCount = 0;
    card_.ShapeCount = card_.ImgCount = card_.BoundImgCount = 0;
    cardGeometryChanged();
    UpdateCommandStates();
}

void frmDesign::NewCard()
{
    if (!card_.DocSaved) {
        // Answering No drops the changes. Answering Yes goes on only if SaveCard returns true.
        const int a = MsgBox(QStringLiteral("您想保存改变到当前名片 ") + card_.CurFileName + QStringLiteral("吗?"),
                             platform::vbYesNo, QStringLiteral("确认保存更改..."), this);
        // A save that was cancelled or failed keeps the card.
        if (a == platform::vbYes && !SaveCard(false))
            return;
    }
    card_.emptyObjects();
    card_.CurFileName = doc::UntitledName;
    UpdateCaption();
    ResetCanvas();
}

// When reading fails, the reader's error is shown and nothing after it runs, so the file name,
// undo history and saved flag keep their old values. On success, the object `last` that the reader
// reported becomes the current object.
bool frmDesign::readCardInto(const QString& path)
{
    QString error;
    doc::ObjRef last;
    if (!doc::ReadCardFile(path, card_, &error, &last)) {
        MsgBox(QStringLiteral("打开文件错误 : ") + error, platform::vbOKOnly, QString(), this);
        return false;
    }
    editor_.edit.CurrentCtl = last;
    card_.CurFileName = path;
    doc::InitUndo(card_, undo_);
    UpdateCaption();
    editor_.forgetSelection();
    card_.DocSaved = true;
    cardGeometryChanged();
    ResetPanels();
    UpdateCommandStates();
    return true;
}

void frmDesign::OpenCard()
{
    if (!card_.DocSaved) {
        const int a = MsgBox(QStringLiteral("您想保存当前名片吗?"), platform::vbYesNo | platform::vbQuestion,
                             QStringLiteral("保存名片"), this);
        if (a == platform::vbYes && !SaveCard(false))
            return;
    }
    const auto chosen = cardFileDialog(false, QStringLiteral("打开名片文件..."));
    if (!chosen)
        return;
    const QString path = *chosen;
    if (!cardFileFound(path))
        return;
    if (!readCardInto(path))
        return;
    // An index above 9 counts as a path not in the list, so it is added. Any other index updates
    // that entry. LoadRecentFiles then rebuilds the menu from the list.
    const int k = doc::FindRecentFile(doc::recentFiles(), path);
    if (k > 9)
        doc::AddRecentFile(path);
    else
        doc::UpdateRecentFiles(k);
    LoadRecentFiles();
}

void frmDesign::mLastFile_Click(int Index)
{
    // The index must name one of the nine menu items, and that item must exist.
    if (Index < 0 || Index >= int(mLastFile.size()) || !mLastFile[size_t(Index)])
        return;
    if (!card_.DocSaved) {
        const int a = MsgBox(QStringLiteral("您想保存当前名片吗?"), platform::vbYesNo | platform::vbQuestion,
                             QStringLiteral("保存名片"), this);
        if (a == platform::vbYes && !SaveCard(false))
            return;
    }
    // Strips the "&N " prefix that LoadRecentFiles writes, so "&1 D:/cards/a.kvx" gives
    // "D:/cards/a.kvx". Three characters are enough because there are nine items, so N has one
    // digit.
    const QString path = mLastFile[size_t(Index)]->text().mid(3);
    if (!cardFileFound(path)) {
        MsgBox(QStringLiteral("指定的文件不存在,可能已经被用户移除."), platform::vbOKOnly | platform::vbInformation,
               QStringLiteral("提示!"), this);
        return;
    }
    // A failed read has already shown its message, and the recent list is left unchanged here.
    readCardInto(path);
}

// Returns true with no write for a plain save of a card that is already saved. Returns false on a
// cancelled dialog, a refused overwrite, an empty name or a failed write. Callers use false to
// keep the card.
bool frmDesign::SaveCard(bool saveAs)
{
    if (!saveAs && card_.DocSaved)
        return true;
    QString name;
    if (card_.CurFileName == doc::UntitledName || saveAs) {
        const QString title = card_.CurFileName == doc::UntitledName ? QStringLiteral("保存名片文件...")
                                                                     : QStringLiteral("另存名片文件...");
        const auto chosen = cardFileDialog(true, title);
        if (!chosen)
            return false;
        // Blanks around a typed name never become part of the file name.
        name = chosen->trimmed();
        if (!name.isEmpty() && !name.endsWith(CardExt))
            name += CardExt;
        Text2 = name;
        // Saving again under the card's own name asks no overwrite question.
        if (name != card_.CurFileName && QFileInfo::exists(name)) {
            const int a = MsgBox(name + QStringLiteral(" 已经存在.是否覆盖该文件?"), platform::vbYesNo,
                                 QStringLiteral("提示"), this);
            if (a != platform::vbYes)
                return false;
        }
    } else {
        name = card_.CurFileName;
    }
    if (name.trimmed().isEmpty())
        return false;
    QString error;
    if (!doc::WriteCardFile(card_, name, &error)) {
        // The name stays with the card only once a file of that name holds it.
        MsgBox(QStringLiteral("保存时出错！ '") + name + QStringLiteral(" : ") + error, platform::vbOKOnly,
               QStringLiteral("Velmora"), this);
        return false;
    }
    card_.CurFileName = name;
    UpdateCaption();
    card_.DocSaved = true;
    UpdateCommandStates();
    return true;
}

void frmDesign::LoadRecentFiles()
{
    const QStringList list = doc::recentFiles();
    for (size_t k = 0; k < mLastFile.size(); ++k) {
        QAction* item = mLastFile[k];
        if (!item)
            continue;
        if (int(k) < list.size()) {
            // The "&" makes the item's number its keyboard mnemonic.
            item->setText(QStringLiteral("&") + QString::number(k + 1) + QStringLiteral(" ") + list[int(k)]);
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
    if (list.isEmpty() && mLastFile[0])
        mLastFile[0]->setText(QStringLiteral("无历史文件"));
    if (mnuFileBar1)
        mnuFileBar1->setVisible(!list.isEmpty());
}
