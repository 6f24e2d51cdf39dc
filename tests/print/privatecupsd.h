#pragma once
// A print service of a test's own (as root only): a cupsd with its own
// configuration, spool and socket in a folder of the test's, and one queue
// printing to /dev/null. The test stops and starts it as it likes, and
// points this program's print system at it; the machine's own print
// service is never touched. The service dies with the test's process, and
// the next one sweeps what a killed test left: its folder, and a service
// still running from it.
#include "common/children.h"
#include "platform/modules.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cupstest {

class PrivateCupsd {
public:
    const QString queue = QStringLiteral("VelmoraPrivate");

    PrivateCupsd()
    {
        QDir root(dir_.path());
        for (const char* sub : {"spool", "cache", "state", "log", "tmp"})
            root.mkpath(QLatin1String(sub));
        // The filters run as the print system's own user.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
        ::chmod(QFile::encodeName(root.filePath("tmp")).constData(), 01777);
        socket_ = root.filePath(QStringLiteral("cups.sock"));
        write(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1\nLogLevel warn\nWebInterface No\n"
                                                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                                           "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n")
                                                .arg(socket_));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\n")
                  .arg(dir_.path()));
    }
    ~PrivateCupsd()
    {
        leave();
        stop();
    }
    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    // Starts the service and, the first time, adds its queue; true once it
    // answers.
    bool start()
    {
        // In the foreground (-f): the service is this child itself, which
        // dies with the test.
        pid_ = testenv::startChild(QStringLiteral("cupsd"), {"-f", "-c", dir_.filePath("cupsd.conf"), "-s",
                                                             dir_.filePath("cups-files.conf")});
        if (pid_ <= 0)
            return false;
        const QDeadlineTimer deadline(20000);
        bool running = true;
        while (!answers() && !deadline.hasExpired() && (running = ::waitpid(pid_, nullptr, WNOHANG) == 0))
            QThread::msleep(50);
        if (!running) {
            pid_ = 0; // it has ended, and its number may be another's now
            return false;
        }
        if (!answers())
            return false;
        if (!added_)
            added_ = QProcess::execute("lpadmin", {"-h", socket_, "-p", queue, "-E", "-v", "file:/dev/null", "-P",
                                                   "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
                     == 0;
        return added_;
    }

    // Stops the service as its system would (a stopped one is let go on
    // first), and waits until it has gone.
    void stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        ::kill(pid_, SIGCONT);
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
        pid_ = 0;
        paused_ = false;
    }

    // The service hangs as a stopped process does (SIGSTOP), and goes on
    // (SIGCONT); stop() lets a paused service go on first. True while it
    // is paused.
    void pause()
    {
        if (pid_ > 0 && ::kill(pid_t(pid_), SIGSTOP) == 0)
            paused_ = true;
    }
    void resume()
    {
        if (pid_ > 0 && paused_)
            ::kill(pid_t(pid_), SIGCONT);
        paused_ = false;
    }
    bool paused() const { return paused_; }

    // The service's folder (its configuration, spool and socket) and its
    // process (0 while it is not running).
    QString folder() const { return dir_.path(); }
    pid_t pid() const { return pid_; }

    // Removes what the services of tests killed before left behind: a
    // folder of ours (by its name and owner) whose test has ended, and a
    // service still running from that folder's configuration. A test
    // still running keeps its own.
    static void sweep()
    {
        const QRegularExpression ours(QStringLiteral("^velmora-cupsd-(\\d+-\\d+)-[^/]+$"));
        const QFileInfoList found = QDir(QDir::tempPath())
                                        .entryInfoList({QStringLiteral("velmora-cupsd-*")},
                                                       QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QFileInfo& folder : found) {
            const QRegularExpressionMatch name = ours.match(folder.fileName());
            struct stat owner {};
            if (!name.hasMatch() || ::lstat(QFile::encodeName(folder.absoluteFilePath()).constData(), &owner) != 0
                || !S_ISDIR(owner.st_mode) || owner.st_uid != ::geteuid())
                continue;
            const qint64 test = name.captured(1).section(QLatin1Char('-'), 0, 0).toLongLong();
            if (test > 0 && processTag(pid_t(test)) == name.captured(1))
                continue; // its test is still running
            const QString config = folder.absoluteFilePath() + QStringLiteral("/cupsd.conf");
            for (const pid_t left : servicesOf(config)) {
                ::kill(left, SIGKILL);
                gone(left);
            }
            QDir(folder.absoluteFilePath()).removeRecursively();
        }
    }

    // This program's print system asks this service from now on (threads
    // that have asked the machine's own keep asking it).
    void use()
    {
        qputenv("CUPS_SERVER", QFile::encodeName(socket_));
        setServer(nullptr);
    }
    void leave()
    {
        qunsetenv("CUPS_SERVER");
        setServer(nullptr);
    }

private:
    // The template of a new service's folder, once what killed tests left
    // is swept: named after this test's process.
    static QString sweptFolder()
    {
        sweep();
        return QDir::tempPath() + QStringLiteral("/velmora-cupsd-%1-XXXXXX").arg(processTag(::getpid()));
    }
    // A process told apart from a later one of the same number: its pid
    // and when it started (empty when there is no such process).
    static QString processTag(pid_t pid)
    {
        const QByteArray stat = readProc(pid, "stat");
        const qsizetype end = stat.lastIndexOf(')');
        if (end < 0)
            return {};
        // The fields after the name, from the state on; the start is the 22nd field.
        const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
        return fields.size() > 19 ? QStringLiteral("%1-%2").arg(pid).arg(QString::fromLatin1(fields[19])) : QString();
    }
    static QByteArray readProc(pid_t pid, const char* what)
    {
        QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Our cupsd processes started with the configuration `config`.
    static std::vector<pid_t> servicesOf(const QString& config)
    {
        std::vector<pid_t> pids;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const pid_t pid = pid_t(entry.toInt(&number));
            struct stat owner {};
            if (!number || ::stat(QFile::encodeName(QStringLiteral("/proc/") + entry).constData(), &owner) != 0
                || owner.st_uid != ::geteuid())
                continue;
            const QList<QByteArray> words = readProc(pid, "cmdline").split('\0');
            const qsizetype c = words.indexOf(QByteArray("-c"));
            if (!words.isEmpty() && words[0].endsWith("cupsd") && c > 0 && c + 1 < words.size()
                && words[c + 1] == QFile::encodeName(config))
                pids.push_back(pid);
        }
        return pids;
    }
    // Waits until the killed process `pid` has ended (a child of ours
    // that has ended but is not yet waited for counts).
    static void gone(pid_t pid)
    {
        for (int look = 0; look < 60000; ++look) {
            const QByteArray stat = readProc(pid, "stat");
            const qsizetype end = stat.lastIndexOf(')');
            if (end < 0 || stat.mid(end + 2, 1) == "Z")
                return;
            ::usleep(1000);
        }
    }

    bool answers() const
    {
        QProcess lpstat;
        lpstat.start(QStringLiteral("lpstat"), {"-h", socket_, "-r"});
        lpstat.waitForFinished(10000);
        return lpstat.readAllStandardOutput().contains("is running");
    }
    void write(const QString& name, const QString& text)
    {
        QFile f(dir_.filePath(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(text.toUtf8());
    }
    static void setServer(const char* server)
    {
        using SetServer = void(const char*);
        if (SetServer* set = platform::libraryFunction<SetServer>("cups", "2", "cupsSetServer"))
            set(server);
    }

    QTemporaryDir dir_{sweptFolder()};
    QString socket_;
    pid_t pid_ = 0;
    bool added_ = false;
    std::atomic<bool> paused_{false};
};

} // namespace cupstest
