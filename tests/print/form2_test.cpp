// The print window, loaded as the print command loads it: settings restored
// and stored, printers and papers chosen, the sheet laid out and previewed,
// the viewport, the keys and the buttons. Scripted printers for the rules;
// the real CUPS test queue where it runs.
#include "print/form2.h"

#include "common/testenv.h"
#include "platform/printers.h"
#include "platform/settings.h"
#include "print/papertable.h"
#include "cupsqueue.h"
#include "printwindowtest.h"
#include "ui/coolbutton.h"
#include "ui/picbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace print;
using testenv::ScriptedPrinters;
using printtest::option;
using printtest::printer;

namespace {

const QString App = platform::RegAppName;
const QString Options = QStringLiteral("Options");
const QString PaperTitle = QStringLiteral("打印机纸张设置");

void setOption(const QString& key, const QString& v) { platform::SaveSetting(App, Options, key, v); }

struct PrintWindowTest : printtest::PrintWindowFixture {
    void SetUp() override
    {
        PrintWindowFixture::SetUp();
        printers.printers = {printer(QStringLiteral("Zeta Laser"), {QPageSize::A4, QPageSize::A5, QPageSize::Letter},
                                     QPageSize::A4),
                             printer(QStringLiteral("alpha ink"), {QPageSize::Letter, QPageSize::Legal},
                                     QPageSize::Legal),
                             printer(QStringLiteral("Mid A4"), {QPageSize::A4, QPageSize::Legal}, QPageSize::Legal)};
        printers.defaultName = QStringLiteral("Zeta Laser");
        takeSnapshots();
    }
};

QString nameOf(QPageSize::PageSizeId id) { return QPageSize(id).name(); }

int selectedCode(const Form2& w) { return w.combo2->currentData().toInt(); }

} // namespace

TEST_F(PrintWindowTest, FirstOpeningWithNothingStored)
{
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("预览/打印名片"));
    for (QCheckBox* b : w->Check1)
        EXPECT_FALSE(b->isChecked()) << b->text().toStdString();
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("30"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("30"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_TRUE(w->Option2[0]->isChecked());

    // The default printer among the sorted names, its default paper, its resolution.
    QStringList listed;
    for (int i = 0; i < w->combo1_0->count(); ++i)
        listed << w->combo1_0->itemText(i);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("alpha ink"), QStringLiteral("Mid A4"), QStringLiteral("Zeta Laser")}));
    EXPECT_EQ(w->combo1_0->currentText(), QStringLiteral("Zeta Laser"));
    EXPECT_EQ(selectedCode(*w), 9);
    EXPECT_EQ(w->Label1[1]->text(), QStringLiteral("纸张类别:(9)"));
    EXPECT_EQ(w->Label1[0]->text(), QStringLiteral("分辩率:600 × 600 DPI"));

    // The preview's slots are those of the layout library for A4.
    const SheetLayout& l = session.layout;
    EXPECT_EQ(l.Cols, 2);
    EXPECT_EQ(l.Rows, 5);
    const auto& s = w->Picture1_0->Image1;
    ASSERT_EQ(shownSlots(s), 10);
    EXPECT_EQ(s[0].Left, float(l.x0));
    EXPECT_NEAR(s[9].Left, 765 + 5103 + 170.1, 0.01);
    EXPECT_NEAR(s[9].Top, 4 * 3061.8 + 425 + 4 * 170.1, 0.01);
    EXPECT_NEAR(w->Picture1_0->width(), 11907 / 15.0, 1);
    // The printable area: the paper less the printer's margins, in twips.
    EXPECT_EQ(w->Picture1_0->Shape1, QRectF(240, 360, 11900 - 480, 16840 - 720));
    EXPECT_TRUE(w->Picture1_0->Shape1Visible);
}

// Cards whose size is no whole number of screen pixels (1 mm is 3.78) are
// counted, laid out and printed with one pitch: every card of the sheet
// lies on the paper, the block centred, whatever the card's size.
TEST_F(PrintWindowTest, EveryCardOfTheSheetLiesOnThePaper)
{
    for (float side : {56.7f, 120.0f, 5103.0f}) {
        SCOPED_TRACE(side);
        card.CardWidth = side;
        card.CardHeight = side * 0.6f;
        takeSnapshots();
        auto w = open();
        w->Text1[3]->setText(QStringLiteral("1"));
        w->Text1[2]->setText(QStringLiteral("1"));
        const SheetLayout& l = session.layout;
        ASSERT_GT(l.CardCount, 0);
        const auto& s = w->Picture1_0->Image1;
        EXPECT_EQ(shownSlots(s), l.CardCount);
        double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
        for (const CardSlot& c : s)
            if (c.Visible) {
                EXPECT_EQ(c.Width, card.CardWidth);
                left = std::min(left, double(c.Left));
                top = std::min(top, double(c.Top));
                right = std::max(right, double(c.Left + c.Width));
                bottom = std::max(bottom, double(c.Top + c.Height));
            }
        EXPECT_GE(left, 0);
        EXPECT_GE(top, 0);
        EXPECT_LE(right, l.SheetWidth);
        EXPECT_LE(bottom, l.SheetHeight);
        // As much paper to the right of the block as to its left.
        EXPECT_NEAR(l.SheetWidth - right, left, 1.0);
        EXPECT_NEAR(l.SheetHeight - bottom, top, 1.0);
    }
}

TEST_F(PrintWindowTest, StoredSettingsComeBackAndAreWrittenOnChange)
{
    struct Case {
        QString gap, copies, text, picture;
        QString gapShown, copiesShown;
        bool pictureMode;
    };
    const std::vector<Case> cases = {
        {"0", "0", "0", "0", "30", "1", false},
        {"045", "7", "1", "1", "045", "7", true},
        {"abc", "x", "1", "0", "30", "1", false},
        {"12", "99", "0", "1", "12", "99", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap.toStdString());
        printtest::freshRun();
        session = PrintSession{};
        setOption(QStringLiteral("水平间隔"), c.gap);
        setOption(QStringLiteral("输出份数"), c.copies);
        setOption(QStringLiteral("文字方式"), c.text);
        setOption(QStringLiteral("图片方式"), c.picture);
        setOption(QStringLiteral("彩色打印"), QStringLiteral("1"));
        setOption(QStringLiteral("平分线"), QStringLiteral("abc"));
        auto w = open();
        EXPECT_EQ(w->Text1[3]->text(), c.gapShown);
        EXPECT_EQ(w->Text2->text(), c.copiesShown);
        EXPECT_EQ(w->Option1[1]->isChecked(), c.pictureMode);
        EXPECT_TRUE(w->Check1[3]->isChecked());
        EXPECT_FALSE(w->Check1[1]->isChecked());
        // The layout reads the gap as restored ("045" is 45).
        EXPECT_EQ(session.layout.GapX, c.gapShown.toInt());
        if (c.gap == QStringLiteral("045")) {
            EXPECT_EQ(option(QStringLiteral("水平间隔")), QStringLiteral("45"));
        }
    }

    // Changes are stored as they happen.
    auto w = open();
    w->Text1[2]->setText(QStringLiteral("77"));
    EXPECT_EQ(option(QStringLiteral("垂直间隔")), QStringLiteral("77"));
    EXPECT_EQ(session.layout.GapY, 77);
    w->Text2->setText(QString());
    EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("0"));
    w->Option1[0]->setChecked(true);
    EXPECT_EQ(option(QStringLiteral("文字方式")), QStringLiteral("1"));
    EXPECT_EQ(option(QStringLiteral("图片方式")), QStringLiteral("0"));
    w->Check1[0]->setChecked(true);
    EXPECT_EQ(option(QStringLiteral("四角线")), QStringLiteral("1"));
}

TEST_F(PrintWindowTest, PrinterChoiceKeepsThePaperWhenOfferedElseTheDefault)
{
    auto w = open();
    w->combo2->setCurrentIndex(w->combo2->findText(nameOf(QPageSize::Letter)));
    ASSERT_EQ(session.PaperId, 1);

    struct Case { QString printer; int code; };
    // alpha ink offers Letter: kept. Mid A4 does not: its default Legal (5).
    for (const Case& c : {Case{QStringLiteral("alpha ink"), 1}, Case{QStringLiteral("Mid A4"), 5}}) {
        SCOPED_TRACE(c.printer.toStdString());
        w->combo1_0->setCurrentIndex(w->combo1_0->findText(c.printer));
        EXPECT_EQ(session.Printer.DeviceName, c.printer);
        EXPECT_EQ(selectedCode(*w), c.code);
        EXPECT_EQ(session.PaperId, c.code);
        EXPECT_EQ(PaperCodeOf(session.Printer.Paper), c.code);
    }
    // The paper chosen for a printer is remembered in this program's own
    // settings and wins over the printer's default next time.
    w->combo2->setCurrentIndex(w->combo2->findText(QStringLiteral("A4")));
    EXPECT_EQ(ReadRememberedChoice(QStringLiteral("Mid A4")).paperCode, 9);
    w.reset();
    session = PrintSession{};
    session.Printer.DeviceName = QStringLiteral("Mid A4");
    w = open();
    EXPECT_EQ(selectedCode(*w), 9);
}

TEST_F(PrintWindowTest, ReopeningInTheSameRunComesBackToPrinterAndPaper)
{
    platform::SaveSetting(App, QStringLiteral("alpha ink"), QStringLiteral("left"), QStringLiteral("12.5"));
    auto w = open();
    w->combo1_0->setCurrentIndex(w->combo1_0->findText(QStringLiteral("alpha ink")));
    EXPECT_FLOAT_EQ(session.CalibLeft, 12.5f);
    w->combo2->setCurrentIndex(w->combo2->findText(nameOf(QPageSize::Letter)));
    w->close();
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 0);
    w.reset();

    w = open();
    EXPECT_EQ(w->combo1_0->currentText(), QStringLiteral("alpha ink"));
    EXPECT_EQ(selectedCode(*w), 1);
    EXPECT_FLOAT_EQ(session.CalibLeft, 12.5f);
    EXPECT_TRUE(session.layout.Summary.contains(QStringLiteral("左校准值:  1.25mm")));
}

TEST_F(PrintWindowTest, AFailedPrinterCheckKeepsThePrinterBefore)
{
    printers.printers[1].available = false; // alpha ink
    platform::SaveSetting(App, QStringLiteral("alpha ink"), QStringLiteral("left"), QStringLiteral("40"));
    auto w = open();
    const int papers = w->combo2->count();
    w->combo1_0->setCurrentIndex(w->combo1_0->findText(QStringLiteral("alpha ink")));

    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机alpha ink不可用！请检查是否正确安装了该打印机。"));
    EXPECT_EQ(testenv::prompts().asked[0].title, PaperTitle);
    EXPECT_EQ(testenv::prompts().asked[0].buttons, platform::vbInformation);
    // The printer, its calibration and the list are those of the sheet shown.
    EXPECT_EQ(session.Printer.DeviceName, QStringLiteral("Zeta Laser"));
    EXPECT_FLOAT_EQ(session.CalibLeft, 0);
    EXPECT_EQ(w->combo1_0->currentText(), QStringLiteral("Zeta Laser"));
    EXPECT_EQ(w->combo2->count(), papers);
}

TEST_F(PrintWindowTest, PrinterWithoutPapersAndNoPrinterAtAll)
{
    // No code has its size.
    printers.printers[1].papers = {QPageSize(QSizeF(123.4, 56.7), QPageSize::Millimeter)};
    auto w = open();
    const SheetLayout before = session.layout;
    w->combo1_0->setCurrentIndex(w->combo1_0->findText(QStringLiteral("alpha ink")));
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt,
              QStringLiteral("打印机alpha ink无有效的打印纸张规格！请检查是否正确安装了该打印机."));
    EXPECT_EQ(w->combo2->count(), 0);
    EXPECT_EQ(session.layout.PaperW, before.PaperW);
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 10);

    testenv::reset();
    printers.printers.clear();
    w = open();
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("没有可用的打印机！"));
    EXPECT_EQ(w->combo1_0->currentIndex(), -1);
}

TEST_F(PrintWindowTest, OrientationLaysTheSheetOutAgainForThePrintJob)
{
    auto w = open();
    const float tallW = session.layout.PaperW;
    const float tallH = session.layout.PaperH;
    w->Option2[1]->setChecked(true);
    EXPECT_EQ(session.layout.PaperW, tallH);
    EXPECT_EQ(session.layout.PaperH, tallW);
    EXPECT_EQ(session.layout.Cols, 3);
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 9);
    EXPECT_EQ(session.Printer.Orientation, QPageLayout::Landscape);
    // Margins turn with the paper.
    EXPECT_EQ(w->Picture1_0->Shape1, QRectF(360, 240, 16840 - 720, 11900 - 480));
    EXPECT_EQ(w->Image2[0]->pixmap().size(), w->Image2[1]->pixmap().size());
    EXPECT_NEAR(w->Picture1_0->width(), 16839 / 15.0, 1);
}

TEST_F(PrintWindowTest, SteppersKeepTheirRangesButNeverPullTypedValuesBack)
{
    auto w = open();
    struct Case { QLineEdit* box; QString start; int button; QString result; };
    const std::vector<Case> cases = {
        {w->Text1[3], "100", 3, "100"}, {w->Text1[3], "99", 3, "100"}, {w->Text1[3], "0", 4, "0"},
        {w->Text1[3], "1", 4, "0"},     {w->Text1[3], "150", 3, "150"}, {w->Text1[3], "150", 4, "149"},
        {w->Text1[2], "100", 5, "100"}, {w->Text1[2], "5", 6, "4"},     {w->Text2, "99", 7, "99"},
        {w->Text2, "1", 8, "1"},        {w->Text2, "0", 7, "1"},        {w->Text2, "0", 8, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start.toStdString() << " cool " << c.button);
        c.box->setText(c.start);
        w->cool[size_t(c.button)]->click();
        EXPECT_EQ(c.box->text(), c.result);
    }
    EXPECT_EQ(session.layout.GapX, 149);
}

TEST_F(PrintWindowTest, KeysPrintOnlyFromTheCopiesBoxAndAltP)
{
    auto w = open();
    // Every print is one job of one copy on the scripted printer.
    const auto& printed = printers.jobs;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));

    // Typing in a gap box: letters dropped, Enter moves on and prints nothing.
    w->Text1[3]->setFocus();
    w->Text1[3]->clear();
    QTest::keyClicks(w->Text1[3], QStringLiteral("4a5"));
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("45"));
    QTest::keyClick(w->Text1[3], Qt::Key_Up);
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("46"));
    QTest::keyClick(w->Text1[3], Qt::Key_Return);
    EXPECT_TRUE(printed.empty());
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("46"));

    // Enter in the copies box prints once; a third digit is refused.
    w->Text2->setFocus();
    QTest::keyClicks(w->Text2, QStringLiteral("23"));
    EXPECT_EQ(w->Text2->text().size(), 2);
    w->Text2->setText(QStringLiteral("1"));
    QTest::keyClick(w->Text2, Qt::Key_Return);
    EXPECT_EQ(printed.size(), 1u);

    // A key on the close button closes; it does not print.
    w->cool[Form2::CloseButton]->setFocus();
    QTest::keyClick(w->cool[Form2::CloseButton], Qt::Key_Space);
    EXPECT_EQ(printed.size(), 1u);
    EXPECT_FALSE(w->isVisible());

    // Alt+P prints once, wherever the focus is (in the window the next
    // print command opens: a closed one has let its sheet go).
    w = open();
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Check1[0]->setFocus();
    QTest::keyClick(w->Check1[0], Qt::Key_P, Qt::AltModifier);
    // The button shows itself pressed for a moment, then clicks once: by
    // the time it is up again, the one print is done. (The wait only guards
    // against a hang; nothing here depends on how fast the machine is.)
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isDown());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->cool[Form2::PrintButton]->isDown(); }, 60000));
    EXPECT_EQ(printed.size(), 2u);
}

// Full-width digits, as a Chinese input method gives them, are digits in
// the gap and copies boxes.
TEST_F(PrintWindowTest, FullWidthDigitsAreTakenAsDigits)
{
    auto w = open();
    w->show();
    QApplication::processEvents();
    for (QLineEdit* box : {w->Text1[2], w->Text1[3], w->Text2}) {
        box->setFocus();
        box->clear();
        testenv::typeAsInputMethod(box, QStringLiteral("１２"));
        EXPECT_EQ(box->text(), QStringLiteral("12")) << box->objectName().toStdString();
    }
    EXPECT_EQ(session.layout.GapX, 12);
    EXPECT_EQ(session.layout.GapY, 12);
}

TEST_F(PrintWindowTest, NoCardFitsNoSlotAndPrintingRefused)
{
    auto w = open();
    w->Text1[3]->setText(QStringLiteral("3000"));
    EXPECT_EQ(session.layout.CardCount, 0);
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), 0);
    w->cool[Form2::PrintButton]->click();
    EXPECT_TRUE(printers.jobs.empty());
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].title, PaperTitle);
}

TEST_F(PrintWindowTest, YcframeLocksExactlyTheChoiceControls)
{
    auto w = open();
    w->ycframe(false);
    for (QWidget* locked : std::initializer_list<QWidget*>{w->Frame1[1], w->Frame1[2], w->Frame1[3], w->combo1_0,
                                                           w->combo2, w->Option2[0], w->cool[Form2::CalibrateButton], w->cool[Form2::PrintButton], w->cool[Form2::CloseButton],
                                                           w->cool[Form2::VGapDownButton]})
        EXPECT_FALSE(locked->isEnabled());
    for (QWidget* free : std::initializer_list<QWidget*>{w->Frame1[0], w->Frame1[4], w->Text2, w->cool[Form2::CopiesUpButton], w->cool[Form2::CopiesDownButton],
                                                         w->Check1[0]})
        EXPECT_TRUE(free->isEnabled());
    w->ycframe(true);
    EXPECT_TRUE(w->cool[Form2::PrintButton]->isEnabled());
}

TEST_F(PrintWindowTest, LockedButtonsLookDisabledAndLiveOnesLookLive)
{
    // Single-card printing locks the layout: the calibration and gap buttons
    // then show a flat grey face, and the look they had once it ends.
    auto w = open();
    const std::vector<Form2::Button> locked{Form2::CalibrateButton, Form2::HGapUpButton, Form2::HGapDownButton,
                                            Form2::VGapUpButton, Form2::VGapDownButton};
    const auto picture = [&](Form2::Button b) { return w->cool[b]->grab().toImage(); };
    // The face beside the caption, at mid-height.
    const auto face = [](const QImage& img) { return img.pixelColor(3, img.height() / 2); };
    std::vector<QImage> live;
    for (Form2::Button b : locked) {
        live.push_back(picture(b));
        EXPECT_NE(face(live.back()), ui::CoolButton::DisabledFace) << b;
    }
    const QImage copiesLive = picture(Form2::CopiesUpButton);
    w->Check1[5]->click();
    for (size_t i = 0; i < locked.size(); ++i) {
        SCOPED_TRACE(locked[i]);
        ASSERT_FALSE(w->cool[locked[i]]->isEnabled());
        const QImage now = picture(locked[i]);
        EXPECT_NE(now, live[i]);
        EXPECT_EQ(face(now), ui::CoolButton::DisabledFace);
    }
    // The copies buttons stay live.
    EXPECT_EQ(picture(Form2::CopiesUpButton), copiesLive);
    w->Check1[5]->click();
    for (size_t i = 0; i < locked.size(); ++i)
        EXPECT_EQ(picture(locked[i]), live[i]) << locked[i];
}

TEST_F(PrintWindowTest, ViewportScrollsToEveryEdgeOfALargeSheet)
{
    // A sheet of 863.6 x 1117.6 mm: far beyond 16-bit scroll values.
    printers.printers[0].papers.emplace_back(QPageSize::AnsiE);
    auto w = open();
    w->combo2->setCurrentIndex(w->combo2->findText(QPageSize(QPageSize::AnsiE).name()));
    ASSERT_EQ(session.PaperId, 26);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    const ScrollRange v = w->vScroll();
    EXPECT_TRUE(!w->VScroll1->isHidden());
    EXPECT_LT(v.Max, -32768);
    EXPECT_EQ(w->Picture1_0->y(), 7); // 100 twips

    w->Combo3->setFocus();
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(w->Combo3, Qt::Key_Down);
    EXPECT_EQ(w->vScroll().Value, v.Max);
    // The sheet's bottom edge stands 170 + a bar inside the pane's.
    const float paneH = float(w->Picture1_2->height()) * 15;
    EXPECT_NEAR(float(w->Picture1_0->y() + w->Picture1_0->height()) * 15, paneH - 425, 30);
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(w->Combo3, Qt::Key_Up);
    EXPECT_EQ(w->vScroll().Value, 100);

    // A click on the sheet hides the side panel; the next brings it back.
    QTest::mouseClick(w->Picture1_0, Qt::LeftButton);
    EXPECT_FALSE(w->panelShown());
    EXPECT_EQ(w->Picture1_2->width(), w->frameGeometry().width());
    QTest::mouseClick(w->Picture1_0, Qt::LeftButton);
    EXPECT_TRUE(w->panelShown());
}

TEST_F(PrintWindowTest, ASmallSheetIsCentredWithoutBars)
{
    auto w = open();
    w->combo2->setCurrentIndex(w->combo2->findText(nameOf(QPageSize::A5)));
    w->resize(1900, 1300);
    w->Form_Resize();
    const float PW = float(w->frameGeometry().width()) * 15 - 2925;
    const float PH = float(w->frameGeometry().height()) * 15 - 600;
    EXPECT_TRUE(w->VScroll1->isHidden());
    EXPECT_TRUE(w->HScroll1->isHidden());
    EXPECT_NEAR(float(w->Picture1_0->x()) * 15, (PW - 1480 * 5.67f - 510) / 2, 15);
    EXPECT_NEAR(float(w->Picture1_0->y()) * 15, (PH - 2100 * 5.67f - 510) / 2, 15);
}

// ---- the real CUPS test queue ----

TEST(PrintWindowCups, TheTestQueueListsItsPapersAndLaysThemOut)
{
    REQUIRE_TEST_QUEUE();
    const QString queue = cupstest::Queue;
    printtest::freshRun();
    PrintSession session;
    session.Printer.DeviceName = queue;
    platform::SaveSetting(App, queue, QStringLiteral("left"), QStringLiteral("20"));
    platform::SaveSetting(App, queue, QStringLiteral("top"), QStringLiteral("-10"));
    doc::CardDocument card;
    const CardSnapshots snaps = TakeCardSnapshots(card);
    auto w = std::make_unique<Form2>(card, snaps, session);

    EXPECT_EQ(w->combo1_0->currentText(), queue);
    EXPECT_TRUE(w->Label1[0]->text().startsWith(QStringLiteral("分辩率:")));
    EXPECT_GE(w->combo2->findText(QStringLiteral("A4")), 0);
    for (int i = 0; i < w->combo2->count(); ++i)
        EXPECT_GT(w->combo2->itemData(i).toInt(), 0) << w->combo2->itemText(i).toStdString();
    EXPECT_FLOAT_EQ(session.CalibLeft, 20);
    EXPECT_FLOAT_EQ(session.CalibTop, -10);

    w->combo2->setCurrentIndex(w->combo2->findText(QStringLiteral("A4")));
    SheetInput in;
    in.PaperId = 9;
    in.CardW = card.CardWidth / 5.67f;
    in.CardH = card.CardHeight / 5.67f;
    in.GapXText = in.GapYText = QStringLiteral("30");
    in.CalibLeft = 20;
    in.CalibTop = -10;
    const SheetLayout expected = js(in);
    EXPECT_EQ(w->Picture1_0->Image1[0].Left, float(expected.x0));
    EXPECT_EQ(w->Picture1_0->Image1[0].Top, float(expected.y0));
    EXPECT_EQ(shownSlots(w->Picture1_0->Image1), expected.CardCount);

    w->Option2[1]->setChecked(true);
    in.orientation = Orientation::Landscape;
    EXPECT_EQ(session.layout.Cols, js(in).Cols);
    EXPECT_EQ(session.Printer.Orientation, QPageLayout::Landscape);
    EXPECT_EQ(session.Printer.DeviceName, queue);
    // cups-pdf prints the whole page.
    EXPECT_EQ(w->Picture1_0->Shape1.size(), QSizeF(16840, 11900));

    // Reopened: the same queue and paper, the settings as left.
    w->Text1[3]->setText(QStringLiteral("55"));
    w.reset();
    w = std::make_unique<Form2>(card, snaps, session);
    EXPECT_EQ(w->combo1_0->currentText(), queue);
    EXPECT_EQ(w->combo2->currentText(), QStringLiteral("A4"));
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("55"));
    // Every opening starts in portrait.
    EXPECT_TRUE(w->Option2[0]->isChecked());
}
