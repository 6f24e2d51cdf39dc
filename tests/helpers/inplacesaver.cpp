// Saves a file in place as the designer does when the file's folder takes no
// new file, and stops half-way so that a test can kill it there:
//   inplacesaver <kept-copies folder> <file> <file holding the new content>
// Prints "half" once half of the new content is written and on the disk,
// then waits until it is killed.
#include "platform/safefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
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
    QString error;
    platform::writeInPlaceKeepingCopy(args[2], QFileInfo(args[2]).absolutePath(),
                                      [&](QIODevice& out, QString*) {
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
                                      &error);
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    return 1;
}
