// The designer's links to the outside: the logo search of the industry list,
// the chat link from the Help menu and the presence icon, the font site, the
// presence checks at load and on the timer, the About and update windows,
// and the end of the program after an update through the Exit question.
#include "designer/commandid.h"
#include "designer/frmdesign.h"
#include "designer/startup.h"

#include "common/testenv.h"
#include "common/webserver.h"
#include "platform/appdirs.h"
#include "platform/network.h"
#include "platform/prompts.h"
#include "platform/shell.h"
#include "platform/settings.h"
#include "tools/frmmm.h"
#include "tools/presence.h"
#include "tools/weblinks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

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
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("ServiceAccount"),
                          QStringLiteral("123"));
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
    const QString chat = QStringLiteral("tencent://message/?uin=123&Site=留言&Menu=yes");
    EXPECT_EQ(testenv::shell().opened, (QStringList{chat, chat, tools::FontSite()}));
    EXPECT_EQ(w.xgxz->title(), QStringLiteral("相关下载(D)"));
}

// Where the desktop cannot open a link (no browser, no messenger for the
// chat's scheme), a message says so and shows the address, which the user
// can select and copy. A link the desktop takes shows nothing.
TEST(DesignerLinks, ALinkTheDesktopCannotOpenIsToldWithItsAddress)
{
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("ServiceAccount"),
                          QStringLiteral("123"));
    const struct {
        const char* name;
        std::function<void(frmDesign&)> run;
        QString address;
    } links[] = {
        {"帮助 > QQ留言", [](frmDesign& w) { w.QQLY->trigger(); }, tools::ChatLink()},
        {"相关下载 > 字体下载", [](frmDesign& w) { w.ztxz->trigger(); }, tools::FontSite()},
        {"百度搜索 农业",
         [](frmDesign& w) {
             w.panels().logo->combo2->setCurrentIndex(0);
             emit w.panels().logo->combo2->activated(0);
         },
         tools::LogoSearchUrl(0)},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        frmDesign w;
        w.show();
        // The desktop takes it: nothing shows.
        link.run(w);
        EXPECT_TRUE(testenv::prompts().asked.empty());
        // The desktop refuses it: the real message box, its address selected and copied.
        testenv::shell().handled = false;
        QString shown, selected;
        {
            testenv::RealMessageBoxes real;
            testenv::whenModal([&](QDialog* d) {
                auto* box = qobject_cast<QMessageBox*>(d);
                ASSERT_NE(box, nullptr);
                shown = box->text();
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(label, nullptr);
                label->setSelection(int(label->text().indexOf(link.address)), int(link.address.size()));
                selected = label->selectedText();
                box->close();
            });
            link.run(w);
        }
        testenv::shell().handled = true;
        EXPECT_TRUE(shown.startsWith(QStringLiteral("无法打开"))) << shown.toStdString();
        EXPECT_EQ(selected, link.address);
        EXPECT_EQ(testenv::shell().opened, (QStringList{link.address, link.address}));
        testenv::shell().opened.clear();
    }
}

// Through the desktop's own opener, which fails where it finds no program
// for the address: the message comes once the opener has ended.
TEST(DesignerLinks, TheDesktopsOpenerFailingIsTold)
{
    platform::setShellService(nullptr);
    const QByteArray path = qgetenv("PATH");
    const QString bin = testenv::tempDir();
    const QString opener = bin + QStringLiteral("/xdg-open");
    const QString log = bin + QStringLiteral("/opened");
    ASSERT_TRUE(testenv::writeFile(opener, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '") +
                                               QFile::encodeName(log) + "'\nexit 3\n"));
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", QFile::encodeName(bin));
    {
        frmDesign w;
        w.show();
        w.ztxz->trigger();
        EXPECT_TRUE(QTest::qWaitFor([] { return !testenv::prompts().asked.empty(); }, testenv::WaitMs));
    }
    qputenv("PATH", path);
    platform::setShellService(&testenv::shell());
    EXPECT_EQ(QString::fromLocal8Bit(testenv::readFile(log)), tools::FontSite() + QLatin1Char('\n'));
    ASSERT_EQ(testenv::prompts().asked.size(), 1u);
    EXPECT_TRUE(testenv::prompts().asked[0].prompt.contains(tools::FontSite()));
    EXPECT_TRUE(testenv::prompts().asked[0].buttons & platform::msgSelectableText);
}

TEST(DesignerLinks, PresenceIsCheckedAtLoadAndEveryTwentyMinutes)
{
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("ServiceAccount"),
                          QStringLiteral("42"));
    frmDesign w;
    // The first check waits until the window is up.
    EXPECT_TRUE(testenv::network().fetched.isEmpty());
    w.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::network().fetched == QStringList{tools::PresenceAddress()}; },
                                testenv::WaitMs));
    EXPECT_EQ(w.QQLY->text(), QStringLiteral("QQ留言(&Q)"));
    // Without a network the check ends on no status picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.presence().Image3[0]->toolTip() == QStringLiteral("网络错误"); },
                                testenv::WaitMs));
    EXPECT_EQ(w.QQLY->text(), QStringLiteral("QQ留言"));
    for (int i = 0; i < 20; ++i)
        w.Timer2_Timer();
    EXPECT_EQ(testenv::network().fetched.size(), 2);
    w.ShowPresenceStatus(tools::PresenceOnlineAddress());
    EXPECT_EQ(w.QQLY->text(), QStringLiteral("QQ交谈"));
    EXPECT_FALSE(w.presence().Image3[0]->isHidden());
}

// With no service account configured (as it starts) nobody is asked about.
TEST(DesignerLinks, NoPresenceCheckWithoutAnAccount)
{
    frmDesign w;
    w.show();
    for (int i = 0; i < 20; ++i)
        w.Timer2_Timer();
    // The first check, queued at load, has run.
    ASSERT_TRUE(testenv::loopTurned());
    EXPECT_TRUE(testenv::network().fetched.isEmpty());
    EXPECT_TRUE(w.presence().Image3[0]->isHidden());
    EXPECT_EQ(w.QQLY->text(), QStringLiteral("QQ留言(&Q)"));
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

// After an update the program ends through the Exit command, which asks
// about an unsaved card. Cancel keeps the program, and the update is not
// installed: the program file stays as it was, nothing starts it later, and
// the user is told. No ends the program, and only then does the new program
// take the old one's place and get started.
TEST(DesignerLinks, UpdateInstallsOnlyWhenTheProgramEnds)
{
    testenv::WebServer server;
    QByteArray fresh(20000, 'n');
    server.serve(QStringLiteral("/soft/Velmora.exe"), testenv::WebAnswer{200, fresh, {}, 4});
    server.serve(QStringLiteral("/soft/Velmora.exe.sha256"),
                 testenv::WebAnswer{200, QCryptographicHash::hash(fresh, QCryptographicHash::Sha256).toHex(), {}, 1});
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QStringLiteral("UpdateHost"), server.base());
    const QString folder = testenv::tempDir();
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString program = QDir(folder).filePath(name);
    ASSERT_TRUE(testenv::writeFile(program, "old program"));
    platform::setAppPath(folder);
    platform::setNetworkService(nullptr);

    int restarts = 0;
    auto update = [&](QDialog& d) {
        auto& f = dynamic_cast<Frmmm&>(d);
        f.StartRestart = [&](qint64, const QString&, const QString&) { return ++restarts, true; };
        f.cool_Click(Frmmm::DownloadButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }));
    };
    {
        frmDesign w;
        w.show();
        w.undo().markChanged();
        testenv::modals().onNext(update);
        testenv::prompts().answer(platform::vbCancel);
        w.zxsj_Click();
        ASSERT_EQ(testenv::prompts().asked.size(), 2u);
        EXPECT_EQ(testenv::prompts().asked[0].title, QStringLiteral("保存名片"));
        EXPECT_EQ(testenv::prompts().asked[1].title, QStringLiteral("下载更新"));
        EXPECT_TRUE(testenv::prompts().asked[1].prompt.contains(QStringLiteral("更新没有安装")));
        EXPECT_TRUE(w.isVisible()) << "Cancel keeps the program running";
        EXPECT_EQ(testenv::readFile(program), "old program");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{name}) << "no new program waits";

        // A later plain Exit, No: the program ends as it was, and nothing starts after it.
        testenv::prompts().answer(platform::vbNo);
        w.tc_Click();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(testenv::readFile(program), "old program");
    }

    // The next run: the update again, and No lets the program end with the new one in place.
    frmDesign w;
    w.show();
    w.undo().markChanged();
    testenv::modals().onNext(update);
    testenv::prompts().answer(platform::vbNo);
    w.zxsj_Click();
    platform::setAppPath(testenv::programDir());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(testenv::readFile(program), fresh);
}

// Quitting while a presence check waits on a silent server and an update
// downloads a body without end: the program ends cleanly (exit status 0),
// as the real start-up made it, through 帮助 > 退出.
void QuitWhileChecksWait()
{
    testenv::WebServer server;
    const QString pa = QStringLiteral("/pa?p=1:42:5");
    server.serve(pa, testenv::WebAnswer{200, {}, {}, 1, true, false, -1});
    server.serve(QStringLiteral("/soft/Velmora.exe"), testenv::WebAnswer{200, QByteArray(1024, 'n'), {}, 1, false, true, -1});
    for (const auto& [key, value] : {std::pair{"PresenceHost", server.base()}, std::pair{"UpdateHost", server.base()},
                                     std::pair{"ServiceAccount", QStringLiteral("42")}})
        platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QString::fromLatin1(key), value);
    platform::setAppPath(testenv::tempDir());
    platform::setNetworkService(nullptr);

    QPointer<frmDesign> w = Main();
    if (!QTest::qWaitFor([&] { return server.requested.contains(pa); }, testenv::WaitMs))
        std::_Exit(2); // no presence check under way
    server.onRequest = [&](const QString& path) {
        if (path == QStringLiteral("/soft/Velmora.exe"))
            QTimer::singleShot(0, w, [w] { w->tc->trigger(); });
    };
    testenv::modals().onNext([](QDialog& d) { dynamic_cast<Frmmm&>(d).cool_Click(Frmmm::DownloadButton); });
    w->zxsj->trigger();
    if (!QTest::qWaitFor([&] { return !w; }, testenv::WaitMs))
        std::_Exit(3); // the window never went
    std::_Exit(0); // as main() returns: the window is gone, nothing more runs
}

TEST(DesignerLinksDeathTest, QuitWithAPresenceCheckAndADownloadUnderWay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(QuitWhileChecksWait(), ::testing::ExitedWithCode(0), "");
}

} // namespace
