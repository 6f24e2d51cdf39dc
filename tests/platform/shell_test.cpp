// What the desktop is handed: addresses keep their own scheme, anything
// else is a local file.
#include "platform/shell.h"

#include "common/testenv.h"

#include <gtest/gtest.h>

namespace {

TEST(Shell, AddressesKeepTheirSchemeAndPathsBecomeFiles)
{
    const QUrl chat = platform::ShellUrl(QStringLiteral("tencent://message/?uin=10000&Site=留言&Menu=yes"));
    EXPECT_EQ(chat.scheme(), QStringLiteral("tencent"));
    EXPECT_EQ(chat.host(), QStringLiteral("message"));
    EXPECT_EQ(chat.query(QUrl::FullyDecoded), QStringLiteral("uin=10000&Site=留言&Menu=yes"));

    // The GBK escapes of a search reach the browser as they are.
    const QString search = QStringLiteral("https://image.baidu.com/i?tn=baiduimage&word=%C5%A9%D2%B5&z=0");
    EXPECT_EQ(platform::ShellUrl(search).toString(QUrl::FullyEncoded), search);

    for (const char* path : {"/opt/velmora/help.html", "help.html", "C://odd/name", "/tmp/a://b"}) {
        SCOPED_TRACE(path);
        const QUrl url = platform::ShellUrl(QString::fromLatin1(path));
        EXPECT_TRUE(url.isLocalFile());
    }
}

} // namespace
