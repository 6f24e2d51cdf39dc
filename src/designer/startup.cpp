#include "designer/startup.h"

#include "designer/cardfiles.h"
#include "designer/frmdesign.h"
#include "platform/modal.h"
#include "platform/settings.h"
#include "tools/frmtip.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {
// Runs `work` once the window has shown its first frame: the window paints
// that frame and puts it on the screen as it handles its first exposure.
class AfterFirstFrame : public QObject {
public:
    AfterFirstFrame(QWidget* w, std::function<void()> work) : QObject(w), work_(std::move(work))
    {
        // Gone once the work ran.
        setObjectName(QStringLiteral("startupWork"));
        QWindow* window = w->windowHandle();
        if (!window || window->isExposed())
            QTimer::singleShot(0, w, [this] { run(); });
        else
            window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Expose || !static_cast<QWindow*>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, e); // the first frame
        run();
        return true;
    }

private:
    void run()
    {
        const std::function<void()> work = std::move(work_);
        deleteLater();
        work();
    }
    std::function<void()> work_;
};
} // namespace

QString MakeAppTitle(const QString& version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    bool ok = false;
    const int major = parts.value(0).toInt(&ok);
    const int minor = parts.value(1).toInt();
    return QStringLiteral("【VelmoraV") + QString::number(ok ? major : 0) + QLatin1Char('.') +
           QString::number(minor) + QStringLiteral("】");
}

bool TipsAtStartup()
{
    // A value that is not a number counts as the default, 1: the tips window
    // shows and its check box writes a clean "0" or "1" back.
    return tools::tipsAtStartup().leading(1, 1) == 1;
}

designer::frmDesign* Main()
{
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
    AppTitle = MakeAppTitle(QCoreApplication::applicationVersion());
    // No application display name: the X11 window manager would get it
    // appended to every window title ("... - 新建名片 — 【VelmoraV1.0】").
    // Message boxes without a title show the application name instead.

    auto* w = new designer::frmDesign;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // Maximised; the same size where no window manager maximises it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        w->setGeometry(screen->availableGeometry());
    w->showMaximized();

    // The tips window is built once the designer window has shown its first
    // frame: building it first would hold back the designer window's first
    // appearance and its painting.
    new AfterFirstFrame(w, [w] {
        // What a save that was cut short left behind comes first.
        w->files().OfferKeptCopies();
        if (TipsAtStartup()) {
            tools::frmTip tip(w);
            platform::execModal(tip);
        }
    });
    return w;
}
