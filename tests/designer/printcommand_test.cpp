// The print command of the designer: the printer check, the pictures of
// the card and the print window it opens.
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "document/creators.h"
#include "platform/printers.h"
#include "print/form2.h"
#include "print/printcommand.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <gtest/gtest.h>

using designer::frmDesign;

namespace {

struct PrintCommandTest : testing::Test {
    testenv::ScriptedPrinters printers;
    void SetUp() override
    {
        testenv::reset();
        platform::setPrinterService(&printers);
    }
    void TearDown() override { platform::setPrinterService(nullptr); }
    // One A4 printer, "Desk".
    void deskPrinter()
    {
        testenv::ScriptedPrinters::Printer p;
        p.name = QStringLiteral("Desk");
        p.papers = {QPageSize(QPageSize::A4)};
        p.defaultPaper = QPageSize(QPageSize::A4);
        printers.printers = {p};
    }
};

// A text label across the card's left half in black on a light card.
doc::CardObject* addText(doc::CardDocument& card, int index, bool visible)
{
    doc::CardObject* o = card.Label.load(index);
    o->Caption = QStringLiteral("██████");
    o->FontSize = 20;
    o->ForeColor = 0;
    o->Left = 150;
    o->Top = 150;
    o->Width = 2400;
    o->Height = 900;
    o->Visible = visible;
    card.LabelCount = qint16(std::max<int>(card.LabelCount, index));
    card.AddToZList(doc::ObjRef{doc::KindLabel, qint16(index)});
    return o;
}

// Dark pixels in the label's box of a picture at `dpi`.
int darkPixels(const QImage& img, double dpi)
{
    const double s = dpi / 1440.0;
    int n = 0;
    for (int y = int(150 * s); y < int(1050 * s); y += 3)
        for (int x = int(150 * s); x < int(2550 * s); x += 3)
            n += qGray(img.pixel(x, y)) < 60 ? 1 : 0;
    return n;
}

} // namespace

TEST_F(PrintCommandTest, NoPrinterAsksAndOpensTheDesktopSetUpOnYes)
{
    frmDesign w;
    for (int answer : {platform::vbNo, platform::vbYes}) {
        testenv::prompts().answer(answer);
        w.cool_Click(designer::CmdPrint);
    }
    ASSERT_EQ(testenv::prompts().asked.size(), 2u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("系统没有安装打印机,是否现在添加?"));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
    EXPECT_EQ(testenv::prompts().asked[0].buttons, platform::vbYesNo | platform::vbQuestion);
    EXPECT_EQ(printers.setupsOpened, 1);
    EXPECT_TRUE(testenv::modals().shown.isEmpty());
}

TEST_F(PrintCommandTest, CapturesWithAndWithoutTextsLeaveTheCardAsItWas)
{
    doc::CardDocument card;
    card.CardBackColor = 0xFFFFC0; // light cyan
    addText(card, 1, true);
    doc::CardObject* hidden = addText(card, 2, false);
    hidden->Left = 2700; // would show right of the first

    const print::CardSnapshots s = print::TakeCardSnapshots(card);
    // The slots have the card's own size; the preview's picture is the
    // card in whole screen pixels.
    EXPECT_EQ(s.Width, card.CardWidth);
    EXPECT_EQ(s.Height, card.CardHeight);
    EXPECT_EQ(s.CardSnapshot.size(), QSize(340, 204));
    EXPECT_GT(darkPixels(s.CardSnapshot, 96), 10);
    // The art without the texts; what picture mode prints has them, sharp.
    const QImage art = print::PrintPicture(card, s.Width, s.Height, /*withoutTexts=*/true);
    const QImage whole = print::PrintPicture(card, s.Width, s.Height);
    EXPECT_EQ(whole.width(), 2126); // 90 mm at 600 dpi
    EXPECT_GT(darkPixels(whole, print::SnapshotDpi), 100);
    EXPECT_EQ(darkPixels(art, print::SnapshotDpi), 0);
    EXPECT_EQ(art.pixelColor(10, 10), QColor(192, 255, 255)); // the background stays
    EXPECT_TRUE(card.Label.at(1)->Visible);
    EXPECT_FALSE(card.Label.at(2)->Visible);
}

TEST_F(PrintCommandTest, ThePrintCommandOpensThePrintWindowOnTheCard)
{
    deskPrinter();
    frmDesign w;
    int shown = -1;
    QString printer;
    testenv::modals().onNext([&](QDialog& d) {
        auto* f = qobject_cast<print::Form2*>(&d);
        ASSERT_NE(f, nullptr);
        shown = print::shownSlots(f->Picture1_0->Image1);
        printer = f->combo1_0->currentText();
    });
    w.cool_Click(designer::CmdPrint);
    EXPECT_EQ(testenv::modals().shown, QStringList{QStringLiteral("print::Form2")});
    EXPECT_EQ(shown, 10);
    EXPECT_EQ(printer, QStringLiteral("Desk"));
    EXPECT_FLOAT_EQ(w.printSession().CardW, doc::StandardCardWidth / 5.67f);
}

TEST_F(PrintCommandTest, ACardTooLargeForItsPictureIsReportedAndTheWindowStaysShut)
{
    deskPrinter();
    frmDesign w;
    w.card().CardWidth = 1.5e9f; // 100 million screen pixels: no picture of it can be made
    w.cool_Click(designer::CmdPrint);
    EXPECT_TRUE(testenv::modals().shown.isEmpty());
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("名片图片没有生成，不能打印！请关闭一些程序后再试。"));
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("提示"));
    EXPECT_EQ(testenv::prompts().asked[0].buttons, platform::vbExclamation);
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

TEST_F(PrintCommandTest, ThePrintWindowOpensOnTheDefaultPrinterThenOnThePrinterChosenLast)
{
    for (const char* name : {"Desk", "Back office", "Zeta"}) {
        testenv::ScriptedPrinters::Printer p;
        p.name = QString::fromLatin1(name);
        p.papers = {QPageSize(QPageSize::A4)};
        p.defaultPaper = QPageSize(QPageSize::A4);
        printers.printers.push_back(p);
    }
    struct Case {
        QString defaultPrinter; // the system's default printer at this opening
        QString choose;         // chosen in the window; empty: none
        QString shown;          // selected when the window opens
    };
    const std::vector<Case> cases = {
        {QStringLiteral("Zeta"), QStringLiteral("Desk"), QStringLiteral("Zeta")},
        {QStringLiteral("Zeta"), QString(), QStringLiteral("Desk")},
        {QString(), QStringLiteral("Back office"), QStringLiteral("Desk")},
        {QStringLiteral("Zeta"), QString(), QStringLiteral("Back office")},
    };
    // A run without a default printer starts on the first entry.
    printers.defaultName.clear();
    {
        frmDesign first;
        QString shown;
        testenv::modals().onNext([&](QDialog& d) { shown = qobject_cast<print::Form2*>(&d)->combo1_0->currentText(); });
        first.cool_Click(designer::CmdPrint);
        EXPECT_EQ(shown, QStringLiteral("Back office"));
    }
    frmDesign w; // a new run
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        printers.defaultName = c.defaultPrinter;
        QString shown;
        testenv::modals().onNext([&](QDialog& d) {
            auto* f = qobject_cast<print::Form2*>(&d);
            shown = f->combo1_0->currentText();
            if (!c.choose.isEmpty())
                f->combo1_0->setCurrentIndex(f->combo1_0->findText(c.choose));
        });
        w.cool_Click(designer::CmdPrint);
        EXPECT_EQ(shown, c.shown);
    }
}
