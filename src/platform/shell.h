#pragma once
// Opening documents and web addresses with the desktop's own programs.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QObject;

namespace platform {
class ShellService {
public:
    virtual ~ShellService() = default;
    // An address with its scheme (http, https, a messenger's own scheme) or
    // a local file path. True when handed over.
    virtual bool open(const QString& target) = 0;
    // Opens `target` and tells `done`, on this thread and only while
    // `context` lives, whether the desktop's opener took it: false when
    // there is none or it ended with a failure. Here at once, with open().
    virtual void openChecked(const QString& target, QObject* context, std::function<void(bool opened)> done);
};
// What the desktop is handed for `target`: an address that starts with a
// scheme and "://" stays that address; anything else is a local file.
QUrl ShellUrl(const QString& target);
void setShellService(ShellService* service); // nullptr: the desktop
ShellService& shellService();
bool ShellOpen(const QString& target);
} // namespace platform
