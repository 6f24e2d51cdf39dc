#include "platform/printers.h"

#include "platform/shell.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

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
