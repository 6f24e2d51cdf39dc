#pragma once
// Opening documents and web addresses with the desktop's own programs.
#include <QString>
#include <QStringList>
#include <QUrl>

namespace platform {
class ShellService {
public:
    virtual ~ShellService() = default;
    // An address with its scheme (http, https, a messenger's own scheme) or
    // a local file path. True when handed over.
    virtual bool open(const QString& target) = 0;
};
// What the desktop is handed for `target`: an address that starts with a
// scheme and "://" stays that address; anything else is a local file.
QUrl ShellUrl(const QString& target);
void setShellService(ShellService* service); // nullptr: the desktop
ShellService& shellService();
bool ShellOpen(const QString& target);

class RecordingShell : public ShellService {
public:
    bool open(const QString& target) override { opened << target; return handled; }
    QStringList opened;
    bool handled = true; // false: as a desktop with no program for the target
};
} // namespace platform
