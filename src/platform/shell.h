#pragma once
// Opening documents and web addresses with the desktop's own programs.
#include <QString>
#include <QStringList>

namespace platform {
class ShellService {
public:
    virtual ~ShellService() = default;
    // A web address (http, https) or a local file path. True when handed over.
    virtual bool open(const QString& target) = 0;
};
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
