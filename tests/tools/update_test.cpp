// The update window against web servers on 127.0.0.1: the status texts and
// the progress bar, the swap in a temporary program folder, a digest that
// does not match or is missing or comes from another host, a failure and the
// retry, bounded and cancelled downloads, and the swap's own failures.
#include "common/slowloop.h"
#include "common/testenv.h"
#include "common/webserver.h"
#include "platform/network.h"
#include "platform/settings.h"
#include "tools/frmmm.h"
#include "tools/update.h"
#include "tools/weblinks.h"
#include "ui/coolbutton.h"
#include "ui/picbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

#include <sys/stat.h>

using tools::Frmmm;

namespace {

const QString Path = QStringLiteral("/soft/Velmora.exe");

QByteArray digestOf(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  Velmora.exe\n";
}

struct Restart {
    qint64 pid = 0;
    QString program, folder;
    int calls = 0;
};

// A program folder with the old program "velmora", the update host on the
// local server and the real network.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testenv::tempDir();
        program = QDir(folder).filePath(QStringLiteral("velmora"));
        ASSERT_TRUE(testenv::writeFile(program, "old program"));
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther);
        platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("UpdateHost"), server.base());
        platform::setNetworkService(nullptr);

        for (int i = 0; i < 4000; ++i)
            fresh += "new program " + QByteArray::number(i) + '\n';
    }
    void publish(const QByteArray& file, const QByteArray& digest, int pieces = 8)
    {
        server.serve(Path, testenv::WebAnswer{200, file, {}, pieces});
        server.serve(Path + QStringLiteral(".sha256"), testenv::WebAnswer{200, digest, {}, 1});
    }
    std::unique_ptr<Frmmm> window()
    {
        auto w = std::make_unique<Frmmm>(program);
        w->StartRestart = [this](qint64 pid, const QString& p, const QString& f) {
            restart = Restart{pid, p, f, restart.calls + 1};
            return restartStarts;
        };
        QObject::connect(w.get(), &QDialog::finished, [this](int r) { result = r; });
        w->show();
        return w;
    }
    static QString status(const Frmmm& w) { return w.Label5->text(); }
    // The program folder's files but the old program.
    QStringList leftovers() const
    {
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        files.removeAll(QStringLiteral("velmora"));
        return files;
    }
    static bool enabled(const Frmmm& w, int i) { return w.cool[size_t(i)]->isEnabled(); }

    testenv::WebServer server;
    QString folder, program;
    QByteArray fresh;
    Restart restart;
    bool restartStarts = true;
    int result = -1; // the window's result once it has closed
};

TEST_F(UpdateTest, DownloadsChecksAndSwapsTheProgram)
{
    // A new program file left by an update that never finished goes at the opening.
    const QString local = QDir(folder).filePath(QStringLiteral("velmora.e-e"));
    ASSERT_TRUE(testenv::writeFile(local, "half a download"));
    publish(fresh, digestOf(fresh));
    auto w = window();
    EXPECT_FALSE(QFileInfo::exists(local));
    EXPECT_EQ(w->Text1, server.base() + Path);
    EXPECT_EQ(w->Text2, local);
    EXPECT_EQ(status(*w), QString());

    QStringList seen; // the status and the buttons as each request arrives
    server.onRequest = [&](const QString& path) {
        seen << path + QLatin1Char(' ') + status(*w) + (enabled(*w, Frmmm::DownloadButton) ? QStringLiteral(" ok") : QString()) +
                    (enabled(*w, Frmmm::CloseButton) ? QStringLiteral(" cancel") : QString());
    };
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(seen, (QStringList{Path + QStringLiteral(" 开始下载文件... cancel"),
                                 Path + QStringLiteral(".sha256 开始下载文件... cancel")}));
    EXPECT_EQ(status(*w), Frmmm::doneText());
    EXPECT_TRUE(enabled(*w, Frmmm::DownloadButton));
    EXPECT_FALSE(enabled(*w, Frmmm::CloseButton));
    EXPECT_EQ(w->PercentText, QStringLiteral("100"));
    EXPECT_EQ(w->Picture2_1->Picture().pixelColor(w->Picture2_1->width() - 2, 1), QColor(0x00, 0x00, 0xC0));
    // The checked file waits beside the untouched program, and the window stays.
    EXPECT_EQ(testenv::readFile(local), fresh);
    EXPECT_EQ(testenv::readFile(program), "old program");
    EXPECT_EQ(leftovers(), QStringList{QStringLiteral("velmora.e-e")});
    w->close();
    EXPECT_TRUE(w->isVisible());

    // The swap timer's first tick closes the window; the program is still the old one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return result == Frmmm::UpdateReady; }, testenv::WaitMs));
    EXPECT_EQ(status(*w), Frmmm::swappingText());
    EXPECT_EQ(testenv::readFile(program), "old program");
    EXPECT_EQ(restart.calls, 0);

    // As the program ends the new one takes its place, and its start is arranged.
    QString error;
    EXPECT_TRUE(w->Install(&error)) << error.toStdString();
    EXPECT_EQ(testenv::readFile(program), fresh);
    EXPECT_TRUE(QFileInfo(program).isExecutable());
    EXPECT_TRUE(QFileInfo(program).permissions() & QFile::ReadOther) << "the old program's permissions";
    EXPECT_FALSE(QFileInfo::exists(local));
    EXPECT_EQ(restart.calls, 1);
    EXPECT_EQ(restart.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(restart.program, program);
    EXPECT_EQ(restart.folder, folder);
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

// An update host whose loop is as slow as a loaded machine's at its worst
// (its due timers run before the calls queued beside them) still sends the
// file in order: it arrives whole and passes its digest.
TEST_F(UpdateTest, AServerOnASlowLoopSendsTheFileInOrder)
{
    testenv::SlowLoopThread loop;
    std::optional<testenv::WebServer> slow;
    loop.run([&] {
        slow.emplace();
        slow->serve(Path, testenv::WebAnswer{200, fresh, {}, 8});
        slow->serve(Path + QStringLiteral(".sha256"), testenv::WebAnswer{200, digestOf(fresh), {}, 1});
    });
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("UpdateHost"), slow->base());
    auto w = window();
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::doneText());
    EXPECT_EQ(testenv::readFile(w->Text2), fresh);
    loop.run([&] { slow.reset(); });
}

TEST_F(UpdateTest, ADigestThatDoesNotMatchRefusesTheFile)
{
    const QByteArray other = "someone else's program";
    for (const QByteArray& digest : {digestOf(other), QByteArray("not a digest"), QByteArray()}) {
        SCOPED_TRACE(digest.toStdString());
        publish(fresh, digest);
        auto w = window();
        w->cool_Click(Frmmm::DownloadButton);
        EXPECT_EQ(status(*w), Frmmm::refusedText());
        EXPECT_TRUE(enabled(*w, Frmmm::DownloadButton));
        EXPECT_TRUE(enabled(*w, Frmmm::CloseButton));
        EXPECT_FALSE(w->Timer1->isActive()) << "no swap follows";
    EXPECT_EQ(result, -1);
        EXPECT_EQ(testenv::readFile(program), "old program");
        EXPECT_EQ(leftovers(), QStringList()) << "the refused bytes do not stay on the disk";
        EXPECT_EQ(restart.calls, 0);
        EXPECT_TRUE(w->isVisible());
    }
}

// Only the update host gives the digest. A redirect of the file and the
// digest to another host that serves a matching pair installs nothing; a
// redirect within the update host is followed.
TEST_F(UpdateTest, TheDigestComesFromTheUpdateHostOnly)
{
    testenv::WebServer elsewhere;
    const QByteArray tampered = "#!/bin/sh\necho tampered\n";
    elsewhere.serve(Path, testenv::WebAnswer{200, tampered, {}, 1});
    elsewhere.serve(Path + QStringLiteral(".sha256"), testenv::WebAnswer{200, digestOf(tampered), {}, 1});
    server.serve(Path, testenv::WebAnswer{302, {}, elsewhere.base() + Path, 1});
    server.serve(Path + QStringLiteral(".sha256"),
                 testenv::WebAnswer{302, {}, elsewhere.base() + Path + QStringLiteral(".sha256"), 1});
    auto w = window();
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::unverifiedText());
    EXPECT_EQ(elsewhere.requested, QStringList{Path}) << "the file may move; its digest may not";
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_FALSE(w->Timer1->isActive()) << "no swap follows";

    // The file elsewhere, its digest moved within the update host: checked against that digest.
    const QString moved = QStringLiteral("/digests/Velmora.exe.sha256");
    server.serve(Path + QStringLiteral(".sha256"), testenv::WebAnswer{302, {}, moved, 1});
    server.serve(moved, testenv::WebAnswer{200, digestOf(tampered), {}, 1});
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::doneText());
    EXPECT_EQ(testenv::readFile(w->Text2), tampered);
}

TEST_F(UpdateTest, AFailedDownloadCanBeTriedAgain)
{
    auto w = window();
    // Nothing published: the server answers 404.
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::failedText());
    EXPECT_TRUE(enabled(*w, Frmmm::DownloadButton));
    EXPECT_TRUE(enabled(*w, Frmmm::CloseButton));
    // A missing digest: the file cannot be verified, which is no network failure.
    server.serve(Path, testenv::WebAnswer{200, fresh, {}, 1});
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::unverifiedText());
    EXPECT_EQ(testenv::readFile(program), "old program");
    EXPECT_EQ(leftovers(), QStringList());

    // OK again: the status starts over and the download succeeds.
    publish(fresh, digestOf(fresh));
    QStringList statuses;
    server.onRequest = [&](const QString&) { statuses << status(*w); };
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(statuses.value(0), Frmmm::startingText());
    EXPECT_EQ(status(*w), Frmmm::doneText());

    // A server that is gone: a failure, and the program keeps running.
    server.stop();
    auto again = window();
    again->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*again), Frmmm::failedText());
}

// The download goes to the disk as it arrives and stops at the limit: a body
// that never ends, or one that says it is longer, is refused with a message
// and leaves nothing behind.
TEST_F(UpdateTest, ADownloadBeyondTheLimitIsRefused)
{
    const struct {
        const char* name;
        testenv::WebAnswer answer;
    } cases[] = {
        {"endless", {200, QByteArray(65536, 'x'), {}, 1, false, true, -1}},
        {"declared", {200, QByteArray(100, 'x'), {}, 1, false, false, qint64(1) << 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.serve(Path, c.answer);
        server.serve(Path + QStringLiteral(".sha256"), testenv::WebAnswer{200, digestOf(fresh), {}, 1});
        auto w = window();
        w->Limit = 256 * 1024;
        w->cool_Click(Frmmm::DownloadButton);
        EXPECT_EQ(status(*w), Frmmm::tooLargeText());
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_TRUE(enabled(*w, Frmmm::CloseButton));
        EXPECT_FALSE(server.requested.contains(Path + QStringLiteral(".sha256")));
        server.requested.clear();
    }
}

// An answer that never ends, sent as fast as the machine can: the download
// stops soon after the limit, with the program taking no more than a read
// buffer's worth beyond it, and a long good download at the same speed still
// arrives whole.
TEST_F(UpdateTest, AFastEndlessAnswerStopsAtTheLimit)
{
    const qint64 limit = qint64(4) << 20;
    {
        testenv::FloodServer flood(QByteArray(4096, 'x'), -1, qint64(256) << 20);
        server.serve(Path, testenv::WebAnswer{302, {}, flood.base() + Path, 1});
        auto w = window();
        w->Limit = limit;
        w->cool_Click(Frmmm::DownloadButton);
        EXPECT_EQ(status(*w), Frmmm::tooLargeText());
        EXPECT_EQ(leftovers(), QStringList());
        EXPECT_TRUE(QTest::qWaitFor([&] { return flood.finished() == 1; }, testenv::WaitMs));
        // What the system's socket buffers hold comes on top; nothing like
        // the hundreds of megabytes an unbounded reader takes.
        EXPECT_LT(flood.sent(), limit + (qint64(48) << 20));
    }
    {
        const QByteArray piece = "0123456789abcdef new program\n";
        const qint64 length = piece.size() * qint64(1 << 20); // 29 MB
        const QByteArray whole = piece.repeated(1 << 20);
        testenv::FloodServer flood(piece, length);
        server.serve(Path, testenv::WebAnswer{302, {}, flood.base() + Path, 1});
        server.serve(Path + QStringLiteral(".sha256"), testenv::WebAnswer{200, digestOf(whole), {}, 1});
        auto w = window();
        w->cool_Click(Frmmm::DownloadButton);
        EXPECT_EQ(status(*w), Frmmm::doneText());
        EXPECT_EQ(flood.sent(), length);
        EXPECT_TRUE(testenv::readFile(w->Text2) == whole);
    }
}

// 取消 stops a download under way and closes the window; nothing is left.
TEST_F(UpdateTest, CancelStopsARunningDownload)
{
    server.serve(Path, testenv::WebAnswer{200, QByteArray(65536, 'x'), {}, 1, false, true, -1});
    auto w = window();
    bool cancelled = false;
    QTimer look; // 取消 once the download runs
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (!cancelled && server.requested.contains(Path)) {
            cancelled = true;
            EXPECT_TRUE(enabled(*w, Frmmm::CloseButton));
            w->cool_Click(Frmmm::CloseButton);
        }
    });
    look.start(2);
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(status(*w), Frmmm::cancelledText());
    EXPECT_EQ(leftovers(), QStringList());
    EXPECT_FALSE(server.requested.contains(Path + QStringLiteral(".sha256")));
}

TEST_F(UpdateTest, AFailedSwapIsReportedAndTheProgramStays)
{
    publish(fresh, digestOf(fresh));
    // The program's place holds a folder with a file in it: no rename lands there.
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(testenv::writeFile(program + QStringLiteral("/keep"), "x"));
    auto w = window();
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result == Frmmm::UpdateReady; }, testenv::WaitMs));
    QString error;
    EXPECT_FALSE(w->Install(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("原程序未改动"))) << error.toStdString();
    EXPECT_EQ(restart.calls, 0);
    EXPECT_EQ(testenv::readFile(program + QStringLiteral("/keep")), "x");
}

TEST_F(UpdateTest, APipeInTheProgramsPlaceIsNotReplaced)
{
    publish(fresh, digestOf(fresh));
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_EQ(mkfifo(QFile::encodeName(program).constData(), 0700), 0);
    auto w = window();
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result == Frmmm::UpdateReady; }, testenv::WaitMs));
    QString error;
    EXPECT_FALSE(w->Install(&error));
    EXPECT_EQ(error, QStringLiteral("新程序没有替换原程序,原程序未改动。\n这不是一个普通文件（是管道）: ") + program);
    EXPECT_EQ(restart.calls, 0);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(program).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Where the new program goes stands a pipe, no file left by a download: the
// window's opening leaves it, a download does not take its place (the
// window says the new program cannot be saved) and giving up leaves it too.
TEST_F(UpdateTest, APipeWhereTheNewProgramGoesStays)
{
    const QString local = QDir(folder).filePath(QStringLiteral("velmora.e-e"));
    ASSERT_EQ(mkfifo(QFile::encodeName(local).constData(), 0600), 0);
    const auto isPipe = [&] {
        struct stat st {};
        return ::lstat(QFile::encodeName(local).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    };
    publish(fresh, digestOf(fresh));
    auto w = window();
    EXPECT_TRUE(isPipe());
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::unsavedText());
    EXPECT_TRUE(isPipe());
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(u' ').toStdString();
    w->Abandon();
    EXPECT_TRUE(isPipe());
    EXPECT_EQ(testenv::readFile(program), "old program");
}

TEST_F(UpdateTest, ARestartThatCannotStartIsReported)
{
    publish(fresh, digestOf(fresh));
    restartStarts = false;
    auto w = window();
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return result == Frmmm::UpdateReady; }, testenv::WaitMs));
    QString error;
    EXPECT_FALSE(w->Install(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("无法安排它的启动"))) << error.toStdString();
    EXPECT_EQ(testenv::readFile(program), fresh);
    EXPECT_EQ(restart.calls, 1);
}

TEST(UpdateProgress, PercentageAsTwoDigitsOnTheBar)
{
    Frmmm w(testenv::tempDir() + QStringLiteral("/velmora"));
    w.OnProgress(1, 20);
    EXPECT_EQ(w.PercentText, QStringLiteral("05"));
    const QImage bar = w.Picture2_1->Picture();
    const int width = bar.width();
    const QColor pen(0x00, 0x00, 0xC0);
    EXPECT_EQ(bar.pixelColor(1, 1), pen);
    EXPECT_EQ(bar.pixelColor(width / 20 - 2, 1), pen);
    EXPECT_EQ(bar.pixelColor(width / 20 + 2, 1), QColor(Qt::white));
    // A total of 0 or less draws nothing.
    w.OnProgress(3, 0);
    w.OnProgress(3, -1);
    EXPECT_EQ(w.PercentText, QStringLiteral("05"));
    EXPECT_EQ(w.Picture2_1->Picture(), bar);
    w.OnProgress(199, 200); // 99.5 rounds up
    EXPECT_EQ(w.PercentText, QStringLiteral("100"));
}

TEST(UpdateWindow, LayoutAndClosing)
{
    Frmmm w(testenv::tempDir() + QStringLiteral("/velmora"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("下载更新"));
    EXPECT_EQ(w.cool[Frmmm::DownloadButton]->text(), QStringLiteral(" 确  定(&Y)   "));
    EXPECT_EQ(w.cool[Frmmm::DownloadButton]->toolTip(), QStringLiteral("开始下载"));
    EXPECT_EQ(w.cool[Frmmm::CloseButton]->text(), QStringLiteral("取  消(&C)    "));
    EXPECT_TRUE(tools::UpdateAddress().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(tools::UpdateAddress().endsWith(QStringLiteral("/soft/Velmora.exe")));
    // The update address decides; with no network nothing arrives.
    w.show();
    w.cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(testenv::network().fetched, QStringList{tools::UpdateAddress()});
    EXPECT_EQ(w.Label5->text(), Frmmm::failedText());
    w.cool_Click(Frmmm::CloseButton);
    EXPECT_FALSE(w.isVisible());
}

TEST(UpdateParts, LocalFileAndDigest)
{
    EXPECT_EQ(tools::LocalUpdateFile(QStringLiteral("/opt/a,b/Velmora.bin")), QStringLiteral("/opt/a,b/Velmora.e-e"));
    EXPECT_EQ(tools::LocalUpdateFile(QStringLiteral("/velmora")), QStringLiteral("/velmora.e-e"));
    const QByteArray hex = QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex();
    EXPECT_TRUE(tools::DigestMatches("abc", hex));
    EXPECT_TRUE(tools::DigestMatches("abc", "  " + hex.toUpper() + " *file\r\n"));
    EXPECT_FALSE(tools::DigestMatches("abd", hex));
    EXPECT_FALSE(tools::DigestMatches("abc", hex.left(63)));
}

// The real helper: waits for an ended process, then starts a program whose
// path has blanks, quotes and a command in it, from its own folder.
TEST(UpdateRestart, HelperStartsTheProgramWhosePathIsQuoted)
{
    const QString folder = testenv::tempDir() + QStringLiteral("/it's \"new\" $(touch pwned) & co");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/velmora; rm -rf x");
    ASSERT_TRUE(testenv::writeFile(program, "#!/bin/sh\npwd > started\n"));
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_TRUE(tools::RestartAfterExit(pid, program, folder));
    const QString marker = folder + QStringLiteral("/started");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, testenv::WaitMs));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QString::fromLocal8Bit(testenv::readFile(marker)).trimmed() == folder; },
                                testenv::WaitMs));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pwned")));
}

} // namespace
