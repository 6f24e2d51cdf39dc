#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace platform {
namespace {
ShellService* g_service = nullptr;

class DesktopShell : public ShellService {
public:
    bool open(const QString& target) override
    {
        const QUrl url = target.startsWith(QLatin1String("http://")) || target.startsWith(QLatin1String("https://"))
                             ? QUrl(target)
                             : QUrl::fromLocalFile(target);
        return QDesktopServices::openUrl(url);
    }
};
} // namespace

void setShellService(ShellService* service) { g_service = service; }

ShellService& shellService()
{
    static DesktopShell real;
    return g_service ? *g_service : real;
}

bool ShellOpen(const QString& target) { return shellService().open(target); }
} // namespace platform
