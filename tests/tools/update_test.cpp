// The update window against a web server on 127.0.0.1: the status texts and
// the progress bar, the swap in a temporary program folder, a digest that
// does not match, a failure and the retry, and the swap's own failures.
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
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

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
        Frmmm::RestartArranged = false;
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
        seen << path + QLatin1Char(' ') + status(*w) + (enabled(*w, Frmmm::DownloadButton) || enabled(*w, Frmmm::CloseButton) ? QStringLiteral(" on") : QStringLiteral(" off"));
    };
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(seen, (QStringList{Path + QStringLiteral(" 开始下载文件... off"),
                                 Path + QStringLiteral(".sha256 开始下载文件... off")}));
    EXPECT_EQ(status(*w), Frmmm::doneText());
    EXPECT_TRUE(enabled(*w, Frmmm::DownloadButton));
    EXPECT_FALSE(enabled(*w, Frmmm::CloseButton));
    EXPECT_EQ(w->PercentText, QStringLiteral("100"));
    EXPECT_EQ(w->Picture2_1->Picture().pixelColor(w->Picture2_1->width() - 2, 1), QColor(0x00, 0x00, 0xC0));
    // Until the swap the new file waits beside the untouched program, and the window stays.
    EXPECT_EQ(testenv::readFile(local), fresh);
    EXPECT_EQ(testenv::readFile(program), "old program");
    w->close();
    EXPECT_TRUE(w->isVisible());

    // The swap timer's first tick puts it in place and arranges the start of the new program.
    QTRY_COMPARE(result, Frmmm::UpdateReady);
    EXPECT_EQ(status(*w), Frmmm::swappingText());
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
        QTest::qWait(100); // no swap follows
        EXPECT_EQ(testenv::readFile(program), "old program");
        EXPECT_FALSE(QFileInfo::exists(w->Text2)) << "the refused bytes never reach the disk";
        EXPECT_EQ(restart.calls, 0);
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(UpdateTest, AFailedDownloadCanBeTriedAgain)
{
    auto w = window();
    // Nothing published: the server answers 404.
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::failedText());
    EXPECT_TRUE(enabled(*w, Frmmm::DownloadButton));
    EXPECT_TRUE(enabled(*w, Frmmm::CloseButton));
    // A missing digest is a failure too.
    server.serve(Path, testenv::WebAnswer{200, fresh, {}, 1});
    w->cool_Click(Frmmm::DownloadButton);
    EXPECT_EQ(status(*w), Frmmm::failedText());
    EXPECT_EQ(testenv::readFile(program), "old program");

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

TEST_F(UpdateTest, AFailedSwapIsReportedAndTheProgramStays)
{
    publish(fresh, digestOf(fresh));
    // The program's place holds a folder with a file in it: no rename lands there.
    ASSERT_TRUE(QFile::remove(program));
    ASSERT_TRUE(QDir().mkpath(program));
    ASSERT_TRUE(testenv::writeFile(program + QStringLiteral("/keep"), "x"));
    auto w = window();
    w->cool_Click(Frmmm::DownloadButton);
    QTRY_COMPARE(status(*w), Frmmm::swapFailedText());
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("下载更新"));
    EXPECT_EQ(restart.calls, 0);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(enabled(*w, Frmmm::CloseButton));
    EXPECT_EQ(testenv::readFile(program + QStringLiteral("/keep")), "x");
}

TEST_F(UpdateTest, ARestartThatCannotStartIsReported)
{
    publish(fresh, digestOf(fresh));
    restartStarts = false;
    auto w = window();
    w->cool_Click(Frmmm::DownloadButton);
    QTRY_COMPARE(status(*w), Frmmm::installedText());
    EXPECT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(result, -1) << "the program keeps running";
    EXPECT_TRUE(enabled(*w, Frmmm::CloseButton));
    w->cool_Click(Frmmm::CloseButton);
    EXPECT_FALSE(w->isVisible());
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
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(marker), 5000);
    QTRY_COMPARE(QString::fromLocal8Bit(testenv::readFile(marker)).trimmed(), folder);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("pwned")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/pwned")));
}

} // namespace
