#pragma once
// The CUPS test queue (cups-pdf): jobs printed through the real print
// system, found again by their job numbers as PDF files, and read with
// poppler's tools. The queue is "VelmoraTestPDF", or the one
// VELMORA_TEST_QUEUE names (test.sh gives each run a queue of its own).
//
// Without the queue the tests skip, unless VELMORA_EXPECT_TEST_PRINTER is
// set (test.sh sets it when it starts the queue, as root and in CI): then a
// missing queue is a failure, so a broken print set-up cannot pass unseen.
#include "common/printjobs.h"
#include "platform/printers.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace cupstest {

inline const QString Queue = qEnvironmentVariable("VELMORA_TEST_QUEUE", QStringLiteral("VelmoraTestPDF"));

// The name of a queue a test adds for itself: ending in the test program's
// process id, so that a later test run removes it once the program has ended
// without removing it (scripts/cups-test-printer.sh).
inline QString privateQueueName(const char* kind)
{
    return QStringLiteral("VelmoraTest%1-pid%2").arg(QLatin1String(kind)).arg(getpid());
}

inline bool queueExpected() { return !qEnvironmentVariableIsEmpty("VELMORA_EXPECT_TEST_PRINTER"); }

inline bool queueReady()
{
    return platform::printerService().printerNames().contains(Queue)
           && !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

#define REQUIRE_TEST_QUEUE()                                                                                  \
    do {                                                                                                      \
        if (!cupstest::queueReady()) {                                                                        \
            if (cupstest::queueExpected())                                                                    \
                FAIL() << "the CUPS test queue " << qPrintable(cupstest::Queue)                               \
                       << " (or poppler-utils) is missing";                                                   \
            GTEST_SKIP() << "the CUPS test printer is not running";                                           \
        }                                                                                                     \
    } while (0)

inline QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The system's printers, with the number of every job that reached the
// queue; `afterJob` runs after each page with the number of pages so far.
struct RecordingPrinters : testenv::ForwardingPrinters {
    std::vector<int> jobs; // 0 for a page that did not reach its printer
    std::function<void(int pages)> afterJob;
    // Runs in a run's page painter once the page is painted, on the thread
    // that paints it.
    std::function<void()> afterPaint;

    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        jobs.push_back(real.printPage(job, paint));
        if (afterJob)
            afterJob(int(jobs.size()));
        return jobs.back();
    }
    // The system's own run (pages sent while the next is painted), its job
    // numbers recorded when it finishes.
    std::unique_ptr<platform::PrintRun> startRun() override
    {
        struct Run : testenv::ForwardingRun {
            RecordingPrinters& owner;
            int pages = 0;
            explicit Run(RecordingPrinters& o) : ForwardingRun(o.real.startRun()), owner(o) {}
            void printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
            {
                if (owner.afterPaint) {
                    inner->printPage(job, [&](QPainter& p, int dpi) {
                        paint(p, dpi);
                        owner.afterPaint();
                    });
                } else {
                    inner->printPage(job, paint);
                }
                if (owner.afterJob)
                    owner.afterJob(++pages);
            }
            std::vector<int> finish(const std::function<bool()>& giveUp) override
            {
                const std::vector<int> ids = inner->finish(giveUp);
                owner.jobs.insert(owner.jobs.end(), ids.begin(), ids.end());
                return ids;
            }
        };
        return std::make_unique<Run>(*this);
    }
};

// Installs itself as the printer service for its life and removes the PDF
// files of its jobs at the end.
struct QueueJobs : RecordingPrinters {
    QueueJobs() { platform::setPrinterService(this); }
    ~QueueJobs() override
    {
        platform::setPrinterService(nullptr);
        for (int id : jobs)
            if (const QString pdf = id > 0 ? pdfOf(id) : QString(); !pdf.isEmpty())
                QFile::remove(pdf);
    }
    QueueJobs(const QueueJobs&) = delete;
    QueueJobs& operator=(const QueueJobs&) = delete;

    // cups-pdf writes into the printing user's ~/PDF, naming the file
    // "<title>-job_<number>.pdf".
    static QString pdfOf(int id)
    {
        const passwd* pw = getpwuid(getuid());
        const QDir out(QString::fromLocal8Bit(pw ? pw->pw_dir : "/root") + QStringLiteral("/PDF"));
        const QStringList found =
            out.entryList({QStringLiteral("*-job_%1.pdf").arg(id)}, QDir::Files, QDir::Name);
        return found.isEmpty() ? QString() : out.filePath(found.first());
    }
    // The PDF of each printed job, once the queue has finished them all.
    QStringList pdfs()
    {
        std::vector<int> printed;
        for (int id : jobs)
            if (id > 0)
                printed.push_back(id);
        EXPECT_TRUE(testenv::waitForPrintJobs(Queue, printed, 240000));
        QStringList files;
        for (int id : printed)
            files << pdfOf(id);
        return files;
    }
};

// The text layer of a PDF. The CJK faces map some characters to radicals
// (页 comes out as the radical ⻚, 片 as ⽚), so each radical is read as the
// ideograph it stands for (Unicode's EquivalentUnifiedIdeograph.txt).
inline QString pdfText(const QString& pdf)
{
    static const QHash<char32_t, char32_t> radicals = [] {
        QHash<char32_t, char32_t> map;
        QFile f(QStringLiteral("/usr/share/unicode/EquivalentUnifiedIdeograph.txt"));
        if (f.open(QIODevice::ReadOnly | QIODevice::Text))
            while (!f.atEnd()) {
                const QByteArray line = f.readLine();
                const QList<QByteArray> fields = line.split(';');
                if (line.startsWith('#') || fields.size() < 2 || fields[0].contains(".."))
                    continue;
                bool ok1 = false, ok2 = false;
                const uint from = fields[0].trimmed().toUInt(&ok1, 16);
                const uint to = fields[1].split('#').first().trimmed().toUInt(&ok2, 16);
                if (ok1 && ok2)
                    map.insert(char32_t(from), char32_t(to));
            }
        return map;
    }();
    std::u32string text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).toStdU32String();
    for (char32_t& c : text)
        c = radicals.value(c, c);
    return QString::fromStdU32String(text);
}

// The first page of a PDF in grey levels at `dpi`.
inline QImage pageImage(const QString& pdf, int dpi, bool gray = true)
{
    QTemporaryDir dir;
    // Uncompressed (PPM, or PGM in grey): a page at a high resolution is
    // read back at once, not packed and unpacked on the way.
    QStringList args = {"-r", QString::number(dpi), "-singlefile", pdf, dir.filePath("page")};
    if (gray)
        args.prepend("-gray");
    run(QStringLiteral("pdftoppm"), args);
    QImageReader::setAllocationLimit(1024); // a whole page at a high resolution
    return QImageReader(dir.filePath(gray ? "page.pgm" : "page.ppm")).read();
}

} // namespace cupstest
