#include "platform/printers.h"

#include "platform/shell.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform {
namespace {
PrinterService* g_service = nullptr;

class SystemPrinters : public PrinterService {
public:
    QStringList printerNames() override { return QPrinterInfo::availablePrinterNames(); }
    QString defaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }

    bool isAvailable(const QString& name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        return !info.isNull() && info.state() != QPrinter::Error;
    }

    std::vector<QPageSize> papers(const QString& name) override
    {
        const QList<QPageSize> list = QPrinterInfo::printerInfo(name).supportedPageSizes();
        return {list.begin(), list.end()};
    }

    QPageSize defaultPaper(const QString& name) override { return QPrinterInfo::printerInfo(name).defaultPageSize(); }

    int resolution(const QString& name) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return 0;
        QPrinter printer(info, QPrinter::HighResolution);
        return printer.resolution();
    }

    QMarginsF minimumMargins(const QString& name, const QPageSize& paper,
                             QPageLayout::Orientation orientation) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return {};
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageSize(paper);
        printer.setPageOrientation(orientation);
        return printer.pageLayout().minimumMargins();
    }

    bool openPrinterSetup() override
    {
        // A program started by its path with no arguments: nothing the user
        // or a printer name supplies reaches a command line.
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("system-config-printer"));
        if (!tool.isEmpty() && QProcess::startDetached(tool, {}))
            return true;
        return ShellOpen(QStringLiteral("http://localhost:631/"));
    }

    QString port(const QString& name) override
    {
        // Qt names no device address; the queue's location stands for it,
        // and an address written there loses its user part.
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return {};
        const QString where = info.location();
        const QUrl url(where, QUrl::StrictMode);
        if (url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty())
            return url.toString(QUrl::RemoveUserInfo);
        return where;
    }

    bool printPage(const PageJob& job, const PagePainter& paint) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(job.printer);
        if (info.isNull())
            return false;
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setDocName(job.title);
        printer.setPageSize(job.paper);
        printer.setPageOrientation(job.orientation);
        printer.setColorMode(job.colour ? QPrinter::Color : QPrinter::GrayScale);
        // The origin is the corner of the printable area: margins no wider
        // than the printer needs (Qt would add its own 10 pt otherwise).
        printer.setPageMargins(printer.pageLayout().minimumMargins(), QPageLayout::Point);
        QPainter p;
        if (!p.begin(&printer))
            return false;
        const int dpi = printer.resolution();
        p.scale(dpi / 1440.0, dpi / 1440.0);
        paint(p, dpi);
        return p.end();
    }
};
} // namespace

void setPrinterService(PrinterService* service) { g_service = service; }

PrinterService& printerService()
{
    static SystemPrinters real;
    return g_service ? *g_service : real;
}

const ScriptedPrinters::Printer* ScriptedPrinters::find(const QString& name) const
{
    for (const Printer& p : printers)
        if (p.name == name)
            return &p;
    return nullptr;
}

QStringList ScriptedPrinters::printerNames()
{
    QStringList names;
    for (const Printer& p : printers)
        names << p.name;
    return names;
}

bool ScriptedPrinters::isAvailable(const QString& name)
{
    const Printer* p = find(name);
    return p && p->available;
}

std::vector<QPageSize> ScriptedPrinters::papers(const QString& name)
{
    const Printer* p = find(name);
    return p ? p->papers : std::vector<QPageSize>{};
}

QPageSize ScriptedPrinters::defaultPaper(const QString& name)
{
    const Printer* p = find(name);
    return p ? p->defaultPaper : QPageSize();
}

int ScriptedPrinters::resolution(const QString& name)
{
    const Printer* p = find(name);
    return p ? p->dpi : 0;
}

QMarginsF ScriptedPrinters::minimumMargins(const QString& name, const QPageSize&, QPageLayout::Orientation orientation)
{
    const Printer* p = find(name);
    if (!p)
        return {};
    const QMarginsF m = p->margins;
    // Turned a quarter: the portrait left edge becomes the landscape bottom.
    return orientation == QPageLayout::Portrait ? m : QMarginsF(m.top(), m.right(), m.bottom(), m.left());
}

} // namespace platform

namespace platform {

QString ScriptedPrinters::port(const QString& name)
{
    const Printer* p = find(name);
    return p ? QUrl(p->port).toString(QUrl::RemoveUserInfo) : QString();
}

bool ScriptedPrinters::printPage(const PageJob& job, const PagePainter& paint)
{
    if (!isAvailable(job.printer))
        return false;
    QSizeF size = job.paper.size(QPageSize::Point);
    if (job.orientation == QPageLayout::Landscape)
        size.transpose();
    const QMarginsF m = minimumMargins(job.printer, job.paper, job.orientation);
    const double w = size.width() - m.left() - m.right(), h = size.height() - m.top() - m.bottom();
    QImage page(std::max(1, int(w * renderDpi / 72.0)), std::max(1, int(h * renderDpi / 72.0)), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        p.scale(renderDpi / 1440.0, renderDpi / 1440.0);
        paint(p, renderDpi);
    }
    jobs.push_back(Job{job, page});
    return true;
}

} // namespace platform
