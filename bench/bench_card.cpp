// A busy card: 200 objects, 8 of them logos of 1000 x 1000 pixels.
//   BM_SaveAndReadCard   write the card file and read it back into a card
//   BM_SaveCard, BM_ReadCard  the two halves on their own
//   BM_SaveFloor         the least a save must do: encode the 8 logos as BMP into the
//                        file, write the rest of its bytes, sync, rename and sync the
//                        folder (so that the new file survives a power loss)
//   BM_ReadFloor         the least a read must do: read the file's bytes and decode
//                        the 8 logos into images that all stay alive. The bytes are
//                        read into memory, as the reader must (a mapped file that
//                        shrinks under it would end the program), into a buffer
//                        of their own that goes once the logos are decoded
//   BM_SaveObjects/N     save a card of N objects and no pictures (the busy card's mix)
//   BM_SaveOpenedObjects/N  save that card as read from its file, as the designer saves
//                        an opened card (its colour blocks keep what their file said)
//   BM_SaveObjectsFloor/N  write the same bytes, sync, rename and sync the folder
//   BM_ReadObjects/N     read that card's file into a card
// The busy-card file benchmarks run twice: /0 as they come, /1 with the heap trimmed
// before each step, as the designer's once-a-second trim leaves it between
// a user's commands. The canvas paint of cards like this one is
// BM_PaintCanvas in bench_paint.cpp.
#include "benchcards.h"
#include "document/bmpwriter.h"
#include "document/cardfile.h"
#include "document/creators.h"
#include "document/picturebytes.h"
#include "platform/memtrim.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int LogoCount = 8;

// Commits `f` and syncs the folder of `path`, as the save does.
bool commitAndSyncFolder(QSaveFile& f, const QString& path)
{
    if (!f.commit())
        return false;
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}
constexpr int ObjectCount = 200;

const doc::CardDocument& busyCard()
{
    static doc::CardDocument m = [] {
        doc::CardDocument c;
        buildBusyCard(c, ObjectCount, makeLogo);
        return c;
    }();
    return m;
}

void BM_SaveAndReadCard(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.kvx"));
    const doc::CardDocument& card = busyCard();
    for (auto _ : state) {
        QString error;
        if (!doc::WriteCardFile(card, path, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        doc::CardDocument back;
        if (!doc::ReadCardFile(path, back, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(back.ZCount());
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveAndReadCard)->Unit(benchmark::kMillisecond);

// The heap as the designer leaves it between commands, when the benchmark's argument asks for it.
void trimIfAsked(benchmark::State& state)
{
    if (state.range(0) == 0)
        return;
    state.PauseTiming();
    platform::TrimWorkingSet();
    state.ResumeTiming();
}

// The busy card's file, its logos and where each logo's bytes lie in it.
struct BusyFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("busy.kvx"));
    std::vector<QImage> logos;
    std::vector<std::pair<qsizetype, qsizetype>> logoAt; // offset, length
    QByteArray rest;                                     // the file without the logos' bytes

    BusyFile()
    {
        QString error;
        if (!doc::WriteCardFile(busyCard(), path, &error))
            qFatal("%s", qPrintable(error));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        const QByteArray bytes = f.readAll();
        qsizetype from = 0;
        for (int i = 0; i < LogoCount; ++i) {
            logos.push_back(makeLogo(i));
            const QByteArray bmp = doc::pictureToBytes(logos.back());
            const qsizetype at = bytes.indexOf(bmp, from);
            logoAt.emplace_back(at, bmp.size());
            rest += bytes.mid(from, at - from);
            from = at + bmp.size();
        }
        rest += bytes.mid(from);
    }
};

void BM_SaveCard(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.kvx"));
    const doc::CardDocument& card = busyCard();
    for (auto _ : state) {
        trimIfAsked(state);
        QString error;
        if (!doc::WriteCardFile(card, path, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
}
BENCHMARK(BM_SaveCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SaveFloor(benchmark::State& state)
{
    const BusyFile busy;
    for (auto _ : state) {
        trimIfAsked(state);
        QSaveFile f(busy.path);
        f.open(QIODevice::WriteOnly);
        f.write(busy.rest);
        for (const QImage& logo : busy.logos)
            doc::writeBmp(logo, f);
        if (!commitAndSyncFolder(f, busy.path)) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadCard(benchmark::State& state)
{
    const BusyFile busy;
    for (auto _ : state) {
        trimIfAsked(state);
        doc::CardDocument back;
        QString error;
        if (!doc::ReadCardFile(busy.path, back, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(back.ZCount());
    }
}
BENCHMARK(BM_ReadCard)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadFloor(benchmark::State& state)
{
    const BusyFile busy;
    for (auto _ : state) {
        trimIfAsked(state);
        QFile f(busy.path);
        f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        QByteArray file(f.size(), Qt::Uninitialized);
        for (qint64 done = 0; done < file.size();) {
            const qint64 got = f.read(file.data() + done, file.size() - done);
            if (got <= 0) {
                state.SkipWithError("read failed");
                return;
            }
            done += got;
        }
        const char* bytes = file.constData();
        std::vector<QImage> alive;
        alive.reserve(busy.logoAt.size());
        for (const auto& [at, length] : busy.logoAt)
            alive.push_back(doc::pictureFromBytes(QByteArray::fromRawData(bytes + at, length)));
        // The buffer goes once the logos are decoded, before them, as the
        // reader's goes when it returns the card.
        file = QByteArray();
        benchmark::DoNotOptimize(alive.back().constBits());
    }
}
BENCHMARK(BM_ReadFloor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A card of `objects` objects without pictures, and its file.
struct ObjectFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("objects.kvx"));
    doc::CardDocument card;
    QByteArray bytes;

    explicit ObjectFile(int objects)
    {
        buildBusyCard(card, objects, {});
        QString error;
        if (!doc::WriteCardFile(card, path, &error))
            qFatal("%s", qPrintable(error));
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        bytes = f.readAll();
    }
};

void objectCounts(benchmark::internal::Benchmark* b)
{
    for (int n : {1000, 10000, 32767})
        b->Arg(n);
    b->Unit(benchmark::kMillisecond);
}

void BM_SaveObjects(benchmark::State& state)
{
    const ObjectFile file(int(state.range(0)));
    for (auto _ : state) {
        QString error;
        if (!doc::WriteCardFile(file.card, file.path, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
    state.counters["bytes"] = double(file.bytes.size());
}
BENCHMARK(BM_SaveObjects)->Apply(objectCounts);

void BM_SaveOpenedObjects(benchmark::State& state)
{
    const ObjectFile file(int(state.range(0)));
    doc::CardDocument opened;
    QString error;
    if (!doc::ReadCardFile(file.path, opened, &error)) {
        state.SkipWithError(error.toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        if (!doc::WriteCardFile(opened, file.path, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(file.path).size());
}
BENCHMARK(BM_SaveOpenedObjects)->Apply(objectCounts);

void BM_SaveObjectsFloor(benchmark::State& state)
{
    const ObjectFile file(int(state.range(0)));
    for (auto _ : state) {
        QSaveFile f(file.path);
        f.open(QIODevice::WriteOnly);
        f.write(file.bytes);
        if (!commitAndSyncFolder(f, file.path)) {
            state.SkipWithError("commit failed");
            break;
        }
    }
}
BENCHMARK(BM_SaveObjectsFloor)->Apply(objectCounts);

void BM_ReadObjects(benchmark::State& state)
{
    const ObjectFile file(int(state.range(0)));
    for (auto _ : state) {
        doc::CardDocument back;
        QString error;
        if (!doc::ReadCardFile(file.path, back, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(back.ZCount());
    }
}
BENCHMARK(BM_ReadObjects)->Apply(objectCounts);

} // namespace
