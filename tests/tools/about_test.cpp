// The About window: its texts, the link opened through the shell by any
// mouse button, and where the link's underline comes and goes.
#include "common/testenv.h"
#include "platform/settings.h"
#include "tools/frmabout.h"
#include "ui/coolbutton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <gtest/gtest.h>

using tools::AboutVersionText;
using tools::frmAbout;

namespace {

// Builds a mouse event at local point (2, 2) and delivers it with sendEvent, which runs the
// target's handler before returning, so the test can check the result on the next line.
void send(QWidget* target, QEvent::Type type, Qt::MouseButton button = Qt::NoButton)
{
    const QPointF at(2, 2);
    QMouseEvent e(type, at, target->mapToGlobal(at), button, button == Qt::NoButton ? Qt::NoButton : button,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

TEST(About, TitleVersionAndLink)
{
    EXPECT_EQ(AboutVersionText(QStringLiteral("7.0.12")), QStringLiteral("版本：7.0.12"));
    // A two-part version is padded to three parts: "1.2" becomes "1.2.0".
    EXPECT_EQ(AboutVersionText(QStringLiteral("1.2")), QStringLiteral("版本：1.2.0"));

    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QStringLiteral("7.0.12"));
    // Saved before the window is built, so the window picks it up when constructed and shows it as
    // label[6]'s text.
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("MakerSite"),
                          QStringLiteral("http://127.0.0.1:9/maker/"));
    frmAbout w;
    // Put back right after construction: the window has already read "7.0.12", and later tests see
    // the earlier version again.
    QCoreApplication::setApplicationVersion(before);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("关于"));
    EXPECT_EQ(w.label[3]->text(), QStringLiteral("【Velmora】"));
    EXPECT_EQ(w.label[4]->text(), QStringLiteral("版本：7.0.12"));
    EXPECT_EQ(w.label[6]->text(), QStringLiteral("http://127.0.0.1:9/maker/"));
    EXPECT_EQ(w.cool0->text(), QStringLiteral("关 闭(&C)   "));
    EXPECT_EQ(w.cool0->toolTip(), QStringLiteral("关闭该窗口"));
    // The texts sit in the frame, the link's own pointer on it.
    EXPECT_EQ(w.label[6]->parentWidget(), w.Frame1);
    EXPECT_EQ(w.label[6]->cursor().shape(), Qt::PointingHandCursor);

    w.show();
    // The close button hides the window; the check is meaningful only because show() made it
    // visible first.
    w.cool0->click();
    EXPECT_FALSE(w.isVisible());
}

TEST(About, AnyButtonOnTheLinkOpensTheMakersSite)
{
    frmAbout w;
    w.show();
    send(w.label[6], QEvent::MouseButtonPress, Qt::RightButton);
    send(w.label[6], QEvent::MouseButtonPress, Qt::LeftButton);
    // Only the two presses on label[6] should be recorded, so the shell's list must hold exactly
    // two entries, one for each button.
    send(w.label[3], QEvent::MouseButtonPress, Qt::LeftButton); // the title is no link
    const QString site = QStringLiteral("https://www.velmora.example/");
    EXPECT_EQ(testenv::shell().opened, (QStringList{site, site}));
    EXPECT_TRUE(w.isVisible()) << "the window stays open";
}

TEST(About, UnderlineStaysOverTheFrameAndGoesOverTheBackground)
{
    frmAbout w;
    w.show();
    auto underlined = [&] { return w.label[6]->font().underline(); };
    EXPECT_FALSE(underlined());
    send(w.label[4], QEvent::MouseMove); // another text changes nothing
    EXPECT_FALSE(underlined());
    send(w.label[6], QEvent::MouseMove);
    EXPECT_TRUE(underlined());
    // Moving over another text in the frame, then over the frame itself, keeps the underline
    // switched on by label[6].
    send(w.label[3], QEvent::MouseMove);
    send(w.Frame1, QEvent::MouseMove);
    EXPECT_TRUE(underlined()) << "over the frame and its texts the underline stays";
    // Moving over the window's own background, outside the frame, is what turns the underline off.
    send(&w, QEvent::MouseMove);
    EXPECT_FALSE(underlined());
}

} // namespace
