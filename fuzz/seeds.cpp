// Writes the large seed cards of the fuzz runs into the folder given as the
// argument: the benchmark's busy card (busy.kvx, 200 objects with 8 logos of
// 1000 x 1000 pixels) and a card of the most objects a file holds
// (objects.kvx, 32767 objects of every kind). They are made at test time,
// not kept in the repository.
#include "../bench/benchcards.h"
#include "document/cardfile.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    doc::CardDocument busy;
    buildBusyCard(busy, 200, makeLogo);
    doc::CardDocument most;
    QImage logo(16, 16, QImage::Format_RGB32);
    logo.fill(0x3366CC);
    buildBusyCard(most, doc::MaxCardItems, [&logo](int) { return logo; });
    QString error;
    for (const auto& [name, card] : {std::pair{"busy.kvx", &busy}, std::pair{"objects.kvx", &most}}) {
        if (!doc::WriteCardFile(*card, out.filePath(QString::fromLatin1(name)), &error)) {
            std::fprintf(stderr, "%s: %s\n", name, qPrintable(error));
            return 1;
        }
    }
    return 0;
}
