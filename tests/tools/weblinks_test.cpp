// The web addresses: the logo searches with their GBK escapes, the chat
// link, the settings that move the hosts; and the presence indicator by the
// address a check ends on, with the checks made against a local server.
#include "common/testenv.h"
#include "common/webserver.h"
#include "platform/network.h"
#include "platform/settings.h"
#include "tools/presence.h"
#include "tools/weblinks.h"

#include <QAction>
#include <QLabel>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

void setWeb(const char* key, const QString& value)
{
    platform::SaveSetting(platform::RegAppName, QStringLiteral("Web"), QString::fromLatin1(key), value);
}

TEST(WebLinks, LogoSearchAddresses)
{
    const QString host = QStringLiteral("https://image.baidu.com/i?");
    const struct {
        int row;
        const char* query;
    } rows[] = {
        {0, "tn=baiduimage&ct=201326592&cl=2&lm=-1&pv=&word=%C5%A9%D2%B5%B1%EA%D6%BE&z=0"},
        {4, "tn=baiduimage&ct=201326592&cl=2&lm=-1&pv=&word=%B2%C9%BF%F3%B1%EA%D6%BE&z=0"},         // 采矿标志
        {9, "tn=baiduimage&ct=201326592&cl=2&lm=-1&pv=&word=%B9%A9%D3%A6%D2%B5%B1%EA%D6%BE&z=0"}, // 供应业标志
        {10, "tn=baiduimage&ct=201326592&cl=2&lm=-1&pv=&word=%BD%A8%D6%FE%B1%EA%D6%BE&z=0"},
        {15, "tn=baiduimage&ct=201326592&cl=2&lm=-1&pv=&word=%BC%C6%CB%E3%BB%FA%B7%FE%CE%F1&z=0"},
        {28, "tn=baiduimage&word=%C9%E7%BB%E1%B8%A3%C0%FB%B1%EA%D6%BE&z=0&lm=-1&ct=201326592&cl=0"},
        {34, "tn=baiduimage&ct=201326592&cl=2&lm=-1&pv=&word=%D2%BD%C1%C6%B1%EA%D6%BE&z=0"}, // 医疗标志
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        EXPECT_EQ(tools::LogoSearchUrl(r.row), host + QString::fromLatin1(r.query));
    }
    EXPECT_EQ(tools::LogoSearchWords(10), QStringLiteral("建筑标志"));
    EXPECT_EQ(tools::LogoSearchWords(15), QStringLiteral("计算机服务"));
    EXPECT_EQ(tools::LogoSearchWords(8), QStringLiteral("水标志"));
    for (int outside : {-1, 35})
        EXPECT_EQ(tools::LogoSearchUrl(outside), QString());

    // The host is a setting; a trailing "/" is not doubled.
    setWeb("ImageSearchHost", QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_TRUE(tools::LogoSearchUrl(0).startsWith(QStringLiteral("http://127.0.0.1:9/i?tn=")));
}

TEST(WebLinks, ChatLinkPresenceAndSitesFollowTheSettings)
{
    // No service account until the maker sets one.
    EXPECT_EQ(tools::webSetting("ServiceAccount"), QString());
    EXPECT_EQ(tools::PresenceAddress(), QStringLiteral("https://wpa.qq.com/pa?p=1::5"));
    EXPECT_TRUE(tools::FontSite().startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(tools::MakerSite().startsWith(QStringLiteral("https://")));
    setWeb("ServiceAccount", QStringLiteral("123456"));
    setWeb("PresenceHost", QStringLiteral("http://127.0.0.1:9"));
    setWeb("PresenceImageHost", QStringLiteral("http://127.0.0.1:8/img/"));
    setWeb("FontSite", QStringLiteral("http://fonts.test/"));
    EXPECT_EQ(tools::ChatLink(), QStringLiteral("tencent://message/?uin=123456&Site=留言&Menu=yes"));
    EXPECT_EQ(tools::PresenceAddress(), QStringLiteral("http://127.0.0.1:9/pa?p=1:123456:5"));
    EXPECT_EQ(tools::PresenceOnlineAddress(), QStringLiteral("http://127.0.0.1:8/img/5_online.gif"));
    EXPECT_EQ(tools::FontSite(), QStringLiteral("http://fonts.test/"));
}

// The indicator on a status bar and a toolbar of its own, for the maker's
// service account 42.
class PresenceTest : public ::testing::Test {
protected:
    void SetUp() override { setWeb("ServiceAccount", QStringLiteral("42")); }
    QWidget bar, toolbar;
    QAction item{QStringLiteral("QQ留言(&Q)")};
    tools::PresenceIndicator presence{&bar, &toolbar, &item};
    QLabel* icon() { return presence.Image3[0]; }
};

TEST_F(PresenceTest, FinalAddressDecides)
{
    EXPECT_FALSE(icon()->isVisibleTo(&bar));
    const QString online = tools::PresenceOnlineAddress(), offline = tools::PresenceOfflineAddress();
    const struct {
        QString reached;
        bool visible;
        const char* tip;
        const char* caption;
        bool onlinePicture;
    } table[] = {
        {online, true, "客服在线", "QQ交谈", true},
        {QStringLiteral("https://wpa.qq.com/error.html"), false, "网络错误", "QQ留言", false},
        {offline, true, "客服不在线", "QQ留言", false},
        {QStringLiteral("http:///"), true, "客服不在线", "QQ留言", false}, // the bare scheme changes nothing
        {online + QLatin1Char('?'), false, "网络错误", "QQ留言", false}, // compared whole
        {online, true, "客服在线", "QQ交谈", true},
        {QStringLiteral("https:///"), true, "客服在线", "QQ交谈", true},
        {QString(), false, "网络错误", "QQ留言", false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.reached.toStdString());
        presence.ShowPresenceStatus(row.reached);
        EXPECT_EQ(icon()->isVisibleTo(&bar), row.visible);
        EXPECT_EQ(icon()->toolTip(), QString::fromUtf8(row.tip));
        EXPECT_EQ(item.text(), QString::fromUtf8(row.caption));
        EXPECT_EQ(icon()->pixmap().toImage(), presence.Image3[row.onlinePicture ? 1 : 2]->pixmap().toImage());
    }
}

TEST_F(PresenceTest, TwentiethTickChecks)
{
    for (int i = 0; i < 19; ++i)
        presence.Timer2_Timer();
    EXPECT_TRUE(testenv::network().fetched.isEmpty());
    EXPECT_EQ(presence.PresenceTicks, 19);
    presence.Timer2_Timer();
    EXPECT_EQ(testenv::network().fetched, QStringList{tools::PresenceAddress()});
    EXPECT_EQ(presence.PresenceTicks, 0);
    // No network: the check ends on its own address, which is no status picture.
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon()->toolTip() == QStringLiteral("网络错误"); }, testenv::WaitMs));
}

// The real network, counting the fetches that have ended, so that a test
// knows a check is over even when it changed nothing.
class CountingNetwork : public platform::NetworkService {
public:
    CountingNetwork()
    {
        platform::setNetworkService(nullptr);
        real_ = &platform::networkService();
        platform::setNetworkService(this);
    }
    using NetworkService::fetch;
    void fetch(const QString& address, const platform::FetchRules& rules, QObject* context, Progress progress,
               Done done) override
    {
        real_->fetch(address, rules, context, std::move(progress), [this, done](const platform::WebResult& r) {
            done(r);
            last = r;
            ++ended;
        });
    }
    int ended = 0;
    platform::WebResult last; // the result of the fetch that ended last

private:
    platform::NetworkService* real_ = nullptr;
};

TEST_F(PresenceTest, ChecksFollowRedirectsOfARealServer)
{
    testenv::WebServer server;
    setWeb("PresenceHost", server.base());
    setWeb("PresenceImageHost", server.base() + QStringLiteral("/img"));
    setWeb("ServiceAccount", QStringLiteral("42"));
    CountingNetwork network;
    const QString pa = QStringLiteral("/pa?p=1:42:5");
    server.serve(QStringLiteral("/img/5_online.gif"), testenv::WebAnswer{200, "GIF89a", {}, 1});
    server.serve(QStringLiteral("/img/5_offline.gif"), testenv::WebAnswer{200, "GIF89a", {}, 1});
    const struct {
        testenv::WebAnswer answer;
        const char* tip;
        const char* caption;
    } table[] = {
        // The bare scheme: the indicator stays as it starts.
        {{302, {}, QStringLiteral("http:///"), 1}, "", "QQ留言(&Q)"},
        {{302, {}, server.base() + QStringLiteral("/img/5_online.gif"), 1}, "客服在线", "QQ交谈"},
        {{301, {}, QStringLiteral("https:///"), 1}, "客服在线", "QQ交谈"}, // and as it was later
        {{301, {}, server.base() + QStringLiteral("/img/5_offline.gif"), 1}, "客服不在线", "QQ留言"},
        {{200, "<html>busy</html>", {}, 1}, "网络错误", "QQ留言"},
        {{302, {}, server.base() + QStringLiteral("/img/5_online.gif"), 1}, "客服在线", "QQ交谈"},
        {{302, {}, server.base() + pa, 1}, "网络错误", "QQ留言"}, // a redirect to itself, for ever
        {{302, {}, QStringLiteral("http:///"), 1}, "网络错误", "QQ留言"},
        {{302, {}, QStringLiteral("ftp://127.0.0.1/5_online.gif"), 1}, "网络错误", "QQ留言"},
        {{302, {}, QStringLiteral("http:///5_online.gif"), 1}, "网络错误", "QQ留言"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.answer.location.toStdString() + ' ' + row.answer.body.toStdString());
        server.serve(pa, row.answer);
        const int ended = network.ended;
        presence.RefreshPresence();
        EXPECT_TRUE(QTest::qWaitFor([&] { return network.ended > ended; }, testenv::WaitMs));
        EXPECT_EQ(icon()->toolTip(), QString::fromUtf8(row.tip));
        EXPECT_EQ(item.text(), QString::fromUtf8(row.caption));
    }
    EXPECT_TRUE(server.requested.contains(QStringLiteral("/img/5_online.gif")));
    // A server that is gone is a network error too.
    server.stop();
    presence.ShowPresenceStatus(tools::PresenceOnlineAddress());
    presence.RefreshPresence();
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon()->toolTip() == QStringLiteral("网络错误"); }, testenv::WaitMs));
    EXPECT_FALSE(icon()->isVisibleTo(&bar));
}

// A presence server that answers without end, as fast as the machine can:
// the check stops soon after its limit and shows a network error, with no
// user action and without the program growing.
TEST_F(PresenceTest, AFastEndlessAnswerStopsTheCheckAtItsLimit)
{
    testenv::FloodServer flood(QByteArray(4096, 'x'), -1, qint64(256) << 20);
    setWeb("PresenceHost", flood.base());
    platform::setNetworkService(nullptr);
    presence.ShowPresenceStatus(tools::PresenceOnlineAddress());
    for (int i = 0; i < 20; ++i)
        presence.Timer2_Timer();
    EXPECT_TRUE(QTest::qWaitFor([&] { return icon()->toolTip() == QStringLiteral("网络错误"); }, testenv::WaitMs));
    EXPECT_FALSE(icon()->isVisibleTo(&bar));
    EXPECT_TRUE(QTest::qWaitFor([&] { return flood.finished() == 1; }, testenv::WaitMs));
    EXPECT_LT(flood.sent(), (qint64(1) << 20) + (qint64(48) << 20));
}

// Without a service account nobody is asked about: no check at all, and the
// indicator stays as it starts, hidden with the offline caption.
TEST_F(PresenceTest, NoAccountNoCheck)
{
    setWeb("ServiceAccount", QString());
    presence.RefreshPresence();
    for (int i = 0; i < 40; ++i)
        presence.Timer2_Timer();
    // A check would have asked the network by now: a fetch is recorded as it is made.
    EXPECT_TRUE(testenv::network().fetched.isEmpty());
    EXPECT_FALSE(icon()->isVisibleTo(&bar));
    EXPECT_EQ(icon()->toolTip(), QString());
    EXPECT_EQ(item.text(), QStringLiteral("QQ留言(&Q)"));
}

// A check that never completes (a server that takes the request and stays
// silent until the transfer is given up) leaves the indicator as it was; a
// later check that completes sets it.
TEST_F(PresenceTest, ACheckThatNeverCompletesChangesNothing)
{
    testenv::WebServer server;
    setWeb("PresenceHost", server.base());
    setWeb("PresenceImageHost", server.base() + QStringLiteral("/img"));
    CountingNetwork network;
    platform::setTransferTimeout(200);
    const QString pa = QStringLiteral("/pa?p=1:42:5");
    server.serve(pa, testenv::WebAnswer{200, {}, {}, 1, true, false, -1});
    presence.ShowPresenceStatus(tools::PresenceOnlineAddress());
    presence.RefreshPresence();
    EXPECT_TRUE(QTest::qWaitFor([&] { return network.ended == 1; }, testenv::WaitMs));
    EXPECT_EQ(network.last.fault, platform::WebFault::TimedOut);
    EXPECT_TRUE(icon()->isVisibleTo(&bar));
    EXPECT_EQ(icon()->toolTip(), QStringLiteral("客服在线"));
    EXPECT_EQ(item.text(), QStringLiteral("QQ交谈"));

    // The check that completes may take its time.
    platform::setTransferTimeout(60000);
    server.serve(QStringLiteral("/img/5_offline.gif"), testenv::WebAnswer{200, "GIF89a", {}, 1});
    server.serve(pa, testenv::WebAnswer{302, {}, server.base() + QStringLiteral("/img/5_offline.gif"), 1});
    presence.RefreshPresence();
    EXPECT_TRUE(QTest::qWaitFor([&] { return network.ended == 2; }, testenv::WaitMs));
    EXPECT_EQ(icon()->toolTip(), QStringLiteral("客服不在线"));
}

TEST(WebLinks, OnlyWebAddressesAreFetched)
{
    for (const char* a : {"http://127.0.0.1:1/x", "https://example.org/"})
        EXPECT_TRUE(platform::isWebAddress(QString::fromLatin1(a))) << a;
    for (const char* a : {"ftp://example.org/", "file:///etc/passwd", "tencent://message/", "example.org", "http://"})
        EXPECT_FALSE(platform::isWebAddress(QString::fromLatin1(a))) << a;
    platform::setNetworkService(nullptr);
    QObject context;
    bool done = false;
    platform::networkService().fetch(QStringLiteral("file:///etc/hostname"), true, &context, {},
                                     [&](const platform::WebResult& r) {
                                         done = true;
                                         EXPECT_FALSE(r.ok);
                                         EXPECT_TRUE(r.body.isEmpty());
                                     });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, testenv::WaitMs));
}

} // namespace
