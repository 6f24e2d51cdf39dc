// The calibration values window as the user meets it: centred on the screen
// like the other tool windows, and Enter in the value boxes going on to the
// empty top box or confirming.
#include "common/testenv.h"
#include "platform/settings.h"
#include "print/form2.h"
#include "print/frmabout2.h"
#include "printwindowtest.h"
#include "ui/coolbutton.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace print;

namespace {

struct CalibrationWindowTest : printtest::PrintWindowFixture {
    void SetUp() override
    {
        PrintWindowFixture::SetUp();
        testenv::ScriptedPrinters::Printer p =
            printtest::printer(QStringLiteral("Laser"), {QPageSize::A4}, QPageSize::A4);
        printers.printers = {p};
        printers.defaultName = p.name;
        printers.renderDpi = 36;
        takeSnapshots();
    }
    // Runs the calibration command; `work` handles the values window.
    void calibrate(Form2& w, std::function<void(frmAbout2&)> work)
    {
        testenv::prompts().answer(platform::vbOK);
        bool seen = false;
        testenv::modals().onNext([&](QDialog& d) {
            seen = true;
            work(dynamic_cast<frmAbout2&>(d));
        });
        w.cool[frmAbout2::OkButton]->click();
        EXPECT_TRUE(seen);
    }
    static void type(QLineEdit* box, const char* text)
    {
        box->setFocus();
        QTest::keyClicks(box, QString::fromLatin1(text));
        QTest::keyClick(box, Qt::Key_Return);
    }
};

TEST_F(CalibrationWindowTest, CentredOnTheScreenAndEnterConfirms)
{
    auto w = open();
    // The print window off centre: the values window still stands in the middle of the screen.
    w->move(0, 0);
    w->show();
    QApplication::processEvents();
    calibrate(*w, [](frmAbout2& v) {
        const QPoint middle = v.screen()->availableGeometry().center();
        EXPECT_LE((v.frameGeometry().center() - middle).manhattanLength(), 2)
            << v.frameGeometry().center().x() << "," << v.frameGeometry().center().y();
        // Enter in the left box goes on to the empty top box; Enter there confirms.
        type(v.Text1[0], "123");
        EXPECT_EQ(v.focusWidget(), v.Text1[1]);
        EXPECT_TRUE(v.isVisible());
        type(v.Text1[1], "145");
        EXPECT_EQ(v.result(), QDialog::Accepted);
    });
    EXPECT_EQ(session.CalibLeft, 23.0f);
    EXPECT_EQ(session.CalibTop, 45.0f);

    // Both filled in, the left box corrected: Enter there confirms too.
    calibrate(*w, [](frmAbout2& v) {
        v.Text1[1]->setText(QStringLiteral("150"));
        type(v.Text1[0], "130");
        EXPECT_EQ(v.result(), QDialog::Accepted);
    });
    EXPECT_EQ(session.CalibLeft, 30.0f);
    EXPECT_EQ(session.CalibTop, 50.0f);

    // A value under 100: the message, and the window stays.
    calibrate(*w, [](frmAbout2& v) {
        v.Text1[0]->setText(QStringLiteral("120"));
        testenv::prompts().asked.clear();
        type(v.Text1[1], "99");
        EXPECT_NE(v.result(), QDialog::Accepted);
        ASSERT_EQ(testenv::prompts().asked.size(), 1u);
        EXPECT_EQ(testenv::prompts().asked[0].prompt, QStringLiteral("上边界校准值输入不正确,请检查后重新输入."));
    });
    EXPECT_EQ(session.CalibLeft, 30.0f);

    // Full-width digits, as a Chinese input method gives them, are digits.
    calibrate(*w, [](frmAbout2& v) {
        for (QLineEdit* box : {v.Text1[0], v.Text1[1]}) {
            box->setFocus();
            box->clear();
            testenv::typeAsInputMethod(box, QStringLiteral("１２５"));
            EXPECT_EQ(box->text(), QStringLiteral("125"));
        }
        QTest::keyClick(v.Text1[1], Qt::Key_Return);
        EXPECT_EQ(v.result(), QDialog::Accepted);
    });
    EXPECT_EQ(session.CalibLeft, 25.0f);
    EXPECT_EQ(session.CalibTop, 25.0f);
}

} // namespace
