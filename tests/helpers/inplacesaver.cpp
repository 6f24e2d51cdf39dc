// Saves a file in place as the designer does when the file's folder takes no
// new file, and stops where a test wants it stopped:
//   inplacesaver [--picture] <kept-copies folder> <file> <file holding the new content> [<step>]
// Without a step it prints "half" once half of the new content is written
// and on the disk, then waits until it is killed. With a step (the number of
// a platform::InPlaceStep) it kills itself there with SIGKILL, as a power
// cut or a kill would stop it: nothing of the program runs after it.
// With --picture the file is a picture, as the bitmap export saves one.
// It dies with the program that started it (a test that fails or crashes
// leaves no saver behind).
#include "platform/safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
platform::InPlaceStep g_killAt{};

void killHere(platform::InPlaceStep step)
{
    if (step == g_killAt)
        ::raise(SIGKILL);
}
} // namespace

int main(int argc, char** argv)
{
    const pid_t starter = ::getppid();
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != starter)
        return 5; // the starter is already gone
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool picture = args.size() > 1 && args[1] == QStringLiteral("--picture");
    if (picture)
        args.removeAt(1);
    if (args.size() != 4 && args.size() != 5)
        return 2;
    if (geteuid() == 0) {
        // Root writes into any folder: it drops that, so that the folder
        // refuses new files as it does for a user.
        __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2];
        if (syscall(SYS_capget, &head, caps) != 0)
            return 3;
        caps[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        if (syscall(SYS_capset, &head, caps) != 0)
            return 3;
    }
    platform::setKeptCopiesFolder(args[1]);
    QFile source(args[3]);
    if (!source.open(QIODevice::ReadOnly))
        return 4;
    const QByteArray fresh = source.readAll();
    const bool halfWay = args.size() == 4;
    if (!halfWay) {
        g_killAt = platform::InPlaceStep(args[4].toInt());
        platform::setInPlaceStepHook(killHere);
    }
    QString error;
    const bool saved = platform::writeInPlaceKeepingCopy(
        args[2], QStringLiteral("文件夹“%1”不能写入").arg(QFileInfo(args[2]).absolutePath()), fresh.size(),
        [&](QIODevice& out, QString*) {
            if (!halfWay)
                return out.write(fresh) == fresh.size();
            auto& file = static_cast<QFileDevice&>(out);
            const QByteArray half = fresh.left(fresh.size() / 2);
            if (file.write(half) != half.size() || !file.flush())
                return false;
            ::fdatasync(file.handle());
            std::fputs("half\n", stdout);
            std::fflush(stdout);
            for (;;)
                ::pause();
        },
        &error, picture ? platform::KeptKind::Picture : platform::KeptKind::Card);
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return saved ? 0 : 1;
}
