#pragma once
// A print service of a test's own (as root only): a cupsd with its own
// configuration, spool and socket in a folder of the test's, and one queue
// printing to /dev/null. The test stops and starts it as it likes, and
// points this program's print system at it; the machine's own print
// service is never touched.
#include "platform/modules.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <csignal>
#include <sys/stat.h>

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
        if (!QProcess::startDetached(QStringLiteral("cupsd"),
                                     {"-f", "-c", dir_.filePath("cupsd.conf"), "-s", dir_.filePath("cups-files.conf")},
                                     dir_.path(), &pid_))
            return false;
        const QDeadlineTimer deadline(20000);
        while (!answers() && !deadline.hasExpired())
            QThread::msleep(50);
        if (!answers())
            return false;
        if (!added_)
            added_ = QProcess::execute("lpadmin", {"-h", socket_, "-p", queue, "-E", "-v", "file:/dev/null", "-P",
                                                   "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"})
                     == 0;
        return added_;
    }

    // Stops the service as its system would, and waits until it has gone.
    void stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_t(pid_), SIGTERM);
        const QDeadlineTimer deadline(20000);
        while (::kill(pid_t(pid_), 0) == 0 && !deadline.hasExpired())
            QThread::msleep(20);
        pid_ = 0;
    }

    // The service hangs as a stopped process does (SIGSTOP), and goes on
    // (SIGCONT): a test that pauses it resumes it before its end, or the
    // service does not stop. True while it is paused.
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

    QTemporaryDir dir_;
    QString socket_;
    qint64 pid_ = 0;
    bool added_ = false;
    std::atomic<bool> paused_{false};
};

} // namespace cupstest
