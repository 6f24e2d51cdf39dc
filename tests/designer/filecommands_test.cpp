// New, Open, Save, Save As, reopening and Exit on the real designer window,
// with real card files in a temporary folder and scripted answers.
#include "canvas/capture.h"
#include "canvas/placing.h"
#include "canvas/undocommands.h"
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "common/craftedpictures.h"
#include "common/testenv.h"
#include "cardmouse.h"
#include "designerwindow.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/recentfiles.h"
#include "document/undo.h"
#include "format/panels.h"
#include "ui/commandid.h"
#include "platform/picturelimits.h"
#include "platform/prompts.h"
#include "platform/safefile.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using designer::frmDesign;
using testenv::BoxEnd;

using namespace platform;

namespace {
const QString Title = QStringLiteral("【VelmoraV1.0】");

// Places a text as the mouse does: the text tool, a press and a move on the
// card, the release.
void placeText(frmDesign& w, float left = 600, float top = 300)
{
    canvas::CardEditor& e = w.editor();
    e.optAction_Click(doc::KindLabel);
    e.MouseDown(Qt::LeftButton, Qt::NoModifier, left, top);
    e.MouseMove(Qt::LeftButton, Qt::NoModifier, left, top);
    e.MouseUp(Qt::LeftButton, Qt::NoModifier, left, top);
}


// Writes a card with one text "名片" to `path`.
void writeCard(const QString& path, const QString& caption = QStringLiteral("名片"))
{
    doc::CardDocument m;
    doc::CreateLabel(m, 0, 100, 100)->Caption = caption;
    QString err;
    ASSERT_TRUE(doc::WriteCardFile(m, path, &err)) << err.toStdString();
}

// A window that has opened `path`, a card of one text "别的", and placed a second text.
std::unique_ptr<frmDesign> openedCardWithANewText(const QString& path)
{
    writeCard(path, QStringLiteral("别的"));
    auto w = showDesigner();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    placeText(*w);
    return w;
}

QString onlyCaption(const frmDesign& w)
{
    auto objs = w.card().objectsInZOrder();
    return objs.size() == 1 ? objs[0]->Caption : QString();
}
} // namespace

TEST(FileCommands, SaveOfAnUntouchedNewCardDoesNothingButSaveAsAsks)
{
    auto w = showDesigner();
    EXPECT_TRUE(w->files().SaveCard(false));
    EXPECT_TRUE(testenv::dialogs().fileRequests.empty());

    w->files().SaveCard(true); // cancelled
    ASSERT_EQ(testenv::dialogs().fileRequests.size(), 1u);
    const auto& r = testenv::dialogs().fileRequests[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, QStringLiteral("保存名片文件..."));
    EXPECT_EQ(r.filter, QStringLiteral("名片文件 (*.kvx)|*.kvx"));
    EXPECT_EQ(w->windowTitle(), Title + QStringLiteral(" - 新建名片"));
}

TEST(FileCommands, TypedNamesGetTheCardExtension)
{
    const QString dir = testenv::tempDir();
    struct Case { QString typed; QString saved; } cases[] = {
        {dir + "/a", dir + "/a.kvx"},
        {dir + "/b.kvx", dir + "/b.kvx"},
        {dir + "/c.KVX", dir + "/c.KVX.kvx"},
        {dir + "/d  ", dir + "/d.kvx"},          // blanks never end up in the name
        {"  " + dir + "/e.kvx ", dir + "/e.kvx"},
    };
    for (const auto& c : cases) {
        auto w = showDesigner();
        placeText(*w);
        testenv::dialogs().files.push_back(c.typed);
        EXPECT_TRUE(w->files().SaveCard(false)) << c.typed.toStdString();
        EXPECT_TRUE(QFileInfo::exists(c.saved)) << c.saved.toStdString();
        EXPECT_EQ(w->card().CurFileName, c.saved);
        EXPECT_EQ(w->windowTitle(), Title + " - " + c.saved);
        EXPECT_TRUE(w->undo().DocSaved());
    }
}

TEST(FileCommands, OverwriteQuestionGuardsAnotherExistingFile)
{
    const QString dir = testenv::tempDir();
    const QString other = dir + "/other.kvx";
    writeCard(other, QStringLiteral("旧的"));
    const QByteArray before = testenv::readFile(other);

    auto w = showDesigner();
    placeText(*w);
    testenv::dialogs().files.push_back(other);
    testenv::prompts().answer(vbNo);
    EXPECT_FALSE(w->files().SaveCard(false));
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, other + QStringLiteral(" 已经存在.是否覆盖该文件?"));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
    EXPECT_EQ(testenv::readFile(other), before);
    EXPECT_FALSE(w->undo().DocSaved());
    EXPECT_EQ(w->windowTitle(), Title + QStringLiteral(" - 新建名片"));

    testenv::dialogs().files.push_back(other);
    testenv::prompts().answer(vbYes);
    EXPECT_TRUE(w->files().SaveCard(false));
    EXPECT_NE(testenv::readFile(other), before);

    // Save As to its own name asks nothing and rewrites the file.
    testenv::prompts().asked.clear();
    w->card().Label.at(1)->Caption = QStringLiteral("改了");
    testenv::dialogs().files.push_back(other);
    EXPECT_TRUE(w->files().SaveCard(true));
    EXPECT_TRUE(testenv::prompts().asked.empty());
    EXPECT_EQ(testenv::dialogs().fileRequests.back().title, QStringLiteral("另存名片文件..."));

    // A plain save of a filed, changed card: no dialog, no question.
    const size_t dialogsSoFar = testenv::dialogs().fileRequests.size();
    w->undo().markChanged();
    EXPECT_TRUE(w->files().SaveCard(false));
    EXPECT_EQ(testenv::dialogs().fileRequests.size(), dialogsSoFar);
    EXPECT_TRUE(w->undo().DocSaved());
}

TEST(FileCommands, FailedSaveKeepsTheOldFileAndTheCardChanged)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/card.kvx";
    auto w = showDesigner();
    placeText(*w);
    testenv::dialogs().files.push_back(path);
    ASSERT_TRUE(w->files().SaveCard(false));
    const QByteArray before = testenv::readFile(path);

    // A caption the file cannot hold: the save over the card's own file fails.
    w->card().Label.at(1)->Caption = QString(40000, QChar(u'名'));
    w->undo().markChanged();
    EXPECT_FALSE(w->files().SaveCard(false));
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.startsWith(QStringLiteral("保存时出错！ '") + path + " : "));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("Velmora"));
    EXPECT_FALSE(w->undo().DocSaved());
    EXPECT_EQ(testenv::readFile(path), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"card.kvx"}); // no temporary left behind

    // Saved under a new name into a folder that does not exist: the name stays.
    auto n = showDesigner();
    placeText(*n);
    const QString bad = dir + "/missing/x.kvx";
    testenv::dialogs().files.push_back(bad);
    EXPECT_FALSE(n->files().SaveCard(false));
    EXPECT_TRUE(testenv::prompts().asked.back().prompt.startsWith(QStringLiteral("保存时出错！ '") + bad + " : "));
    EXPECT_EQ(n->card().CurFileName, QStringLiteral("新建名片"));
    EXPECT_EQ(n->windowTitle(), Title + QStringLiteral(" - 新建名片"));
}

TEST(FileCommands, OpenAndReopenStopWhenTheWantedSaveDidNotHappen)
{
    const QString other = testenv::tempDir() + "/other.kvx";
    auto w = openedCardWithANewText(other);
    const size_t dialogsSoFar = testenv::dialogs().fileRequests.size();

    // Open: Yes, then the card cannot be written (its caption is too long).
    w->card().Label.at(2)->Caption = QString(40000, QChar(u'名'));
    testenv::prompts().asked.clear();
    testenv::prompts().answer(vbYes);
    w->files().OpenCard();
    ASSERT_GE(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("您想保存当前名片吗?"));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("保存名片"));
    EXPECT_EQ(testenv::prompts().asked[0].buttons, vbYesNo | vbQuestion);
    EXPECT_EQ(testenv::dialogs().fileRequests.size(), dialogsSoFar); // no open dialog
    EXPECT_EQ(w->card().ZCount(), 2);
    EXPECT_FALSE(w->undo().DocSaved());

    // Reopening from the list: the same question, the same outcome.
    testenv::prompts().asked.clear();
    testenv::prompts().answer(vbYes);
    w->mLastFile_Click(0);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("您想保存当前名片吗?"));
    EXPECT_EQ(w->card().ZCount(), 2);
    EXPECT_FALSE(w->undo().DocSaved());

    // No: the listed card is read and the changes are gone.
    testenv::prompts().answer(vbNo);
    w->mLastFile_Click(0);
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("别的"));
    EXPECT_TRUE(w->undo().DocSaved());
}

TEST(FileCommands, NewAsksAndACancelledSaveKeepsTheCard)
{
    auto w = showDesigner();
    placeText(*w);
    // Yes, then the save dialog is cancelled: the card stays.
    testenv::prompts().answer(vbYes);
    w->files().NewCard();
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("您想保存改变到当前名片 新建名片吗?"));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("确认保存更改..."));
    EXPECT_EQ(w->card().ZCount(), 1);
    EXPECT_FALSE(w->undo().DocSaved());

    // No: the card is dropped and an empty standard card shows.
    w->card().CardWidth = 5670;
    w->card().CardBackColor = 0x0000FF;
    w->card().DefTextFmt.FontName = QStringLiteral("Arial");
    w->card().DefTextFmt.BackStyle = 1;
    testenv::prompts().answer(vbNo);
    w->files().NewCard();
    EXPECT_EQ(w->card().ZCount(), 0);
    EXPECT_EQ(w->card().LabelCount, 0);
    EXPECT_FLOAT_EQ(w->card().CardWidth, 5103.0f);
    EXPECT_FLOAT_EQ(w->card().CardHeight, 3061.8f);
    EXPECT_EQ(w->card().CardBackColor, 0x00FFFFFFu);
    EXPECT_EQ(w->card().DefTextFmt.FontName, QStringLiteral("宋体"));
    EXPECT_EQ(w->card().DefTextFmt.BackStyle, 1); // the transparency choice is kept
    EXPECT_TRUE(w->undo().DocSaved());
    EXPECT_FALSE(w->undo().CanUndo());
    EXPECT_EQ(w->windowTitle(), Title + QStringLiteral(" - 新建名片"));

    // The next text is numbered from 1 again.
    placeText(*w);
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("新标签1"));
}

TEST(FileCommands, OpenReadsTheCardAndListsItFirst)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/开会.kvx";
    writeCard(path, QStringLiteral("张三 经理"));

    auto w = showDesigner();
    w->editor().edit.ClipList = {doc::ObjRef{doc::KindLabel, 1}};
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    EXPECT_EQ(testenv::dialogs().fileRequests.back().title, QStringLiteral("打开名片文件..."));
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("张三 经理"));
    EXPECT_EQ(w->card().CurFileName, path);
    EXPECT_EQ(w->windowTitle(), Title + " - " + path);
    EXPECT_TRUE(w->undo().DocSaved());
    EXPECT_TRUE(w->editor().edit.ClipList.empty());
    EXPECT_EQ(doc::recentFiles(), QStringList{path});
    EXPECT_TRUE(w->mLastFile[0]->isVisible());
    EXPECT_EQ(w->mLastFile[0]->text(), "&1 " + path);
}

TEST(FileCommands, OpenSaysOnceHowManyPicturesCannotBeShown)
{
    // Two logos and a background the program cannot decode: a WMF, a BMP
    // with 2 of its 64 rows, an EMF.
    const QString path = testenv::tempDir() + "/标志.kvx";
    {
        doc::CardDocument m;
        for (const QByteArray& bytes : {testenv::wmfFile(), testenv::bmpFile(40, 64, 64, 24, 0, 2 * 192)})
            doc::CreateImage(m, 0, 100, 100)->Picture = doc::Picture::undecoded(QImage(), bytes);
        doc::CreateImage(m, 0, 900, 100);
        m.CardPicture = doc::Picture::undecoded(QImage(), testenv::emfFile());
        QString err;
        ASSERT_TRUE(doc::WriteCardFile(m, path, &err)) << err.toStdString();
    }
    auto w = showDesigner();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    EXPECT_EQ(w->card().CurFileName, path);
    EXPECT_EQ(w->card().ZCount(), 3);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("有 3 张图片无法显示，已保留原数据。"));
    EXPECT_EQ(testenv::prompts().asked[0].buttons, vbOKOnly | vbInformation);

    // Reopening from the list says it again; a card whose pictures all show says nothing.
    w->files().OpenRecentFile(path);
    EXPECT_EQ(testenv::prompts().asked.size(), 2u);
    const QString plain = testenv::tempDir() + "/plain.kvx";
    writeCard(plain);
    testenv::dialogs().files.push_back(plain);
    w->files().OpenCard();
    EXPECT_EQ(w->card().CurFileName, plain);
    EXPECT_EQ(testenv::prompts().asked.size(), 2u);
}

// Tiny pictures whose headers announce a side past what any card shows: a
// GIF's screen, a run-length BMP, an icon holding a PNG. Opening the card
// decodes none of them (each would cost its full size in memory); they show
// their stand-ins, the card says so once, and a save writes their bytes back
// byte for byte.
TEST(FileCommands, PicturesPastTheCardsSideAreKeptUndecodedFromTheirHeaders)
{
    const QByteArray logos[] = {
        testenv::gifFile(5000, 5000),                                    // 35 bytes
        testenv::bmpFile(40, 20000, 3, 8, 1, -1, QByteArray(64, '\0')), // runs of nothing
        testenv::icoFile(testenv::blankPng(4001, 4001)),
    };
    const QString path = testenv::tempDir() + "/大图.kvx";
    {
        doc::CardDocument m;
        for (const QByteArray& bytes : logos)
            doc::CreateImage(m, 0, 100, 100)->Picture = doc::Picture::undecoded(QImage(), bytes);
        m.CardPicture = doc::Picture::undecoded(QImage(), testenv::gifFile(4001, 1));
        QString err;
        ASSERT_TRUE(doc::WriteCardFile(m, path, &err)) << err.toStdString();
    }
    const QByteArray saved = testenv::readFile(path);

    auto w = showDesigner();
    const qint64 decodes = platform::picturesDecoded();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    EXPECT_EQ(platform::picturesDecoded(), decodes);
    ASSERT_EQ(w->card().ZCount(), 3);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const doc::Picture& shown = w->card().Img.at(i)->Picture;
        EXPECT_TRUE(shown.isUndecoded());
        EXPECT_EQ(shown.image(), w->card().Img.templ().Picture.image()); // the stand-in
        EXPECT_EQ(shown.fileBytes(), logos[i - 1]);
    }
    // Each says why, as a picture brought from a file does; past three, the rest are counted.
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("有 4 张图片无法显示，已保留原数据。\n"
                                                                 "背景图片有 4001×1 像素，超过名片能用的 4000×4000 像素。\n"
                                                                 "标志图有 5000×5000 像素，超过名片能用的 4000×4000 像素。\n"
                                                                 "标志图有 20000×3 像素，超过名片能用的 4000×4000 像素。\n"
                                                                 "另有 1 张图片也超过名片能用的大小。"));

    const QString copy = testenv::tempDir() + "/copy.kvx";
    testenv::dialogs().files.push_back(copy);
    ASSERT_TRUE(w->files().SaveCard(true));
    EXPECT_EQ(testenv::readFile(copy), saved);
}

TEST(FileCommands, OpenCancelledOrMissingChangesNothing)
{
    auto w = showDesigner();
    placeText(*w);
    testenv::prompts().answer(vbNo);
    w->files().OpenCard(); // dialog cancelled
    testenv::prompts().answer(vbNo);
    testenv::dialogs().files.push_back(testenv::tempDir() + "/nothere.kvx");
    w->files().OpenCard();
    EXPECT_EQ(w->card().ZCount(), 1);
    EXPECT_FALSE(w->undo().DocSaved());
    EXPECT_EQ(w->windowTitle(), Title + QStringLiteral(" - 新建名片"));
    EXPECT_TRUE(doc::recentFiles().isEmpty());
    // Only the two save questions were asked: no message for the missing file.
    EXPECT_EQ(testenv::prompts().asked.size(), 2u);
}

TEST(FileCommands, DamagedFileIsReportedAndTheCardKept)
{
    const QString dir = testenv::tempDir();
    const QString good = dir + "/good.kvx";
    writeCard(good, QStringLiteral("好"));
    const QString bad = dir + "/bad.kvx";
    ASSERT_TRUE(testenv::writeFile(bad, testenv::readFile(good).left(60)));
    auto w = showDesigner();
    testenv::dialogs().files.push_back(good);
    w->files().OpenCard();
    testenv::dialogs().files.push_back(bad);
    w->files().OpenCard();
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.startsWith(QStringLiteral("打开文件错误 : ")));
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("好"));
    EXPECT_EQ(w->card().CurFileName, good);
    EXPECT_EQ(doc::recentFiles(), QStringList{good});
}

// What opens saves, and what cannot be saved does not open: a string in a
// card file is at most 32767 bytes (its length a signed 16-bit number). A
// file with a longer caption is refused at the open with the damaged-file
// message and the card kept; a card given one is refused at the save with a
// message and nothing written. The same table for both sides.
TEST(FileCommands, TheLongestStringThatOpensIsTheLongestThatSaves)
{
    const QString dir = testenv::tempDir();
    const QString good = dir + "/good.kvx";
    writeCard(good, QStringLiteral("好"));
    // A card whose caption is the longest string, to patch to other lengths.
    writeCard(dir + "/longest.kvx", QString(32767, QLatin1Char('a')));
    const QByteArray longest = testenv::readFile(dir + "/longest.kvx");
    const QByteArray caption = QByteArray("\xff\x7f", 2) + QByteArray(32767, 'a');
    const qsizetype at = longest.indexOf(caption);
    ASSERT_GE(at, 0);

    auto w = showDesigner();
    for (int n : {1, 32767, 32768, 40000, 65535}) {
        SCOPED_TRACE(n);
        const bool fits = n <= 32767;
        // The open: a file whose caption has n bytes.
        QByteArray bytes = longest;
        const char length[2] = {char(n & 0xFF), char(n >> 8)};
        bytes.replace(at, caption.size(), QByteArray(length, 2) + QByteArray(n, 'b'));
        const QString path = dir + QStringLiteral("/open%1.kvx").arg(n);
        ASSERT_TRUE(testenv::writeFile(path, bytes));
        if (!w->undo().DocSaved())
            testenv::prompts().answer(vbNo); // the card left by the last save that failed goes
        testenv::dialogs().files.push_back(good);
        w->files().OpenCard();
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(path);
        w->files().OpenCard();
        if (fits) {
            EXPECT_TRUE(testenv::prompts().asked.empty());
            EXPECT_EQ(onlyCaption(*w), QString(n, QLatin1Char('b')));
            // What opened saves, and comes back the same.
            const QString again = dir + QStringLiteral("/again%1.kvx").arg(n);
            testenv::dialogs().files.push_back(again);
            EXPECT_TRUE(w->files().SaveCard(true));
            EXPECT_TRUE(testenv::prompts().asked.empty());
            EXPECT_EQ(testenv::readFile(again), bytes);
        } else {
            ASSERT_EQ(testenv::prompts().asked.size(), 1u);
            EXPECT_TRUE(testenv::prompts().asked[0].prompt.startsWith(QStringLiteral("打开文件错误 : 文件已损坏")))
                << testenv::prompts().asked[0].prompt.toStdString();
            EXPECT_EQ(onlyCaption(*w), QStringLiteral("好"));
            EXPECT_EQ(w->card().CurFileName, good);
        }

        // The save: the card's text given a caption of n bytes.
        testenv::dialogs().files.push_back(good);
        w->files().OpenCard();
        w->card().objectsInZOrder()[0]->Caption = QString(n, QLatin1Char('c'));
        w->undo().markChanged();
        testenv::prompts().asked.clear();
        const QString saved = dir + QStringLiteral("/save%1.kvx").arg(n);
        testenv::dialogs().files.push_back(saved);
        EXPECT_EQ(w->files().SaveCard(true), fits);
        EXPECT_EQ(QFileInfo::exists(saved), fits);
        if (!fits) {
            ASSERT_FALSE(testenv::prompts().asked.empty());
            EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("无法保存")))
                << testenv::prompts().asked[0].prompt.toStdString();
        }
    }
}

// Another program cuts the file short after the open command has found its
// size: the whole header, part of the header, half the logo's picture.
TEST(FileCommands, FileCutShortWhileOpeningIsRefusedAndTheCardKept)
{
    const QString dir = testenv::tempDir();
    const QString good = dir + "/good.kvx";
    writeCard(good, QStringLiteral("好"));
    const QString cut = dir + "/cut.kvx";
    QByteArray whole;
    {
        doc::CardDocument m;
        doc::CreateLabel(m, 0, 100, 100)->Caption = QStringLiteral("新");
        QImage logo(400, 400, QImage::Format_RGB32);
        logo.fill(0x3366CC);
        doc::CreateImage(m, 0, 500, 100)->Picture = logo;
        QString err;
        ASSERT_TRUE(doc::WriteCardFile(m, cut, &err)) << err.toStdString();
        whole = testenv::readFile(cut);
    }
    // The other program: it cuts the file to `left` bytes just before the
    // first read, once the open command has found its size.
    struct CuttingReads : platform::FileReadService {
        QString path;
        std::optional<qint64> left;
        qint64 read(QFile& f, char* to, qint64 n) override
        {
            if (left) {
                EXPECT_EQ(f.fileName(), path);
                QFile(f.fileName()).resize(*left);
                left.reset();
            }
            return f.read(to, n);
        }
        CuttingReads() { platform::setFileReadService(this); }
        ~CuttingReads() override { platform::setFileReadService(nullptr); }
    } reads;
    reads.path = cut;

    auto w = showDesigner();
    testenv::dialogs().files.push_back(good);
    w->cool_Click(designer::CmdOpen);
    for (const qint64 left : {qint64(0), qint64(20), qint64(whole.size() / 2)}) {
        ASSERT_TRUE(testenv::writeFile(cut, whole));
        reads.left = left;
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(cut);
        w->cool_Click(designer::CmdOpen);
        ASSERT_EQ(testenv::prompts().asked.size(), 1u) << left;
        EXPECT_EQ(testenv::prompts().asked[0].prompt,
                  QStringLiteral("打开文件错误 : 文件在读取时变短了（可能正被其他程序改写，或所在的磁盘已断开）"));
        EXPECT_EQ(onlyCaption(*w), QStringLiteral("好"));
        EXPECT_EQ(w->card().CurFileName, good);
        EXPECT_EQ(w->windowTitle(), Title + " - " + good);
    }
    ASSERT_TRUE(testenv::writeFile(cut, whole));
    testenv::dialogs().files.push_back(cut);
    w->cool_Click(designer::CmdOpen);
    EXPECT_EQ(w->card().CurFileName, cut);
    EXPECT_EQ(w->card().ZCount(), 2);
}

TEST(FileCommands, ReopenFromTheListLeavesTheRingAndReportsMissingFiles)
{
    const QString dir = testenv::tempDir();
    const QString a = dir + "/a.kvx", b = dir + "/b.kvx";
    writeCard(a, "A");
    writeCard(b, "B");
    auto w = showDesigner();
    for (const QString& p : {a, b}) {
        testenv::dialogs().files.push_back(p);
        w->files().OpenCard();
    }
    ASSERT_EQ(doc::recentFiles(), (QStringList{b, a}));
    w->mLastFile_Click(1);
    EXPECT_EQ(onlyCaption(*w), "A");
    EXPECT_EQ(w->card().CurFileName, a);
    EXPECT_EQ(doc::recentFiles(), (QStringList{b, a}));
    EXPECT_EQ(testenv::dialogs().fileRequests.size(), 2u);

    QFile::remove(b);
    w->mLastFile_Click(0);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("指定的文件不存在,可能已经被用户移除."));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示!"));
    EXPECT_EQ(w->card().CurFileName, a);
    EXPECT_EQ(doc::recentFiles(), (QStringList{b, a}));
}

TEST(FileCommands, RecentMenuShowsTheRing)
{
    auto w = showDesigner();
    EXPECT_FALSE(w->mLastFile[0]->isVisible());
    EXPECT_FALSE(w->mnuFileBar1->isVisible());

    const QString dir = testenv::tempDir();
    const QString plain = dir + "/a.kvx", amp = dir + "/R&D.kvx", dotted = dir + "/.hidden.kvx";
    for (const QString& p : {plain, amp, dotted}) {
        writeCard(p, QFileInfo(p).baseName());
        testenv::dialogs().files.push_back(p);
        w->files().OpenCard();
    }
    EXPECT_EQ(w->mLastFile[0]->text(), "&1 " + dotted);
    EXPECT_EQ(w->mLastFile[1]->text(), "&2 " + amp);
    EXPECT_EQ(w->mLastFile[2]->text(), "&3 " + plain);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(w->mLastFile[size_t(k)]->isVisible(), k < 3) << k;
    EXPECT_TRUE(w->mnuFileBar1->isVisible());

    // The path read back from an item's caption reopens its card, "&" and all.
    w->mLastFile_Click(1);
    EXPECT_EQ(w->card().CurFileName, amp);
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("R&D"));
    EXPECT_EQ(w->windowTitle(), Title + " - " + amp);
    // A new window builds the same menu from the settings.
    auto again = showDesigner();
    EXPECT_EQ(again->mLastFile[1]->text(), "&2 " + amp);
}

// A long path shows its start and its file name in the File menu, which stays
// far narrower than the screen; the item opens the whole path.
TEST(FileCommands, RecentMenuShortensLongPaths)
{
    auto w = showDesigner();
    QString dir = testenv::tempDir();
    for (int i = 0; i < 12; ++i)
        dir += QStringLiteral("/客户资料第%1层文件夹-customer-files").arg(i);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/张三的名片.kvx");
    writeCard(path, QStringLiteral("张三"));
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    ASSERT_EQ(doc::recentFiles(), QStringList{path});

    const QString shown = w->mLastFile[0]->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("&1 ") + path.left(10))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("/张三的名片.kvx"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(w->mLastFile[0]->toolTip(), path);
    auto* fileMenu = qobject_cast<QMenu*>(w->mLastFile[0]->parent());
    ASSERT_NE(fileMenu, nullptr);
    EXPECT_LT(fileMenu->sizeHint().width(), QFontMetrics(fileMenu->font()).horizontalAdvance(path) / 2);

    w->files().NewCard();
    w->mLastFile_Click(0);
    EXPECT_EQ(w->card().CurFileName, path);
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("张三"));
}

TEST(FileCommands, ExitQuestionPaths)
{
    const QString dir = testenv::tempDir();
    struct Case { std::vector<int> answers; std::optional<QString> file; bool closes; bool written; } cases[] = {
        {{vbCancel}, std::nullopt, false, false},
        {{vbNo}, std::nullopt, true, false},
        {{vbYes}, std::nullopt, false, false},            // save dialog cancelled: keep running
        {{vbYes}, dir + "/exit.kvx", true, true},
    };
    for (const auto& c : cases) {
        auto w = showDesigner();
        placeText(*w);
        for (int a : c.answers)
            testenv::prompts().answer(a);
        if (c.file)
            testenv::dialogs().files.push_back(*c.file);
        testenv::prompts().asked.clear();
        w->close();
        QApplication::processEvents();
        ASSERT_FALSE(testenv::prompts().asked.empty());
        EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("退出时是否保存当前文件 新建名片 ?"));
        EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("保存名片"));
        EXPECT_EQ(!w->isVisible(), c.closes);
        if (c.file) {
            EXPECT_EQ(QFileInfo::exists(*c.file), c.written);
        }
        w->undo().markSaved(); // let the window go
    }
}

TEST(FileCommands, OpenSaysWhatIsNotACardFileAndTellsOnceWhatItMended)
{
    const QString dir = testenv::tempDir();
    const QString good = dir + "/good.kvx";
    writeCard(good, QStringLiteral("好"));
    const QString folder = dir + "/folder.kvx";
    ASSERT_TRUE(QDir().mkpath(folder));
    auto w = showDesigner();
    testenv::dialogs().files.push_back(good);
    w->files().OpenCard();
    ASSERT_TRUE(testenv::prompts().asked.empty());

    // A folder: the open and the reopen from the list both say it is no regular file.
    testenv::dialogs().files.push_back(folder);
    w->files().OpenCard();
    w->files().OpenRecentFile(folder);
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    for (const auto& asked : testenv::prompts().asked)
        EXPECT_EQ(asked.prompt, QStringLiteral("打开文件错误 : 这不是一个普通文件（可能是文件夹），不能作为名片文件打开"));
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("好"));
    EXPECT_EQ(w->card().CurFileName, good);

    // A card of width 0 from an earlier version: opened at the standard width, and the user told once.
    testenv::reset();
    QByteArray zeroWide = testenv::readFile(good);
    zeroWide.replace(2, 4, QByteArray(4, '\0'));
    const QString old = dir + "/old.kvx";
    ASSERT_TRUE(testenv::writeFile(old, zeroWide));
    testenv::dialogs().files.push_back(old);
    w->files().OpenCard();
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("好"));
    EXPECT_EQ(w->card().CardWidth, doc::StandardCardWidth);
    EXPECT_EQ(w->card().CurFileName, old);
    EXPECT_TRUE(w->undo().DocSaved());
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("标准名片")));
    EXPECT_EQ(testenv::prompts().asked[0].buttons, vbOKOnly | vbInformation);
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
}

// Characters code page 936 lacks, typed into a text, come back as typed
// after Save, New and Open, and the card looks as it did.
TEST(FileCommands, RareCharactersComeBackAsTyped)
{
    Mouse m;
    doc::CardObject* o = m.box(doc::KindLabel, 300, 300, 3000, 450);
    o->Caption = QStringLiteral("名片");
    m.click(QPoint(25, 25));
    QLineEdit* text = m.w->panels().text->Text1;
    ASSERT_EQ(text->text(), QStringLiteral("名片"));
    const QString typed = QStringLiteral("ǹḿ㑇䜣龑䶮");
    // Typed as an input method commits Chinese text, one character at a time.
    text->setFocus();
    text->selectAll();
    for (const QChar c : typed) {
        QInputMethodEvent commit;
        commit.setCommitString(QString(c));
        QApplication::sendEvent(text, &commit);
    }
    ASSERT_EQ(o->Caption, typed);
    const QImage made = canvas::captureCard(m.w->card());

    const QString path = testenv::tempDir() + "/rare.kvx";
    testenv::dialogs().files.push_back(path);
    ASSERT_TRUE(m.w->files().SaveCard(true));
    m.w->files().NewCard();
    ASSERT_TRUE(m.w->card().objectsInZOrder().empty());
    testenv::dialogs().files.push_back(path);
    m.w->files().OpenCard();
    ASSERT_EQ(m.w->card().CurFileName, path);
    EXPECT_EQ(onlyCaption(*m.w), typed);
    m.click(QPoint(25, 25));
    EXPECT_EQ(text->text(), typed);
    EXPECT_TRUE(canvas::captureCard(m.w->card()) == made);
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

// A card with a side under 1 mm opens at the standard size with the message,
// as a card with a side of 0 does; a card of 1 mm opens as it is.
TEST(FileCommands, ASideUnderOneMillimetreOpensAtTheStandardSize)
{
    const QString dir = testenv::tempDir();
    const QString good = dir + "/good.kvx";
    writeCard(good, QStringLiteral("好"));
    auto sized = [&](const char* name, float width, float height) {
        QByteArray bytes = testenv::readFile(good);
        char at[4];
        qToLittleEndian<float>(width, at);
        bytes.replace(2, 4, QByteArray(at, 4));
        qToLittleEndian<float>(height, at);
        bytes.replace(8, 4, QByteArray(at, 4));
        const QString path = dir + "/" + name;
        EXPECT_TRUE(testenv::writeFile(path, bytes));
        return path;
    };
    const float oneMm = 10 * 5.67f;
    const struct {
        QString path;
        float width, height;
        bool told;
    } cases[] = {
        {sized("narrow.kvx", 20, 3000), doc::StandardCardWidth, 3000, true},
        {sized("low.kvx", 3000, 56), 3000, doc::StandardCardHeight, true},
        {sized("small.kvx", oneMm, oneMm), oneMm, oneMm, false},
    };
    auto w = showDesigner();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(c.path);
        w->files().OpenCard();
        EXPECT_EQ(w->card().CurFileName, c.path);
        EXPECT_EQ(w->card().CardWidth, c.width);
        EXPECT_EQ(w->card().CardHeight, c.height);
        ASSERT_EQ(testenv::prompts().asked.size(), c.told ? 1u : 0u);
        if (c.told) {
            EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("小于 1 毫米")));
            EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
        }
    }
}

// A name of blanks alone, with or without the extension: refused with a
// message; nothing is written and the card keeps its name and state.
TEST(FileCommands, ABlankNameIsRefused)
{
    const QString dir = testenv::tempDir();
    auto w = showDesigner();
    placeText(*w);
    for (const QString& typed : {dir + "/   ", dir + "/", dir + "/ .kvx", QStringLiteral("  ")}) {
        SCOPED_TRACE(typed.toStdString());
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(typed);
        EXPECT_FALSE(w->files().SaveCard(true));
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("文件名不能为空，请输入文件名。"));
        EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
        EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        EXPECT_EQ(w->card().CurFileName, QStringLiteral("新建名片"));
        EXPECT_FALSE(w->undo().DocSaved());

        // "保存为图片" the same: no hidden ".bmp".
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(QString(typed).replace(QStringLiteral(".kvx"), QStringLiteral(".bmp")));
        w->bcwtp_Click();
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("文件名不能为空，请输入文件名。"));
        EXPECT_TRUE(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }
    // A name with letters in it saves.
    testenv::dialogs().files.push_back(dir + "/ a ");
    EXPECT_TRUE(w->files().SaveCard(true));
    EXPECT_EQ(w->card().CurFileName, dir + "/ a.kvx");
}

namespace {
// A card as a Windows machine makes it: a 宋体 and a 黑体 text in the boxes
// the Windows faces give them (a line is one em: 16 pixels at 12 points, 14
// at 10.5; an ideograph one em wide), and no AutoSize, which card files do
// not keep.
void writeWindowsCard(const QString& path)
{
    doc::CardDocument m;
    struct Text { const char* face; const char* caption; float points, left, top, width, height; };
    for (const Text& t : {Text{"宋体", "名片设计", 12, 600, 300, 4 * 16 * 15, 16 * 15},
                          Text{"黑体", "张三\r\n经理", 10.5f, 600, 900, 2 * 14 * 15, 2 * 14 * 15}}) {
        doc::CardObject* o = doc::CreateLabel(m, 0, t.left, t.top);
        o->Caption = QString::fromUtf8(t.caption);
        o->FontName = QString::fromUtf8(t.face);
        o->FontSize = t.points;
        o->Width = t.width;
        o->Height = t.height;
    }
    QString err;
    ASSERT_TRUE(doc::WriteCardFile(m, path, &err)) << err.toStdString();
}

std::vector<QRectF> boxes(const frmDesign& w)
{
    std::vector<QRectF> out;
    for (const doc::CardObject* o : w.card().objectsInZOrder())
        out.emplace_back(o->Left, o->Top, o->Width, o->Height);
    return out;
}

// A click of the real mouse on the card, at card pixels.
void clickCard(frmDesign& w, QPoint at)
{
    QTest::mouseMove(w.picSection(0), at);
    QTest::mouseClick(w.picSection(0), Qt::LeftButton, Qt::NoModifier, at);
}
} // namespace

// Opening a card made on Windows, clicking its texts and then the empty card
// leaves the card as it was, with 自动大小 ticked (each text refits to the box
// it has) or not: no step, the card saved, and closing asks nothing.
TEST(FileCommands, ClicksThatChangeNothingLeaveTheCardSaved)
{
    const QString path = testenv::tempDir() + "/windows.kvx";
    writeWindowsCard(path);
    for (bool ticked : {true, false}) {
        SCOPED_TRACE(ticked ? "auto size ticked" : "auto size cleared");
        auto w = showDesigner();
        testenv::dialogs().files.push_back(path);
        w->files().OpenCard();
        ASSERT_EQ(w->card().objectsInZOrder().size(), 2u);
        w->panels().text->Check2->setChecked(ticked);
        const std::vector<QRectF> before = boxes(*w);
        clickCard(*w, QPoint(50, 25)); // 名片设计
        EXPECT_EQ(w->editor().edit.CurrentCtl, (doc::ObjRef{doc::KindLabel, 1}));
        clickCard(*w, QPoint(45, 70)); // 张三 经理
        EXPECT_EQ(w->editor().edit.CurrentCtl, (doc::ObjRef{doc::KindLabel, 2}));
        clickCard(*w, QPoint(300, 180)); // the empty card
        EXPECT_EQ(boxes(*w), before);
        EXPECT_TRUE(w->undo().DocSaved());
        EXPECT_FALSE(w->undo().CanUndo());
        testenv::prompts().asked.clear();
        w->close();
        QApplication::processEvents();
        EXPECT_TRUE(testenv::prompts().asked.empty()) << testenv::prompts().asked[0].prompt.toStdString();
        EXPECT_FALSE(w->isVisible());
    }
}

// A click after Undo changes nothing either, though it fits the text with
// 自动大小 ticked: Redo still brings the undone move back.
TEST(FileCommands, AClickAfterUndoKeepsRedo)
{
    const QString path = testenv::tempDir() + "/redo.kvx";
    writeWindowsCard(path);
    auto w = showDesigner();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    w->panels().text->Check2->setChecked(false);
    QWidget* c = w->picSection(0);
    QTest::mouseMove(c, QPoint(50, 25));
    QTest::mousePress(c, Qt::LeftButton, Qt::NoModifier, QPoint(50, 25));
    QTest::mouseMove(c, QPoint(90, 45));
    QTest::mouseMove(c, QPoint(130, 65));
    QTest::mouseRelease(c, Qt::LeftButton, Qt::NoModifier, QPoint(130, 65));
    const doc::CardObject* text = w->card().object(doc::ObjRef{doc::KindLabel, 1});
    ASSERT_NE(text->Left, 600.0f) << "the drag moved nothing";
    const float movedLeft = text->Left;
    w->cool_Click(ui::CmdUndo);
    ASSERT_EQ(text->Left, 600.0f);
    ASSERT_TRUE(w->undo().CanRedo());
    w->panels().text->Check2->setChecked(true);
    clickCard(*w, QPoint(50, 25));
    EXPECT_EQ(w->editor().edit.CurrentCtl, (doc::ObjRef{doc::KindLabel, 1}));
    clickCard(*w, QPoint(300, 180));
    EXPECT_TRUE(w->undo().CanRedo());
    EXPECT_TRUE(w->mnuRedo->isEnabled());
    w->cool_Click(ui::CmdRedo);
    EXPECT_EQ(text->Left, movedLeft);
    w->undo().markSaved(); // let the window go
}

// The program's own message boxes, ended as a user ends them.
TEST(FileCommands, ADismissedSaveQuestionKeepsTheCardAndEndsTheCommand)
{
    const QString other = testenv::tempDir() + "/other.kvx";
    auto w = openedCardWithANewText(other);
    ASSERT_EQ(w->card().ZCount(), 2);
    const QString caption = w->windowTitle();
    const size_t dialogsSoFar = testenv::dialogs().fileRequests.size();

    testenv::RealMessageBoxes real;
    struct Case { const char* what; BoxEnd how; std::function<void()> command; QString question; } cases[] = {
        {"Ctrl+N, Escape", BoxEnd::Escape, [&] { QTest::keyClick(w.get(), Qt::Key_N, Qt::ControlModifier); },
         QStringLiteral("您想保存改变到当前名片 ") + other + QStringLiteral("吗?")},
        {"New, close box", BoxEnd::CloseBox, [&] { w->NewFile->trigger(); },
         QStringLiteral("您想保存改变到当前名片 ") + other + QStringLiteral("吗?")},
        {"Open, Escape", BoxEnd::Escape, [&] { w->cool_Click(designer::CmdOpen); },
         QStringLiteral("您想保存当前名片吗?")},
        {"recent file, Escape", BoxEnd::Escape, [&] { w->mLastFile[0]->trigger(); },
         QStringLiteral("您想保存当前名片吗?")},
        {"recent file, close box", BoxEnd::CloseBox, [&] { w->mLastFile[0]->trigger(); },
         QStringLiteral("您想保存当前名片吗?")},
    };
    for (const auto& c : cases) {
        QString asked;
        testenv::endNextMessageBox(c.how, &asked);
        c.command();
        EXPECT_EQ(asked, c.question) << c.what;
        ASSERT_EQ(w->card().ZCount(), 2) << c.what;
        EXPECT_EQ(w->card().Label.at(2)->Caption, QStringLiteral("新标签2")) << c.what;
        EXPECT_FALSE(w->undo().DocSaved()) << c.what;
        EXPECT_EQ(w->windowTitle(), caption) << c.what;
        EXPECT_TRUE(w->undo().CanUndo()) << c.what;
        // No file dialog followed, nothing was written.
        EXPECT_EQ(testenv::dialogs().fileRequests.size(), dialogsSoFar) << c.what;
    }

    // 否 still lets the card go.
    testenv::endNextMessageBox(BoxEnd::Click, nullptr, QStringLiteral("否"));
    w->mLastFile[0]->trigger();
    EXPECT_EQ(onlyCaption(*w), QStringLiteral("别的"));
    EXPECT_TRUE(w->undo().DocSaved());
}

TEST(FileCommands, ARecentFileOfAnotherRunningCopyStaysListed)
{
    const QString dir = testenv::tempDir();
    const QString a = dir + "/a.kvx", g = dir + "/g.kvx", h = dir + "/h.kvx";
    for (const QString& p : {a, g, h})
        writeCard(p, QFileInfo(p).baseName());
    auto w = showDesigner();
    testenv::dialogs().files.push_back(a);
    w->files().OpenCard();
    ASSERT_EQ(doc::recentFiles(), QStringList{a});

    // A second copy of the program, with its own hold on the same settings
    // file, opens G and ends: G goes before the newest entry it read there.
    {
        const QString link = dir + "/other-copy";
        ASSERT_TRUE(QFile::link(QFileInfo(settingsFile(RegAppName)).absolutePath(), link));
        QSettings other(link + "/" + QFileInfo(settingsFile(RegAppName)).fileName(), QSettings::IniFormat);
        const int slot = (other.value("ZJDKFile/FirstFile").toInt() + 8) % 9;
        other.setValue("ZJDKFile/FirstFile", QString::number(slot));
        other.setValue(QStringLiteral("ZJDKFile/File%1").arg(slot), g);
        other.sync();
        ASSERT_EQ(other.status(), QSettings::NoError);
    }
    // This copy's File menu, opened, lists what the other copy stored.
    w->FileMenu->popup(QPoint(0, 0));
    EXPECT_EQ(w->mLastFile[0]->text(), "&1 " + g);
    EXPECT_EQ(w->mLastFile[1]->text(), "&2 " + a);
    EXPECT_TRUE(w->mLastFile[1]->isVisible());
    w->FileMenu->hide();

    // This copy opens H: it takes the next free slot, G stays.
    testenv::dialogs().files.push_back(h);
    w->files().OpenCard();
    EXPECT_EQ(doc::recentFiles(), (QStringList{h, g, a}));
    EXPECT_EQ(w->mLastFile[0]->text(), "&1 " + h);
    EXPECT_EQ(w->mLastFile[1]->text(), "&2 " + g);
    EXPECT_EQ(w->mLastFile[2]->text(), "&3 " + a);
}

TEST(FileCommands, AReadOnlyCardIsNamedAsWhatCannotBeWritten)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/只读.kvx";
    writeCard(path, QStringLiteral("旧的"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = testenv::readFile(path);
    auto w = showDesigner();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    w->card().Label.at(1)->Caption = QStringLiteral("改了");
    w->undo().markChanged();

    w->cool_Click(designer::CmdSave);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("保存时出错！ '") + path
                                                      + QStringLiteral(" : 文件是只读的，不能改写（可以用“另存为”保存为其他文件）"));
    // The file is as it was and keeps its mark; the card still counts as changed.
    EXPECT_EQ(testenv::readFile(path), before);
    EXPECT_FALSE(QFileInfo(path).permissions() & QFile::WriteOwner);
    EXPECT_FALSE(w->undo().DocSaved());
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("只读.kvx")});

    // Save As to another name goes through.
    const QString copy = dir + "/copy.kvx";
    testenv::dialogs().files.push_back(copy);
    EXPECT_TRUE(w->files().SaveCard(true));
    EXPECT_TRUE(w->undo().DocSaved());
    EXPECT_EQ(w->card().CurFileName, copy);
}

namespace {
// Marks the folder `dir` immutable while it lives: no file is made, removed
// or renamed in it, by anyone, and the system says so with EPERM, while
// the files in it may still be written. Only where the system lets the test
// (root, and a file system that keeps the mark).
class ImmutableFolder {
public:
    explicit ImmutableFolder(const QString& dir)
        : fd_(::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        int flags = 0;
        if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0)
            return;
        flags |= FS_IMMUTABLE_FL;
        marked_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ~ImmutableFolder()
    {
        int flags = 0;
        if (marked_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;
    bool ok() const { return marked_; }

private:
    int fd_;
    bool marked_ = false;
};
} // namespace

// A folder that refuses new files with EPERM (immutable, as some network
// shares answer) while the card in it may be written: the card is saved in
// place, keeping a copy until it is written, as where the folder answers
// EACCES; nothing is left behind.
TEST(FileCommands, ACardInAnImmutableFolderIsSavedInPlace)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/名片.kvx";
    writeCard(path, QStringLiteral("旧的"));
    auto w = showDesigner();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    w->card().Label.at(1)->Caption = QStringLiteral("改了");
    w->undo().markChanged();
    {
        ImmutableFolder immutable(dir);
        if (!immutable.ok())
            GTEST_SKIP() << "the folder cannot be marked immutable here (it takes root and a file system that keeps the mark)";
        ASSERT_FALSE(QFile(dir + "/新.kvx").open(QIODevice::WriteOnly));
        w->cool_Click(designer::CmdSave);
    }
    EXPECT_TRUE(testenv::prompts().asked.empty()) << testenv::prompts().asked[0].prompt.toStdString();
    EXPECT_TRUE(w->undo().DocSaved());
    doc::CardDocument back;
    QString err;
    ASSERT_TRUE(doc::ReadCardFile(path, back, &err)) << err.toStdString();
    EXPECT_EQ(back.Label.at(1)->Caption, QStringLiteral("改了"));
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("名片.kvx")});
    EXPECT_TRUE(QDir(platform::keptCopiesFolder()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A card with every kind of object, written by the program, opened and saved
// again without an edit, is the same file byte for byte.
TEST(FileCommands, OpenAndSaveWithoutEditsKeepsTheFile)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + "/all.kvx";
    {
        doc::CardDocument m;
        doc::CreateField(m, 0, 100, 100);
        doc::CreateLabel(m, 0, 300, 100)->Caption = QStringLiteral("张三 经理");
        doc::CreateLine(m, 0, 100, 900, 1500, 900);
        doc::CreateShape(m, 0, 1600, 200)->Shape = 2;
        QImage logo(24, 16, QImage::Format_RGB32);
        logo.fill(0x3366CC);
        doc::CreateImage(m, 0, 2000, 300)->Picture = logo;
        doc::CardObject* block = doc::CreateColorBlock(m, 0, 2500, 1200);
        block->BackColor = 0x0000FF;
        block->BackStyle = 0;
        QImage back(40, 20, QImage::Format_RGB32);
        back.fill(0xEEDDCC);
        m.CardPicture = back;
        QString err;
        ASSERT_TRUE(doc::WriteCardFile(m, path, &err)) << err.toStdString();
    }
    const QByteArray written = testenv::readFile(path);
    auto w = showDesigner();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    ASSERT_EQ(w->card().ZCount(), 6);
    // The colour block opens as it always has: the template's font, no caption, opaque.
    const doc::CardObject* block = w->card().BoundImg.at(1);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Caption, QString());
    EXPECT_EQ(block->FontName, QStringLiteral("Arial"));
    EXPECT_EQ(block->BackStyle, 1);

    const QString again = dir + "/again.kvx";
    testenv::dialogs().files.push_back(again);
    ASSERT_TRUE(w->files().SaveCard(true));
    EXPECT_EQ(testenv::readFile(again), written);

    // What the user changes on the block is written as changed.
    w->card().BoundImg.at(1)->FontBold = true;
    w->undo().markChanged();
    ASSERT_TRUE(w->files().SaveCard(false));
    doc::CardRec rec;
    QString err;
    ASSERT_TRUE(doc::ParseCardFile(testenv::readFile(again), &rec, &err, nullptr)) << err.toStdString();
    ASSERT_EQ(rec.Items.size(), 7u);
    EXPECT_EQ(rec.Items[6].FontBold, -1);
    EXPECT_EQ(rec.Items[6].FontName, QStringLiteral("宋体"));
    EXPECT_EQ(rec.Items[6].Caption, QStringLiteral(" "));
    EXPECT_EQ(rec.Items[6].BackStyle, 0);
}

// A file that is no card (a picture given the card extension, a card with
// something after it, a header with no card record) is refused with the
// damaged-file message and not opened: the card shown, its name and the
// recent files stay, so that no Save writes a card over it. Every card file
// the program or another encoder of the format wrote opens as before.
TEST(FileCommands, AFileThatIsNoCardIsRefusedAndNeverTakesTheCardsName)
{
    const QString dir = testenv::tempDir();
    const QString good = dir + "/good.kvx";
    writeCard(good, QStringLiteral("好"));
    auto picture = [&](const char* name, const char* format) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(QColor(0, 0, 0x28));
        const QString path = dir + "/" + name;
        EXPECT_TRUE(img.save(path, format));
        return path;
    };
    auto bytes = [&](const char* name, const QByteArray& b) {
        const QString path = dir + "/" + name;
        EXPECT_TRUE(testenv::writeFile(path, b));
        return path;
    };
    const QByteArray card = testenv::readFile(good);
    const QString refused[] = {
        picture("bmp.kvx", "BMP"),
        picture("png.kvx", "PNG"),
        picture("jpeg.kvx", "JPG"),
        bytes("zeros.kvx", QByteArray(4096, '\0')),
        bytes("trailing.kvx", card + QByteArray(16, '\0')),
        bytes("noitems.kvx", card.left(32) + QByteArray(2, '\0')),
    };
    auto w = showDesigner();
    testenv::dialogs().files.push_back(good);
    w->files().OpenCard();
    const QString caption = w->windowTitle();
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(path);
        w->files().OpenCard();
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_TRUE(testenv::prompts().asked[0].prompt.startsWith(QStringLiteral("打开文件错误 : 文件已损坏")))
            << testenv::prompts().asked[0].prompt.toStdString();
        EXPECT_EQ(w->card().CurFileName, good);
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_EQ(onlyCaption(*w), QStringLiteral("好"));
        EXPECT_EQ(doc::recentFiles(), QStringList{good});
    }

    const QString data = QStringLiteral(VELMORA_SOURCE_DIR "/tests/document/data/");
    for (const char* name : {"empty.kvx", "line.kvx", "mixed.kvx"}) {
        SCOPED_TRACE(name);
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(data + name);
        w->files().OpenCard();
        EXPECT_EQ(w->card().CurFileName, data + name);
        EXPECT_TRUE(testenv::prompts().asked.empty());
    }
}

// A card opened and saved elsewhere with Save As is the same file byte for
// byte, its BMP pictures included, whichever encoder wrote them.
TEST(FileCommands, OpenAndSaveAsKeepThePicturesBytes)
{
    const QString data = QStringLiteral(VELMORA_SOURCE_DIR "/tests/document/data/");
    const QString dir = testenv::tempDir();
    auto w = showDesigner();
    for (const char* name : {"empty.kvx", "line.kvx", "mixed.kvx"}) {
        SCOPED_TRACE(name);
        testenv::dialogs().files.push_back(data + name);
        w->OpenFile->trigger();
        ASSERT_EQ(w->card().CurFileName, data + name);
        const QString copy = dir + "/" + name;
        testenv::dialogs().files.push_back(copy);
        w->SaveFileAs->trigger();
        ASSERT_EQ(w->card().CurFileName, copy);
        EXPECT_EQ(testenv::readFile(copy).toHex(' '), testenv::readFile(data + name).toHex(' '));
    }
    // A logo moved keeps its picture's bytes; a background replaced is written anew.
    w->card().Img.at(1)->Left += 100;
    w->card().CardPicture = QImage(2, 2, QImage::Format_RGB32);
    w->undo().markChanged();
    ASSERT_TRUE(w->files().SaveCard(false));
    doc::CardRec saved, original;
    QString err;
    ASSERT_TRUE(doc::ParseCardFile(testenv::readFile(dir + "/mixed.kvx"), &saved, &err)) << err.toStdString();
    ASSERT_TRUE(doc::ParseCardFile(testenv::readFile(data + "mixed.kvx"), &original, &err)) << err.toStdString();
    ASSERT_EQ(saved.Items.size(), original.Items.size());
    EXPECT_EQ(saved.Items[3].PictureBytes, original.Items[3].PictureBytes);
    EXPECT_NE(saved.Items[3].BackPictureBytes, original.Items[3].BackPictureBytes);
}

// Line and border widths past what the program draws (1 to 20) open at the
// object's usual width, and the user is told so once, as for a card side
// under 1 mm.
TEST(FileCommands, OpenTellsOnceOfWidthsPastTheProgramsRange)
{
    const QString path = testenv::tempDir() + "/wide.kvx";
    {
        doc::CardDocument m;
        doc::CreateLine(m, 0, 100, 900, 1500, 900)->BorderWidth = 8192;
        doc::CreateShape(m, 0, 1600, 200)->BorderWidth = 21;
        doc::CreateLine(m, 0, 100, 1200, 1500, 1200)->BorderWidth = 20;
        QString err;
        ASSERT_TRUE(doc::WriteCardFile(m, path, &err)) << err.toStdString();
    }
    auto w = showDesigner();
    testenv::dialogs().files.push_back(path);
    w->files().OpenCard();
    ASSERT_EQ(w->card().CurFileName, path);
    EXPECT_EQ(w->card().Lin.at(1)->BorderWidth, w->card().Lin.templ().BorderWidth);
    EXPECT_EQ(w->card().Shape.at(1)->BorderWidth, w->card().Shape.templ().BorderWidth);
    EXPECT_EQ(w->card().Lin.at(2)->BorderWidth, 20);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("有 2 个对象的线宽超出本程序的范围（1 至 20），已改用默认线宽。"));
    EXPECT_EQ(testenv::prompts().asked[0].buttons, vbOKOnly | vbInformation);
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
}
