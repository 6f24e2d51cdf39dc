// The designer's links to the outside: the logo search of the industry list,
// the chat link from the Help menu and the presence icon, the font site, the
// presence checks at load and on the timer, the About and update windows,
// and the end of the program after an update through the Exit question.
#include "designer/commandid.h"
#include "designer/frmdesign.h"

#include "common/testenv.h"
#include "common/webserver.h"
#include "platform/appdirs.h"
#include "platform/network.h"
#include "platform/settings.h"
#include "tools/frmmm.h"
#include "tools/presence.h"
#include "tools/weblinks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using designer::frmDesign;
using tools::Frmmm;

namespace {

TEST(DesignerLinks, IndustryListOpensItsLogoSearch)
{
    frmDesign w;
    w.show();
    QComboBox* list = w.panels().logo->combo2;
    ASSERT_EQ(list->count(), tools::LogoSearchCount);
    EXPECT_EQ(list->currentIndex(), -1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("农业"));
    EXPECT_EQ(list->itemText(10), QStringLiteral("建筑标志"));
    EXPECT_EQ(list->itemText(34), QStringLiteral("医疗"));
    for (int row : {0, 28, 10}) {
        list->setCurrentIndex(row);
        emit list->activated(row);
    }
    EXPECT_EQ(testenv::shell().opened,
              (QStringList{tools::LogoSearchUrl(0), tools::LogoSearchUrl(28), tools::LogoSearchUrl(10)}));
    EXPECT_TRUE(testenv::shell().opened[0].endsWith(QStringLiteral("word=%C5%A9%D2%B5%B1%EA%D6%BE&z=0")));
    // No entry chosen: nothing opens, and the card still gets the keyboard.
    list->setCurrentIndex(-1);
    w.combo2_Click();
    EXPECT_EQ(testenv::shell().opened.size(), 3);
}

TEST(DesignerLinks, ChatLinkFromMenuAndPresenceIconAndTheFontSite)
{
    frmDesign w;
    w.show();
    w.QQLY->trigger();
    QLabel* icon = w.presence().Image3[0];
    icon->show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 3), icon->mapToGlobal(QPointF(3, 3)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), icon->mapToGlobal(QPointF(3, 3)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(icon, &press);
    QApplication::sendEvent(icon, &release);
    w.ztxz->trigger();
    const QString chat = QStringLiteral("tencent://message/?uin=10000&Site=留言&Menu=yes");
    EXPECT_EQ(testenv::shell().opened, (QStringList{chat, chat, tools::FontSite()}));
    EXPECT_EQ(w.xgxz->title(), QStringLiteral("相关下载(D)"));
}

TEST(DesignerLinks, PresenceIsCheckedAtLoadAndEveryTwentyMinutes)
{
    frmDesign w;
    EXPECT_EQ(testenv::network().fetched, QStringList{tools::PresenceAddress()});
    EXPECT_EQ(w.QQLY->text(), QStringLiteral("QQ留言(&Q)"));
    // Without a network the check ends on no status picture.
    QTRY_COMPARE(w.presence().Image3[0]->toolTip(), QStringLiteral("网络错误"));
    EXPECT_EQ(w.QQLY->text(), QStringLiteral("QQ留言"));
    for (int i = 0; i < 20; ++i)
        w.Timer2_Timer();
    EXPECT_EQ(testenv::network().fetched.size(), 2);
    w.ShowPresenceStatus(tools::PresenceOnlineAddress());
    EXPECT_EQ(w.QQLY->text(), QStringLiteral("QQ交谈"));
    EXPECT_FALSE(w.presence().Image3[0]->isHidden());
}

TEST(DesignerLinks, AboutAndUpdateWindowsOpenModally)
{
    frmDesign w;
    w.cool_Click(designer::CmdAbout);
    w.mnuAbout->trigger();
    w.zxsj->trigger();
    EXPECT_EQ(testenv::modals().shown,
              (QStringList{QStringLiteral("tools::frmAbout"), QStringLiteral("tools::frmAbout"), QStringLiteral("tools::Frmmm")}));
}

// After an update the program ends through the Exit command: an unsaved card
// is asked about, and Cancel keeps the program.
TEST(DesignerLinks, UpdateEndsTheProgramThroughTheSaveQuestion)
{
    testenv::WebServer server;
    QByteArray fresh(20000, 'n');
    server.serve(QStringLiteral("/soft/Velmora.exe"), testenv::WebAnswer{200, fresh, {}, 4});
    server.serve(QStringLiteral("/soft/Velmora.exe.sha256"),
                 testenv::WebAnswer{200, QCryptographicHash::hash(fresh, QCryptographicHash::Sha256).toHex(), {}, 1});
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("UpdateHost"), server.base());
    const QString folder = testenv::tempDir();
    platform::setAppPath(folder);
    Frmmm::RestartArranged = false;

    frmDesign w;
    w.show();
    platform::setNetworkService(nullptr);
    w.card().DocSaved = false;
    int restarts = 0;
    auto update = [&](QDialog& d) {
        auto& f = dynamic_cast<Frmmm&>(d);
        f.StartRestart = [&](qint64, const QString&, const QString&) { return ++restarts, true; };
        f.cool_Click(Frmmm::DownloadButton);
        QTRY_VERIFY(!f.isVisible());
    };
    testenv::modals().onNext(update);
    testenv::prompts().answer(platform::vbCancel);
    w.zxsj_Click();
    platform::setAppPath(testenv::programDir());
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("保存名片"));
    EXPECT_TRUE(w.isVisible()) << "Cancel keeps the program running";
    EXPECT_EQ(restarts, 1);
    const QString program = QDir(folder).filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_EQ(testenv::readFile(program), fresh);

    // Once more, and No lets the program end.
    testenv::modals().onNext(update);
    testenv::prompts().answer(platform::vbNo);
    platform::setAppPath(folder);
    w.zxsj_Click();
    platform::setAppPath(testenv::programDir());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(restarts, 1) << "one helper waits, however often the update runs";
}

} // namespace
