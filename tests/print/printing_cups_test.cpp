// Printing through the real print system: sheets from the print window go
// to the CUPS test queue, and the PDF files it writes are measured and read
// the way a person would check the paper: where the cards and marks are,
// colour or grey, the page's shape, the text layer.
#include "common/testenv.h"
#include "document/creators.h"
#include "document/render.h"
#include "cupsqueue.h"
#include "privatecupsd.h"
#include "platform/modules.h"
#include "platform/settings.h"
#include "print/form2.h"
#include "print/papertable.h"
#include "printwindowtest.h"
#include "print/marks.h"
#include "slotcompare.h"
#include "ui/coolbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QKeyEvent>
#include <QTransform>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <numeric>
#include <set>
#include <utility>
#include <vector>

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

// Where an edge between white paper and the card's grey lies across a
// window of 41 pixels centred on `at` (pixel units, along x or y): the
// covered share of the window, summed, measured from the white side. The
// card's grey is read 30 pixels inside the edge.
double edgeAt(const QImage& page, double at, double across, bool vertical, bool whiteFirst)
{
    const int first = int(std::floor(at)) - 20;
    const int inside = int(std::floor(at)) + (whiteFirst ? 30 : -30);
    const int card = vertical ? grey(page, inside, int(across)) : grey(page, int(across), inside);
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
        add(edgeAt(page, L, midY, true, true), L, true);
        add(edgeAt(page, R, midY, true, false), R, true);
        add(edgeAt(page, T, midX, false, true), T, false);
        add(edgeAt(page, B, midX, false, false), B, false);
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
    PrintSession session;
    void SetUp() override { printtest::freshRun(); }

    // Prints `card` on A4 from the print window to the test queue: the PDF
    // the print system made of it, empty unless the run made one job; and
    // how many cards the sheet holds.
    QString printOnA4(const doc::CardDocument& card, cupstest::QueueJobs& queue, int* cards = nullptr)
    {
        const CardSnapshots snaps = TakeCardSnapshots(card);
        Form2 w(card, snaps, session);
        w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
        if (cards)
            *cards = session.layout.CardCount;
        w.cool_Click(Form2::PrintButton);
        EXPECT_EQ(queue.jobs.size(), 1u);
        return queue.jobs.size() == 1 && queue.jobs[0] > 0 ? queue.pdfs().constLast() : QString();
    }
};

} // namespace

TEST_F(CupsPrinting, EveryPaperPrintsItsCardsAndMarksWhereTheSheetPutsThem)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session.Printer.DeviceName = Queue;
    doc::CardDocument card;
    card.CardBackColor = CardGrey;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps, session);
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
        ASSERT_GT(session.layout.CardCount, 0);
        const size_t before = queue.jobs.size();
        w.cool_Click(Form2::PrintButton);
        ASSERT_EQ(queue.jobs.size(), before + 1);
        ASSERT_GT(queue.jobs.back(), 0);
        const QString pdf = queue.pdfs().constLast();
        EXPECT_TRUE(cupstest::run("pdfinfo", {pdf}).contains(QLatin1String(paper.pageSize)));
        const QImage page = cupstest::pageImage(pdf, Dpi);
        ASSERT_FALSE(page.isNull());
        const QMarginsF m = platform::printerService().minimumMargins(Queue, session.Printer.Paper,
                                                                      QPageLayout::Portrait);
        const Offsets o = measure(page, w.Picture1_0->Image1, QPointF(m.left() * 20, m.top() * 20));
        std::printf("%s: cards and marks off by %.3f mm right, %.3f mm down on average, %.3f mm at most\n",
                    paper.name, o.meanX, o.meanY, o.maxError);
        EXPECT_LE(o.maxError, 0.15);
    }
}

namespace {

// A card whose red text, blue symbol and green shape show colour. The
// text is centred and the symbol right-aligned in wide boxes: printer text
// starts at the box's left edge, so a text that the card's art painted too
// would print a second time elsewhere.
void addText(doc::CardObject* o, const QString& caption, quint32 colour, float width, int alignment)
{
    o->Caption = caption;
    o->FontName = QStringLiteral("Arial");
    o->FontSize = 20;
    o->ForeColor = colour;
    o->Width = width;
    o->Height = 600;
    o->Alignment = alignment;
}

void buildColourCard(doc::CardDocument& card)
{
    card.CardBackColor = 0xFFFFFF;
    addText(doc::CreateLabel(card, 0, 300, 300), QStringLiteral("Velmora"), 0x0000FF, 2400, 2); // red, centred
    addText(doc::CreateField(card, 0, 3000, 300), QStringLiteral("Symbol"), 0xFF0000, 1900, 1); // blue, right
    doc::CardObject* shape = doc::CreateShape(card, 0, 300, 1500);
    shape->Width = 4000;
    shape->Height = 1000;
    shape->FillStyle = 0; // solid
    shape->FillColor = 0x00C000;
    shape->BorderColor = 0x00C000;
}

// Pixels of a clear colour (far from grey) on a colour page picture.
int colouredPixels(const QImage& page)
{
    int n = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2) {
            const QColor c = page.pixelColor(x, y);
            n += std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60;
        }
    return n;
}

// Dark pixels within `mm` of a point given in twips on a grey page.
int darkAround(const QImage& page, QPointF twips, double mm)
{
    const int r = int(mm / MmPerPx), cx = int(px(twips.x())), cy = int(px(twips.y()));
    int n = 0;
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x)
            n += grey(page, x, y) < 100;
    return n;
}

// A landscape job's page as the sheet lies: the print system turns a
// landscape page a quarter to the left onto the portrait sheet; turned back
// here, a page printed upright by mistake would no longer match the sheet.
QImage landscapePage(const QString& pdf)
{
    const QImage page = cupstest::pageImage(pdf, Dpi);
    return page.width() < page.height() ? page.transformed(QTransform().rotate(90)) : page;
}

} // namespace

TEST_F(CupsPrinting, ColourGreyLandscapeSingleCardAndTheTextLayerReachThePaper)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session.Printer.DeviceName = Queue;
    doc::CardDocument card;
    buildColourCard(card);
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
    w.Check1[0]->setChecked(true);
    const int cards = session.layout.CardCount;
    ASSERT_EQ(cards, 10);

    // Text mode in colour, then grey: the colour option reaches the printer;
    // each text and symbol prints once a card, as text.
    for (bool colour : {true, false}) {
        SCOPED_TRACE(colour ? "colour" : "grey");
        w.Check1[3]->setChecked(colour);
        w.cool_Click(Form2::PrintButton);
        const QString pdf = queue.pdfs().constLast();
        const QImage page = cupstest::pageImage(pdf, 50, false);
        if (colour)
            EXPECT_GT(colouredPixels(page), 200);
        else
            EXPECT_EQ(colouredPixels(page), 0);
        const QString text = cupstest::pdfText(pdf);
        EXPECT_EQ(text.count(QStringLiteral("Velmora")), cards) << text.toStdString();
        EXPECT_EQ(text.count(QStringLiteral("Symbol")), cards) << text.toStdString();
    }

    // Picture mode: the cards are pictures, no text layer at all.
    w.Option1[1]->setChecked(true);
    w.cool_Click(Form2::PrintButton);
    {
        const QString pdf = queue.pdfs().constLast();
        EXPECT_EQ(cupstest::pdfText(pdf).trimmed(), QString());
        EXPECT_EQ(colouredPixels(cupstest::pageImage(pdf, 50, false)), 0); // grey pictures too
    }
    w.Option1[0]->setChecked(true);

    // Landscape: a landscape page with every card where the sheet puts it.
    card.CardBackColor = CardGrey;
    const CardSnapshots grey = TakeCardSnapshots(card);
    Form2 turned(card, grey, session);
    turned.Check1[0]->setChecked(true);
    turned.Option2[1]->setChecked(true);
    turned.cool_Click(Form2::PrintButton);
    {
        const QString pdf = queue.pdfs().constLast();
        const QImage page = landscapePage(pdf);
        ASSERT_FALSE(page.isNull());
        const Offsets o = measure(page, turned.Picture1_0->Image1, QPointF());
        EXPECT_LE(o.maxError, 0.15);
    }

    // Single card: slot 0 alone, with its own marks and none elsewhere.
    turned.Check1[5]->setChecked(true);
    turned.cool_Click(Form2::PrintButton);
    {
        const QImage page = landscapePage(queue.pdfs().constLast());
        const std::vector<CardSlot>& s = turned.Picture1_0->Image1;
        const double d = 28.35;
        EXPECT_GT(darkAround(page, QPointF(s[0].Left - d, s[0].Top - d), 0.3), 20);
        for (size_t k = 1; k < s.size() && k < 4; ++k) {
            EXPECT_EQ(darkAround(page, QPointF(s[k].Left - d, s[k].Top - d), 0.3), 0) << k;
            EXPECT_EQ(darkAround(page, QPointF(s[k].Left + s[k].Width / 2, s[k].Top + s[k].Height / 2), 2), 0) << k;
        }
    }
}

namespace {

// The dark pixels' extent within `area` (pixels) of a picture, empty when
// there are none.
QRect inkWithin(const QImage& picture, const QRect& area)
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = std::max(0, area.top()); y <= std::min(picture.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(picture.width() - 1, area.right()); ++x)
            if (qGray(picture.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The card as the screen's painter draws it, at the pages' resolution.
QImage screenCard(const doc::CardDocument& card)
{
    QImage screen(int(px(card.CardWidth)), int(px(card.CardHeight)), QImage::Format_RGB32);
    QPainter p(&screen);
    doc::RenderOptions opts;
    opts.scale = Dpi / 1440.0;
    doc::paintCard(p, card, opts);
    return screen;
}

// Where slot 0 of a portrait sheet on the test queue's paper lies on the
// page, in pixels.
QPoint slotZeroOnPage(const Form2& w, const PrintSession& session)
{
    const QMarginsF m = platform::printerService().minimumMargins(Queue, session.Printer.Paper, QPageLayout::Portrait);
    const CardSlot& slot = w.Picture1_0->Image1[0];
    return {int(std::lround(px(slot.Left + m.left() * 20))), int(std::lround(px(slot.Top + m.top() * 20)))};
}

} // namespace

// A card made on Windows: 宋体 and 黑体 texts in the boxes the Windows faces
// give them (a line is one em, an ideograph one em wide). Printed as text on
// the test queue, each text lies where the screen shows it, and within its
// box, as it did on the machine that made the card.
TEST_F(CupsPrinting, TextsInWindowsSizedBoxesPrintWhereTheScreenShowsThem)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session.Printer.DeviceName = Queue;
    doc::CardDocument card;
    card.CardBackColor = 0xFFFFFF;
    struct Text {
        const char* face;
        const char* caption;
        float points;
        int lines, perLine;
        float left, top;
    };
    const Text texts[] = {
        {"宋体", "名片设计", 24, 1, 4, 300, 300},
        {"黑体", "张三经理\r\n市场总监", 18, 2, 4, 300, 1200},
        {"宋体", "电话号码\r\n地址邮编\r\n网站主页", 12, 3, 4, 3000, 300},
    };
    std::vector<QRectF> boxes;
    for (const Text& t : texts) {
        doc::CardObject* o = doc::CreateLabel(card, 0, t.left, t.top);
        o->Caption = QString::fromUtf8(t.caption);
        o->FontName = QString::fromUtf8(t.face);
        o->FontSize = t.points;
        o->ForeColor = 0;
        o->BackStyle = 0;
        const float em = std::round(t.points * 4 / 3) * 15;
        o->Width = em * float(t.perLine);
        o->Height = em * float(t.lines);
        boxes.emplace_back(o->Left, o->Top, o->Width, o->Height);
    }
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
    for (int i : {0, 1, 2})
        w.Check1[size_t(i)]->setChecked(false);
    w.Check1[5]->setChecked(true);
    w.Option1[0]->setChecked(true);
    w.cool_Click(Form2::PrintButton);
    const QImage page = cupstest::pageImage(queue.pdfs().constLast(), Dpi);
    ASSERT_FALSE(page.isNull());

    const QImage screen = screenCard(card);
    const QPoint at = slotZeroOnPage(w, session);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(texts[i].caption);
        // Around the box, a third of an em more each side.
        const double reach = px(std::round(texts[i].points * 4 / 3) * 15) / 3;
        const QRectF b(px(boxes[i].left()), px(boxes[i].top()), px(boxes[i].width()), px(boxes[i].height()));
        const QRect area = b.adjusted(-reach, -reach, reach, reach).toRect();
        const QRect shown = inkWithin(screen, area), printed = inkWithin(page, area.translated(at)).translated(-at);
        ASSERT_FALSE(shown.isEmpty());
        ASSERT_FALSE(printed.isEmpty());
        const double tolerance = 0.15 / MmPerPx;
        EXPECT_NEAR(printed.top(), shown.top(), tolerance);
        EXPECT_NEAR(printed.bottom(), shown.bottom(), tolerance);
        EXPECT_NEAR(printed.left(), shown.left(), tolerance);
        EXPECT_NEAR(printed.right(), shown.right(), tolerance);
        // In its box, as a Windows machine prints it: the glyphs' own
        // shapes may reach a twentieth of an em past the one-em cells.
        const double slack = reach * 3 / 20;
        EXPECT_GE(printed.top(), b.top() - slack);
        EXPECT_LE(printed.bottom(), b.bottom() + slack);
        EXPECT_GE(shown.top(), b.top() - slack);
        EXPECT_LE(shown.bottom(), b.bottom() + slack);
    }
}

namespace {

// The ink within `area` (pixels) of a grey picture: each pixel's darkness
// summed, a black pixel counting 1.
double inkIn(const QImage& picture, const QRect& area)
{
    double ink = 0;
    for (int y = std::max(0, area.top()); y <= std::min(picture.height() - 1, area.bottom()); ++y)
        for (int x = std::max(0, area.left()); x <= std::min(picture.width() - 1, area.right()); ++x)
            ink += (255 - qGray(picture.pixel(x, y))) / 255.0;
    return ink;
}

} // namespace

// 仿宋_GB2312, 楷体_GB2312 and 隶书 come from faces without a bold of their
// own; the screen thickens their outlines for a bold text. The printed
// texts carry the same ink, underlined and slanted too, and stay text.
TEST_F(CupsPrinting, BoldTextsInFacesWithoutABoldPrintAsTheScreenShowsThem)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session.Printer.DeviceName = Queue;
    doc::CardDocument card;
    card.CardBackColor = 0xFFFFFF;
    const struct {
        const char* face;
        const char* caption;
        bool underline, italic;
        float left, top;
    } texts[] = {
        {"仿宋_GB2312", "名片印刷", false, false, 200, 60},
        {"楷体_GB2312", "名片印刷", false, false, 200, 790},
        {"隶书", "名片印刷", false, false, 200, 1520},
        {"楷体_GB2312", "名片", true, false, 200, 2250},
        {"隶书", "印刷", false, true, 2600, 2250},
    };
    std::vector<QRectF> boxes;
    for (const auto& t : texts) {
        doc::CardObject* o = doc::CreateLabel(card, 0, t.left, t.top);
        o->Caption = QString::fromUtf8(t.caption);
        o->FontName = QString::fromUtf8(t.face);
        o->FontSize = 36;
        o->FontBold = true;
        o->FontUnderline = t.underline;
        o->FontItalic = t.italic;
        o->ForeColor = 0;
        o->BackStyle = 0;
        o->Width = 4000;
        o->Height = 720;
        boxes.emplace_back(o->Left, o->Top, o->Width, o->Height);
    }
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
    w.Check1[5]->setChecked(true);
    w.Option1[0]->setChecked(true);
    w.cool_Click(Form2::PrintButton);
    const QString pdf = queue.pdfs().constLast();
    const QString text = cupstest::pdfText(pdf);
    for (const auto& t : texts)
        EXPECT_TRUE(text.contains(QString::fromUtf8(t.caption))) << t.caption << "\n" << text.toStdString();
    const QImage page = cupstest::pageImage(pdf, Dpi);
    ASSERT_FALSE(page.isNull());

    const QImage screen = screenCard(card);
    const QPoint at = slotZeroOnPage(w, session);
    for (size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(texts[i].face);
        SCOPED_TRACE(texts[i].caption);
        const QRect area = QRectF(px(boxes[i].left()), px(boxes[i].top()), px(boxes[i].width()), px(boxes[i].height()))
                               .adjusted(-20, -20, 20, 40)
                               .toRect();
        const double shown = inkIn(screen, area), printed = inkIn(page, area.translated(at));
        // A regular text leaves a quarter less ink, its right and top
        // edges a quarter of a millimetre inside the bold ones.
        EXPECT_NEAR(printed / shown, 1.0, 0.05);
        const QRect shownAt = inkWithin(screen, area), printedAt = inkWithin(page, area.translated(at)).translated(-at);
        const double tolerance = 0.15 / MmPerPx;
        EXPECT_NEAR(printedAt.left(), shownAt.left(), tolerance);
        EXPECT_NEAR(printedAt.right(), shownAt.right(), tolerance);
        EXPECT_NEAR(printedAt.top(), shownAt.top(), tolerance);
        // The underline lies where each rounds it, the screen to its pixels
        // of 15 twips: within one of them.
        EXPECT_NEAR(printedAt.bottom(), shownAt.bottom(), texts[i].underline ? px(15) : tolerance);
    }
}

TEST_F(CupsPrinting, TheCalibrationPageCarriesItsMarkTenMillimetresIn)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session.Printer.DeviceName = Queue;
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
    testenv::prompts().answer(platform::vbOK);
    w.cool_Click(Form2::CalibrateButton);
    ASSERT_EQ(queue.jobs.size(), 1u);
    ASSERT_GT(queue.jobs[0], 0);
    const QString pdf = queue.pdfs().constFirst();
    EXPECT_TRUE(cupstest::pdfText(pdf).contains(QStringLiteral("打印机校准页")));
    const QImage page = cupstest::pageImage(pdf, Dpi);
    ASSERT_FALSE(page.isNull());
    // The corner mark's two lines, 10 mm from the printable area's corner
    // (the whole page on this queue), measured halfway along each.
    const double at = px(567), along = px(567 + 283);
    EXPECT_NEAR(lineAt(page, at, along, false) * MmPerPx, 10.0, 0.15);
    EXPECT_NEAR(lineAt(page, at, along, true) * MmPerPx, 10.0, 0.15);
}

TEST_F(CupsPrinting, CopiesAQueueRefusesAreCountedAndReported)
{
    REQUIRE_TEST_QUEUE();
    if (getuid() != 0)
        GTEST_SKIP() << "adding a queue needs root";
    // A private queue of this test that stops taking jobs after the second
    // copy: the message names it and the reason it was given.
    const QString name = cupstest::privateQueueName("Refuse");
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    ASSERT_EQ(QProcess::execute("lpadmin", {"-p", name, "-E", "-v", "file:/dev/null", "-P", ppd}), 0);
    struct Remove {
        QString name;
        ~Remove() { QProcess::execute("lpadmin", {"-x", name}); }
    } remove{name};
    cupstest::QueueJobs queue;
    // A raw queue lists no papers: the sheet is laid out on the test
    // queue's A4, and the jobs go to the private queue.
    // (Once the two copies have printed: a job the queue prints writes its
    // own state message over the reason.)
    queue.afterJob = [&](int pages) {
        if (pages != 2)
            return;
        const QDeadlineTimer deadline(60000);
        while (cupstest::run(QStringLiteral("lpstat"), {"-W", "completed", "-o", name}).count(QLatin1Char('\n')) < 2
               && !deadline.hasExpired())
            QThread::msleep(20);
        QProcess::execute("cupsreject", {"-r", QStringLiteral("换墨盒"), name});
    };
    session.Printer.DeviceName = Queue;
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
    session.Printer.DeviceName = name; // the jobs go to the private queue
    w.Text2->setText(QStringLiteral("5"));
    w.cool_Click(Form2::PrintButton);

    ASSERT_EQ(queue.jobs.size(), 5u);
    const auto lost = std::count(queue.jobs.begin(), queue.jobs.end(), 0);
    EXPECT_GE(lost, 3); // nothing after the refusal reached the queue
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机%2不再接受打印作业：换墨盒。\n"
                             "5 份中有 %1 份没有送到打印机！请在该打印机恢复接受作业后补打这些份数。")
                  .arg(lost)
                  .arg(name));
    EXPECT_EQ(w.PrintPercent, 100);
    EXPECT_TRUE(w.cool[Form2::PrintButton]->isEnabled());
}

TEST_F(CupsPrinting, CaptionsInChineseFacesReachThePaperAsTextWithTheirOwnCharacters)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session.Printer.DeviceName = Queue;
    // Digits, Latin letters, pinyin and the characters some faces share
    // with a radical (手 大 辰), in 黑体 and 宋体 (bold too) and in Arial.
    const struct {
        const char* face;
        const char* caption;
        bool bold;
    } captions[] = {
        {"黑体", "电话：010-6666 8888", false},
        {"黑体", "手机：138 0013 8000", false},
        {"黑体", "zhang.wei@velmora.cn", false},
        {"宋体", "021-5555 大辰 Zhāng Wěi", false},
        {"宋体", "123 手工 ABC", true},
        {"Arial", "Zhāng Dàchén 021", false},
        // Digits after Latin letters, which Noto CJK sets in glyphs of
        // their own; Chinese in Arial, set in a fallback face.
        {"黑体", "Tel: 0755-1234 5678", false},
        {"黑体", "Wěi 021", false},
        {"黑体", "ABC 123", false},
        {"宋体", "Tel: 0755-1234 5678", false},
        {"宋体", "Wěi 021", false},
        {"宋体", "ABC 123", false},
        {"Arial", "Arial 手机 021", false},
    };
    doc::CardDocument card;
    card.CardBackColor = 0xFFFFFF;
    // In two columns of seven rows, all on the card.
    int row = 0;
    for (const auto& c : captions) {
        doc::CardObject* o = doc::CreateLabel(card, 0, 150 + 2500 * (row / 7), 200 + 400 * (row % 7));
        o->Caption = QString::fromUtf8(c.caption);
        o->FontName = QString::fromUtf8(c.face);
        o->FontSize = 8;
        o->FontBold = c.bold;
        o->ForeColor = 0;
        o->Width = 2300;
        o->Height = 350;
        ++row;
    }
    int cards = 0;
    const QString pdf = printOnA4(card, queue, &cards);
    ASSERT_FALSE(pdf.isEmpty());
    ASSERT_GT(cards, 0);

    // The text layer as a reader or a search sees it: every caption whole,
    // once a card, in the characters the card holds.
    const QString text = cupstest::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).simplified();
    for (const auto& c : captions) {
        const auto faces = std::count_if(std::begin(captions), std::end(captions),
                                         [&](const auto& o) { return std::string(o.caption) == c.caption; });
        EXPECT_EQ(text.count(QString::fromUtf8(c.caption)), cards * faces) << c.caption << "\n" << text.toStdString();
    }
    for (const char* radical : {"⼿", "⼤", "⾠"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(radical))) << radical;
    // No glyph became a bitmap font.
    const QString fonts = cupstest::run(QStringLiteral("pdffonts"), {pdf});
    EXPECT_FALSE(fonts.contains(QStringLiteral("Type 3"))) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains(QStringLiteral("TrueType"))) << fonts.toStdString();
}

// Traditional characters in 隶书 and 仿宋_GB2312, whose first installed faces
// are GB2312 faces without them, print in the next face of the text's own
// style. The print system renames the faces it embeds, so the card also
// holds the characters in those faces by name: in the PDF it writes, every
// character is set in one font, whichever text holds it, and each text
// reads as the card holds it.
TEST_F(CupsPrinting, TraditionalCharactersPrintInAFaceOfTheTextsOwnStyle)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    session.Printer.DeviceName = Queue;
    const struct {
        const char* face;
        const char* caption;
    } captions[] = {
        {"隶书", "老北京飯莊"},      {"AR PL KaitiM GB", "老北京"}, {"AR PL UKai CN", "飯莊"},
        {"仿宋_GB2312", "誠信經營"}, {"AR PL SungtiL GB", "信"},    {"AR PL UMing CN", "誠經營"},
    };
    doc::CardDocument card;
    card.CardBackColor = 0xFFFFFF;
    int row = 0;
    for (const auto& c : captions) {
        doc::CardObject* o = doc::CreateLabel(card, 0, 300, 150 + 450 * row++);
        o->Caption = QString::fromUtf8(c.caption);
        o->FontName = QString::fromUtf8(c.face);
        o->FontSize = 14;
        o->ForeColor = 0;
        o->Width = 3000;
        o->Height = 400;
    }
    const QString pdf = printOnA4(card, queue);
    ASSERT_FALSE(pdf.isEmpty());

    const QString text = cupstest::run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    for (const auto& c : captions)
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.caption))) << c.caption << "\n" << text.toStdString();
    // The fonts each character is set in, as the PDF's text pieces name them.
    const QString pieces = cupstest::run(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"),
                                                                      QStringLiteral("-stdout"), pdf});
    static const QRegularExpression piece(QStringLiteral("<text [^>]*font=\"(\\d+)\"[^>]*>([^<]*)</text>"));
    std::map<QChar, std::set<QString>> fontsOf;
    for (const QRegularExpressionMatch& m : piece.globalMatch(pieces))
        for (const QChar ch : m.captured(2))
            fontsOf[ch].insert(m.captured(1));
    for (const QChar ch : QStringLiteral("老北京飯莊誠信經營"))
        EXPECT_EQ(fontsOf[ch].size(), 1u) << QString(ch).toStdString() << "\n" << pieces.toStdString();
}

namespace {

// A queue of this test's own on the test queue's driver; by default its
// jobs go nowhere, with the device "cups-pdf:/" they become PDF files.
struct PrivateQueue {
    QString name;
    explicit PrivateQueue(const char* kind, const QStringList& options = {},
                          const QString& device = QStringLiteral("file:/dev/null"))
        : name(cupstest::privateQueueName(kind))
    {
        const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
        EXPECT_EQ(QProcess::execute("lpadmin", QStringList{"-p", name, "-E", "-v", device, "-P", ppd} + options), 0);
    }
    ~PrivateQueue() { QProcess::execute("lpadmin", {"-x", name}); }
    PrivateQueue(const PrivateQueue&) = delete;
    PrivateQueue& operator=(const PrivateQueue&) = delete;
};

// A print window with A4 laid out on the test queue, its jobs going to the
// private queue `to`.
std::unique_ptr<Form2> openForPrivateQueue(const doc::CardDocument& card, const CardSnapshots& snaps,
                                           PrintSession& session, const QString& to)
{
    session.Printer.DeviceName = Queue;
    auto w = std::make_unique<Form2>(card, snaps, session);
    w->combo2->setCurrentIndex(comboIndexOfCode(w->combo2, 9));
    session.Printer.DeviceName = to;
    return w;
}

// Whether a test may start a print service of its own: as root, with cupsd.
bool privateServiceRuns()
{
    return getuid() == 0 && !QStandardPaths::findExecutable(QStringLiteral("cupsd")).isEmpty();
}

// The test queue's jobs, with a test's hook at each question about their states.
struct FollowedQueueJobs : cupstest::QueueJobs {
    std::function<void(int query)> onQuery;
    int queries = 0;
    std::vector<platform::JobState> jobStates(const QString& printer, const std::vector<int>& ids) override
    {
        if (onQuery)
            onQuery(++queries);
        return cupstest::QueueJobs::jobStates(printer, ids);
    }
};

} // namespace

TEST_F(CupsPrinting, AStoppedQueueGetsNoBlankSheetAndJobsItLosesAreReported)
{
    REQUIRE_TEST_QUEUE();
    if (getuid() != 0)
        GTEST_SKIP() << "adding a queue needs root";
    PrivateQueue stopped("Stopped");
    ASSERT_EQ(QProcess::execute("cupsdisable", {stopped.name}), 0);
    FollowedQueueJobs queue;
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    // The last window laid out a sheet of ten cards on the test queue.
    session.Printer.DeviceName = Queue;
    {
        Form2 before(card, snaps, session);
        before.combo2->setCurrentIndex(comboIndexOfCode(before.combo2, 9));
        ASSERT_EQ(session.layout.CardCount, 10);
    }

    // Opened on the stopped queue: no sheet, and printing sends nothing.
    session.Printer.DeviceName = stopped.name;
    {
        Form2 w(card, snaps, session);
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt,
                  QStringLiteral("打印机%1已暂停！请在打印机设置中恢复该打印机后再试。").arg(stopped.name));
        EXPECT_EQ(shownSlots(w.Picture1_0->Image1), 0);
        w.cool_Click(Form2::PrintButton);
        EXPECT_TRUE(queue.jobs.empty());
        ASSERT_EQ(testenv::prompts().asked.size(), 2u);
        EXPECT_EQ(testenv::prompts().asked[1].prompt,
                  QStringLiteral("没有选定可用的打印机和纸张，不能打印！请检查打印机后再试。"));
    }

    // Sheets laid out on the test queue go to the stopped one, which takes
    // them and holds them. A minute on, the window names the jobs waiting.
    testenv::prompts().asked.clear();
    const std::unique_ptr<Form2> window = openForPrivateQueue(card, snaps, session, stopped.name);
    Form2& w = *window;
    // Each question about the jobs takes half a minute of the window's clock.
    std::atomic<qint64> clock = 0;
    queue.onQuery = [&clock](int) { clock += 31000; };
    w.Clock = [&clock] { return clock.load(); };
    w.JobPollMs = 0;
    w.Text2->setText(QStringLiteral("2"));
    w.cool_Click(Form2::PrintButton);
    ASSERT_EQ(queue.jobs.size(), 2u);
    ASSERT_GT(queue.jobs[0], 0);
    ASSERT_GT(queue.jobs[1], 0);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机%3已暂停！第 1、2 份（打印作业 %1、%2）还在它的打印队列中，请在打印机设置中恢复该打印机。")
                  .arg(queue.jobs[0])
                  .arg(queue.jobs[1])
                  .arg(stopped.name));

    // The queue removed while the window waits for the next run's copies:
    // they never print, and the message says so.
    testenv::prompts().asked.clear();
    queue.jobs.clear();
    w.Clock = {};
    w.JobPollMs = 50;
    int waits = 0; // questions asked once every copy is handed over
    queue.onQuery = [&](int) {
        if (w.waitingForPrinter() && ++waits == 2)
            QProcess::execute("lpadmin", {"-x", stopped.name});
    };
    w.Text2->setText(QStringLiteral("3"));
    w.cool_Click(Form2::PrintButton);
    ASSERT_EQ(queue.jobs.size(), 3u);
    EXPECT_TRUE(std::all_of(queue.jobs.begin(), queue.jobs.end(), [](int id) { return id > 0; }));
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机%1已不存在，打印已停止：3 份中打印了 0 份，3 份没有送到打印机！"
                             "请选择其他打印机补打这些份数。")
                  .arg(stopped.name));
}

// The cut marks are 4 of the printer's own pixels wide, at the resolution
// its driver prints at, which the window shows: measured on the PDF of a
// queue printing at 300 dpi and of one printing at 1200.
TEST_F(CupsPrinting, TheMarksAreFourOfThePrintersOwnPixelsWide)
{
    REQUIRE_TEST_QUEUE();
    if (getuid() != 0)
        GTEST_SKIP() << "adding a queue needs root";
    constexpr int Render = 2400; // the marks are measured at this resolution
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    for (int dpi : {300, 1200}) {
        SCOPED_TRACE(dpi);
        const QByteArray kind = "Dpi" + QByteArray::number(dpi);
        PrivateQueue queue(kind.constData(), {"-o", QStringLiteral("Resolution=%1dpi").arg(dpi)},
                           QStringLiteral("cups-pdf:/"));
        cupstest::QueueJobs jobs;
        PrintSession run;
        run.Printer.DeviceName = queue.name;
        Form2 w(card, snaps, run);
        ASSERT_EQ(w.combo1_0->currentText(), queue.name);
        EXPECT_EQ(w.Label1[0]->text(), QStringLiteral("分辩率:%1 × %1 DPI").arg(dpi));
        w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
        w.Check1[0]->setChecked(true);
        w.Text2->setText(QStringLiteral("1"));
        w.cool_Click(Form2::PrintButton);
        ASSERT_EQ(jobs.jobs.size(), 1u);
        ASSERT_GT(jobs.jobs[0], 0);
        ASSERT_TRUE(testenv::waitForPrintJobs(queue.name, jobs.jobs, 240000));
        const QString pdf = cupstest::QueueJobs::pdfOf(jobs.jobs[0]);
        ASSERT_FALSE(pdf.isEmpty());

        // The top arm of slot 0's top-left mark, across its middle.
        const QMarginsF m = platform::printerService().minimumMargins(queue.name, run.Printer.Paper,
                                                                      QPageLayout::Portrait);
        const CardSlot& slot = w.Picture1_0->Image1[0];
        const double toPx = Render / 1440.0;
        const int x = int((slot.Left + m.left() * 20 - CornerMarkOffset + CornerMarkArm / 2) * toPx);
        const int y = int((slot.Top + m.top() * 20 - CornerMarkOffset) * toPx);
        constexpr int Half = 60;
        QTemporaryDir dir;
        cupstest::run(QStringLiteral("pdftoppm"),
                      {"-r", QString::number(Render), "-gray", "-png", "-singlefile", "-x", QString::number(x - 8),
                       "-y", QString::number(y - Half), "-W", "17", "-H", QString::number(2 * Half + 1), pdf,
                       dir.filePath(QStringLiteral("arm"))});
        const QImage arm(dir.filePath(QStringLiteral("arm.png")));
        ASSERT_FALSE(arm.isNull());
        // The ink across the arm, column by column: its width in render pixels.
        double width = 0;
        for (int c = 0; c < arm.width(); ++c)
            for (int r = 0; r < arm.height(); ++r)
                width += (255 - qGray(arm.pixel(c, r))) / 255.0;
        width /= arm.width();
        std::printf("%d dpi: the corner mark is %.2f render pixels wide, %.3f mm\n", dpi, width,
                    width * 25.4 / Render);
        EXPECT_NEAR(width, 4.0 / dpi * Render, 1.0);
    }
}


// The whole card against the screen's painter at the page's resolution, in
// the sheet's first and last slot (every other slot holds the screen's
// ink): in text and picture mode, grey and colour, on several papers,
// mirrored, landscape, with a calibration offset and corner marks, and on a
// queue of 1200 dpi. The art lies where the screen has it within 0.15 mm,
// in the screen's colours (their grey on a grey job), and nothing is
// printed outside the cards but the marks.
TEST_F(CupsPrinting, EverySlotOfEveryModePrintsTheCardTheScreenShows)
{
    REQUIRE_TEST_QUEUE();
    // A queue of this test's own whose driver prints at 1200 dpi (the test
    // queue's driver prints at 300): the same driver, its default changed.
    QString fine;
    QTemporaryDir dir;
    if (getuid() == 0) {
        QFile in(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray ppd = in.readAll();
        ppd.replace("*DefaultResolution: 300dpi", "*DefaultResolution: 1200dpi");
        QFile out(dir.filePath(QStringLiteral("fine.ppd")));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ppd);
        out.close();
        fine = cupstest::privateQueueName("Fine");
        ASSERT_EQ(QProcess::execute("lpadmin", {"-p", fine, "-E", "-v", "cups-pdf:/", "-P", out.fileName()}), 0);
    }
    struct Remove {
        QString name;
        ~Remove()
        {
            if (!name.isEmpty())
                QProcess::execute("lpadmin", {"-x", name});
        }
    } remove{fine};

    doc::CardDocument card;
    slotcheck::buildEveryKindCard(card);
    const CardSnapshots snaps = TakeCardSnapshots(card);
    constexpr double PageDpi = 400; // pages are compared at this resolution
    struct Row {
        const char* name;
        bool text, colour;
        int paper;
        bool landscape, mirrored;
        float calibLeft, calibTop; // 0.1 mm
        bool marks, fineQueue;
    };
    const Row rows[] = {
        {"text, grey, A4", true, false, 9, false, false, 0, 0, false, false},
        {"text, colour, A4 at 1200 dpi", true, true, 9, false, false, 0, 0, false, true},
        {"picture, grey, Letter", false, false, 1, false, false, 0, 0, false, false},
        {"picture, colour, A5, mirrored", false, true, 11, false, true, 0, 0, false, false},
        {"text, colour, B5 landscape", true, true, 13, true, false, 0, 0, false, false},
        {"text, grey, A4, calibrated, corner marks", true, false, 9, false, false, 25, -18, true, false},
        {"picture, grey, A4 landscape, calibrated", false, false, 9, true, false, -30, 20, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.fineQueue && fine.isEmpty())
            continue; // adding a queue needs root
        const QString queueName = row.fineQueue ? fine : Queue;
        printtest::freshRun();
        if (row.calibLeft != 0 || row.calibTop != 0) {
            platform::SaveSetting(platform::RegAppName, queueName, QStringLiteral("left"), QString::number(row.calibLeft));
            platform::SaveSetting(platform::RegAppName, queueName, QStringLiteral("top"), QString::number(row.calibTop));
        }
        cupstest::QueueJobs queue;
        PrintSession run;
        run.Printer.DeviceName = queueName;
        Form2 w(card, snaps, run);
        ASSERT_EQ(w.combo1_0->currentText(), queueName);
        if (row.fineQueue) {
            ASSERT_EQ(platform::printerService().resolution(queueName), 1200);
        }
        w.Option2[row.landscape ? 1 : 0]->setChecked(true);
        const int at = comboIndexOfCode(w.combo2, row.paper);
        ASSERT_GE(at, 0);
        w.combo2->setCurrentIndex(at);
        for (int i : {0, 1, 2})
            w.Check1[size_t(i)]->setChecked(i == 0 && row.marks);
        w.Check1[3]->setChecked(row.colour);
        w.Check1[4]->setChecked(row.mirrored); // mirror printing prints pictures
        w.Option1[row.text ? 0 : 1]->setChecked(true);
        ASSERT_EQ(w.Option1[0]->isChecked(), row.text);
        ASSERT_GT(run.layout.CardCount, 1);
        w.cool_Click(Form2::PrintButton);
        ASSERT_EQ(queue.jobs.size(), 1u);
        ASSERT_GT(queue.jobs.back(), 0);
        const QString pdf = queue.pdfs().constLast();
        QImage page = cupstest::pageImage(pdf, int(PageDpi), false);
        ASSERT_FALSE(page.isNull());
        if (row.landscape && page.width() < page.height())
            page = page.transformed(QTransform().rotate(90));
        const QMarginsF m = platform::printerService().minimumMargins(
            queueName, run.Printer.Paper, row.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        slotcheck::Job job;
        job.cardWidth = card.CardWidth;
        job.cardHeight = card.CardHeight;
        job.colour = row.colour;
        job.mirrored = row.mirrored;
        if (row.marks)
            for (const CardSlot& s : w.Picture1_0->Image1)
                if (s.Visible)
                    for (const QLineF& l : CornerMarks(s))
                        job.allowed.push_back(QRectF(l.p1(), l.p2()).normalized().adjusted(-30, -30, 30, 30));
        const slotcheck::Findings f = slotcheck::compare(
            slotcheck::Page{page, PageDpi, QPointF(m.left() * 20, m.top() * 20)}, card, w.Picture1_0->Image1, job);
        std::printf("%s: %lld cards, art off the screen by %.3f mm at most (card %zu), ink %.1f %% off, "
                    "%ld stray and %ld coloured pixels\n",
                    row.name, static_cast<long long>(run.layout.CardCount), f.worstMm, f.worstSlot, f.worstInk * 100,
                    f.strayPixels, f.colouredPixels);
        QString each;
        for (size_t i = 0; i < f.compared.size(); ++i)
            each += QStringLiteral("card %1: %2 mm ").arg(f.compared[i]).arg(f.slotMm[i], 0, 'f', 3);
        std::printf("  %s\n", qPrintable(each));
        EXPECT_LE(f.worstMm, 0.15) << "card " << f.worstSlot;
        EXPECT_LE(f.worstInk, 0.04);
        EXPECT_EQ(f.strayPixels, 0);
        if (!row.colour) {
            EXPECT_EQ(f.colouredPixels, 0);
        }
        // Every card lies on the paper.
        const QSizeF paper = run.Printer.Paper.size(QPageSize::Point) * 20;
        const QSizeF sheet = row.landscape ? paper.transposed() : paper;
        for (const CardSlot& s : w.Picture1_0->Image1)
            if (s.Visible) {
                EXPECT_GE(s.Left + m.left() * 20, 0);
                EXPECT_GE(s.Top + m.top() * 20, 0);
                EXPECT_LE(s.Left + s.Width + m.left() * 20, sheet.width());
                EXPECT_LE(s.Top + s.Height + m.top() * 20, sheet.height());
            }
    }
}

TEST_F(CupsPrinting, AQueueRemovedDuringARunGetsNoMoreSheetsAndItsPrintedCopiesCount)
{
    REQUIRE_TEST_QUEUE();
    if (getuid() != 0)
        GTEST_SKIP() << "adding a queue needs root";
    PrivateQueue removed("Removed");
    const auto printed = [&] {
        const QString list = cupstest::run(QStringLiteral("lpstat"), {"-W", "completed", "-o", removed.name});
        return int(list.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size());
    };
    cupstest::QueueJobs queue;
    // The third copy printed, the queue stops, and its next job waits there
    // when the queue is removed.
    int sheets = 0;
    queue.afterJob = [&](int pages) {
        sheets = pages;
        if (pages == 3) {
            const QDeadlineTimer deadline(60000);
            while (printed() < 3 && !deadline.hasExpired())
                QThread::msleep(20);
            QProcess::execute("cupsdisable", {removed.name});
        }
        if (pages == 4)
            QProcess::execute("lpadmin", {"-x", removed.name});
    };
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    const std::unique_ptr<Form2> window = openForPrivateQueue(card, snaps, session, removed.name);
    Form2& w = *window;
    w.Text2->setText(QStringLiteral("20"));
    w.cool_Click(Form2::PrintButton);

    EXPECT_EQ(sheets, 4);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机%1已不存在，打印已停止：20 份中打印了 3 份，17 份没有送到打印机！"
                             "请选择其他打印机补打这些份数。")
                  .arg(removed.name));
    EXPECT_FALSE(w.printing());
    EXPECT_TRUE(w.cool[Form2::PrintButton]->isEnabled());
}

TEST_F(CupsPrinting, APrintServiceThatStopsAnsweringDuringARunIsWaitedForNotTakenForAGonePrinter)
{
    REQUIRE_TEST_QUEUE();
    if (getuid() != 0)
        GTEST_SKIP() << "adding a queue needs root";
    PrivateQueue quiet("Quiet");
    // Once the second copy is handed over the window's questions go to a
    // print service that is not there, as while CUPS starts again; the
    // run's own threads keep the real one. Three ticks of the window's
    // clock later the service is back.
    using SetServer = void(const char*);
    SetServer* setServer = platform::libraryFunction<SetServer>("cups", "2", "cupsSetServer");
    ASSERT_TRUE(setServer);
    QTemporaryDir dir;
    const QByteArray nowhere = QFile::encodeName(dir.filePath(QStringLiteral("cups.sock")));
    cupstest::QueueJobs queue;
    bool silent = false;
    int silentTicks = 0;
    queue.afterJob = [&](int pages) {
        if (pages == 2) {
            setServer(nowhere.constData());
            silent = true;
        }
    };
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    const std::unique_ptr<Form2> window = openForPrivateQueue(card, snaps, session, quiet.name);
    Form2& w = *window;
    qint64 offset = 0;
    w.Clock = [&] {
        if (silent) {
            offset += 1000;
            if (++silentTicks == 3) {
                setServer(nullptr);
                silent = false;
            }
        }
        return QDeadlineTimer::current().deadline() + offset;
    };
    w.JobPollMs = 50;
    w.Text2->setText(QStringLiteral("4"));
    w.cool_Click(Form2::PrintButton);
    setServer(nullptr);

    EXPECT_EQ(silentTicks, 3); // the window waited for the service
    EXPECT_TRUE(testenv::prompts().asked.empty())
        << testenv::prompts().asked.front().prompt.toStdString();
    ASSERT_EQ(queue.jobs.size(), 4u);
    EXPECT_EQ(std::count(queue.jobs.begin(), queue.jobs.end(), 0), 0);
    EXPECT_FALSE(w.printing());
}

// The print service of the test's own restarts during the hand-over: it is
// stopped once the second copy is handed in, and started again three ticks
// of the window's clock later. Every copy prints once: of all the jobs the
// service made, as many printed as copies were asked for.
TEST_F(CupsPrinting, CopiesARestartingPrintServiceRefusedAreHandedOverAgainOnce)
{
    REQUIRE_TEST_QUEUE();
    if (!privateServiceRuns())
        GTEST_SKIP() << "a print service of the test's own needs root and cupsd";
    cupstest::PrivateCupsd service;
    ASSERT_TRUE(service.start());
    cupstest::QueueJobs queue;
    // Its pages go to /dev/null: no PDF in the PDF folder is this test's,
    // whether it passes or stops half-way.
    const auto forget = qScopeGuard([&queue] { queue.jobs.clear(); });
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    const std::unique_ptr<Form2> window = openForPrivateQueue(card, snaps, session, service.queue);
    Form2& w = *window;
    service.use();
    bool stopped = false;
    int silentTicks = 0;
    queue.afterJob = [&](int pages) {
        if (pages == 2) {
            service.stop();
            stopped = true;
        }
    };
    qint64 offset = 0;
    w.Clock = [&] {
        if (stopped) {
            offset += 1000;
            if (++silentTicks == 3) {
                EXPECT_TRUE(service.start());
                stopped = false;
            }
        }
        return QDeadlineTimer::current().deadline() + offset;
    };
    w.JobPollMs = 50;
    w.Text2->setText(QStringLiteral("5"));
    w.cool_Click(Form2::PrintButton);

    EXPECT_EQ(silentTicks, 3); // the window waited for the service
    EXPECT_TRUE(testenv::prompts().asked.empty()) << testenv::prompts().asked.front().prompt.toStdString();
    ASSERT_EQ(queue.jobs.size(), 5u);
    EXPECT_EQ(std::count(queue.jobs.begin(), queue.jobs.end(), 0), 0);
    // Every job the service ever made: the copies' own printed, a job
    // left without its document cancelled, nothing printed twice.
    std::vector<int> every(40);
    std::iota(every.begin(), every.end(), 1);
    ASSERT_TRUE(testenv::waitForPrintJobs(service.queue, queue.jobs, 120000));
    const std::vector<platform::JobState> states = platform::printerService().jobStates(service.queue, every);
    EXPECT_EQ(std::count(states.begin(), states.end(), platform::JobState::Completed), 5);
    EXPECT_EQ(std::count(states.begin(), states.end(), platform::JobState::Pending), 0);
    service.leave();
}

// The print service of the test's own hangs (stopped, as by SIGSTOP) just
// as the run begins: it has said the printer is there, and the run has yet
// to set its first page up. Escape and 是 end the run while the service is
// still stopped, as the user's stop, and nothing is sent.
TEST_F(CupsPrinting, ARunStoppedAsItsServiceHangsAtTheStartEndsWhileItStillHangs)
{
    REQUIRE_TEST_QUEUE();
    if (!privateServiceRuns())
        GTEST_SKIP() << "a print service of the test's own needs root and cupsd";
    cupstest::PrivateCupsd service;
    ASSERT_TRUE(service.start());
    // The service goes on before the test ends, however it ends.
    const auto goOn = qScopeGuard([&service] { service.resume(); });
    struct Watched : cupstest::QueueJobs {
        std::function<void()> afterPresence; // once, on the question's thread
        platform::Presence presence(const QString& name) override
        {
            const platform::Presence presence = QueueJobs::presence(name);
            if (const std::function<void()> hook = std::exchange(afterPresence, {}))
                hook();
            return presence;
        }
    } queue;
    const auto forget = qScopeGuard([&queue] { queue.jobs.clear(); });
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    const std::unique_ptr<Form2> window = openForPrivateQueue(card, snaps, session, service.queue);
    Form2& w = *window;
    service.use();
    queue.afterPresence = [&] {
        service.pause();
        QMetaObject::invokeMethod(
            &w,
            [&w] {
                QCoreApplication::postEvent(w.Text2, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            },
            Qt::QueuedConnection);
    };
    // Should the run wait for the service, it goes on after a while, and
    // the test fails rather than hangs.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&service] { service.resume(); });
    safety.start(90000);
    testenv::prompts().answer(platform::vbYes);
    w.Text2->setText(QStringLiteral("3"));
    w.cool_Click(Form2::PrintButton);

    EXPECT_TRUE(service.paused()); // the run ended while the service hung
    EXPECT_TRUE(queue.jobs.empty() || std::count(queue.jobs.begin(), queue.jobs.end(), 0) == long(queue.jobs.size()));
    const auto& asked = testenv::prompts().asked;
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].prompt, QStringLiteral("正在打印。要在这一张打印完后停止打印吗？"));
    EXPECT_EQ(asked[1].prompt, QStringLiteral("打印已停止：3 份中送出了 0 份。"));
    EXPECT_FALSE(w.printing());
    service.resume();
    service.leave();
}

TEST_F(CupsPrinting, TheWindowAnswersWhileASheetIsPaintedAndWritten)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    doc::CardDocument card;
    card.CardWidth = card.CardHeight = float(100 * platform::TwipsPerTenthMm); // 1 cm: hundreds of cards
    card.CardBackColor = 0xC0FFFF;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    session.Printer.DeviceName = Queue;
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
    ASSERT_GT(size_t(session.layout.CardCount), SheetProgressStep);
    // Once the sheet is painted, and before its page is written, the window
    // is asked to answer: it shows how far the sheet has come.
    struct Answer {
        std::atomic<bool> given{false};
        int percentShown = -1;
    };
    const auto answer = std::make_shared<Answer>();
    bool offTheWindowsThread = false;
    queue.afterPaint = [&] {
        offTheWindowsThread = QThread::currentThread() != w.thread();
        QMetaObject::invokeMethod(
            &w, [&w, answer] {
                answer->percentShown = w.PrintPercent;
                answer->given = true;
            },
            Qt::QueuedConnection);
        // A window that is not answering never answers: the wait ends the test.
        const QDeadlineTimer deadline(30000);
        while (!answer->given && !deadline.hasExpired())
            QThread::msleep(5);
    };
    w.cool_Click(Form2::PrintButton);

    EXPECT_TRUE(offTheWindowsThread);
    ASSERT_TRUE(answer->given);
    EXPECT_GT(answer->percentShown, 0);
    EXPECT_LT(answer->percentShown, 100);
    EXPECT_EQ(w.PrintPercent, 100);
    ASSERT_EQ(queue.jobs.size(), 1u);
    EXPECT_GT(queue.jobs[0], 0);
    EXPECT_EQ(queue.pdfs().size(), 1);
    EXPECT_FALSE(w.printing());
}
// A queue keeps every job it printed; the print system is asked only for
// the run's own, whatever order they are asked in, and each comes back in
// its state: printed, held by the stopped queue, unknown to it.
TEST_F(CupsPrinting, TheStatesOfARunsJobsAreThoseOfItsOwnJobs)
{
    REQUIRE_TEST_QUEUE();
    if (getuid() != 0)
        GTEST_SKIP() << "adding a queue needs root";
    PrivateQueue held("Held");
    platform::PrinterService& printers = platform::printerService();
    const QPageSize a4(QPageSize::A4);
    const platform::PageJob job{held.name, a4, QPageLayout::Portrait, false, QStringLiteral("states")};
    const auto page = [](QPainter& p, int) { p.drawRect(100, 100, 1000, 1000); };
    const int older = printers.printPage(job, page);
    const int printed = printers.printPage(job, page);
    ASSERT_GT(older, 0);
    ASSERT_GT(printed, older);
    ASSERT_TRUE(testenv::waitForPrintJobs(held.name, {older, printed}, 120000));
    ASSERT_EQ(QProcess::execute("cupsdisable", {held.name}), 0);
    const int waiting = printers.printPage(job, page);
    ASSERT_GT(waiting, printed);
    const int unknown = waiting + 1000000;

    using platform::JobState;
    EXPECT_EQ(printers.jobStates(held.name, {waiting, unknown, printed}),
              (std::vector<JobState>{JobState::Pending, JobState::Gone, JobState::Completed}));
    EXPECT_EQ(printers.jobStates(held.name, {printed}), (std::vector<JobState>{JobState::Completed}));
    EXPECT_EQ(printers.jobStates(held.name, {}), (std::vector<JobState>{}));
    EXPECT_EQ(printers.jobStates(held.name + QStringLiteral("-none"), {printed}),
              (std::vector<JobState>{JobState::Gone}));
}

// The sheets of a run are painted on one thread kept for the whole run,
// never the window's: the fonts that thread has loaded for one sheet serve
// the next.
TEST_F(CupsPrinting, EverySheetOfARunIsPaintedOnTheSameThreadBesideTheWindow)
{
    REQUIRE_TEST_QUEUE();
    cupstest::QueueJobs queue;
    doc::CardDocument card;
    doc::CreateLabel(card, 0, 300, 300)->Caption = QStringLiteral("张经理");
    const CardSnapshots snaps = TakeCardSnapshots(card);
    session.Printer.DeviceName = Queue;
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(comboIndexOfCode(w.combo2, 9));
    w.Option1[0]->setChecked(true); // 文字: the texts are laid out on the painting thread
    // How many sheets the painting thread had painted, this one included,
    // as each sheet is painted; and whether it was the window's thread.
    std::vector<int> sheetsOnItsThread;
    bool onTheWindowsThread = false;
    queue.afterPaint = [&] {
        thread_local int painted = 0;
        sheetsOnItsThread.push_back(++painted);
        onTheWindowsThread = onTheWindowsThread || QThread::currentThread() == w.thread();
    };
    w.Text2->setText(QStringLiteral("3"));
    w.cool_Click(Form2::PrintButton);

    EXPECT_EQ(sheetsOnItsThread, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(onTheWindowsThread);
    ASSERT_EQ(queue.jobs.size(), 3u);
    EXPECT_EQ(queue.pdfs().size(), 3);
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

