// Printing through the real print system: sheets from the print window go
// to the CUPS test queue, and the PDF files it writes are measured and read
// the way a person would check the paper: where the cards and marks are,
// colour or grey, the page's shape, the text layer.
#include "common/testenv.h"
#include "cupsqueue.h"
#include "platform/settings.h"
#include "print/form2.h"
#include "print/papertable.h"
#include "printwindowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace print;
using cupstest::Queue;

namespace {

constexpr int Dpi = 600; // pages are measured at this resolution
constexpr double MmPerPx = 25.4 / Dpi;

double px(double twips) { return twips * Dpi / 1440.0; }

// Grey level at whole pixel (x, y); white outside the page.
int grey(const QImage& page, int x, int y)
{
    if (x < 0 || y < 0 || x >= page.width() || y >= page.height())
        return 255;
    return qGray(page.pixel(x, y));
}

// Where an edge between white paper and the card's grey `card` lies across
// a window of 41 pixels centred on `at` (pixel units, along x or y): the
// covered share of the window, summed, measured from the white side.
double edgeAt(const QImage& page, double at, double across, bool vertical, bool whiteFirst, int card)
{
    const int first = int(std::floor(at)) - 20;
    double covered = 0;
    for (int i = 0; i < 41; ++i) {
        double sum = 0;
        for (int r = -2; r <= 2; ++r) {
            const int along = int(across) + r * 3;
            const int g = vertical ? grey(page, first + i, along) : grey(page, along, first + i);
            sum += std::clamp((255.0 - g) / (255.0 - card), 0.0, 1.0);
        }
        covered += sum / 5;
    }
    return whiteFirst ? first + 41 - covered : first + covered;
}

// The middle of a dark line (a cut mark) across a window of 21 pixels
// centred on `at`: darkness-weighted, the card's lighter grey not counted.
double lineAt(const QImage& page, double at, double across, bool vertical)
{
    const int first = int(std::floor(at)) - 10;
    double weight = 0, sum = 0;
    for (int i = 0; i < 21; ++i) {
        const int g = vertical ? grey(page, first + i, int(across)) : grey(page, int(across), first + i);
        const double w = std::max(0, 90 - g);
        weight += w;
        sum += w * (first + i + 0.5);
    }
    return weight > 0 ? sum / weight : -1e9;
}

// A card of one grey with no objects: its edges show on the paper.
constexpr quint32 CardGrey = 0x909090;

struct Offsets {
    double maxError = 0; // mm
    double meanX = 0;    // mm, + right
    double meanY = 0;    // mm, + down
};

// Every card's four edges and its top-left and bottom-right corner marks
// on `page`, against the card slots (sheet twips from the printable area) moved
// by the printable area's corner `origin` (twips from the paper's corner).
Offsets measure(const QImage& page, const std::vector<CardSlot>& cards, QPointF origin)
{
    Offsets o;
    int nx = 0, ny = 0;
    auto add = [&](double found, double expected, bool horizontal) {
        const double e = (found - expected) * MmPerPx;
        o.maxError = std::max(o.maxError, std::abs(e));
        (horizontal ? o.meanX : o.meanY) += e;
        ++(horizontal ? nx : ny);
    };
    const double d = 28.35, arm = 170.1;
    for (const CardSlot& s : cards) {
        if (!s.Visible)
            continue;
        const double L = px(s.Left + origin.x()), T = px(s.Top + origin.y());
        const double R = px(s.Left + s.Width + origin.x()), B = px(s.Top + s.Height + origin.y());
        const double midX = (L + R) / 2, midY = (T + B) / 2;
        const int card = grey(page, int(midX), int(midY)); // the card's grey as printed
        add(edgeAt(page, L, midY, true, true, card), L, true);
        add(edgeAt(page, R, midY, true, false, card), R, true);
        add(edgeAt(page, T, midX, false, true, card), T, false);
        add(edgeAt(page, B, midX, false, false, card), B, false);
        // Corner marks: the arms' middles, 0.5 mm outside the corners.
        const double dm = px(d), half = px(arm / 2);
        add(lineAt(page, T - dm, L - dm + half, false), T - dm, false);
        add(lineAt(page, L - dm, T - dm + half, true), L - dm, true);
        add(lineAt(page, B + dm, R + dm - half, false), B + dm, false);
        add(lineAt(page, R + dm, B + dm - half, true), R + dm, true);
    }
    o.meanX /= std::max(1, nx);
    o.meanY /= std::max(1, ny);
    return o;
}

int comboIndexOfCode(const QComboBox* combo, int code)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i, Qt::UserRole).toInt() == code)
            return i;
    return -1;
}

struct CupsPrinting : testing::Test {
    void SetUp() override { printtest::freshRun(); }
};

} // namespace

TEST_F(CupsPrinting, EveryPaperPrintsItsCardsAndMarksWhereTheSheetPutsThem)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session().Printer.DeviceName = Queue;
    doc::CardDocument card;
    card.CardBackColor = CardGrey;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps);
    ASSERT_EQ(w.combo1_0->currentText(), Queue);
    w.Check1[0]->setChecked(true);

    struct Paper {
        const char* name;
        int code;
        const char* pageSize; // pdfinfo's words for the driver's sheet
    };
    for (const Paper& paper : {Paper{"A4", 9, "595 x 842 pts"}, Paper{"Letter", 1, "612 x 792 pts"},
                               Paper{"A5", 11, "421 x 595 pts"}, Paper{"B5 (JIS)", 13, "518 x 727 pts"}}) {
        SCOPED_TRACE(paper.name);
        const int at = comboIndexOfCode(w.combo2, paper.code);
        ASSERT_GE(at, 0);
        w.combo2->setCurrentIndex(at);
        ASSERT_GT(session().layout.CardCount, 0);
        const size_t before = queue.jobs.size();
        w.cool_Click(1);
        ASSERT_EQ(queue.jobs.size(), before + 1);
        ASSERT_GT(queue.jobs.back(), 0);
        const QString pdf = queue.pdfs().constLast();
        EXPECT_TRUE(cupstest::run("pdfinfo", {pdf}).contains(QLatin1String(paper.pageSize)));
        const QImage page = cupstest::pageImage(pdf, Dpi);
        ASSERT_FALSE(page.isNull());
        const QMarginsF m = platform::printerService().minimumMargins(Queue, session().Printer.Paper,
                                                                      QPageLayout::Portrait);
        const Offsets o = measure(page, w.Picture1_0->Image1, QPointF(m.left() * 20, m.top() * 20));
        std::printf("%s: cards and marks off by %.3f mm right, %.3f mm down on average, %.3f mm at most\n",
                    paper.name, o.meanX, o.meanY, o.maxError);
        EXPECT_LE(o.maxError, 0.15);
    }
}
