// The settings file as the designer window meets it at its start: a pipe or
// a link to one in its place, a damaged file, a file of megabytes, a pipe
// where its lock goes, a file where its folder belongs.
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "designerwindow.h"
#include "platform/prompts.h"
#include "platform/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <gtest/gtest.h>

#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString option(const QString& key) { return platform::GetSetting(platform::RegAppName, QStringLiteral("Options"), key); }
bool setOption(const QString& key, const QString& v)
{
    return platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), key, v);
}

QStringList prompts()
{
    QStringList p;
    for (const auto& a : testenv::prompts().asked)
        p << a.prompt;
    return p;
}

// Answers a program that opens `fifo` to read it with an empty pipe, so
// that such a program goes on (and the test fails) instead of waiting for
// ever; given up when the object ends.
class PipeWriter {
public:
    explicit PipeWriter(QString fifo) : fifo_(std::move(fifo))
    {
        thread_ = std::thread([this] {
            const int fd = ::open(QFile::encodeName(fifo_).constData(), O_WRONLY);
            if (fd >= 0)
                ::close(fd);
        });
    }
    ~PipeWriter()
    {
        // A reader of our own releases the writer if nobody else came.
        const int fd = ::open(QFile::encodeName(fifo_).constData(), O_RDONLY | O_NONBLOCK);
        thread_.join();
        if (fd >= 0)
            ::close(fd);
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

private:
    QString fifo_;
    std::thread thread_;
};

bool isFifo(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

// A pipe, or a link to one, is never opened: the window starts on the usual
// values, says once that the file cannot be used, keeps this run's settings
// and leaves the pipe where it is.
TEST(SettingsFile, APipeOrALinkToOneIsNeitherReadNorReplaced)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    const QString fifo = testenv::tempDir() + QStringLiteral("/pipe");
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link to a pipe" : "a pipe");
        testenv::reset();
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(QFile::exists(fifo) || mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        ASSERT_TRUE(link ? QFile::link(fifo, file) : ::rename(QFile::encodeName(fifo).constData(), QFile::encodeName(file).constData()) == 0);
        platform::reloadSettings();
        {
            PipeWriter writer(link ? fifo : file);
            auto w = showDesigner();
            const QStringList told = prompts();
            ASSERT_EQ(told.size(), 1) << told.join(u'|').toStdString();
            EXPECT_EQ(told[0], QStringLiteral("设置文件“%1”不能使用：这不是一个普通文件（是管道）。\n"
                                              "程序将使用默认设置，本次所做的设置不会被保存。")
                                   .arg(file));
            EXPECT_FALSE(setOption(QStringLiteral("水平间隔"), QStringLiteral("12")));
            EXPECT_EQ(option(QStringLiteral("水平间隔")), QStringLiteral("12"));
            EXPECT_EQ(prompts().size(), 1);
        }
        EXPECT_TRUE(isFifo(file));
        EXPECT_EQ(QFileInfo(file).isSymLink(), link);
        QFile::remove(file);
        if (!link) {
            ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        }
    }
}

// A file of settings with damaged keys is read as far as it goes; writes
// replace it with a sound one without a word.
TEST(SettingsFile, ADamagedKeyIsLeftOutByTheNextWrite)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(testenv::writeFile(file, "[Options]\n水平间隔=7\n\"坏的=1\nk\\=1\n"));
    platform::reloadSettings();
    auto w = showDesigner();
    EXPECT_EQ(option(QStringLiteral("水平间隔")), QStringLiteral("7"));
    EXPECT_TRUE(setOption(QStringLiteral("输出份数"), QStringLiteral("3")));
    EXPECT_TRUE(setOption(QStringLiteral("输出份数"), QStringLiteral("4")));
    platform::reloadSettings();
    EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("4"));
    EXPECT_EQ(option(QStringLiteral("水平间隔")), QStringLiteral("7"));
    QSettings written(file, QSettings::IniFormat);
    EXPECT_EQ(written.allKeys().size(), 2) << written.allKeys().join(u' ').toStdString();
    EXPECT_EQ(written.status(), QSettings::NoError);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
}

// A settings file whose lines are not all settings (a note, a list of
// accounts), there or behind a link, is not the program's: read as far as
// it goes, never rewritten. The first write says why, once, and what is set
// holds for this run, as for a read-only file.
TEST(SettingsFile, AFileOfOtherLinesIsNotRewritten)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    const struct {
        const char* what;
        QByteArray bytes;
        bool link;
        int line; // the first line that is no setting
        QString read; // what it holds for "Options"/"水平间隔"
    } cases[] = {
        {"a link to a note", "买牛奶\n周三 10:00 开会\n", true, 1, {}},
        {"a file of accounts", "root:x:0:0:root:/root:/bin/bash\nuser:x:1000:1000::/home/user:/bin/sh\n", false, 1, {}},
        {"settings, then other lines", "[Options]\r\n; 注释\r\n\r\n水平间隔=7\r\nroot:x:0:0\r\n", false, 5,
         QStringLiteral("7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        QDir().mkpath(QFileInfo(file).absolutePath());
        const QString target = c.link ? testenv::tempDir() + QStringLiteral("/备忘.txt") : file;
        ASSERT_TRUE(testenv::writeFile(target, c.bytes));
        ASSERT_TRUE(!c.link || QFile::link(target, file));
        const auto unlink = qScopeGuard([&] { QFile::remove(file); });
        platform::reloadSettings();
        auto w = showDesigner();
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
        EXPECT_EQ(option(QStringLiteral("水平间隔")), c.read);
        EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("3")));
        EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("4")));
        EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("4"));
        const QString where = c.link ? QStringLiteral("它是指向“%1”的链接，那个文件").arg(QFileInfo(target).canonicalFilePath())
                                     : QStringLiteral("文件");
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("设置无法保存到“%1”（%2的第 %3 行不是设置，不是本程序的设置文件，没有改写它）。\n"
                                                        "本次所做的设置在下次启动程序时将会丢失。")
                                             .arg(file, where)
                                             .arg(c.line)});
        EXPECT_EQ(testenv::readFile(target), c.bytes);
        EXPECT_EQ(QFileInfo(file).isSymLink(), c.link);
    }
}

// A link to a settings file (kept with the user's other configuration
// files) is written through: the link stays, the file it leads to takes
// the settings.
TEST(SettingsFile, ALinkToASettingsFileIsWrittenThrough)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    const QString target = testenv::tempDir() + QStringLiteral("/dotfiles-vlmora.ini");
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(testenv::writeFile(target, "; 我的设置\n[Options]\nYesNOTops=0\n"));
    ASSERT_TRUE(QFile::link(target, file));
    const auto unlink = qScopeGuard([&] { QFile::remove(file); });
    platform::reloadSettings();
    auto w = showDesigner();
    EXPECT_TRUE(setOption(QStringLiteral("输出份数"), QStringLiteral("3")));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(file).isSymLink());
    QSettings written(target, QSettings::IniFormat);
    EXPECT_EQ(written.value(QStringLiteral("Options/YesNOTops")).toString(), QStringLiteral("0"));
    EXPECT_EQ(written.value(QStringLiteral("Options/输出份数")).toString(), QStringLiteral("3"));
}

// A settings file far larger than any the program writes is neither read
// nor written: the window starts on the usual values and says so once, and
// the file stays byte for byte.
TEST(SettingsFile, AFileOfMegabytesIsLeftAsItIs)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QByteArray big = "[Options]\ncolorNO=3\n";
    while (big.size() < 2 * 1024 * 1024)
        big += "; " + QByteArray(1000, 'x') + '\n';
    ASSERT_TRUE(testenv::writeFile(file, big));
    platform::reloadSettings();
    auto w = showDesigner();
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("设置文件“%1”不能使用：文件有 2.0 MB，远大于本程序写的设置文件（只有几 KB），"
                                                    "不是本程序的设置文件。\n程序将使用默认设置，本次所做的设置不会被保存。")
                                         .arg(file)});
    EXPECT_TRUE(option(QStringLiteral("colorNO")).isNull());
    EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("3")));
    EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("3"));
    EXPECT_EQ(prompts().size(), 1);
    EXPECT_EQ(testenv::readFile(file), big);
}

// A pipe where the lock file of the settings goes: a write never opens it
// (it would wait for ever); it is refused with a message naming the lock,
// once, the value holds for this run and the pipe stays.
TEST(SettingsFile, APipeWhereTheLockGoesIsNeverOpened)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    const QString lock = file + QStringLiteral(".lock");
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(testenv::writeFile(file, "[Options]\nYesNOTops=0\n"));
    ASSERT_EQ(mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    const auto removeLock = qScopeGuard([&] { QFile::remove(lock); });
    platform::reloadSettings();
    {
        PipeWriter writer(lock);
        auto w = showDesigner();
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
        EXPECT_EQ(option(QStringLiteral("YesNOTops")), QStringLiteral("0"));
        EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("3")));
        EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("4")));
        EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("4"));
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("设置无法保存到“%1”（锁文件“%2”：这不是一个普通文件（是管道））。\n"
                                                        "本次所做的设置在下次启动程序时将会丢失。")
                                             .arg(file, lock)});
    }
    EXPECT_TRUE(isFifo(lock));
    EXPECT_EQ(testenv::readFile(file), "[Options]\nYesNOTops=0\n");
}

// A file where the settings' folder belongs: the write fails and says why,
// not with an error number left over from a step that succeeded.
TEST(SettingsFile, AFileWhereTheFolderBelongsIsNamed)
{
    const QString blocked = testenv::tempDir() + QStringLiteral("/vlmora");
    ASSERT_TRUE(testenv::writeFile(blocked, "not a folder"));
    const QString before = QFileInfo(platform::settingsFile(platform::RegAppName)).absolutePath();
    platform::setSettingsFolder(blocked);
    struct Back {
        QString folder;
        ~Back() { platform::setSettingsFolder(folder); }
    } back{before};
    auto w = showDesigner();
    EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("3")));
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_EQ(prompts()[0], QStringLiteral("设置无法保存到“%1/vlmora.ini”（“%1”是一个文件，不是文件夹）。\n"
                                           "本次所做的设置在下次启动程序时将会丢失。")
                                .arg(blocked));
    EXPECT_EQ(testenv::readFile(blocked), "not a folder");
}

// A settings file or lock file marked read-only keeps its mark and its
// bytes, for the administrator too (who could write it): the write is
// refused with the message naming it, once, and the value holds for this run.
TEST(SettingsFile, AReadOnlyFileOrLockKeepsItsMark)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    const QString lock = file + QStringLiteral(".lock");
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const struct {
        const char* what;
        QString marked;
        QString why;
    } cases[] = {
        {"the settings file", file, QStringLiteral("文件是只读的")},
        {"its lock file", lock, QStringLiteral("锁文件“%1”是只读的").arg(lock)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::reset();
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(testenv::writeFile(file, "[Options]\nYesNOTops=0\n"));
        ASSERT_TRUE(c.marked == file || testenv::writeFile(lock, ""));
        ASSERT_TRUE(QFile::setPermissions(c.marked, readOnly));
        const auto unmark = qScopeGuard([&] {
            QFile::setPermissions(c.marked, readOnly | QFile::WriteOwner);
            QFile::remove(lock);
        });
        platform::reloadSettings();
        auto w = showDesigner();
        EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
        EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("3")));
        EXPECT_FALSE(setOption(QStringLiteral("输出份数"), QStringLiteral("4")));
        EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("4"));
        EXPECT_EQ(prompts(), QStringList{QStringLiteral("设置无法保存到“%1”（%2）。\n"
                                                        "本次所做的设置在下次启动程序时将会丢失。")
                                             .arg(file, c.why)});
        EXPECT_EQ(testenv::readFile(file), "[Options]\nYesNOTops=0\n");
        EXPECT_FALSE(QFile::permissions(c.marked) & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    }
}
