#include "designer/bitmapexport.h"

#include "canvas/capture.h"
#include "ui/dlgss.h"
#include "platform/appdirs.h"
#include "platform/prompts.h"
#include "platform/safefile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>

namespace designer {
namespace {


QString trimBlanks(const QString& s)
{
    qsizetype first = 0, last = s.size();
    while (first < last && s.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && s.at(last - 1) == QLatin1Char(' '))
        --last;
    return s.mid(first, last - first);
}

void reportFailure(QWidget* owner, const QString& target, const QString& reason)
{
    platform::MsgBox(QStringLiteral("保存图片时出错！ '") + target + QStringLiteral("' : ") + reason,
                     platform::vbExclamation, QStringLiteral("提示"), owner);
}

} // namespace

QString bitmapTargetName(const QString& chosen)
{
    const qsizetype nul = chosen.indexOf(QChar(u'\0'));
    const QString name = trimBlanks(nul < 0 ? chosen : chosen.left(nul));
    if (name.isEmpty())
        return {};
    return name.endsWith(QLatin1String(".bmp"), Qt::CaseSensitive) ? name : name + QStringLiteral(".bmp");
}

BitmapExportResult SaveCardBitmap(const doc::CardDocument& card, QWidget* owner, ui::dlgss& CDlg)
{
    BitmapExportResult result;

    // The picture is taken before the dialog opens.
    const QImage picture = canvas::captureCard(card);

    CDlg.hwnd = owner;
    CDlg.setFilter(QStringLiteral("位图文件 (*.bmp)|*.bmp"));
    CDlg.Flags = ui::dlgss::FileDialogFlags;
    CDlg.InitDir = platform::cardFolder();
    CDlg.DialogTitle = QStringLiteral("存名片为图片格式文件...");
    if (!CDlg.ShowSave())
        return result;
    // A name of blanks alone would save a hidden ".bmp".
    if (CDlg.RefuseBlankFileName(QStringLiteral(".bmp")))
        return result;
    const QString target = bitmapTargetName(CDlg.FileName);
    if (target.isEmpty())
        return result;
    result.path = target;

    if (QFileInfo::exists(target)) {
        const int answer = platform::MsgBox(QStringLiteral("该文件已经存在.是否覆盖该文件?") + target, platform::vbYesNo,
                                            QStringLiteral("提示"), owner);
        if (answer != platform::vbYes) {
            result.outcome = BitmapExportResult::Declined;
            result.status = QStringLiteral("保存为图片文件被用户取消。");
            return result;
        }
    }

    result.outcome = BitmapExportResult::Failed;
    if (picture.isNull()) {
        reportFailure(owner, target, QStringLiteral("无法生成名片的图片。"));
        return result;
    }
    // Links followed: only a regular file is replaced, never a folder, a
    // device or a pipe that a name or a link stands for.
    QString what;
    if (!platform::isWritableTarget(target, &what)) {
        reportFailure(owner, target, what + QStringLiteral("，不能保存为图片文件。"));
        return result;
    }
    // A file marked read-only stays as it is, as a card file does.
    if (platform::fileIsReadOnly(target)) {
        reportFailure(owner, target, QStringLiteral("文件是只读的，不能改写（可以换一个文件名保存）。"));
        return result;
    }
    // Encoded first, then written as a card file is: beside the target and
    // put in its place only when complete, or where the folder will not
    // have it replaced, in place keeping a copy; a failed write leaves an
    // existing file as it was.
    QByteArray bytes;
    QBuffer encoded(&bytes);
    encoded.open(QIODevice::WriteOnly);
    if (!picture.save(&encoded, "BMP")) {
        reportFailure(owner, target, QStringLiteral("无法生成名片的图片。"));
        return result;
    }
    QString failure;
    if (!platform::writeFileReplacing(
            target, bytes.size(), [&bytes](QIODevice& out, QString*) { return out.write(bytes) == bytes.size(); },
            &failure, platform::KeptKind::Picture)) {
        reportFailure(owner, target, failure);
        return result;
    }

    result.outcome = BitmapExportResult::Saved;
    result.status = QStringLiteral("当前名片已另存为图片格式: ") + target;
    return result;
}

} // namespace designer
