#include "platform/shell.h"

#include <QDesktopServices>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace platform {
namespace {
ShellService* g_service = nullptr;

class DesktopShell : public ShellService {
public:
    bool open(const QString& target) override
    {
        return QDesktopServices::openUrl(ShellUrl(target));
    }

    // The desktop's opener, run so that its exit status is known: it fails
    // where the desktop has no program for the target.
    void openChecked(const QString& target, QObject* context, std::function<void(bool)> done) override
    {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) {
            done(open(target));
            return;
        }
        const QUrl url = ShellUrl(target);
        // No parent: the opener may wait for the viewer it starts, which must
        // outlive this program; the process object goes once the opener ends.
        auto* process = new QProcess;
        const QPointer<QObject> guard(context);
        const auto report = [process, guard, done](bool opened) {
            process->disconnect();
            process->deleteLater();
            if (guard)
                done(opened);
        };
        QObject::connect(process, &QProcess::finished, [report](int code, QProcess::ExitStatus status) {
            report(status == QProcess::NormalExit && code == 0);
        });
        QObject::connect(process, &QProcess::errorOccurred, [report](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                report(false);
        });
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    }
};
} // namespace

void ShellService::openChecked(const QString& target, QObject* context, std::function<void(bool)> done)
{
    Q_UNUSED(context);
    done(open(target));
}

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
