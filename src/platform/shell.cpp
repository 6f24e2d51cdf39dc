#include "platform/shell.h"

#include <QDesktopServices>
#include <QRegularExpression>

namespace platform {
namespace {
ShellService* g_service = nullptr;

class DesktopShell : public ShellService {
public:
    bool open(const QString& target) override
    {
        return QDesktopServices::openUrl(ShellUrl(target));
    }
};
} // namespace

QUrl ShellUrl(const QString& target)
{
    // Two letters at least: "C:" is no scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+://"));
    return scheme.match(target).hasMatch() ? QUrl(target) : QUrl::fromLocalFile(target);
}

void setShellService(ShellService* service) { g_service = service; }

ShellService& shellService()
{
    static DesktopShell real;
    return g_service ? *g_service : real;
}

bool ShellOpen(const QString& target) { return shellService().open(target); }
} // namespace platform
