#pragma once
// The outside services the program links to: the web logo search, the
// messenger chat with the customer service, the presence indicator, the
// font site, the maker's site and its program update. Hosts, the service
// account and the maker's site are settings (section "Web") with defaults;
// every address is built here.
#include <QString>

class QWidget;

namespace tools {

// ---- Settings ----
QString webSetting(const char* key); // the setting or its default, hosts without a trailing "/"

// ---- Addresses ----
inline constexpr int LogoSearchCount = 35;
// Row `index` of the industry list (0..34), as the logo panel lists it; empty outside.
QString LogoSearchKeyword(int index);
// The image search of row `index` of the industry list (0..34); empty outside.
QString LogoSearchUrl(int index);
// The search words of row `index`: the list entry and "标志", except rows 4, 9, 10 and 15.
QString LogoSearchWords(int index);
// Every byte of the GBK text as "%" and two upper-case hexadecimal digits.
QString gbkEscaped(const QString& text);
// "tencent://message/?uin=<account>&Site=留言&Menu=yes".
QString ChatLink();
QString FontSite();
QString MakerSite();
// The presence service's answer for the service account, and its two pictures.
QString PresenceAddress();
QString PresenceOnlineAddress();
QString PresenceOfflineAddress();
// The new program file on the maker's site.
QString UpdateAddress();

// ---- Shell ----
// Opens `address` in the desktop's handler. Where the desktop has none for
// it (no browser, no messenger for its scheme) or the handler fails, a
// message over `owner` says so and shows the address, to be copied.
void OpenWebLink(const QString& address, QWidget* owner);

// ---- Presence ----
enum class PresenceState { Unchanged, Online, Offline, Unknown };
// What the address a presence check ended on means: the bare scheme
// ("http:///") changes nothing, the two pictures are online and offline,
// anything else is a network error.
PresenceState PresenceOf(const QString& reached);

} // namespace tools
