#include "designer/cardfiles.h"

#include "canvas/selection.h"
#include "document/cardfile.h"
#include "document/recentfiles.h"
#include "document/undo.h"
#include "platform/appdirs.h"
#include "platform/picturelimits.h"
#include "platform/prompts.h"
#include "platform/safefile.h"
#include "ui/dlgss.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

using platform::MsgBox;

namespace {
const QString CardFilter = QStringLiteral("名片文件 (*.kvx)|*.kvx");
const QString CardExt = QStringLiteral(".kvx");

// A path the open commands go on with: something is there. What is not a
// regular file (a folder, a pipe) the reader refuses with its reason.
bool cardFileFound(const QString& path) { return !path.isEmpty() && QFileInfo::exists(path); }

} // namespace

namespace designer {

CardFiles::CardFiles(doc::CardDocument& card, canvas::CardEditor& editor, ui::dlgss& CDlg, QWidget* owner,
                     CardFilesHost& host)
    : editor_(editor), card_(card), CDlg(CDlg), owner_(owner), host_(host)
{
}

std::optional<QString> CardFiles::cardFileDialog(bool save, const QString& title)
{
    CDlg.hwnd = owner_;
    CDlg.setFilter(CardFilter);
    CDlg.Flags = ui::dlgss::FileDialogFlags;
    CDlg.InitDir = platform::cardFolder();
    CDlg.DialogTitle = title;
    const bool ok = save ? CDlg.ShowSave() : CDlg.ShowOpen();
    if (!ok)
        return std::nullopt;
    return CDlg.FileName;
}

void CardFiles::ResetCanvas()
{
    const quint32 colour = card_.CardBackColor;
    card_.resetToNewCard();
    doc::InitUndo(card_, editor_.undo);
    editor_.undo.markSaved();
    host_.UpdateCaption();
    host_.ResetPanels();
    host_.ShowCardBackground(colour);
    editor_.edit.CurrentCtl = {};
    editor_.forgetSelection();
    host_.cardGeometryChanged();
    // Decided once, as the command's event ends.
    editor_.commandStates();
}

void CardFiles::NewCard()
{
    if (!editor_.undo.DocSaved()) {
        const int a = MsgBox(QStringLiteral("您想保存改变到当前名片 ") + card_.CurFileName + QStringLiteral("吗?"),
                             platform::vbYesNo, QStringLiteral("确认保存更改..."), owner_);
        if (!answerLetsCardGo(a))
            return;
    }
    ResetCanvas();
    host_.ResetStatus();
}

bool CardFiles::readCardInto(const QString& path)
{
    QString error;
    doc::ObjRef last;
    QStringList notices;
    const quint32 colour = card_.CardBackColor;
    if (!doc::ReadCardFile(path, card_, &error, &last, &notices)) {
        MsgBox(QStringLiteral("打开文件错误 : ") + error, platform::vbOKOnly, QString(), owner_);
        return false;
    }
    editor_.edit.CurrentCtl = last;
    card_.CurFileName = path;
    doc::InitUndo(card_, editor_.undo);
    host_.UpdateCaption();
    editor_.forgetSelection();
    editor_.undo.markSaved();
    host_.cardGeometryChanged();
    host_.ResetPanels();
    host_.ShowCardBackground(colour);
    editor_.commandStates();
    host_.ResetStatus();
    // What the reader had to change to open the file, and the pictures the
    // card keeps as bytes (they show a placeholder or nothing), told once.
    if (const int undecoded = card_.undecodedPictures())
        notices << QStringLiteral("有 %1 张图片无法显示，已保留原数据。").arg(undecoded);
    // Those too large to show say why, as a picture brought from a file does;
    // a few name their sizes, and the message stays short.
    const auto oversized = card_.oversizedPictures();
    constexpr size_t Named = 3;
    for (size_t i = 0; i < std::min(oversized.size(), Named); ++i)
        notices << (oversized[i].background ? QStringLiteral("背景图片") : QStringLiteral("标志图")) +
                       platform::oversizedSidesText(oversized[i].size) + QStringLiteral("。");
    if (oversized.size() > Named)
        notices << QStringLiteral("另有 %1 张图片也超过名片能用的大小。").arg(oversized.size() - Named);
    if (!notices.isEmpty())
        MsgBox(notices.join(QLatin1Char('\n')), platform::vbOKOnly | platform::vbInformation, QStringLiteral("提示"),
               owner_);
    return true;
}

bool CardFiles::answerLetsCardGo(int answer)
{
    // Escape or the close box answered nothing: the card stays.
    if (answer == platform::vbNo)
        return true;
    // A save that was cancelled or failed keeps the card.
    return answer == platform::vbYes && SaveCard(false);
}

bool CardFiles::unsavedCardMayBeReplaced()
{
    if (editor_.undo.DocSaved())
        return true;
    const int a = MsgBox(QStringLiteral("您想保存当前名片吗?"), platform::vbYesNo | platform::vbQuestion,
                         QStringLiteral("保存名片"), owner_);
    return answerLetsCardGo(a);
}

namespace {
// When an interrupted save took its copy, as the user reads it.
QString takenText(const platform::KeptCopy& kept)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(kept.taken, QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A picture torn by an export that never ended: the designer cannot open
// its copy, so the user is told where it is, twice (at two starts), and
// then it goes.
void tellOfKeptPicture(const platform::KeptCopy& kept, QWidget* owner)
{
    MsgBox(QStringLiteral("上次保存图片文件“%1”时程序意外中断（%2），这个文件可能已不完整。\n"
                          "保存前的原文件已备份在“%3”，需要时可以从那里取回。\n（%4）")
               .arg(QDir::toNativeSeparators(kept.original), takenText(kept), QDir::toNativeSeparators(kept.copy),
                    kept.declined > 0 ? QStringLiteral("这是最后一次提示：关闭此提示后，这个备份将被删除。")
                                      : QStringLiteral("下次启动时还会提示一次，之后这个备份将被删除。")),
           platform::vbOKOnly | platform::vbInformation, QStringLiteral("恢复图片"), owner);
    platform::keptCopyDeclined(kept);
}
} // namespace

bool CardFiles::OfferKeptCopies(const QString& original)
{
    for (const platform::KeptCopy& kept : platform::copiesLeftByInterruptedSaves()) {
        // The copy of that file by whatever path it was saved or is opened by.
        if (!original.isEmpty() && !platform::keptCopyIsOf(kept, original))
            continue;
        if (kept.kind == platform::KeptKind::Picture) {
            if (original.isEmpty())
                tellOfKeptPicture(kept, owner_);
            continue;
        }
        const QString whatNo = kept.declined > 0
            ? QStringLiteral("这是第二次询问：选择“否”将删除这个备份。")
            : QStringLiteral("选择“否”，备份仍会保留，下次启动或打开这个文件时再询问一次。");
        // Named as the user named it: the path opened, or the one it was saved by.
        const QString name = original.isEmpty() ? kept.original : original;
        const int a = MsgBox(
            QStringLiteral("上次保存名片文件“%1”时程序意外中断（%2），这个文件可能已不完整。\n"
                           "保存前的原文件已备份在“%3”。\n\n是否打开这个备份？打开后选择“保存”即可用它替换“%4”，"
                           "保存后备份随即删除。\n（%5）")
                .arg(QDir::toNativeSeparators(kept.original), takenText(kept), QDir::toNativeSeparators(kept.copy),
                     QDir::toNativeSeparators(name), whatNo),
            platform::vbYesNo | platform::vbQuestion, QStringLiteral("恢复名片"), owner_);
        // A question dismissed (Escape, the close box) answers nothing: asked again next time.
        if (a == platform::vbNo)
            platform::keptCopyDeclined(kept);
        if (a != platform::vbYes)
            continue;
        platform::keptCopyOpened(kept);
        if (!readCardInto(kept.copy))
            continue;
        card_.CurFileName = name;
        // The history's saved-state listener shows the name and the commands' states.
        editor_.undo.markChanged();
        return true;
    }
    return false;
}

void CardFiles::OpenCard()
{
    if (!unsavedCardMayBeReplaced())
        return;
    const auto chosen = cardFileDialog(false, QStringLiteral("打开名片文件..."));
    if (!chosen)
        return;
    const QString path = *chosen;
    if (!cardFileFound(path))
        return;
    if (OfferKeptCopies(path))
        return;
    if (!readCardInto(path))
        return;
    const int k = doc::FindRecentFile(doc::recentFiles(), path);
    if (k == doc::NotListed)
        doc::AddRecentFile(path);
    else
        doc::UpdateRecentFiles(k);
    host_.LoadRecentFiles();
}

void CardFiles::OpenRecentFile(const QString& path)
{
    if (!unsavedCardMayBeReplaced())
        return;
    if (!cardFileFound(path)) {
        MsgBox(QStringLiteral("指定的文件不存在,可能已经被用户移除."), platform::vbOKOnly | platform::vbInformation,
               QStringLiteral("提示!"), owner_);
        return;
    }
    if (!OfferKeptCopies(path))
        readCardInto(path);
}

bool CardFiles::SaveCard(bool saveAs)
{
    if (!saveAs && editor_.undo.DocSaved())
        return true;
    QString name;
    if (card_.CurFileName == doc::UntitledName || saveAs) {
        const QString title = card_.CurFileName == doc::UntitledName ? QStringLiteral("保存名片文件...")
                                                                     : QStringLiteral("另存名片文件...");
        const auto chosen = cardFileDialog(true, title);
        if (!chosen)
            return false;
        // A name of blanks alone would save a hidden ".kvx".
        if (CDlg.RefuseBlankFileName(CardExt))
            return false;
        // Blanks around a typed name never become part of the file name.
        name = chosen->trimmed();
        if (!name.isEmpty() && !name.endsWith(CardExt))
            name += CardExt;
        Text2 = name;
        if (name != card_.CurFileName && QFileInfo::exists(name)) {
            const int a = MsgBox(name + QStringLiteral(" 已经存在.是否覆盖该文件?"), platform::vbYesNo,
                                 QStringLiteral("提示"), owner_);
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
               QStringLiteral("Velmora"), owner_);
        return false;
    }
    card_.CurFileName = name;
    host_.UpdateCaption();
    editor_.undo.markSaved();
    editor_.commandStates();
    return true;
}

} // namespace designer
