// A test process for a test to kill: it starts what tests start (a print
// service of its own and a save in place stopped half-way), says what it
// started, and waits until it is killed.
//   killedtest <inplacesaver> <scratch folder>
// It prints "cupsd <pid> <folder>", "saver <pid>" and "ready", a line each.
#include "common/children.h"
#include "privatecupsd.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    cupstest::PrivateCupsd service;
    if (!service.start())
        return 3;
    const QString scratch = args[2];
    const QString card = scratch + QStringLiteral("/card.kvx");
    const QString fresh = scratch + QStringLiteral("/fresh.kvx");
    for (const QString& file : {card, fresh}) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(QByteArray(4096, file == card ? 'o' : 'n')) != 4096)
            return 4;
    }
    QProcess saver;
    testenv::dieWithTest(saver);
    saver.start(args[1], {scratch + QStringLiteral("/kept"), card, fresh});
    QByteArray said;
    while (!said.contains("half") && saver.waitForReadyRead(-1))
        said += saver.readAllStandardOutput();
    if (!said.contains("half"))
        return 5;
    std::printf("cupsd %d %s\nsaver %lld\nready\n", int(service.pid()), qPrintable(service.folder()),
                saver.processId());
    std::fflush(stdout);
    for (;;)
        ::pause();
}
