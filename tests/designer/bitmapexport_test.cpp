// Saving the card as a bitmap: real files on disk, scripted dialog answers.
#include "designer/bitmapexport.h"

#include "canvas/capture.h"
#include "common/testenv.h"
#include "ui/dlgss.h"
#include "platform/appdirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <sys/stat.h>

using ui::dlgss;

using designer::BitmapExportResult;

namespace {

// A red card with a blue picture in its top-left corner.
doc::CardDocument colouredCard()
{
    doc::CardDocument m;
    // The later check at pixel (300, 150) expects this background value to be drawn as pure red.
    m.CardBackColor = 0x000000FF;
    // At 20 x 10 pixels in the top-left corner, the picture covers pixel (5, 5) but not (300,
    // 150). Those are the two points the export test samples.
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(QColor(0, 0, 255));
    m.CardPicture = pic;
    return m;
}



// Only what a user put there: no temporary files left beside the target.
QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }

} // namespace

// Only a lowercase ".bmp" counts as the extension, so ".BMP" gets another one appended. Trailing
// blanks and anything after an embedded NUL are dropped before the check. An empty or all-blank
// name gives an empty target.
TEST(CardBitmapExport, TargetNameGetsTheExtension)
{
    const struct {
        QString chosen, target;
    } cases[] = {
        {QStringLiteral("/d/card"), QStringLiteral("/d/card.bmp")},
        {QStringLiteral("/d/card.bmp"), QStringLiteral("/d/card.bmp")},
        {QStringLiteral("/d/card.BMP"), QStringLiteral("/d/card.BMP.bmp")},
        {QStringLiteral("/d/card.bmp  "), QStringLiteral("/d/card.bmp")},
        {QStringLiteral("/d/card  "), QStringLiteral("/d/card.bmp")},
        {QStringLiteral("/d/card.bmp") + QChar(u'\0') + QStringLiteral("   "), QStringLiteral("/d/card.bmp")},
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
    };
    // The chosen name is streamed into each failure so the message shows which row broke.
    for (const auto& c : cases)
        EXPECT_EQ(designer::bitmapTargetName(c.chosen), c.target) << c.chosen.toStdString();
}

TEST(CardBitmapExport, WritesTheRenderedCardAtFifteenTwipsPerPixel)
{
    doc::CardDocument m = colouredCard();
    m.CurFileName = QStringLiteral("/somewhere/a.kvx");
    const QString dir = testenv::tempDir();
    // Each entry queued here answers one file dialog. This one has no extension, so the file
    // should land at "card.bmp".
    testenv::dialogs().files.push_back(dir + QStringLiteral("/card"));
    dlgss CDlg;

    // The return value carries both the outcome and the status-bar text. The card is passed by
    // reference and is checked afterwards for being left unchanged.
    const BitmapExportResult r = designer::SaveCardBitmap(m, nullptr, CDlg);

    const QString target = dir + QStringLiteral("/card.bmp");
    EXPECT_EQ(r.outcome, BitmapExportResult::Saved);
    EXPECT_EQ(r.status, QStringLiteral("当前名片已另存为图片格式: ") + target);
    ASSERT_EQ(testenv::dialogs().fileRequests.size(), 1u);
    const platform::FileDialogRequest& req = testenv::dialogs().fileRequests[0];
    EXPECT_TRUE(req.save);
    EXPECT_EQ(req.title, QStringLiteral("存名片为图片格式文件..."));
    EXPECT_EQ(req.filter, QStringLiteral("位图文件 (*.bmp)|*.bmp"));
    // CDlg.InitDir is left unset here. The dialog is expected to open in the program's mycard
    // folder, not in the card's own folder.
    EXPECT_EQ(req.initDir, platform::appFile(QStringLiteral("/mycard")));
    // The target does not exist yet, so no overwrite question may be asked.
    EXPECT_TRUE(testenv::prompts().asked.empty());

    // QImageReader detects the format from the file's bytes, not its name. This proves the content
    // really is a BMP.
    QImageReader reader(target);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage written = reader.read().convertToFormat(QImage::Format_RGB32);
    // At fifteen twips per pixel, 340 x 204 pixels means the card is 5100 x 3060 twips.
    ASSERT_EQ(written.size(), QSize(340, 204));
    // The written pixels must match the canvas capture exactly once both are in RGB32, so the
    // export adds nothing and drops nothing.
    EXPECT_EQ(written, canvas::captureCard(m).convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(written.pixelColor(5, 5), QColor(0, 0, 255));
    EXPECT_EQ(written.pixelColor(300, 150), QColor(255, 0, 0));
    // A single entry means no temporary or partial file was left beside the target.
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("card.bmp")});

    // The card itself is left as it was.
    EXPECT_EQ(m.CurFileName, QStringLiteral("/somewhere/a.kvx"));
}

TEST(CardBitmapExport, ExistingFileIsReplacedOnlyOnYes)
{
    doc::CardDocument m = colouredCard();
    const QString dir = testenv::tempDir();
    const QString target = dir + QStringLiteral("/card.bmp");
    const QByteArray old("an older picture");
    ASSERT_TRUE(testenv::writeFile(target, old));
    dlgss CDlg;

    testenv::dialogs().files.push_back(target);
    // The queued answer is consumed by the next message box that shows.
    testenv::prompts().answer(platform::vbNo);
    BitmapExportResult r = designer::SaveCardBitmap(m, nullptr, CDlg);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("该文件已经存在.是否覆盖该文件?") + target);
    EXPECT_EQ(testenv::prompts().asked[0].buttons, platform::vbYesNo);
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
    EXPECT_EQ(r.outcome, BitmapExportResult::Declined);
    EXPECT_EQ(r.status, QStringLiteral("保存为图片文件被用户取消。"));
    // After a No, the old bytes must be untouched and the status must report the user's cancel.
    EXPECT_EQ(testenv::readFile(target), old);

    // The first run used up the queued file name and answer, so both are queued again.
    testenv::dialogs().files.push_back(target);
    testenv::prompts().answer(platform::vbYes);
    r = designer::SaveCardBitmap(m, nullptr, CDlg);
    EXPECT_EQ(r.outcome, BitmapExportResult::Saved);
    EXPECT_EQ(QImage(target).size(), QSize(340, 204));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("card.bmp")});
}

TEST(CardBitmapExport, FailedWriteIsReportedAndLeavesWhatWasThere)
{
    doc::CardDocument m = colouredCard();
    const QString dir = testenv::tempDir();
    dlgss CDlg;

    // A folder that does not exist.
    const QString missing = dir + QStringLiteral("/no such folder/card");
    // There is no overwrite question here, because nothing exists at the target. The only prompt
    // is the error, and it must name the path with ".bmp" appended.
    testenv::dialogs().files.push_back(missing);
    BitmapExportResult r = designer::SaveCardBitmap(m, nullptr, CDlg);
    EXPECT_EQ(r.outcome, BitmapExportResult::Failed);
    // A failed write must never leave the success text in the status.
    EXPECT_TRUE(r.status.isEmpty()); // never the success text
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.startsWith(QStringLiteral("保存图片时出错！")));
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(missing + QStringLiteral(".bmp")));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
    EXPECT_TRUE(entries(dir).isEmpty());

    // A folder in the place of the target: the user agrees to overwrite, the
    // write fails, and the folder with its contents is still there.
    testenv::reset();
    const QString folder = dir + QStringLiteral("/card.bmp");
    // A directory named like the target exists, so the overwrite question comes first. The error
    // is then prompt 1.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(testenv::writeFile(folder + QStringLiteral("/keep.txt"), "kept"));
    testenv::dialogs().files.push_back(folder);
    testenv::prompts().answer(platform::vbYes);
    r = designer::SaveCardBitmap(m, nullptr, CDlg);
    EXPECT_EQ(r.outcome, BitmapExportResult::Failed);
    EXPECT_TRUE(r.status.isEmpty());
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_TRUE(testenv::prompts().asked[1].prompt.startsWith(QStringLiteral("保存图片时出错！")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(testenv::readFile(folder + QStringLiteral("/keep.txt")), QByteArray("kept"));
    EXPECT_EQ(entries(dir), QStringList{QStringLiteral("card.bmp")});
}

TEST(CardBitmapExport, CancelOrAnEmptyNameWritesNothing)
{
    doc::CardDocument m = colouredCard();
    const QString dir = testenv::tempDir();
    dlgss CDlg;
    // Setting InitDir shows that the mycard folder below is checked because of the typed names,
    // not because the dialog opened there.
    CDlg.InitDir = dir;

    // A nullopt stands for the user pressing Cancel. This must return Cancelled silently, with no
    // prompt.
    testenv::dialogs().files.push_back(std::nullopt); // cancel
    BitmapExportResult r = designer::SaveCardBitmap(m, nullptr, CDlg);
    EXPECT_EQ(r.outcome, BitmapExportResult::Cancelled);
    EXPECT_TRUE(r.status.isEmpty());
    EXPECT_TRUE(testenv::prompts().asked.empty());

    // A name of blanks, alone or before the extension, would save a hidden
    // ".bmp": the user is told, nothing is written.
    const QString mycard = platform::appFile(QStringLiteral("/mycard"));
    // The four names are: blanks alone, blanks in the mycard folder, a blank before ".bmp", and a
    // bare folder path. Each leaves nothing to serve as a file name.
    for (const QString& typed : {QStringLiteral("  "), mycard + QStringLiteral("/   "), mycard + QStringLiteral("/ .bmp"),
                                 dir + QStringLiteral("/")}) {
        SCOPED_TRACE(typed.toStdString());
        // Prompts from the previous name are cleared so that index 0 is this name's message.
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(typed);
        r = designer::SaveCardBitmap(m, nullptr, CDlg);
        EXPECT_EQ(r.outcome, BitmapExportResult::Cancelled);
        EXPECT_TRUE(r.status.isEmpty());
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("文件名不能为空，请输入文件名。"));
        EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
    }

    // Hidden is included so that a stray ".bmp", which is a hidden file, would be caught.
    const auto all = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    EXPECT_TRUE(QDir(dir).entryList(all).isEmpty());
    EXPECT_TRUE(QDir(mycard).entryList(all).isEmpty());
}

TEST(CardBitmapExport, AFullDiskGivesTheSystemsReason)
{
    // The 208 KB agrees with 340 x 204 pixels at three bytes each, which is 208,080 bytes. That is
    // well past the 64k disk.
    testenv::ScratchDisk disk("64k"); // the card's bitmap takes 208 KB
    // An empty path means the disk could not be mounted, so the test skips rather than fails.
    if (disk.path().isEmpty())
        GTEST_SKIP() << "mounting a small disk needs root";
    const QString target = disk.path() + QStringLiteral("/card.bmp");
    dlgss CDlg;
    testenv::dialogs().files.push_back(target);
    const BitmapExportResult r = designer::SaveCardBitmap(colouredCard(), nullptr, CDlg);
    EXPECT_EQ(r.outcome, BitmapExportResult::Failed);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    // The message must give the system's own reason for the failure, not just a generic error.
    EXPECT_EQ(testenv::prompts().asked[0].prompt.toStdString(),
              (QStringLiteral("保存图片时出错！ '") + target + QStringLiteral("' : 写入文件失败（磁盘空间不足）")).toStdString());
    // Nothing may be left on the full disk, not even a truncated file.
    EXPECT_TRUE(entries(disk.path()).isEmpty());
}

// Only a regular file is replaced, links followed: a pipe, or a link to one,
// is refused with what it is and stays; a link to a picture is written
// through and stays a link.
TEST(CardBitmapExport, APipeOrALinkToOneIsRefusedAndStays)
{
    doc::CardDocument m = colouredCard();
    const QString dir = testenv::tempDir();
    const QString fifo = dir + QStringLiteral("/pipe.bmp");
    const QString toFifo = dir + QStringLiteral("/to-pipe.bmp");
    const QString picture = dir + QStringLiteral("/picture.bmp");
    const QString toPicture = dir + QStringLiteral("/to-picture.bmp");
    // This creates a named pipe at a ".bmp" path, readable and writable by the owner only.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, toFifo));
    ASSERT_TRUE(testenv::writeFile(picture, "old"));
    ASSERT_TRUE(QFile::link(picture, toPicture));
    dlgss CDlg;

    // The refusal must apply both to the pipe itself and to a symbolic link that resolves to it.
    for (const QString& target : {fifo, toFifo}) {
        SCOPED_TRACE(target.toStdString());
        testenv::reset();
        testenv::dialogs().files.push_back(target);
        // Yes is queued for the overwrite question, so the refusal comes afterwards as prompt 1.
        testenv::prompts().answer(platform::vbYes);
        const BitmapExportResult r = designer::SaveCardBitmap(m, nullptr, CDlg);
        EXPECT_EQ(r.outcome, BitmapExportResult::Failed);
        ASSERT_EQ(testenv::prompts().asked.size(), 2u);
        // The message names the path the user chose, the link's path when a link was picked, and
        // says the target is a pipe.
        EXPECT_EQ(testenv::prompts().asked[1].prompt, QStringLiteral("保存图片时出错！ '") + target +
                                                          QStringLiteral("' : 这不是一个普通文件（是管道），不能保存为图片文件。"));
        struct stat st {};
        // stat follows links, so this checks that the pipe itself is still a pipe after both
        // attempts.
        ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode));
        EXPECT_EQ(QFileInfo(toFifo).symLinkTarget(), fifo);
    }

    testenv::reset();
    testenv::dialogs().files.push_back(toPicture);
    testenv::prompts().answer(platform::vbYes);
    // A link to a regular file is written through to that file.
    EXPECT_EQ(designer::SaveCardBitmap(m, nullptr, CDlg).outcome, BitmapExportResult::Saved);
    EXPECT_EQ(QImage(picture).size(), QSize(340, 204));
    // After the save, the link still points at the same picture instead of being replaced by a
    // file.
    EXPECT_EQ(QFileInfo(toPicture).symLinkTarget(), picture);
}

TEST(CardBitmapExport, AReadOnlyPictureIsNamedAsWhatCannotBeWrittenAndStays)
{
    doc::CardDocument m = colouredCard();
    const QString target = testenv::tempDir() + QStringLiteral("/kept.bmp");
    ASSERT_TRUE(testenv::writeFile(target, "old"));
    // Only read bits are set, so the owner cannot write, although the folder still allows
    // replacing the file.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    dlgss CDlg;
    testenv::reset();
    testenv::dialogs().files.push_back(target);
    testenv::prompts().answer(platform::vbYes); // 覆盖
    const BitmapExportResult r = designer::SaveCardBitmap(m, nullptr, CDlg);
    EXPECT_EQ(r.outcome, BitmapExportResult::Failed);
    // Prompt 0 is the overwrite question. Prompt 1 must name the file as read-only and suggest
    // another name.
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(testenv::prompts().asked[1].prompt, QStringLiteral("保存图片时出错！ '") + target +
                                                      QStringLiteral("' : 文件是只读的，不能改写（可以换一个文件名保存）。"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The old contents must survive the refused write.
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}
