/*
 * Builds every outside address the program links to from settings in the "Web" section, each with
 * a built-in default, and opens such addresses in the desktop's handler. webSetting reads a key
 * and falls back to defaultOf's value. host strips trailing slashes so that callers can append a
 * path that starts with "/". A logo search turns a row of the industry list into search words,
 * escapes their GBK bytes and appends them to the image-search host. PresenceOf sorts the address
 * that a presence check ended on into one of four states.
 */
#include "tools/weblinks.h"

#include "platform/codec.h"
#include "platform/prompts.h"
#include "platform/settings.h"
#include "platform/shell.h"

#include <QCoreApplication>
#include <QWidget>
#include <QStringList>
#include <array>

namespace tools {
namespace {

const QString WebSection = QStringLiteral("Web");

struct WebDefault {
    const char* key;
    const char* value;
};
// The maker's own site stays on a reserved name until the maker sets it, so
// that no update is ever fetched from a host nobody chose.
constexpr std::array<WebDefault, 7> Defaults{{
    {"MakerSite", "https://www.velmora.example/"},
    {"UpdateHost", "https://www.velmora.example"},
    {"ImageSearchHost", "https://image.baidu.com"},
    {"FontSite", "https://www.100font.com/"},
    {"PresenceHost", "https://wpa.qq.com"},
    {"PresenceImageHost", "https://pub.idqqimg.com"},
    {"ServiceAccount", ""}, // the maker's own account; none until the maker sets one
}};

// Linear scan of the seven defaults. A key that is not in the table gives an empty string, and
// webSetting then returns that when the setting is unset.
QString defaultOf(const char* key)
{
    for (const WebDefault& d : Defaults)
        if (qstrcmp(d.key, key) == 0)
            return QString::fromLatin1(d.value);
    return {};
}

// Every trailing slash is removed, not just one, so a stored value ending in "//" loses both. The
// path appended next, such as "/i?", then never doubles a slash.
QString host(const char* key)
{
    QString h = webSetting(key);
    while (h.endsWith(QLatin1Char('/')))
        h.chop(1);
    return h;
}

// The industry list of the logo panel, in its order.
constexpr std::array<const char16_t*, LogoSearchCount> Industries{
    u"农业", u"林业", u"牧业", u"渔业", u"采矿业", u"制造业", u"电力", u"天然气", u"水", u"供应",
    u"建筑标志", u"交通运输", u"仓储", u"邮政", u"信息传输", u"计算机服务", u"软件", u"餐饮", u"金融",
    u"房地产", u"租赁", u"商务服务", u"技术服务", u"水利", u"环境", u"教育", u"卫生", u"社会保障",
    u"社会福利", u"文化", u"体育", u"娱乐", u"管理", u"社会组织", u"医疗"};

} // namespace

QString webSetting(const char* key)
{
    return platform::Preference<QString>(WebSection, QString::fromLatin1(key)).value(defaultOf(key));
}

QString LogoSearchKeyword(int index)
{
    if (index < 0 || index >= LogoSearchCount)
        return {};
    return QString::fromUtf16(Industries[size_t(index)]);
}

QString LogoSearchWords(int index)
{
    if (index < 0 || index >= LogoSearchCount)
        return {};
    switch (index) {
    case 4: return QStringLiteral("采矿标志");
    case 9: return QStringLiteral("供应业标志");
    case 10: return QStringLiteral("建筑标志");
    case 15: return QStringLiteral("计算机服务");
    default: return LogoSearchKeyword(index) + QStringLiteral("标志");
    }
}

// uchar keeps bytes above 0x7F from printing as negative numbers. Width 2 with '0' pads a byte
// like 0x0A to two digits, and toUpper makes arg's lower-case hex digits upper-case. For example,
// "A" (byte 0x41) gives "%41".
QString gbkEscaped(const QString& text)
{
    QString out;
    for (const char c : platform::toGbk(text))
        out += QStringLiteral("%%1").arg(uchar(c), 2, 16, QLatin1Char('0')).toUpper();
    return out;
}

QString LogoSearchUrl(int index)
{
    if (index < 0 || index >= LogoSearchCount)
        return {};
    const QString word = gbkEscaped(LogoSearchWords(index));
    // Row 28 gets its own query, with a different parameter order and cl=0 instead of cl=2. Every
    // other row uses the second form.
    const QString query =
        index == 28 ? QStringLiteral("tn=baiduimage&word=%1&z=0&lm=-1&ct=201326592&cl=0").arg(word)
                    : QStringLiteral("tn=baiduimage&ct=201326592&cl=2&lm=-1&pv=&word=%1&z=0").arg(word);
    return host("ImageSearchHost") + QStringLiteral("/i?") + query;
}

QString ChatLink()
{
    return QStringLiteral("tencent://message/?uin=") + webSetting("ServiceAccount") +
           QStringLiteral("&Site=留言&Menu=yes");
}

QString FontSite() { return webSetting("FontSite"); }
QString MakerSite() { return webSetting("MakerSite"); }

QString PresenceAddress()
{
    return host("PresenceHost") + QStringLiteral("/pa?p=1:") + webSetting("ServiceAccount") + QStringLiteral(":5");
}
QString PresenceOnlineAddress() { return host("PresenceImageHost") + QStringLiteral("/5_online.gif"); }
QString PresenceOfflineAddress() { return host("PresenceImageHost") + QStringLiteral("/5_offline.gif"); }

QString UpdateAddress() { return host("UpdateHost") + QStringLiteral("/soft/Velmora.exe"); }

// The callback captures address and owner by value, so the failure message can still show the
// address after this function has returned. With no owner, the application object serves as the
// callback's context.
void OpenWebLink(const QString& address, QWidget* owner)
{
    QObject* context = owner ? static_cast<QObject*>(owner) : QCoreApplication::instance();
    platform::shellService().openChecked(address, context, [address, owner](bool opened) {
        if (opened)
            return;
        platform::MsgBox(QStringLiteral("无法打开以下地址：\n\n%1\n\n系统中没有能打开它的浏览器或程序，或者打开时出错。"
                                        "可以选中并复制这个地址，在浏览器或相应的程序中打开。")
                             .arg(address),
                         platform::vbExclamation | platform::msgSelectableText, QStringLiteral("打开链接"), owner);
    });
}

// The bare-scheme answers are tested first. The two picture addresses are then rebuilt from the
// current settings on each call and compared exactly.
PresenceState PresenceOf(const QString& reached)
{
    if (reached == QLatin1String("http:///") || reached == QLatin1String("https:///"))
        return PresenceState::Unchanged;
    if (reached == PresenceOnlineAddress())
        return PresenceState::Online;
    if (reached == PresenceOfflineAddress())
        return PresenceState::Offline;
    return PresenceState::Unknown;
}

} // namespace tools
