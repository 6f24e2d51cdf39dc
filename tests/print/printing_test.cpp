// Printing from the print window: the output options on the preview, print
// runs on scripted printers, the calibration, and real jobs on the CUPS test
// queue checked in the PDF it writes.
#include "common/testenv.h"
#include "platform/fonts.h"
#include "platform/printers.h"
#include "platform/printfaces.h"
#include "platform/settings.h"
#include "print/form2.h"
#include "print/frmabout2.h"
#include "print/printnumbers.h"
#include "cupsqueue.h"
#include "fakeprintservice.h"
#include "print/printcommand.h"
#include "print/sheetlayout.h"
#include "print/sheetprint.h"
#include "slotcompare.h"
#include "printwindowtest.h"
#include "ui/coolbutton.h"
#include "ui/picbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QKeyEvent>
#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

using namespace print;
using testenv::ScriptedPrinters;
using printtest::option;
using printtest::printer;

namespace {

const QString App = platform::RegAppName;

// A red label at the card's top-left: its pixels show where texts print.
void addLabel(doc::CardDocument& card, const QString& caption)
{
    doc::CardObject* o = card.Label.load(1);
    o->Caption = caption;
    o->FontName = QStringLiteral("Arial");
    o->FontSize = 20;
    o->ForeColor = 0x0000FF;
    o->BackStyle = 0;
    o->Left = 150;
    o->Top = 150;
    o->Width = 2400;
    o->Height = 600;
    o->Visible = true;
    card.LabelCount = 1;
    card.AddToZList(doc::ObjRef{doc::KindLabel, 1});
}

// Red pixels of a page picture at `dpi` within a twips rectangle.
int redPixels(const QImage& page, const QRectF& tw, int dpi)
{
    const double s = dpi / 1440.0;
    int n = 0;
    for (int y = std::max(0, int(tw.top() * s)); y < std::min(page.height(), int(tw.bottom() * s)); ++y)
        for (int x = std::max(0, int(tw.left() * s)); x < std::min(page.width(), int(tw.right() * s)); ++x) {
            const QColor c = page.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 120 && c.blue() < 120;
        }
    return n;
}

struct PrintingTest : printtest::PrintWindowFixture {
    void SetUp() override
    {
        PrintWindowFixture::SetUp();
        ScriptedPrinters::Printer p = printer(QStringLiteral("Laser"), {QPageSize::A4, QPageSize::A6}, QPageSize::A4);
        p.port = QStringLiteral("smb://alice:secret@host/queue");
        printers.printers = {p};
        printers.defaultName = p.name;
        printers.renderDpi = 36;
        addLabel(card, QStringLiteral("AB"));
        takeSnapshots();
    }
    // `other` as the printer service, with this fixture's printers.
    void use(ScriptedPrinters& other)
    {
        other.printers = printers.printers;
        other.defaultName = printers.defaultName;
        other.renderDpi = 18;
        platform::setPrinterService(&other);
    }
    QRectF labelAt(const CardSlot& s, bool mirrored = false) const
    {
        const float left = mirrored ? s.Left + snaps.Width - 150 - 2400 : s.Left + 150;
        return QRectF(left, s.Top + 150, 2400, 600);
    }
};

} // namespace

TEST_F(PrintingTest, CopiesPrintOneJobEachWithTheProgressBar)
{
    auto w = open();
    ASSERT_EQ(session.layout.CardCount, 10);
    w->Check1[3]->setChecked(true);
    w->Text2->setText(QStringLiteral("3"));
    w->cool[Form2::PrintButton]->click();
    ASSERT_EQ(printers.jobs.size(), 3u);
    for (const auto& job : printers.jobs) {
        EXPECT_EQ(job.setup.printer, QStringLiteral("Laser"));
        EXPECT_EQ(job.setup.paper.id(), QPageSize::A4);
        EXPECT_TRUE(job.setup.colour);
        // Text mode: the red text at its place on every card.
        for (const CardSlot& s : w->Picture1_0->Image1)
            EXPECT_GT(redPixels(job.page, labelAt(s), 36), 0);
    }
    EXPECT_EQ(w->PrintPercent, 100);
    EXPECT_TRUE(w->Picture2_1->isHidden());
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());
    EXPECT_TRUE(w->combo1_0->isEnabled());

    // Monochrome, and a copies box of 0 prints nothing.
    w->Check1[3]->setChecked(false);
    w->Text2->setText(QStringLiteral("1"));
    w->cool[Form2::PrintButton]->click();
    EXPECT_FALSE(printers.jobs.back().setup.colour);
    w->Text2->setText(QStringLiteral("0"));
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(printers.jobs.size(), 4u);
}

TEST_F(PrintingTest, ACardPictureThatCannotBeMadeIsReportedAndNothingPrints)
{
    auto w = open();
    w->Option1[1]->click(); // picture output
    // A card slot far too wide for any picture of the card.
    snaps.Width = 1e12f;
    w->cool[Form2::PrintButton]->click();
    EXPECT_TRUE(printers.jobs.empty());
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("名片图片没有生成，不能打印！请关闭一些程序后再试。"));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("打印机纸张设置"));
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());
    EXPECT_TRUE(w->combo1_0->isEnabled());
}

TEST_F(PrintingTest, MirrorFlipsTheCardsAndForcesPictureOutput)
{
    auto w = open();
    const QImage straight = snaps.CardSnapshot;
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        w->Check1[4]->setChecked(on);
        EXPECT_EQ(w->Picture1_0->card(), on ? straight.mirrored(true, false) : straight);
        EXPECT_EQ(w->Option1[1]->isChecked(), on);
        EXPECT_EQ(w->Option1[0]->isEnabled(), !on);
        EXPECT_EQ(option(QStringLiteral("镜像打印")), on ? QStringLiteral("1") : QStringLiteral("0"));
    }
    // A new layout keeps the flipped card; the printed card is flipped too.
    w->Text1[3]->setText(QStringLiteral("60"));
    EXPECT_EQ(w->Picture1_0->card(), straight.mirrored(true, false));
    w->cool[Form2::PrintButton]->click();
    ASSERT_EQ(printers.jobs.size(), 1u);
    const CardSlot& s0 = w->Picture1_0->Image1[0];
    EXPECT_GT(redPixels(printers.jobs[0].page, labelAt(s0, true), 36), 0);
    EXPECT_EQ(redPixels(printers.jobs[0].page, labelAt(s0, false), 36), 0);
    // Clearing it brings text output back even after picture had been chosen.
    w->Check1[4]->setChecked(false);
    EXPECT_TRUE(w->Option1[0]->isChecked());
}

TEST_F(PrintingTest, SingleCardPrintsSlotZeroAndKeepsTheLayoutLocked)
{
    auto w = open();
    w->Check1[0]->setChecked(true);
    w->Check1[1]->setChecked(true);
    w->Check1[2]->setChecked(true);
    w->Check1[5]->setChecked(true);
    EXPECT_FALSE(w->Check1[1]->isChecked());
    EXPECT_FALSE(w->Check1[1]->isEnabled());
    EXPECT_FALSE(w->Check1[2]->isEnabled());
    EXPECT_EQ(option(QStringLiteral("平分线")), QStringLiteral("0"));
    EXPECT_EQ(option(QStringLiteral("基准线")), QStringLiteral("0"));
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 1);
    EXPECT_FALSE(w->combo2->isEnabled());
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());

    w->cool[Form2::PrintButton]->click();
    ASSERT_EQ(printers.jobs.size(), 1u);
    const auto& cards = w->Picture1_0->Image1;
    EXPECT_GT(redPixels(printers.jobs[0].page, labelAt(cards[0]), 36), 0);
    EXPECT_EQ(redPixels(printers.jobs[0].page, labelAt(cards[1]), 36), 0);
    // After the run the layout stays locked while single-card printing is on.
    EXPECT_FALSE(w->combo2->isEnabled());
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());

    w->Check1[5]->setChecked(false);
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 10);
    EXPECT_TRUE(w->Check1[1]->isEnabled());
    EXPECT_FALSE(w->Check1[1]->isChecked());
    EXPECT_TRUE(w->combo2->isEnabled());
}

TEST_F(PrintingTest, MarksOnThePreviewComeAndGoWithoutHoles)
{
    auto w = open();
    w->show();
    const QImage plain = w->Picture1_0->grab().toImage();
    w->Check1[2]->setChecked(true);
    w->Check1[0]->setChecked(true);
    const QImage both = w->Picture1_0->grab().toImage();
    EXPECT_NE(both, plain);
    w->Check1[0]->setChecked(false);
    w->Check1[2]->setChecked(false);
    EXPECT_EQ(w->Picture1_0->grab().toImage(), plain);
    // Clearing the corner marks leaves the ticks whole.
    w->Check1[2]->setChecked(true);
    const QImage ticks = w->Picture1_0->grab().toImage();
    w->Check1[0]->setChecked(true);
    w->Check1[0]->setChecked(false);
    EXPECT_EQ(w->Picture1_0->grab().toImage(), ticks);
}

TEST_F(PrintingTest, OneCardSheetKeepsTheLineOptionsUnstored)
{
    auto w = open();
    w->combo2->setCurrentIndex(w->combo2->findText(QPageSize(QPageSize::A6).name()));
    w->Text1[2]->setText(QStringLiteral("300"));
    ASSERT_EQ(session.layout.CardCount, 1);
    w->Check1[1]->setChecked(true);
    w->Check1[2]->setChecked(true);
    EXPECT_EQ(option(QStringLiteral("平分线")), QString());
    EXPECT_EQ(option(QStringLiteral("基准线")), QString());
    w->Check1[0]->setChecked(true);
    EXPECT_EQ(option(QStringLiteral("四角线")), QStringLiteral("1"));
}

// A printer that, while printing, is asked to print again (Enter in the copies box).
struct ReentrantPrinters : ScriptedPrinters {
    Form2* window = nullptr;
    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        if (window)
            window->PrintCopies();
        return ScriptedPrinters::printPage(job, paint);
    }
};

TEST_F(PrintingTest, APrintRequestDuringARunIsIgnored)
{
    ReentrantPrinters again;
    use(again);
    auto w = open();
    again.window = w.get();
    w->Text2->setText(QStringLiteral("2"));
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(again.jobs.size(), 2u);
    EXPECT_FALSE(w->printing());
}

// A printer whose print service goes away after `printable` pages.
struct VanishingPrinters : ScriptedPrinters {
    int printable = 0;
    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        if (int(jobs.size()) == printable)
            printers[0].available = false;
        return ScriptedPrinters::printPage(job, paint);
    }
};

TEST_F(PrintingTest, CopiesLostOnTheWayAreCountedAndReportedAtTheEnd)
{
    VanishingPrinters gone;
    gone.printable = 2;
    use(gone);
    auto w = open();
    w->Text2->setText(QStringLiteral("5"));
    w->cool[Form2::PrintButton]->click();
    // Every copy was tried; the run ended as usual and then said what was lost.
    EXPECT_EQ(gone.jobs.size(), 2u);
    EXPECT_EQ(w->PrintPercent, 100);
    EXPECT_TRUE(w->Picture2_1->isHidden());
    EXPECT_TRUE(w->combo1_0->isEnabled());
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("5 份中有 3 份没有送到打印机Laser！请检查打印机后补打这些份数。"));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("打印机纸张设置"));

    // A run that loses nothing says nothing.
    gone.printers[0].available = true;
    gone.printable = 100;
    testenv::prompts().asked.clear();
    w->cool[Form2::PrintButton]->click();
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

// Printers that let a test act after each page handed over and at each
// question about the jobs' states.
struct WatchedPrinters : ScriptedPrinters {
    std::function<void(int pages)> afterPage;
    std::function<void(int query)> onQuery;
    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        const int id = ScriptedPrinters::printPage(job, paint);
        if (afterPage)
            afterPage(int(jobs.size()));
        return id;
    }
    std::vector<platform::JobState> jobStates(const QString& printer, const std::vector<int>& ids) override
    {
        if (onQuery)
            onQuery(stateQueries + 1);
        return ScriptedPrinters::jobStates(printer, ids);
    }
};

TEST_F(PrintingTest, EveryCopyOfARunPrintsTheSetUpItStartedWith)
{
    // Two printers; the one the run starts on is followed to the end.
    struct TwoPrinters : WatchedPrinters {
        QStringList askedOf;
        std::vector<platform::JobState> jobStates(const QString& printer, const std::vector<int>& ids) override
        {
            askedOf << printer;
            return WatchedPrinters::jobStates(printer, ids);
        }
    } two;
    use(two);
    two.printers.push_back(printer(QStringLiteral("Inkjet"), {QPageSize::A4, QPageSize::A6}, QPageSize::A6));
    auto w = open();
    w->show();
    ASSERT_EQ(w->combo1_0->currentText(), QStringLiteral("Laser"));
    w->Text2->setText(QStringLiteral("3"));
    // After the first copy the user ticks and clears 单张打印, ticks 四角线,
    // turns the paper and picks the other printer, all from the keyboard.
    bool lockedMidRun = false;
    two.afterPage = [&](int pages) {
        if (pages != 1)
            return;
        lockedMidRun = !w->Check1[0]->isEnabled() && !w->Check1[5]->isEnabled() && !w->Option1[1]->isEnabled()
                       && !w->combo1_0->isEnabled() && w->Text2->isEnabled();
        QTest::keyClick(w->Check1[5], Qt::Key_Space);
        QTest::keyClick(w->Check1[5], Qt::Key_Space);
        QTest::keyClick(w->Check1[0], Qt::Key_Space);
        QTest::keyClick(w->Option2[1], Qt::Key_Space);
        QTest::keyClick(w->combo1_0, Qt::Key_Up); // "Inkjet" sorts first
    };
    w->cool[Form2::PrintButton]->click();
    EXPECT_TRUE(lockedMidRun);
    ASSERT_EQ(two.jobs.size(), 3u);
    for (const ScriptedPrinters::Job& job : two.jobs) {
        EXPECT_EQ(job.setup.printer, QStringLiteral("Laser"));
        EXPECT_EQ(job.setup.paper.id(), QPageSize::A4);
        EXPECT_EQ(job.setup.orientation, QPageLayout::Portrait);
        EXPECT_TRUE(job.page == two.jobs[0].page); // no corner marks, the same slots
    }
    ASSERT_FALSE(two.askedOf.isEmpty());
    EXPECT_EQ(two.askedOf.count(QStringLiteral("Laser")), two.askedOf.size());
    // The run ends with the window as it started, every control usable again.
    EXPECT_EQ(w->combo1_0->currentText(), QStringLiteral("Laser"));
    EXPECT_TRUE(w->Option2[0]->isChecked());
    EXPECT_FALSE(w->Check1[0]->isChecked());
    EXPECT_FALSE(w->Check1[5]->isChecked());
    for (QWidget* c : std::initializer_list<QWidget*>{w->combo1_0, w->combo2, w->Option2[1], w->Check1[0], w->Check1[5],
                                                      w->Option1[1], w->cool[Form2::PrintButton]})
        EXPECT_TRUE(c->isEnabled());
}

TEST_F(PrintingTest, TheCloseBoxOrEscapeDuringARunAsksAndStopsAfterTheSheet)
{
    enum Act { CloseBox, EscapeInCopies, EscapeOnSheet };
    struct Case {
        const char* name;
        Act act;
        int answer;
        size_t jobs;
        bool open; // the window afterwards
    };
    const Case cases[] = {
        {"close box, stop", CloseBox, platform::vbYes, 3, false},
        {"close box, go on", CloseBox, platform::vbNo, 10, true},
        {"Escape in the copies box, stop", EscapeInCopies, platform::vbYes, 3, true},
        {"Escape in the copies box, go on", EscapeInCopies, platform::vbNo, 10, true},
        {"Escape with the focus parked, stop", EscapeOnSheet, platform::vbYes, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::prompts().asked.clear();
        WatchedPrinters watched;
        use(watched);
        auto w = open();
        w->show();
        w->Text2->setText(QStringLiteral("10"));
        // After the third sheet the user acts; the window sees it between sheets.
        watched.afterPage = [&](int pages) {
            if (pages != 3)
                return;
            if (c.act == CloseBox)
                QMetaObject::invokeMethod(w.get(), &QWidget::close, Qt::QueuedConnection);
            else
                QCoreApplication::postEvent(c.act == EscapeInCopies ? static_cast<QWidget*>(w->Text2) : w->Combo3,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        };
        testenv::prompts().answer(c.answer);
        const std::vector<CardSlot> before = w->Picture1_0->Image1;
        ASSERT_EQ(shownSlots(before), 10);
        w->cool[Form2::PrintButton]->click();

        // Every sheet sent carries all its cards.
        ASSERT_EQ(watched.jobs.size(), c.jobs);
        for (const auto& job : watched.jobs) {
            for (const CardSlot& s : before) {
                if (s.Visible) {
                    EXPECT_GT(redPixels(job.page, labelAt(s), 18), 0);
                }
            }
        }
        const auto& asked = testenv::prompts().asked;
        ASSERT_GE(asked.size(), 1u);
        EXPECT_EQ(asked[0].prompt, c.act == CloseBox ? QStringLiteral("正在打印。要在这一张打印完后停止打印并关闭窗口吗？")
                                              : QStringLiteral("正在打印。要在这一张打印完后停止打印吗？"));
        if (c.answer == platform::vbYes) {
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[1].prompt, QStringLiteral("打印已停止：10 份中送出了 3 份。"));
        } else {
            EXPECT_EQ(asked.size(), 1u);
        }
        EXPECT_EQ(w->isVisible(), c.open);
        EXPECT_FALSE(w->printing());
        // The window keeps its sheet; a closed one shows it no more.
        EXPECT_EQ(shownSlots(w->Picture1_0->Image1), c.open ? 10 : 0);
        platform::setPrinterService(&printers);
    }
}

// A queue that the print system reports stopped but that still takes jobs,
// as CUPS does.
struct StoppedQueue : ScriptedPrinters {
    bool stopped = false;
    bool isAvailable(const QString& name) override { return !stopped && ScriptedPrinters::isAvailable(name); }
    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        const bool was = std::exchange(stopped, false);
        const int id = ScriptedPrinters::printPage(job, paint);
        stopped = was;
        return id;
    }
};

TEST_F(PrintingTest, AWindowOpenedOnAStoppedQueueSendsNoBlankSheet)
{
    StoppedQueue queue;
    use(queue);
    {
        auto first = open();
        first->cool[Form2::PrintButton]->click();
        ASSERT_EQ(queue.jobs.size(), 1u);
    }
    queue.stopped = true;
    testenv::prompts().asked.clear();
    auto w = open();
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("打印机Laser不可用！请检查是否正确安装了该打印机。"));
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 0);
    w->Text2->setText(QStringLiteral("2"));
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(queue.jobs.size(), 1u);
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(testenv::prompts().asked[1].prompt,
              QStringLiteral("没有选定可用的打印机和纸张，不能打印！请检查打印机后再试。"));
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());
}

TEST_F(PrintingTest, EveryJobIsFollowedToItsEndAndLossesAfterTheHandOverAreReported)
{
    using platform::JobState;
    WatchedPrinters watched;
    use(watched);
    auto w = open();
    qint64 clock = 0;
    w->Clock = [&clock] { return clock; };
    w->JobPollMs = 0;
    w->Text2->setText(QStringLiteral("5"));

    // Copy 2 aborted and copy 3 cancelled by the print system, copy 4
    // forgotten by it (a service that started again: it may have printed);
    // copy 5 prints at the third question once all are handed over. The
    // window waits, saying so, and answers meanwhile.
    watched.states = {{2, JobState::Failed}, {3, JobState::Failed}, {4, JobState::Gone}, {5, JobState::Pending}};
    bool waitingShown = false;
    int waits = 0; // questions asked while the window waits
    watched.onQuery = [&](int) {
        if (!w->waitingForPrinter())
            return;
        clock += 1000;
        if (++waits == 2)
            waitingShown = !w->Picture2_1->isHidden() && !w->combo1_0->isEnabled();
        if (waits == 3)
            watched.states[5] = JobState::Completed;
    };
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(watched.jobs.size(), 5u);
    EXPECT_EQ(waits, 3);
    EXPECT_TRUE(waitingShown);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("5 份中有 2 份没有送到打印机Laser！请检查打印机后补打这些份数。\n"
                             "第 4 份已经送出，但打印服务重新启动后已查不到，可能已经打印出来，请查看后再决定是否补打。"));
    EXPECT_TRUE(w->Picture2_1->isHidden());
    EXPECT_TRUE(w->combo1_0->isEnabled());

    // A job still waiting a minute after the last copy was handed over
    // ends the wait; the message names it.
    testenv::prompts().asked.clear();
    watched.jobs.clear();
    watched.states = {{2, JobState::Pending}};
    waits = 0;
    watched.onQuery = [&](int) {
        if (w->waitingForPrinter()) {
            clock += 25000;
            ++waits;
        }
    };
    w->Text2->setText(QStringLiteral("3"));
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(waits, 3); // at 25, 50 and 75 seconds
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("第 2 份（打印作业 2）打印机还没有打印完，请稍后到打印机Laser的打印队列中查看。"));

    // The close box while the window waits: it stops waiting, names the
    // job and closes.
    w->show();
    testenv::prompts().asked.clear();
    watched.jobs.clear();
    waits = 0;
    watched.onQuery = [&](int) {
        if (w->waitingForPrinter() && ++waits == 1)
            QMetaObject::invokeMethod(w.get(), &QWidget::close, Qt::QueuedConnection);
    };
    testenv::prompts().answer(platform::vbYes);
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(waits, 1);
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("各份都已送出，正在等待打印机打印完。要不再等待并关闭窗口吗？"));
    EXPECT_EQ(testenv::prompts().asked[1].prompt,
              QStringLiteral("第 2 份（打印作业 2）打印机还没有打印完，请稍后到打印机Laser的打印队列中查看。"));
    EXPECT_FALSE(w->isVisible());
}

// A queue removed once its third copy has printed, before the window asks
// for the next, as CUPS removes one: the printer leaves the list, refuses
// pages and forgets every job of the queue, the printed ones too.
struct RemovedQueue : ScriptedPrinters {
    int removeAfter = 0;
    int sheets = 0; // pages handed in, each painted for the printer
    bool removed = false;
    int printPage(const platform::PageJob& job, const platform::PagePainter& paint) override
    {
        ++sheets;
        return ScriptedPrinters::printPage(job, paint);
    }
    platform::Presence presence(const QString& name) override
    {
        if (int(jobs.size()) == removeAfter && !removed) {
            printers.clear();
            removed = true;
        }
        return ScriptedPrinters::presence(name);
    }
    std::vector<platform::JobState> jobStates(const QString& printer, const std::vector<int>& ids) override
    {
        if (removed)
            return std::vector<platform::JobState>(ids.size(), platform::JobState::Gone);
        return ScriptedPrinters::jobStates(printer, ids);
    }
};

TEST_F(PrintingTest, AQueueRemovedDuringARunGetsNoMoreSheetsAndItsPrintedCopiesCount)
{
    RemovedQueue queue;
    queue.removeAfter = 3;
    use(queue);
    auto w = open();
    w->Text2->setText(QStringLiteral("20"));
    w->cool[Form2::PrintButton]->click();
    EXPECT_TRUE(queue.removed);
    EXPECT_EQ(queue.sheets, 3);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机Laser已不存在，打印已停止：20 份中打印了 3 份，17 份没有送到打印机！"
                             "请选择其他打印机补打这些份数。"));
    EXPECT_FALSE(w->printing());
    EXPECT_TRUE(w->Picture2_1->isHidden());
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());
}

TEST_F(PrintingTest, AQueueRemovedWhileACopyPrintsSaysWhatBecameOfEachCopy)
{
    using platform::JobState;
    // Ten copies: the first printed, the second printing and the rest
    // waiting in the queue when it is removed, once every copy is handed
    // over or after the fourth. The waiting ones went with the queue; the
    // one printing may have come out.
    for (const int removeAfter : {0, 4}) {
        SCOPED_TRACE(removeAfter);
        testenv::prompts().asked.clear();
        struct Removed : WatchedPrinters {
            bool removed = false;
            void remove()
            {
                printers.clear();
                removed = true;
            }
            std::vector<JobState> jobStates(const QString& printer, const std::vector<int>& ids) override
            {
                std::vector<JobState> found = WatchedPrinters::jobStates(printer, ids);
                if (removed)
                    std::fill(found.begin(), found.end(), JobState::Gone);
                return found;
            }
        } queue;
        use(queue);
        queue.states = {{1, JobState::Completed}, {2, JobState::Printing}};
        queue.finalState = JobState::Pending;
        auto w = open();
        w->JobPollMs = 0;
        queue.afterPage = [&](int pages) {
            if (pages == removeAfter)
                queue.remove();
        };
        queue.onQuery = [&](int) {
            if (w->waitingForPrinter() && !queue.removed)
                queue.remove();
        };
        w->Text2->setText(QStringLiteral("10"));
        w->cool[Form2::PrintButton]->click();
        EXPECT_EQ(queue.jobs.size(), removeAfter ? size_t(removeAfter) : 10u);
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt,
                  QStringLiteral("打印机Laser已不存在，打印已停止：10 份中打印了 1 份，8 份没有送到打印机！"
                                 "请选择其他打印机补打这些份数。\n"
                                 "第 2 份在打印机被删除时正在打印，可能已经打印出来，请查看后再决定是否补打。"));
        EXPECT_FALSE(w->printing());
    }
}

TEST_F(PrintingTest, APrintServiceThatStopsAnsweringIsWaitedForAndNamedNotTakenForAGonePrinter)
{
    using platform::JobState;
    // The print service stops answering once copy `silentFrom` of five is
    // handed over (it then lists no printer): back after three questions
    // the run goes on; silent for good (-1) the run stops after a minute
    // and says why, or once every copy is handed over it is named with
    // the copies it holds. A copy whose hand-over it did not confirm may have
    // printed while nobody can ask; once it answers again, what it says of
    // the copy counts.
    struct Case {
        int silentFrom;
        int silentFor;
        bool unconfirmed; // the hand-over of copy silentFrom
        size_t sent;
        QString message;
    };
    const Case cases[] = {
        {2, 3, false, 5, QString()},
        {2, -1, false, 2,
         QStringLiteral("打印服务没有响应，打印已停止：5 份中送出了 2 份。\n"
                        "5 份中有 3 份因打印服务没有响应没有送出！请在打印服务恢复后补打这些份数。\n"
                        "第 2 份（打印作业 2）打印机还没有打印完，请稍后到打印机Laser的打印队列中查看。")},
        {3, -1, true, 3,
         QStringLiteral("打印服务没有响应，打印已停止：5 份中送出了 3 份。\n"
                        "5 份中有 2 份因打印服务没有响应没有送出！请在打印服务恢复后补打这些份数。\n"
                        "第 3 份送出时打印服务没有回应，可能已经打印出来，请查看后再决定是否补打。")},
        {3, 3, true, 5, QStringLiteral("5 份中有 1 份没有送到打印机Laser！请检查打印机后补打这些份数。")},
        {5, -1, false, 5,
         QStringLiteral("打印服务没有响应。\n"
                        "第 5 份（打印作业 5）打印机还没有打印完，请稍后到打印机Laser的打印队列中查看。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        testenv::prompts().asked.clear();
        struct Silent : WatchedPrinters {
            int silentFor = 0;
            int asked = 0;
            platform::Presence presence(const QString& name) override
            {
                if (!answering && silentFor >= 0 && ++asked > silentFor)
                    answering = true;
                return WatchedPrinters::presence(name);
            }
        } service;
        use(service);
        service.silentFor = c.silentFor;
        if (c.unconfirmed) {
            service.unconfirmedJobs = {c.silentFrom};
            service.states[c.silentFrom] = JobState::Failed; // told once the service is back
        }
        auto w = open();
        qint64 clock = 0;
        w->Clock = [&clock] { return clock += 1000; };
        w->JobPollMs = 0;
        service.afterPage = [&](int pages) {
            if (pages == c.silentFrom)
                service.answering = false;
        };
        w->Text2->setText(QStringLiteral("5"));
        w->cool[Form2::PrintButton]->click();
        EXPECT_EQ(service.jobs.size(), c.sent);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(testenv::prompts().asked.empty()) << testenv::prompts().asked.front().prompt.toStdString();
        } else {
            ASSERT_EQ(testenv::prompts().asked.size(), 1u);
            EXPECT_EQ(testenv::prompts().asked[0].prompt, c.message);
            EXPECT_EQ(testenv::prompts().asked[0].buttons & platform::vbExclamation, platform::vbExclamation);
        }
        EXPECT_FALSE(w->printing());
        EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());
        EXPECT_TRUE(w->Picture2_1->isHidden());
    }
}

// The print service restarts while the run hands its copies over: it stops
// answering at a request of the hand-over and is back after three questions
// of the window's. Every copy it did not take goes again, once: the job made
// for a copy whose document never arrived (refused, or cut off on its way)
// or whose making went unanswered is cancelled first, and nothing is lost,
// left waiting or printed twice.
TEST_F(PrintingTest, ACopyRefusedByARestartingServiceIsHandedOverAgainOnce)
{
    using Request = printtest::FakePrintService::Request;
    struct Case {
        const char* name;
        Request stopAt;
        int count; // the request of its kind that finds the service stopped
        bool halfMade; // a job made for a copy whose document never arrived
        bool midDocument = false; // the service stops with the document on its way
        bool lostCreate = false;  // it makes the job as it stops, and its answer is lost
    };
    const Case cases[] = {
        {"stopped as a document is sent", Request::Send, 3, true},
        {"stopped as a job is made", Request::Create, 4, false},
        {"stopped with a document on its way", Request::Send, 3, true, true},
        {"stopped after making a job", Request::Create, 4, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testenv::prompts().asked.clear();
        printtest::FakePrintService service;
        use(service);
        auto w = open();
        qint64 clock = 0;
        w->Clock = [&clock] { return clock; };
        w->JobPollMs = 0;
        int silentQuestions = 0;
        service.onRequest = [&](Request r, int n) {
            if (r == c.stopAt && n == c.count) {
                service.answering = false;
                service.stopsMidDocument = c.midDocument;
                service.losesCreateAnswer = c.lostCreate;
            }
            if (r == Request::Presence && !service.answering) {
                clock += 1000; // the window's clock goes on while it waits
                if (++silentQuestions == 3)
                    service.restart(true);
            }
        };
        w->Text2->setText(QStringLiteral("6"));
        w->cool[Form2::PrintButton]->click();

        EXPECT_EQ(silentQuestions, 3);
        // Six documents, each in a job of its own, none twice.
        std::vector<int> documents = service.documents;
        ASSERT_EQ(documents.size(), 6u);
        std::sort(documents.begin(), documents.end());
        EXPECT_EQ(std::unique(documents.begin(), documents.end()), documents.end());
        // No job is left waiting for a document it will never get.
        for (const auto& [id, job] : service.known)
            EXPECT_TRUE(job.document || job.cancelled) << id;
        EXPECT_EQ(service.cancels.size(), c.halfMade ? 1u : 0u);
        EXPECT_TRUE(testenv::prompts().asked.empty()) << testenv::prompts().asked.front().prompt.toStdString();
        EXPECT_FALSE(w->printing());
    }
}

// A print service that stops for good during the hand-over: the copies it
// never took are named as the service's, and the counts add up to the
// copies asked for.
TEST_F(PrintingTest, CopiesAServiceSilentForGoodNeverTookAreNamedAndCounted)
{
    using Request = printtest::FakePrintService::Request;
    printtest::FakePrintService service;
    use(service);
    auto w = open();
    qint64 clock = 0;
    w->Clock = [&clock] { return clock += 1000; };
    w->JobPollMs = 0;
    int silentStateQuestions = 0;
    service.onRequest = [&](Request r, int n) {
        if (r == Request::Send && n == 3)
            service.answering = false;
        silentStateQuestions += r == Request::States && !service.answering;
    };
    w->Text2->setText(QStringLiteral("5"));
    w->cool[Form2::PrintButton]->click();

    EXPECT_EQ(service.documents.size(), 2u);
    // One wait for the silent service: the jobs are not followed through
    // a second one.
    EXPECT_LE(silentStateQuestions, 2);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    const QString& message = testenv::prompts().asked[0].prompt;
    const QString sentLine = QStringLiteral("打印服务没有响应，打印已停止：5 份中送出了 2 份。");
    const QString unsentLine =
        QStringLiteral("5 份中有 3 份因打印服务没有响应没有送出！请在打印服务恢复后补打这些份数。");
    EXPECT_TRUE(message.startsWith(sentLine + QLatin1Char('\n') + unsentLine)) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("没有送到打印机"))) << message.toStdString();
    EXPECT_FALSE(w->printing());
}

// The print service hangs (stopped, not gone) while the window waits for
// the printer: Escape and the close box are answered at once, and the run
// stops as the answer says, while the service still hangs.
TEST_F(PrintingTest, AServiceThatHangsWhileTheWindowWaitsLeavesTheStopQuestionAnswered)
{
    using platform::JobState;
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Escape");
        testenv::prompts().asked.clear();
        printtest::FakePrintService service;
        use(service);
        service.finalState = JobState::Pending; // the printer is slow
        auto w = open();
        w->show();
        w->JobPollMs = 0;
        bool askedWhileHanging = false;
        service.onRequest = [&](printtest::FakePrintService::Request r, int) {
            service.hangOnStates = r == printtest::FakePrintService::Request::States && w->waitingForPrinter();
        };
        service.onHang = [&] { // on the question's thread: the window acts on its own
            QMetaObject::invokeMethod(
                w.get(),
                [&] {
                    if (closeBox)
                        w->close();
                    else
                        QCoreApplication::postEvent(w->Text2,
                                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                },
                Qt::QueuedConnection);
        };
        testenv::prompts().answer(platform::vbYes);
        testenv::prompts().whileAsking = [&](const testenv::ScriptedPrompts::Asked&) {
            askedWhileHanging = askedWhileHanging || service.hanging;
        };
        w->Text2->setText(QStringLiteral("2"));
        w->cool[Form2::PrintButton]->click();

        EXPECT_TRUE(service.hanging); // the run ended without its answer
        EXPECT_TRUE(askedWhileHanging);
        const auto& asked = testenv::prompts().asked;
        ASSERT_EQ(asked.size(), 2u);
        EXPECT_EQ(asked[0].prompt, closeBox ? QStringLiteral("各份都已送出，正在等待打印机打印完。要不再等待并关闭窗口吗？")
                                            : QStringLiteral("各份都已送出，正在等待打印机打印完。要不再等待吗？"));
        EXPECT_EQ(asked[1].prompt,
                  QStringLiteral("打印服务没有响应。\n"
                                 "第 1、2 份（打印作业 1、2）打印机还没有打印完，请稍后到打印机Laser的打印队列中查看。"));
        EXPECT_FALSE(w->printing());
        EXPECT_EQ(w->isVisible(), !closeBox);
        testenv::prompts().whileAsking = {};
        service.release();
    }
}

// The print service hangs at a question that sets the run's page up (the
// printer's resolution, its sheet, its margins), asked before the first
// sheet is painted. Escape and 是 end the run within the stop's grace, as
// the user's stop; left alone, the run ends after its one wait for the
// service and names it. Either way the run ends while the service hangs,
// and nothing is sent. Time is the window's clock: a second a reading.
TEST_F(PrintingTest, AServiceThatHangsWhileARunSetsUpItsPageIsGivenUp)
{
    using SetUp = printtest::FakePrintService::SetUp;
    for (const SetUp at : {SetUp::Resolution, SetUp::Sheet, SetUp::Margins})
        for (const bool stop : {true, false}) {
            SCOPED_TRACE(testing::Message() << "question " << int(at) << (stop ? ", stopped" : ", left alone"));
            testenv::prompts().asked.clear();
            std::atomic<qint64> clock = 0;
            printtest::FakePrintService service;
            use(service);
            auto w = open();
            w->Clock = [&clock] { return clock += 1000; };
            w->JobPollMs = 0;
            w->JobWaitMs = 20000;
            service.hangOnSetUp = at;
            service.onSetUp = [&](SetUp asked, int) {
                if (stop && asked == at) // on the question's thread: the window acts on its own
                    QMetaObject::invokeMethod(
                        w.get(),
                        [&] {
                            QCoreApplication::postEvent(w->Text2, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                                                Qt::NoModifier));
                        },
                        Qt::QueuedConnection);
            };
            qint64 stoppedAt = -1;
            testenv::prompts().answer(platform::vbYes);
            testenv::prompts().whileAsking = [&](const testenv::ScriptedPrompts::Asked& asked) {
                if (asked.buttons & platform::vbYesNo)
                    stoppedAt = clock;
            };
            w->Text2->setText(QStringLiteral("3"));
            w->cool[Form2::PrintButton]->click();
            const qint64 ended = clock;

            EXPECT_TRUE(service.setUpHanging); // the run ended without its answer
            EXPECT_TRUE(service.documents.empty());
            EXPECT_FALSE(w->printing());
            const auto& asked = testenv::prompts().asked;
            ASSERT_EQ(asked.size(), stop ? 2u : 1u);
            if (stop) {
                ASSERT_GE(stoppedAt, 0);
                // The stop's grace and the run's end, far short of the
                // service's wait.
                EXPECT_LT(ended - stoppedAt, w->JobWaitMs / 2);
                EXPECT_EQ(asked[1].prompt, QStringLiteral("打印已停止：3 份中送出了 0 份。"));
            } else {
                EXPECT_EQ(w->notice(), QStringLiteral("等待打印服务…"));
                // One wait for the service, from the question it left unanswered.
                EXPECT_GE(ended, w->JobWaitMs);
                EXPECT_LT(ended, 2 * w->JobWaitMs);
                EXPECT_EQ(asked[0].prompt,
                          QStringLiteral("打印服务没有响应，打印已停止：3 份中送出了 0 份。\n"
                                         "3 份中有 3 份因打印服务没有响应没有送出！请在打印服务恢复后补打这些份数。"));
            }
            testenv::prompts().whileAsking = {};
            service.release();
        }
}

// The print service stops just as the run asks its first page's set-up,
// and the printer's resolution comes back unknown: that is the service's
// silence, not the printer's. Back after three questions, every copy is
// handed over once and nothing is said; silent for good, the service is
// named and every copy counted as not sent.
TEST_F(PrintingTest, AServiceDownAsTheFirstPageIsSetUpIsWaitedForNotBlamedOnThePrinter)
{
    using Request = printtest::FakePrintService::Request;
    using SetUp = printtest::FakePrintService::SetUp;
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "back" : "silent for good");
        testenv::prompts().asked.clear();
        // What the service's hooks touch outlives the service.
        std::atomic<qint64> clock = 0;
        int silentQuestions = 0;
        printtest::FakePrintService service;
        use(service);
        auto w = open();
        w->Clock = [&clock] { return clock.load(); };
        w->JobPollMs = 0;
        const int asked = service.setUpRequests(SetUp::Resolution); // the window's own, as it opened
        service.onSetUp = [&](SetUp question, int n) {
            if (question == SetUp::Resolution && n == asked + 1)
                service.answering = false;
        };
        service.onRequest = [&](Request r, int) {
            if (r == Request::Presence && !service.answering) {
                clock += 1000; // the window's clock goes on while it waits
                if (++silentQuestions == 3 && back)
                    service.restart(true);
            }
        };
        w->Text2->setText(QStringLiteral("5"));
        w->cool[Form2::PrintButton]->click();

        EXPECT_EQ(service.setUpRequests(SetUp::Resolution) - asked, back ? 2 : 1);
        EXPECT_FALSE(w->printing());
        if (back) {
            std::vector<int> documents = service.documents;
            ASSERT_EQ(documents.size(), 5u);
            std::sort(documents.begin(), documents.end());
            EXPECT_EQ(std::unique(documents.begin(), documents.end()), documents.end());
            EXPECT_TRUE(testenv::prompts().asked.empty()) << testenv::prompts().asked.front().prompt.toStdString();
        } else {
            EXPECT_TRUE(service.documents.empty());
            ASSERT_EQ(testenv::prompts().asked.size(), 1u);
            EXPECT_EQ(testenv::prompts().asked[0].prompt,
                      QStringLiteral("打印服务没有响应，打印已停止：5 份中送出了 0 份。\n"
                                     "5 份中有 5 份因打印服务没有响应没有送出！请在打印服务恢复后补打这些份数。"));
        }
    }
}

// The print service hangs once two copies are handed over, and stays hung:
// the window says it waits for the service within a few seconds, waits
// once for the whole run, not once a question, and then names the service.
TEST_F(PrintingTest, AServiceThatHangsMidRunIsWaitedForOnceAndNamed)
{
    using Request = printtest::FakePrintService::Request;
    std::atomic<qint64> clock = 0;
    struct Hanging : printtest::FakePrintService {
        explicit Hanging(std::atomic<qint64>& c) : clock(c) {}
        std::atomic<qint64>& clock;
        std::atomic<bool> hangs{false};
        std::atomic<int> hung{0};           // questions that hung
        std::atomic<qint64> hungAt{-1};     // the window's clock as the first hung
        void hang()
        {
            if (++hung == 1)
                hungAt = clock.load();
            hangUntilReleased();
        }
        platform::Presence presence(const QString& name) override
        {
            if (hangs) {
                hang();
                return platform::Presence::NoAnswer; // touches nothing of the service's once released
            }
            return FakePrintService::presence(name);
        }
        std::vector<platform::JobInfo> jobInfos(const QString& printer, const std::vector<int>& ids) override
        {
            if (hangs) {
                hang();
                return std::vector<platform::JobInfo>(ids.size());
            }
            return FakePrintService::jobInfos(printer, ids);
        }
        // The run's own requests hang too, as a whole service does: no copy
        // after the second gets through, however far the run's threads are.
        Made create(const platform::PageJob& job, const QString& name) override
        {
            if (hangs) {
                hangUntilReleased();
                return {0, false};
            }
            return FakePrintService::create(job, name);
        }
        platform::Handover send(const platform::PageJob& job, int id, const QString& file) override
        {
            if (hangs) {
                hangUntilReleased();
                return platform::Handover::Unanswered;
            }
            return FakePrintService::send(job, id, file);
        }
    } service(clock);
    use(service);
    auto w = open();
    w->Clock = [&clock] { return clock += 1000; };
    w->JobPollMs = 0;
    w->JobWaitMs = 20000;
    service.onRequest = [&](Request r, int n) {
        if (r == Request::Send && n == 2)
            service.hangs = true;
    };
    QString noticeAtTheEnd;
    testenv::prompts().whileAsking = [&](const testenv::ScriptedPrompts::Asked&) { noticeAtTheEnd = w->notice(); };
    w->Text2->setText(QStringLiteral("5"));
    w->cool[Form2::PrintButton]->click();
    const qint64 ended = clock;

    EXPECT_EQ(service.documents.size(), 2u);
    ASSERT_GE(service.hung, 1);
    EXPECT_EQ(noticeAtTheEnd, QStringLiteral("等待打印服务…"));
    // One wait in all, from the first question left unanswered: the run
    // gives up before a second one would end.
    EXPECT_GE(ended - service.hungAt, w->JobWaitMs);
    EXPECT_LT(ended - service.hungAt, 2 * w->JobWaitMs);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    const QString& message = testenv::prompts().asked[0].prompt;
    EXPECT_TRUE(message.startsWith(QStringLiteral("打印服务没有响应，打印已停止：5 份中送出了 2 份。"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("没有送到打印机"))) << message.toStdString();
    EXPECT_FALSE(w->printing());
    testenv::prompts().whileAsking = {};
    service.release();
}

// A print service killed once every copy was handed over, and started
// again without its jobs, numbering new ones from 1 again: the copies it had
// taken may have printed, and the message says so rather than counting them
// lost or taking another job of the same number for one.
TEST_F(PrintingTest, CopiesARestartedServiceForgotAreToldAsMaybePrinted)
{
    using Request = printtest::FakePrintService::Request;
    printtest::FakePrintService service;
    use(service);
    service.finalState = platform::JobState::Pending;
    auto w = open();
    // Each question about the jobs takes a second of the window's clock:
    // however slow the questions' threads, the service is never silent.
    std::atomic<qint64> clock = 0;
    w->Clock = [&clock] { return clock.load(); };
    w->JobPollMs = 0;
    service.onRequest = [&](Request r, int) {
        if (r == Request::States)
            clock += 1000;
        if (r == Request::States && w->waitingForPrinter() && !service.known.empty()) {
            service.restart(false);
            service.create({}, {}); // another program's job takes number 1 again
        }
    };
    w->Text2->setText(QStringLiteral("3"));
    w->cool[Form2::PrintButton]->click();
    ASSERT_EQ(service.documents.size(), 3u);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("第 1、2、3 份已经送出，但打印服务重新启动后已查不到，可能已经打印出来，请查看后再决定是否补打。"));
}

// A queue that stops taking jobs during the run is named with its reason.
TEST_F(PrintingTest, AQueueThatStartsRejectingIsNamedWithItsReason)
{
    using Request = printtest::FakePrintService::Request;
    struct Rejecting : printtest::FakePrintService {
        ~Rejecting() override { endQuestions(); }
        bool rejecting = false;
        Made create(const platform::PageJob& job, const QString& name) override
        {
            return rejecting ? Made{0, true} : FakePrintService::create(job, name);
        }
        Acceptance acceptance(const QString&) override
        {
            return rejecting ? Acceptance{false, QStringLiteral("换墨盒")} : Acceptance{};
        }
    } service;
    use(service);
    auto w = open();
    service.onRequest = [&](Request r, int n) {
        if (r == Request::Send && n == 2)
            service.rejecting = true;
    };
    w->Text2->setText(QStringLiteral("5"));
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(service.documents.size(), 2u);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机Laser不再接受打印作业：换墨盒。\n"
                             "5 份中有 3 份没有送到打印机！请在该打印机恢复接受作业后补打这些份数。"));
}

TEST_F(PrintingTest, APausedPrinterIsNamedWhenChosenAndWhenItHoldsTheCopies)
{
    // Chosen while paused: the window says so and lays nothing out.
    printers.printers[0].paused = true;
    {
        auto w = open();
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt,
                  QStringLiteral("打印机Laser已暂停！请在打印机设置中恢复该打印机后再试。"));
        EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 0);
    }
    // Paused once chosen: it takes the copies and keeps them; when the
    // window stops waiting it says what holds them.
    printers.printers[0].paused = false;
    testenv::prompts().asked.clear();
    WatchedPrinters service;
    use(service);
    auto w = open();
    // Each question about the jobs takes half a minute of the window's clock.
    std::atomic<qint64> clock = 0;
    service.onQuery = [&clock](int) { clock += 31000; };
    w->Clock = [&clock] { return clock.load(); };
    w->JobPollMs = 0;
    service.finalState = platform::JobState::Pending;
    service.printers[0].paused = true;
    w->Text2->setText(QStringLiteral("2"));
    w->cool[Form2::PrintButton]->click();
    ASSERT_EQ(service.jobs.size(), 2u);
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机Laser已暂停！第 1、2 份（打印作业 1、2）还在它的打印队列中，请在打印机设置中恢复该打印机。"));
}

TEST_F(PrintingTest, ASheetOfTinyCardsRendersTheCardOnceAndTheWindowAnswersWhileItPaints)
{
    WatchedPrinters watched;
    use(watched);
    watched.renderDpi = 72;
    // A grey card of 8 x 8 screen pixels (2.1 mm) with no gaps: thousands
    // of cards on A4.
    card.resetToNewCard();
    card.CardWidth = card.CardHeight = 120;
    card.CardBackColor = 0x808080;
    takeSnapshots();
    auto w = open();
    w->Text1[2]->setText(QStringLiteral("0"));
    w->Text1[3]->setText(QStringLiteral("0"));
    const int cards = session.layout.CardCount;
    ASSERT_GT(cards, int(4 * SheetProgressStep));
    w->show();
    w->Text2->setText(QStringLiteral("2"));

    // Escape while the first sheet is painted: the window answers at once,
    // its bar has moved, and the run stops once that sheet is sent.
    int percentSeen = -1;
    size_t jobsSeen = 99;
    // (The first turn of the window's events once the painting has begun.)
    std::function<void()> escapeWhilePainting = [&] {
        if (w->PrintPercent == 0) {
            QTimer::singleShot(0, w.get(), escapeWhilePainting);
            return;
        }
        percentSeen = w->PrintPercent;
        jobsSeen = watched.jobs.size();
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w->Text2, &escape);
    };
    QTimer::singleShot(0, w.get(), escapeWhilePainting);
    testenv::prompts().answer(platform::vbYes);
    w->cool[Form2::PrintButton]->click();

    EXPECT_EQ(jobsSeen, 0u);
    EXPECT_GT(percentSeen, 0);
    EXPECT_LT(percentSeen, 50);
    ASSERT_EQ(watched.jobs.size(), 1u);
    EXPECT_EQ(w->CardRenders, 1);
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(testenv::prompts().asked[1].prompt, QStringLiteral("打印已停止：2 份中送出了 1 份。"));
    // The cards are on the page: the first and one halfway in grey.
    const QImage& page = watched.jobs[0].page;
    for (const CardSlot& s : {w->Picture1_0->Image1.front(), w->Picture1_0->Image1[size_t(cards / 2)]}) {
        const QPoint middle(int((s.Left + s.Width / 2) * 72 / 1440), int((s.Top + s.Height / 2) * 72 / 1440));
        EXPECT_EQ(qGray(page.pixel(middle)), 0x80) << s.Left << "," << s.Top;
    }

    // A whole run renders the card once a sheet, whatever it holds.
    testenv::prompts().asked.clear();
    w->cool[Form2::PrintButton]->click();
    EXPECT_EQ(watched.jobs.size(), 3u);
    EXPECT_EQ(w->CardRenders, 3);
    EXPECT_TRUE(testenv::prompts().asked.empty());
}

TEST_F(PrintingTest, CalibrationPrintsThePageAndStoresTheMeasuredValues)
{
    auto w = open();
    // Cancel: nothing printed, no window.
    testenv::prompts().answer(platform::vbCancel);
    w->cool[Form2::CalibrateButton]->click();
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_TRUE(testenv::modals().shown.isEmpty());

    struct Case {
        QString left, top;
        QString message;   // empty: accepted
        QString storedLeft, storedTop;
    };
    const std::vector<Case> cases = {
        {"123", "145", "", "23", "45"},
        {"100", "100", "", "0", "0"},
        {"99", "150", QStringLiteral("左边界校准值输入不正确,请检查后重新输入."), "", ""},
        {"150", "", QStringLiteral("上边界校准值输入不正确,请检查后重新输入."), "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.toStdString() + "/" + c.top.toStdString());
        platform::SaveSetting(App, QStringLiteral("Laser"), QStringLiteral("left"), QString());
        platform::SaveSetting(App, QStringLiteral("Laser"), QStringLiteral("top"), QString());
        session.CalibLeft = session.CalibTop = 7;
        testenv::prompts().asked.clear();
        testenv::prompts().answer(platform::vbOK);
        bool stayedOpen = false;
        testenv::modals().onNext([&](QDialog& d) {
            auto& values = dynamic_cast<frmAbout2&>(d);
            values.Text1[0]->setText(c.left);
            values.Text1[1]->setText(c.top);
            values.cool_Click(frmAbout2::OkButton);
            stayedOpen = values.result() != QDialog::Accepted;
        });
        const size_t before = printers.jobs.size();
        w->cool[Form2::CalibrateButton]->click();
        ASSERT_EQ(printers.jobs.size(), before + 1);
        EXPECT_FALSE(printers.jobs.back().setup.colour);
        EXPECT_EQ(stayedOpen, !c.message.isEmpty());
        EXPECT_EQ(platform::GetSetting(App, QStringLiteral("Laser"), QStringLiteral("left")), c.storedLeft);
        EXPECT_EQ(platform::GetSetting(App, QStringLiteral("Laser"), QStringLiteral("top")), c.storedTop);
        if (c.message.isEmpty()) {
            EXPECT_EQ(session.CalibLeft, c.storedLeft.toFloat());
            EXPECT_EQ(session.CalibTop, c.storedTop.toFloat());
            // The sheet is laid out again with the new values at once.
            EXPECT_TRUE(w->Label1[4]->text().contains(formatHashDot00(c.storedLeft.toFloat() / 10)));
        } else {
            EXPECT_EQ(session.CalibLeft, 7);
            ASSERT_EQ(testenv::prompts().asked.size(), 2u);
            EXPECT_EQ(testenv::prompts().asked[1].prompt, c.message);
        }
    }
    // The page: the corner mark 10 mm from the printable area's corner.
    const QImage& page = printers.jobs.back().page;
    EXPECT_LT(qGray(page.pixel(int(567 * 36 / 1440.0) + 5, int(567 * 36 / 1440.0))), 128);
}

TEST_F(PrintingTest, AFailedCalibrationPageIsReportedAndNothingIsMeasured)
{
    auto w = open();
    printers.printers[0].available = false;
    testenv::prompts().answer(platform::vbOK);
    w->cool[Form2::CalibrateButton]->click();
    EXPECT_TRUE(testenv::modals().shown.isEmpty());
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(testenv::prompts().asked[1].title, QStringLiteral("打印机纸张设置"));
}

namespace {

// A sheet of `card` as a print job writes it: the PDF file of one page at
// the printer's resolution `dpi`, the sheet painted by PaintSheet.
struct SheetFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("sheet.pdf"));

    SheetFile(const doc::CardDocument& card, const std::vector<CardSlot>& cards, int rows, int cols, QSizeF pageTwips,
              int dpi, bool textMode)
    {
        SheetContent sheet;
        sheet.Image1 = &cards;
        sheet.Rows = rows;
        sheet.Cols = cols;
        sheet.cardWidth = card.CardWidth;
        sheet.cardHeight = card.CardHeight;
        sheet.document = &card;
        if (!textMode)
            sheet.card = PrintPicture(card, card.CardWidth, card.CardHeight);
        SheetOptions options;
        options.textMode = textMode;
        options.colour = true;
        QPdfWriter pdf(path);
        pdf.setResolution(dpi);
        pdf.setPageLayout(QPageLayout(QPageSize(pageTwips / 20, QPageSize::Point, QString(), QPageSize::ExactMatch),
                                      QPageLayout::Portrait, QMarginsF()));
        QPainter p(&pdf);
        p.scale(dpi / 1440.0, dpi / 1440.0);
        PaintSheet(p, dpi, sheet, options);
    }

    // The picture objects of the page (their soft masks not counted).
    int pictures() const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray pdf = f.readAll();
        return int(pdf.count("/Subtype /Image")) - int(QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/SMask \\d"))));
    }
};

} // namespace

// A card of every kind of object printed at each resolution a printer may
// have, in text and picture mode, and held against the screen's painter:
// the art has the card's own size and place at every resolution. (Every
// slot of a sheet is painted alike; the print tests on the real queue hold
// whole sheets against the screen.)
TEST(SheetArt, TheCardPrintsAtItsOwnSizeAtEveryResolution)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils is missing";
    doc::CardDocument card;
    slotcheck::buildEveryKindCard(card);
    const float w = card.CardWidth, h = card.CardHeight;
    const std::vector<CardSlot> cards = {{300, 300, w, h, true}};
    const QSizeF page(w + 600, h + 600);
    for (int dpi : {72, 96, 300, 600, 1200})
        for (bool text : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1 dpi, %2 mode").arg(dpi).arg(text ? "text" : "picture").toStdString());
            const SheetFile file(card, cards, 1, 1, page, dpi, text);
            const QImage printed = cupstest::pageImage(file.path, 400, false);
            ASSERT_FALSE(printed.isNull());
            slotcheck::Job job;
            job.cardWidth = w;
            job.cardHeight = h;
            const slotcheck::Findings f = slotcheck::compare(slotcheck::Page{printed, 400, QPointF()}, card, cards, job);
            EXPECT_LE(f.worstMm, 0.15) << "card " << f.worstSlot;
            EXPECT_LE(f.worstInk, 0.04);
            EXPECT_EQ(f.strayPixels, 0);
        }
}

// A sheet of ten cards holds each picture of the card once, whatever the
// mode: the background and the two logos in text mode, the card's picture
// in picture mode.
TEST(SheetArt, ASheetHoldsEachPictureOnce)
{
    doc::CardDocument card;
    slotcheck::buildEveryKindCard(card);
    SheetInput in;
    in.PaperId = 9;
    in.CardW = float(double(card.CardWidth) / platform::TwipsPerTenthMm);
    in.CardH = float(double(card.CardHeight) / platform::TwipsPerTenthMm);
    in.GapXText = in.GapYText = QStringLiteral("30");
    const SheetLayout layout = js(in);
    std::vector<CardSlot> cards;
    BuildPreview(cards, layout, card.CardWidth, card.CardHeight);
    ASSERT_EQ(layout.CardCount, 10);
    const QSizeF a4(layout.SheetWidth, layout.SheetHeight);
    EXPECT_EQ(SheetFile(card, cards, layout.Rows, layout.Cols, a4, 600, true).pictures(), 3);
    EXPECT_EQ(SheetFile(card, cards, layout.Rows, layout.Cols, a4, 600, false).pictures(), 1);
}

TEST(PrinterPort, TheAddressLosesItsUserPart)
{
    ScriptedPrinters printers;
    ScriptedPrinters::Printer p;
    p.name = QStringLiteral("Net");
    p.port = QStringLiteral("ipp://bob:pw@printer.local/queue");
    printers.printers = {p};
    EXPECT_EQ(printers.port(QStringLiteral("Net")), QStringLiteral("ipp://printer.local/queue"));
}

// ---- the real CUPS test queue ----

TEST(PrintingCups, CopiesReachThePdfQueueOneJobEach)
{
    REQUIRE_TEST_QUEUE();
    const QString queue = cupstest::Queue;
    printtest::freshRun();
    PrintSession session;
    cupstest::QueueJobs jobs;
    session.Printer.DeviceName = queue;
    doc::CardDocument card;
    addLabel(card, QStringLiteral("Velmora 名片"));
    {
        doc::CardObject* song = card.Label.load(2);
        const doc::CardObject* first = card.Label.at(1);
        song->FontSize = first->FontSize;
        song->ForeColor = first->ForeColor;
        song->BackStyle = 0;
        song->Left = first->Left;
        song->Width = first->Width;
        song->Height = first->Height;
        song->Visible = true;
        song->Caption = QStringLiteral("宋体名片");
        song->FontName = QStringLiteral("宋体");
        song->Top = 900;
        card.LabelCount = 2;
        card.AddToZList(doc::ObjRef{doc::KindLabel, 2});
    }
    const CardSnapshots snaps = TakeCardSnapshots(card);
    Form2 w(card, snaps, session);
    w.combo2->setCurrentIndex(w.combo2->findText(QStringLiteral("A4")));
    ASSERT_EQ(session.layout.CardCount, 10);
    w.Check1[0]->setChecked(true);
    w.Text2->setText(QStringLiteral("2"));
    w.JobWaitMs = 240000;
    w.cool[Form2::PrintButton]->click();
    // The window gave itself back once the queue had finished both jobs.
    EXPECT_TRUE(testenv::waitForPrintJobs(queue, jobs.jobs, 0));
    EXPECT_TRUE(testenv::prompts().asked.empty());

    const QStringList pdfs = jobs.pdfs();
    ASSERT_EQ(pdfs.size(), 2);
    const CardSlot s0 = w.Picture1_0->Image1[0];
    for (const QString& pdf : pdfs) {
        const QString info = cupstest::run("pdfinfo", {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+(595\\.\\d+ x 841\\.\\d+|841\\.\\d+ x 595\\.\\d+|595 x 842|842 x 595)")))
            << info.toStdString();
        const QString text = cupstest::pdfText(pdf);
        EXPECT_TRUE(text.contains(QStringLiteral("Velmora 名片")));
        EXPECT_TRUE(text.contains(QStringLiteral("宋体名片")));
        // Every text prints as text (the print system names the faces itself).
        const QString fonts = cupstest::run("pdffonts", {pdf});
        EXPECT_FALSE(fonts.contains(QStringLiteral("Type 3"))) << fonts.toStdString();
    }
    // 宋体 prints in (a copy of) a Song face.
    EXPECT_TRUE(QFontInfo(platform::printerFont(platform::cardFont(QStringLiteral("宋体"), 12)))
                    .family()
                    .startsWith(QStringLiteral("Noto Serif CJK SC")));
    // The corner mark left of slot 0's top edge, at 300 dpi: within 0.2 mm.
    QTemporaryDir dir;
    const double px = 300.0 / 1440.0;
    const int cx = int((s0.Left - 28.35) * px), cy = int((s0.Top - 28.35) * px);
    cupstest::run("pdftoppm", {"-r", "300", "-gray", "-png", "-singlefile", "-x", QString::number(cx - 30), "-y",
                     QString::number(cy - 30), "-W", "60", "-H", "60", pdfs[0], dir.filePath("mark")});
    const QImage crop(dir.filePath("mark.png"));
    ASSERT_FALSE(crop.isNull());
    int row = -1, column = -1;
    for (int y = 0; y < crop.height() && row < 0; ++y) {
        int dark = 0;
        for (int x = 30; x < 60; ++x)
            dark += qGray(crop.pixel(x, y)) < 128;
        if (dark > 20)
            row = y;
    }
    for (int x = 0; x < crop.width() && column < 0; ++x) {
        int dark = 0;
        for (int y = 30; y < 60; ++y)
            dark += qGray(crop.pixel(x, y)) < 128;
        if (dark > 20)
            column = x;
    }
    const double expectY = (s0.Top - 28.35) * px - (cy - 30), expectX = (s0.Left - 28.35) * px - (cx - 30);
    EXPECT_NEAR(row, expectY, 0.2 / 25.4 * 300 + 1);
    EXPECT_NEAR(column, expectX, 0.2 / 25.4 * 300 + 1);
}
