// A save in place that a real process does not finish (it is killed half-way
// through): the old card survives as a named copy in the user's own folder,
// and the next start offers it back in the designer window.
#include "designer/cardfiles.h"
#include "designer/frmdesign.h"
#include "designer/startup.h"

#include "common/testenv.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "platform/prompts.h"
#include "platform/safefile.h"
#include "platform/settings.h"
#include "ui/commandid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

using designer::frmDesign;

namespace {

doc::CardDocument cardWith(const QString& caption, int logoSide)
{
    doc::CardDocument m;
    doc::CreateLabel(m, 0, 100, 100)->Caption = caption;
    if (logoSide > 0) {
        QImage logo(logoSide, logoSide, QImage::Format_RGB32);
        logo.fill(qRgb(10, 20, 30));
        doc::CreateImage(m, 0, 500, 500)->Picture = logo;
    }
    return m;
}

QString onlyText(const frmDesign& w)
{
    for (const auto* o : w.card().objectsInZOrder())
        if (!o->Caption.isEmpty())
            return o->Caption;
    return {};
}

// The card's folder takes no new file while the helper runs.
struct ReadOnlyFolder {
    QString dir;
    explicit ReadOnlyFolder(QString d) : dir(std::move(d))
    {
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    }
    ~ReadOnlyFolder()
    {
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// Saves `freshFile`'s content over the card `path` in place, in a process
// of its own that is killed half-way through, while the card's folder takes
// no new file.
void killSaveHalfWay(const QString& path, const QString& freshFile)
{
    ReadOnlyFolder folder(QFileInfo(path).absolutePath());
    QProcess saver;
    saver.start(QStringLiteral(VELMORA_INPLACESAVER), {platform::keptCopiesFolder(), path, freshFile});
    ASSERT_TRUE(saver.waitForStarted());
    QByteArray said;
    while (!said.contains("half") && saver.state() == QProcess::Running && saver.waitForReadyRead(30000))
        said += saver.readAllStandardOutput();
    ASSERT_TRUE(said.contains("half")) << saver.readAllStandardError().toStdString();
    // While the save runs, its copy is not one to offer.
    EXPECT_TRUE(platform::copiesLeftByInterruptedSaves().empty());
    saver.kill(); // SIGKILL: nothing of the program runs after it
    ASSERT_TRUE(saver.waitForFinished());
}

} // namespace

TEST(InterruptedSave, AKilledSaveInPlaceLeavesTheOldCardThatTheNextStartOffersBack)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + QStringLiteral("/客户名片.kvx");
    QString err;
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("旧的"), 0), path, &err)) << err.toStdString();
    const QByteArray old = testenv::readFile(path);
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("新的"), 150), freshFile, &err)) << err.toStdString();

    ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, freshFile));

    // The card is torn, the copy is the card as it was, named after it.
    doc::CardDocument torn;
    EXPECT_FALSE(doc::ReadCardFile(path, torn, &err));
    const auto left = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].original, path);
    EXPECT_EQ(testenv::readFile(left[0].copy), old);
    EXPECT_TRUE(QFileInfo(left[0].copy).fileName().startsWith(QStringLiteral("客户名片-")));
    EXPECT_TRUE(left[0].copy.startsWith(platform::keptCopiesFolder() + QLatin1Char('/')));

    // The next start says what happened and where the copy is, and opens it
    // on Yes as the card of that file, not yet saved.
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("YesNOTops"),
                          QStringLiteral("0"));
    testenv::prompts().answer(platform::vbYes);
    QPointer<frmDesign> w = Main();
    ASSERT_TRUE(QTest::qWaitFor([] { return !testenv::prompts().asked.empty(); }));
    const testenv::ScriptedPrompts::Asked asked = testenv::prompts().asked[0];
    EXPECT_TRUE(asked.prompt.startsWith(QStringLiteral("上次保存名片文件“") + path + QStringLiteral("”时程序意外中断")))
        << asked.prompt.toStdString();
    EXPECT_TRUE(asked.prompt.contains(QStringLiteral("保存前的原文件已备份在“") + left[0].copy + QStringLiteral("”")))
        << asked.prompt.toStdString();
    EXPECT_EQ(asked.buttons, platform::vbYesNo | platform::vbQuestion);
    EXPECT_EQ(onlyText(*w), QStringLiteral("旧的"));
    EXPECT_EQ(w->card().CurFileName, path);
    EXPECT_FALSE(w->card().DocSaved());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - ") + path)) << w->windowTitle().toStdString();

    // Save puts it back; the copy is not offered again and stays where it was.
    w->cool_Click(ui::CmdSave);
    doc::CardDocument back;
    ASSERT_TRUE(doc::ReadCardFile(path, back, &err)) << err.toStdString();
    EXPECT_EQ(testenv::readFile(path), old);
    EXPECT_TRUE(platform::copiesLeftByInterruptedSaves().empty());
    EXPECT_EQ(testenv::readFile(left[0].copy), old);
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opening the file whose save was cut short offers its copy first; No opens
// the file itself (here refused as damaged) and keeps the copy.
TEST(InterruptedSave, OpeningTheFileOffersItsCopy)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + QStringLiteral("/a.kvx");
    QString err;
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("旧的"), 0), path, &err)) << err.toStdString();
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("新的"), 150), freshFile, &err)) << err.toStdString();
    ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, freshFile));
    const auto left = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(left.size(), 1u);

    auto w = std::make_unique<frmDesign>();
    w->show();
    const QString other = dir + QStringLiteral("/b.kvx");
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("别的"), 0), other, &err));
    testenv::dialogs().files.push_back(other);
    w->files().OpenCard(); // another file: no offer
    EXPECT_TRUE(testenv::prompts().asked.empty());
    EXPECT_EQ(onlyText(*w), QStringLiteral("别的"));

    testenv::dialogs().files.push_back(path);
    testenv::prompts().answer(platform::vbNo);
    w->files().OpenCard();
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(left[0].copy));
    EXPECT_TRUE(testenv::prompts().asked[1].prompt.startsWith(QStringLiteral("打开文件错误")));
    EXPECT_EQ(w->card().CurFileName, other);
    EXPECT_TRUE(QFileInfo::exists(left[0].copy));
    EXPECT_TRUE(platform::copiesLeftByInterruptedSaves().empty());
}
