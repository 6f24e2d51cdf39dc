// What the print window takes from the settings file and from its number
// boxes stays in each value's range: a hand-edited settings file and a
// pasted text open and lay out the real window with sane values, and a
// setting that cannot be written is told to the user.
#include "print/form2.h"
#include "print/frmabout2.h"

#include "common/testenv.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "print/preview.h"
#include "printwindowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace print;
using printtest::option;

namespace {

struct SettingsRangeTest : printtest::PrintWindowFixture {
    void SetUp() override
    {
        PrintWindowFixture::SetUp();
        printers.printers = {printtest::printer(QStringLiteral("Laser"), {QPageSize::A4}, QPageSize::A4)};
        printers.defaultName = QStringLiteral("Laser");
        takeSnapshots();
    }
    // The settings file as a user edits it by hand, read afresh.
    static void writeSettings(const QByteArray& ini)
    {
        const QString file = platform::settingsFile(platform::RegAppName);
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(testenv::writeFile(file, ini));
        platform::reloadSettings();
    }
};

// The A4 sheet of standard cards with gaps of 30: 2 x 5 cards.
void expectUsualSheet(const Form2& w, const PrintSession& session)
{
    const SheetLayout& l = session.layout;
    EXPECT_EQ(l.GapX, 30);
    EXPECT_EQ(l.GapY, 30);
    EXPECT_EQ(l.CardCount, 10);
    EXPECT_EQ(shownSlots(w.Picture1_0->Image1), 10);
}

} // namespace

TEST_F(SettingsRangeTest, NumbersOutOfRangeInTheSettingsFileLeaveTheUsualValues)
{
    writeSettings("[Options]\n"
                  "水平间隔=-999999999\n"
                  "垂直间隔=99999\n"
                  "输出份数=500\n"
                  "[Laser]\n"
                  "left=1e30\n"
                  "top=-5000\n"
                  "paper=9999999999\n"
                  "orientation=7\n");
    auto w = open();
    EXPECT_EQ(w->Text1[3]->text(), QStringLiteral("30"));
    EXPECT_EQ(w->Text1[2]->text(), QStringLiteral("30"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("1"));
    EXPECT_EQ(session.CalibLeft, 0);
    EXPECT_EQ(session.CalibTop, 0);
    EXPECT_TRUE(w->Option2[0]->isChecked());
    expectUsualSheet(*w, session);
}

TEST_F(SettingsRangeTest, PastedTextInTheNumberBoxesKeepsOnlyDigits)
{
    auto w = open();
    struct Case {
        QLineEdit* box;
        QString pasted, kept;
        int gap; // the horizontal gap the layout takes afterwards
    };
    const Case cases[] = {
        // Digits only, and a number past the gaps' range leaves the gap before.
        {w->Text1[3], QStringLiteral("-999999999"), QStringLiteral("999999999"), 30},
        {w->Text1[3], QStringLiteral("4 5x"), QStringLiteral("45"), 45},
        {w->Text1[3], QStringLiteral("1e9"), QStringLiteral("19"), 19},
        // The copies box: at most two digits, counted once the rest is gone.
        {w->Text2, QStringLiteral("a12"), QStringLiteral("12"), 19},
        {w->Text2, QStringLiteral("-7"), QStringLiteral("7"), 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        c.box->setFocus();
        c.box->selectAll();
        QGuiApplication::clipboard()->setText(c.pasted);
        c.box->paste(); // as a drop or any other insertion: the box's own paste

        EXPECT_EQ(c.box->text(), c.kept);
        EXPECT_EQ(session.layout.GapX, c.gap);
        EXPECT_EQ(session.layout.CardCount, 10);
        EXPECT_LE(shownSlots(w->Picture1_0->Image1), 10);
    }
    EXPECT_EQ(option(QStringLiteral("水平间隔")), QStringLiteral("19"));
    EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("7"));
}

namespace {

// Pastes by the box's context menu, as a right click opens it.
void pasteByMenu(QLineEdit* box)
{
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(box, &click);
    const QList<QMenu*> menus = box->findChildren<QMenu*>();
    ASSERT_FALSE(menus.isEmpty());
    QAction* paste = nullptr;
    for (QAction* a : menus.last()->actions())
        if (a->objectName() == QLatin1String("edit-paste"))
            paste = a;
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    menus.last()->close();
    delete menus.last();
}

} // namespace

TEST_F(SettingsRangeTest, NumberBoxesKeepTheDigitsOfAPasteAndTakeTheEditingKeys)
{
    auto w = open();
    frmAbout2 calibration(session, w.get());
    QLineEdit* calib = calibration.Text1[0];
    struct Case {
        QLineEdit* box;
        QString before;
        bool selectAll; // by Ctrl+A; else the cursor at the end
        QString pasted;
        bool byMenu; // else Ctrl+V
        QString after;
    };
    const Case cases[] = {
        // The copies box: at most two digits, counted once the others are gone.
        {w->Text2, QStringLiteral("5"), true, QStringLiteral("a12"), true, QStringLiteral("12")},
        {w->Text2, QStringLiteral("5"), true, QStringLiteral("a12"), false, QStringLiteral("12")},
        {w->Text2, QStringLiteral("3"), false, QStringLiteral("x45"), false, QStringLiteral("34")},
        // A calibration box: three digits.
        {calib, QStringLiteral("88"), true, QStringLiteral("-150"), true, QStringLiteral("150")},
        {calib, QStringLiteral("88"), true, QStringLiteral("-150"), false, QStringLiteral("150")},
        // A gap box: any number of digits.
        {w->Text1[3], QStringLiteral("30"), true, QStringLiteral("x4 5"), false, QStringLiteral("45")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.pasted + (c.byMenu ? " by menu" : " by Ctrl+V")).toStdString());
        c.box->setText(c.before);
        c.box->setFocus();
        c.box->end(false);
        if (c.selectAll) {
            QTest::keyClick(c.box, Qt::Key_A, Qt::ControlModifier);
            EXPECT_EQ(c.box->selectedText(), c.before);
        }
        QGuiApplication::clipboard()->setText(c.pasted);
        if (c.byMenu)
            pasteByMenu(c.box);
        else
            QTest::keyClick(c.box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), c.after);
        // Undo takes the paste back whole.
        QTest::keyClick(c.box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(c.box->text(), c.before);
        // Typed letters still stay out; a full box takes no more digits.
        QTest::keyClicks(c.box, QStringLiteral("b"));
        EXPECT_EQ(c.box->text(), c.before);
    }
    w->Text2->setText(QStringLiteral("12"));
    w->Text2->end(false);
    QTest::keyClicks(w->Text2, QStringLiteral("7"));
    EXPECT_EQ(w->Text2->text(), QStringLiteral("12"));
    EXPECT_EQ(option(QStringLiteral("输出份数")), QStringLiteral("12"));
}

// The settings file cannot be used (a folder stands where it belongs): the
// user is told once, and again only after a write has succeeded since.
TEST_F(SettingsRangeTest, AWriteThatFailsIsToldOnce)
{
    const QString file = platform::settingsFile(platform::RegAppName);
    ASSERT_TRUE(QDir().mkpath(file));
    platform::reloadSettings();
    auto w = open();
    auto told = [] {
        int n = 0;
        for (const auto& a : testenv::prompts().asked)
            n += a.prompt.startsWith(QStringLiteral("设置无法保存到")) || a.prompt.startsWith(QStringLiteral("设置文件“"))
                     ? 1
                     : 0;
        return n;
    };
    EXPECT_EQ(told(), 1);
    ASSERT_FALSE(testenv::prompts().asked.empty());
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("（是文件夹）")));
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(QStringLiteral("本次所做的设置不会被保存")));
    w->Text1[3]->setText(QStringLiteral("40"));
    w->Text2->setText(QStringLiteral("3"));
    EXPECT_EQ(told(), 1);
    EXPECT_FALSE(platform::SaveSetting(platform::RegAppName, QStringLiteral("Options"), QStringLiteral("x"),
                                       QStringLiteral("1")));

    ASSERT_TRUE(QDir(file).removeRecursively());
    w->Text1[3]->setText(QStringLiteral("41"));
    EXPECT_EQ(option(QStringLiteral("水平间隔")), QStringLiteral("41"));
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    w->Text1[3]->setText(QStringLiteral("42"));
    EXPECT_EQ(told(), 2);
    QDir(file).removeRecursively();
}
