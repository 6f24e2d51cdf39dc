// A save in place that a real process does not finish (it is killed half-way
// through, or at one of its steps): the old card survives as a named copy in
// the user's own folder where the card is torn, and the next start offers it
// back in the designer window; nothing else is left behind.
#include "designer/cardfiles.h"
#include "designer/frmdesign.h"
#include "designer/startup.h"

#include "common/children.h"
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

#include <deque>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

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

// Starts saving `freshFile`'s content over the card `path` in place, in a
// process of its own (as another window of the program would), and returns
// once half of it is written (the helper says so on its output): the save
// then waits until it is killed, and dies with the test at the latest.
void startSaveHalfWay(QProcess& saver, const QString& path, const QString& freshFile, const QStringList& options = {})
{
    testenv::dieWithTest(saver);
    saver.start(QStringLiteral(VELMORA_INPLACESAVER), options + QStringList{platform::keptCopiesFolder(), path, freshFile});
    ASSERT_TRUE(saver.waitForStarted(-1));
    QByteArray said;
    while (!said.contains("half") && saver.state() == QProcess::Running && saver.waitForReadyRead(-1))
        said += saver.readAllStandardOutput();
    ASSERT_TRUE(said.contains("half")) << saver.readAllStandardError().toStdString();
}

// That save, while the card's folder takes no new file, killed half-way
// through (`options`: the helper's, "--picture").
void killSaveHalfWay(const QString& path, const QString& freshFile, const QStringList& options = {})
{
    ReadOnlyFolder folder(QFileInfo(path).absolutePath());
    QStringList offered;
    for (const platform::KeptCopy& kept : platform::copiesLeftByInterruptedSaves())
        offered << kept.copy;
    QProcess saver;
    ASSERT_NO_FATAL_FAILURE(startSaveHalfWay(saver, path, freshFile, options));
    // While the save runs, its copy is not one to offer.
    for (const platform::KeptCopy& kept : platform::copiesLeftByInterruptedSaves())
        EXPECT_TRUE(offered.contains(kept.copy)) << kept.copy.toStdString();
    saver.kill(); // SIGKILL: nothing of the program runs after it
    ASSERT_TRUE(saver.waitForFinished(-1));
}

// The same save, killed (by itself, with SIGKILL) at `step`.
void killSaveAt(const QString& path, const QString& freshFile, platform::InPlaceStep step)
{
    ReadOnlyFolder folder(QFileInfo(path).absolutePath());
    QProcess saver;
    testenv::dieWithTest(saver);
    saver.start(QStringLiteral(VELMORA_INPLACESAVER),
                {platform::keptCopiesFolder(), path, freshFile, QString::number(int(step))});
    ASSERT_TRUE(saver.waitForFinished(-1));
    ASSERT_EQ(saver.exitStatus(), QProcess::CrashExit) << saver.readAllStandardError().toStdString();
}

QStringList keptFiles() { return QDir(platform::keptCopiesFolder()).entryList(QDir::Files | QDir::Hidden); }

// Writes cardWith(caption, logoSide) to `path`, as the program writes a card.
void writeCard(const QString& path, const QString& caption, int logoSide)
{
    QString err;
    ASSERT_TRUE(doc::WriteCardFile(cardWith(caption, logoSide), path, &err)) << err.toStdString();
}

// A card "旧的" at `path` (its bytes in `*old`), torn by a save in place of
// another card killed half-way.
void tearCard(const QString& path, QByteArray* old)
{
    ASSERT_NO_FATAL_FAILURE(writeCard(path, QStringLiteral("旧的"), 60));
    *old = testenv::readFile(path);
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_NO_FATAL_FAILURE(writeCard(freshFile, QStringLiteral("新的"), 150));
    ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, freshFile));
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
    EXPECT_FALSE(w->undo().DocSaved());
    EXPECT_TRUE(w->windowTitle().endsWith(QStringLiteral(" - ") + path)) << w->windowTitle().toStdString();

    // Save puts it back, and the copy goes with its note.
    w->cool_Click(ui::CmdSave);
    doc::CardDocument back;
    ASSERT_TRUE(doc::ReadCardFile(path, back, &err)) << err.toStdString();
    EXPECT_EQ(testenv::readFile(path), old);
    EXPECT_TRUE(platform::copiesLeftByInterruptedSaves().empty());
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opening the file whose save was cut short offers its copy first; No opens
// the file itself (here refused as damaged) and keeps the copy, which the
// next opening offers again; a second No removes it.
TEST(InterruptedSave, OpeningTheFileOffersItsCopyUntilDeclinedTwice)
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

    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE(time);
        testenv::prompts().asked.clear();
        testenv::dialogs().files.push_back(path);
        testenv::prompts().answer(platform::vbNo);
        w->files().OpenCard();
        ASSERT_EQ(testenv::prompts().asked.size(), 2u);
        const QString offer = testenv::prompts().asked[0].prompt;
        EXPECT_TRUE(offer.contains(left[0].copy)) << offer.toStdString();
        EXPECT_TRUE(offer.contains(time == 1 ? QStringLiteral("选择“否”，备份仍会保留")
                                             : QStringLiteral("这是第二次询问：选择“否”将删除这个备份")))
            << offer.toStdString();
        EXPECT_TRUE(testenv::prompts().asked[1].prompt.startsWith(QStringLiteral("打开文件错误")));
        EXPECT_EQ(w->card().CurFileName, other);
        EXPECT_EQ(QFileInfo::exists(left[0].copy), time == 1);
        EXPECT_EQ(platform::copiesLeftByInterruptedSaves().size(), time == 1 ? 1u : 0u);
    }
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
}

// A save in place killed at each of its steps: a copy never lies in the
// folder without its note, and where the card is whole (the save had not
// touched it yet, or had written it all) the next start removes what the
// save made and asks nothing. Only a card torn by the kill has its copy
// offered (the tests above).
TEST(InterruptedSave, AKillWhereTheCardIsWholeLeavesNothingBehind)
{
    using Step = platform::InPlaceStep;
    const struct {
        const char* what;
        Step step;
        bool cardIsNew;
    } cases[] = {
        {"the note made", Step::NoteMade, false},
        {"the copy half made", Step::CopyHalfMade, false},
        {"the copy made", Step::CopyMade, false},
        {"the new card written and synced", Step::FileWritten, true},
        {"the copy removed, not its note", Step::CopyRemoved, true},
    };
    QString err;
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("新的"), 150), freshFile, &err)) << err.toStdString();
    const QByteArray fresh = testenv::readFile(freshFile);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = testenv::tempDir() + QStringLiteral("/客户名片.kvx");
        ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("旧的"), 60), path, &err)) << err.toStdString();
        const QByteArray old = testenv::readFile(path);

        ASSERT_NO_FATAL_FAILURE(killSaveAt(path, freshFile, c.step));
        EXPECT_EQ(testenv::readFile(path), c.cardIsNew ? fresh : old);
        const QStringList made = keptFiles();
        EXPECT_FALSE(made.isEmpty());
        for (QString f : made) {
            if (f.endsWith(QStringLiteral(".origin")))
                continue;
            if (f.endsWith(QStringLiteral(".part")))
                f.chop(5);
            EXPECT_TRUE(made.contains(f + QStringLiteral(".origin"))) << f.toStdString();
        }

        // What the next start does first.
        frmDesign w;
        EXPECT_FALSE(w.files().OfferKeptCopies());
        EXPECT_TRUE(testenv::prompts().asked.empty());
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
        EXPECT_EQ(testenv::readFile(path), c.cardIsNew ? fresh : old);
    }
}

namespace {
// What lay in the folder of copies when the designer's save had its copy
// and was about to write the card: each copy's bytes.
std::vector<QByteArray> g_copiesAtWrite;
void recordCopies(platform::InPlaceStep step)
{
    if (step != platform::InPlaceStep::CopyMade)
        return;
    for (const QString& f : keptFiles())
        if (!f.endsWith(QStringLiteral(".origin")))
            g_copiesAtWrite.push_back(testenv::readFile(platform::keptCopiesFolder() + QLatin1Char('/') + f));
}

// Save in `w` while `folders` take no new file, as the user the card
// belongs to: in place. What lay in the folder of copies when the save was
// about to write the card; none where root's override of file modes cannot
// be dropped here (the save did not run).
std::optional<std::vector<QByteArray>> saveInPlace(frmDesign& w, const QStringList& folders)
{
    std::deque<ReadOnlyFolder> readOnly;
    for (const QString& f : folders)
        readOnly.emplace_back(f);
    testenv::NoOverride asUser;
    if (!asUser.ok())
        return std::nullopt;
    g_copiesAtWrite.clear();
    platform::setInPlaceStepHook(recordCopies);
    w.cool_Click(ui::CmdSave);
    platform::setInPlaceStepHook(nullptr);
    return g_copiesAtWrite;
}
const char* const NoUserHere = "root's override of file modes cannot be dropped here";
} // namespace

// The advice after a torn save is to open the copy and save; a save over the
// torn card never copies the torn bytes: when that save is cut short too,
// the one copy is still the card before the first tear, the next start asks
// once, and saving from it puts that card back with nothing left over.
TEST(InterruptedSave, ATornCardSavedAgainKeepsTheCopyOfTheCardBeforeTheTear)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + QStringLiteral("/客户名片.kvx");
    QString err;
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("旧的"), 60), path, &err)) << err.toStdString();
    const QByteArray old = testenv::readFile(path);
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("新的"), 150), freshFile, &err)) << err.toStdString();
    const QString fresherFile = testenv::tempDir() + QStringLiteral("/newer.kvx");
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("更新的"), 150), fresherFile, &err)) << err.toStdString();

    ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, freshFile));
    const QByteArray tornOnce = testenv::readFile(path);
    ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, fresherFile));
    ASSERT_NE(testenv::readFile(path), tornOnce);

    const auto left = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(testenv::readFile(left[0].copy), old);
    EXPECT_EQ(keptFiles().size(), 2); // the copy and its note

    // The next start asks once, for that copy, and opens it.
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("YesNOTops"),
                          QStringLiteral("0"));
    testenv::prompts().answer(platform::vbYes);
    QPointer<frmDesign> w = Main();
    ASSERT_TRUE(QTest::qWaitFor([] { return !testenv::prompts().asked.empty(); }));
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(left[0].copy));
    EXPECT_EQ(onlyText(*w), QStringLiteral("旧的"));

    // Saved where the folder takes no new file, as the user the card
    // belongs to: in place, over the torn card, keeping that copy.
    const auto copiesAtWrite = saveInPlace(*w, {dir});
    if (!copiesAtWrite)
        GTEST_SKIP() << NoUserHere;
    EXPECT_EQ(*copiesAtWrite, std::vector<QByteArray>{old});
    EXPECT_TRUE(w->undo().DocSaved());
    EXPECT_EQ(testenv::readFile(path), old);
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Copies of two files, the second taken after the first: however the notes
// were rewritten by answers since, the next start asks for the first first.
TEST(InterruptedSave, CopiesAreOfferedInTheOrderTheyWereTaken)
{
    QString err;
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("新的"), 150), freshFile, &err)) << err.toStdString();
    QStringList paths;
    for (const char* name : {"/甲.kvx", "/乙.kvx"}) {
        paths << testenv::tempDir() + QString::fromUtf8(name);
        ASSERT_TRUE(doc::WriteCardFile(cardWith(QStringLiteral("旧的"), 0), paths.back(), &err)) << err.toStdString();
        ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(paths.back(), freshFile));
    }
    const auto taken = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(taken.size(), 2u);
    ASSERT_LT(taken[0].taken, taken[1].taken);

    // Declining the first one's copy once, on opening its file, rewrites its note.
    {
        frmDesign w;
        testenv::dialogs().files.push_back(paths[0]);
        testenv::prompts().answer(platform::vbNo);
        w.files().OpenCard();
        ASSERT_FALSE(testenv::prompts().asked.empty());
        EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(paths[0]));
    }
    testenv::prompts().asked.clear();
    frmDesign w;
    testenv::prompts().answer(platform::vbNo);
    EXPECT_FALSE(w.files().OfferKeptCopies());
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(paths[0]));
    EXPECT_TRUE(testenv::prompts().asked[1].prompt.contains(paths[1]));
}

// Two windows of the program saving one card in place: while the other
// window's save runs (half of the card written), this window's save copies
// nothing and writes nothing; it says why, and the card still counts as
// changed. Once the other save is gone (killed half-way), the same save
// goes through, keeping the copy that save made of the card before it.
TEST(InterruptedSave, ASecondSaveInPlaceOfACardWaitsForNoTornBytes)
{
    const QString dir = testenv::tempDir();
    const QString path = dir + QStringLiteral("/客户名片.kvx");
    ASSERT_NO_FATAL_FAILURE(writeCard(path, QStringLiteral("旧的"), 60));
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_NO_FATAL_FAILURE(writeCard(freshFile, QStringLiteral("新的"), 150));

    frmDesign w;
    testenv::dialogs().files.push_back(path);
    w.files().OpenCard();
    ASSERT_EQ(onlyText(w), QStringLiteral("旧的"));
    w.card().Label.at(1)->Caption = QStringLiteral("这个窗口的");
    w.undo().markChanged();

    ReadOnlyFolder folder(dir);
    testenv::NoOverride asUser;
    if (!asUser.ok())
        GTEST_SKIP() << NoUserHere;
    QProcess other;
    ASSERT_NO_FATAL_FAILURE(startSaveHalfWay(other, path, freshFile));
    const QByteArray half = testenv::readFile(path);
    const QStringList othersFiles = keptFiles();
    ASSERT_EQ(othersFiles.size(), 2) << othersFiles.join(u' ').toStdString(); // its copy and its note

    w.cool_Click(ui::CmdSave);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("保存时出错！ '%1 : 文件夹“%2”不能写入，文件只能在原处改写，而另一个程序（可能是本程序的另一个窗口）正在改写它；"
                             "这次没有保存，请等那边保存完后再保存一次")
                  .arg(path, dir));
    EXPECT_FALSE(w.undo().DocSaved());
    EXPECT_EQ(testenv::readFile(path), half);
    EXPECT_EQ(keptFiles(), othersFiles);

    other.kill();
    ASSERT_TRUE(other.waitForFinished(-1));
    w.cool_Click(ui::CmdSave);
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(w.undo().DocSaved());
    doc::CardDocument back;
    QString err;
    ASSERT_TRUE(doc::ReadCardFile(path, back, &err)) << err.toStdString();
    EXPECT_EQ(back.Label.at(1)->Caption, QStringLiteral("这个窗口的"));
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
}

// The copy of a card only its owner may read, whole or half made, is no
// more open than the card, in a folder of copies only the user may enter.
TEST(InterruptedSave, TheCopyOfAPrivateCardIsAsPrivate)
{
    using Step = platform::InPlaceStep;
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_NO_FATAL_FAILURE(writeCard(freshFile, QStringLiteral("新的"), 150));
    auto mode = [](const QString& f) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0) << f.toStdString();
        return st.st_mode & 07777;
    };
    for (const Step step : {Step::CopyHalfMade, Step::CopyMade}) {
        SCOPED_TRACE(int(step));
        testenv::reset();
        const QString path = testenv::tempDir() + QStringLiteral("/私人名片.kvx");
        ASSERT_NO_FATAL_FAILURE(writeCard(path, QStringLiteral("旧的"), 60));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0600), 0);

        ASSERT_NO_FATAL_FAILURE(killSaveAt(path, freshFile, step));
        EXPECT_EQ(mode(platform::keptCopiesFolder()), 0700u);
        const QStringList made = keptFiles();
        ASSERT_EQ(made.size(), 2) << made.join(u' ').toStdString();
        for (const QString& f : made)
            EXPECT_EQ(mode(platform::keptCopiesFolder() + QLatin1Char('/') + f) & ~0600u, 0u) << f.toStdString();
    }
}

// A card saved in place through another name of it (lk/名片.kvx, a link to
// imm/real.kvx or a hard link of it), torn by a kill, is found by every name
// of it: opened by the other name in a window that was running all along,
// its copy is offered; opened and saved there, the save keeps that copy
// (never the torn bytes) and puts the card back under every name. Both
// ways round: torn through lk/名片.kvx, opened as imm/real.kvx, and the
// other way.
TEST(InterruptedSave, ATornCardIsFoundByAnyNameOfIt)
{
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_NO_FATAL_FAILURE(writeCard(freshFile, QStringLiteral("新的"), 150));
    for (const bool hardLink : {false, true}) {
        for (const bool tornThroughLink : {true, false}) {
            SCOPED_TRACE(hardLink ? "a hard link" : "a link");
            SCOPED_TRACE(tornThroughLink ? "torn through lk/名片.kvx" : "torn through imm/real.kvx");
            testenv::reset();
            const QString dir = testenv::tempDir();
            ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("imm")) && QDir(dir).mkpath(QStringLiteral("lk")));
            const QString real = dir + QStringLiteral("/imm/real.kvx");
            const QString link = dir + QStringLiteral("/lk/名片.kvx");
            ASSERT_NO_FATAL_FAILURE(writeCard(real, QStringLiteral("旧的"), 60));
            if (hardLink)
                ASSERT_EQ(::link(QFile::encodeName(real).constData(), QFile::encodeName(link).constData()), 0);
            else
                ASSERT_TRUE(QFile::link(QStringLiteral("../imm/real.kvx"), link));
            const QByteArray old = testenv::readFile(real);
            const QString torn = tornThroughLink ? link : real;
            const QString opened = tornThroughLink ? real : link;

            frmDesign w;
            w.show();
            ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(torn, freshFile));
            ASSERT_NE(testenv::readFile(real), old);

            testenv::dialogs().files.push_back(opened);
            testenv::prompts().answer(platform::vbYes);
            w.cool_Click(ui::CmdOpen);
            ASSERT_EQ(testenv::prompts().asked.size(), 1u);
            const QString offer = testenv::prompts().asked[0].prompt;
            EXPECT_TRUE(offer.startsWith(QStringLiteral("上次保存名片文件“%1”时程序意外中断").arg(torn)))
                << offer.toStdString();
            EXPECT_TRUE(offer.contains(QStringLiteral("即可用它替换“%1”").arg(opened))) << offer.toStdString();
            EXPECT_EQ(onlyText(w), QStringLiteral("旧的"));
            EXPECT_EQ(w.card().CurFileName, opened);
            EXPECT_FALSE(w.undo().DocSaved());

            // Saved where the card's folders take no new file: in place,
            // keeping the copy of the card before the tear.
            const auto copiesAtWrite =
                saveInPlace(w, {QFileInfo(real).absolutePath(), QFileInfo(link).absolutePath()});
            if (!copiesAtWrite)
                GTEST_SKIP() << NoUserHere;
            EXPECT_EQ(*copiesAtWrite, std::vector<QByteArray>{old});
            EXPECT_EQ(testenv::prompts().asked.size(), 1u);
            EXPECT_TRUE(w.undo().DocSaved());
            EXPECT_EQ(testenv::readFile(real), old);
            EXPECT_EQ(testenv::readFile(link), old);
            EXPECT_EQ(QFileInfo(link).isSymLink(), !hardLink);
            EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
        }
    }
}

// A save in place killed half-way leaves a copy of the card; then another
// window, which had the card open all along, saves it whole: by the name
// that was torn, replacing the file (its folder lets it now), or through a
// hard link of it, in place or replacing that name. Its newer card is what
// counts: the copy is spent and goes with that save, and the next start
// offers nothing that could put the older card back over it.
TEST(InterruptedSave, AWholeSaveByAnotherWindowEndsTheCopyByAnyName)
{
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.kvx");
    ASSERT_NO_FATAL_FAILURE(writeCard(freshFile, QStringLiteral("新的"), 150));
    const struct {
        const char* what;
        bool throughHardLink;
        bool inPlace;
    } cases[] = {
        {"by the torn name, replacing the file", false, false},
        {"through a hard link, in place", true, true},
        {"through a hard link, replacing that name", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        const QString dir = testenv::tempDir();
        ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("imm")) && QDir(dir).mkpath(QStringLiteral("lk")));
        const QString path = dir + QStringLiteral("/imm/客户名片.kvx");
        const QString link = dir + QStringLiteral("/lk/名片.kvx");
        ASSERT_NO_FATAL_FAILURE(writeCard(path, QStringLiteral("旧的"), 60));
        ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        const QByteArray old = testenv::readFile(path);
        const QString saved = c.throughHardLink ? link : path;

        // The other window has the card open, and changes it.
        frmDesign other;
        other.show();
        testenv::dialogs().files.push_back(saved);
        other.cool_Click(ui::CmdOpen);
        ASSERT_EQ(onlyText(other), QStringLiteral("旧的"));
        other.card().Label.at(1)->Caption = QStringLiteral("另一个窗口的");
        other.undo().markChanged();

        ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, freshFile));
        ASSERT_EQ(platform::copiesLeftByInterruptedSaves().size(), 1u);

        if (c.inPlace) {
            const auto copiesAtWrite = saveInPlace(other, {QFileInfo(saved).absolutePath()});
            if (!copiesAtWrite)
                GTEST_SKIP() << NoUserHere;
            // It wrote over the torn bytes keeping the copy it found, not a copy of them.
            EXPECT_EQ(*copiesAtWrite, std::vector<QByteArray>{old});
        } else {
            other.cool_Click(ui::CmdSave);
        }
        EXPECT_TRUE(testenv::prompts().asked.empty()) << testenv::prompts().asked[0].prompt.toStdString();
        EXPECT_TRUE(other.undo().DocSaved());
        doc::CardDocument back;
        QString err;
        ASSERT_TRUE(doc::ReadCardFile(saved, back, &err)) << err.toStdString();
        EXPECT_EQ(back.Label.at(1)->Caption, QStringLiteral("另一个窗口的"));
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();

        // The next start asks nothing and leaves the newer card as it is.
        const QByteArray newer = testenv::readFile(saved);
        frmDesign next;
        EXPECT_FALSE(next.files().OfferKeptCopies());
        EXPECT_TRUE(testenv::prompts().asked.empty());
        EXPECT_EQ(next.card().CurFileName, doc::UntitledName);
        EXPECT_EQ(testenv::readFile(saved), newer);
    }
}

// A copy the user is asked about while another window's save of the torn
// card starts and keeps that copy as its own: the No is the save's to
// outlive, not to spoil. While the save runs the copy is offered nowhere
// (so no second No can remove it); killed half-way too, that save leaves
// the copy still holding the card before the first tear, offered again.
TEST(InterruptedSave, AnAnswerLeavesTheCopyARunningSaveKeeps)
{
    const QString path = testenv::tempDir() + QStringLiteral("/客户名片.kvx");
    QByteArray old;
    ASSERT_NO_FATAL_FAILURE(tearCard(path, &old));
    const QString fresherFile = testenv::tempDir() + QStringLiteral("/newer.kvx");
    ASSERT_NO_FATAL_FAILURE(writeCard(fresherFile, QStringLiteral("更新的"), 150));
    const auto left = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(left.size(), 1u);

    // Asked at a start; before the answer, another window saves the card.
    QProcess saver;
    testenv::prompts().whileAsking = [&](const testenv::ScriptedPrompts::Asked&) {
        startSaveHalfWay(saver, path, fresherFile);
    };
    {
        frmDesign w;
        testenv::prompts().answer(platform::vbNo);
        EXPECT_FALSE(w.files().OfferKeptCopies());
    }
    testenv::prompts().whileAsking = nullptr;
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    ASSERT_EQ(saver.state(), QProcess::Running);

    // Another start while that save runs: nothing to ask about.
    {
        frmDesign w;
        testenv::prompts().answer(platform::vbNo);
        EXPECT_FALSE(w.files().OfferKeptCopies());
    }
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    testenv::prompts().answers.clear();
    EXPECT_EQ(testenv::readFile(left[0].copy), old);
    saver.kill();
    ASSERT_TRUE(saver.waitForFinished(-1));

    const auto after = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].copy, left[0].copy);
    EXPECT_EQ(testenv::readFile(after[0].copy), old);
    frmDesign w;
    testenv::prompts().answer(platform::vbYes);
    EXPECT_TRUE(w.files().OfferKeptCopies());
    EXPECT_EQ(onlyText(w), QStringLiteral("旧的"));
}

// A note an earlier version wrote names the card by its paths alone: its
// copy is still offered when the card is opened, and a whole save of the
// card ends it.
TEST(InterruptedSave, ANoteOfAnEarlierVersionIsReadAsBefore)
{
    const QString path = testenv::tempDir() + QStringLiteral("/客户名片.kvx");
    QByteArray old;
    ASSERT_NO_FATAL_FAILURE(tearCard(path, &old));
    const auto left = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(left[0].file.has_value());
    // The note as an earlier version wrote it: without the file's device and inode.
    const QString notePath = left[0].copy + QStringLiteral(".origin");
    QByteArray earlier;
    for (const QByteArray& line : testenv::readFile(notePath).split('\n'))
        if (!line.startsWith("device=") && !line.startsWith("inode="))
            earlier += line + '\n';
    ASSERT_TRUE(testenv::writeFile(notePath, earlier.trimmed() + '\n'));
    ASSERT_FALSE(platform::copiesLeftByInterruptedSaves().at(0).file.has_value());

    frmDesign w;
    testenv::dialogs().files.push_back(path);
    testenv::prompts().answer(platform::vbYes);
    w.cool_Click(ui::CmdOpen);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(left[0].copy));
    EXPECT_EQ(onlyText(w), QStringLiteral("旧的"));
    w.cool_Click(ui::CmdSave);
    EXPECT_TRUE(w.undo().DocSaved());
    EXPECT_EQ(testenv::readFile(path), old);
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
}

// A picture torn by an export killed half-way is no card to open: the next
// two starts say where its copy is (no question), and then it goes.
TEST(InterruptedSave, APicturesCopyIsToldOfNotOfferedAsACard)
{
    const QString path = testenv::tempDir() + QStringLiteral("/名片.bmp");
    ASSERT_TRUE(testenv::writeFile(path, QByteArray("BM") + QByteArray(4000, 'o')));
    const QString freshFile = testenv::tempDir() + QStringLiteral("/new.bmp");
    ASSERT_TRUE(testenv::writeFile(freshFile, QByteArray("BM") + QByteArray(6000, 'n')));
    ASSERT_NO_FATAL_FAILURE(killSaveHalfWay(path, freshFile, {QStringLiteral("--picture")}));
    const auto left = platform::copiesLeftByInterruptedSaves();
    ASSERT_EQ(left.size(), 1u);

    for (const char* last : {"下次启动时还会提示一次", "这是最后一次提示"}) {
        SCOPED_TRACE(last);
        testenv::prompts().asked.clear();
        frmDesign w;
        EXPECT_FALSE(w.files().OfferKeptCopies());
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        const auto& told = testenv::prompts().asked[0];
        EXPECT_TRUE(told.prompt.startsWith(QStringLiteral("上次保存图片文件“%1”时程序意外中断").arg(path)))
            << told.prompt.toStdString();
        EXPECT_TRUE(told.prompt.contains(left[0].copy)) << told.prompt.toStdString();
        EXPECT_TRUE(told.prompt.contains(QString::fromUtf8(last))) << told.prompt.toStdString();
        EXPECT_EQ(told.buttons, platform::vbOKOnly | platform::vbInformation);
        EXPECT_EQ(w.card().CurFileName, doc::UntitledName);
    }
    EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join(u' ').toStdString();
}
