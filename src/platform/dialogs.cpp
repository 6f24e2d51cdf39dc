#include "platform/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

namespace platform {
namespace {
DialogService* g_service = nullptr;

// "名片文件 (*.kvx)|*.kvx" -> "名片文件 (*.kvx)" with its pattern as Qt wants it.
QString qtFilter(const QString& pairs)
{
    const QStringList parts = pairs.split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the parentheses; descriptions that
        // already show them ("名片文件 (*.kvx)") are used as they are.
        const QString shown = QLatin1Char('(') + patterns + QLatin1Char(')');
        out << (parts[i].endsWith(shown) ? parts[i] : parts[i] + QLatin1Char(' ') + shown);
    }
    return out.join(QLatin1String(";;"));
}

// Qt names a file by its content where its extension is not one it knows: a
// card file whose first byte happens to be a PCX's would be a "PCX image".
// The program's own files are named by their extension.
class ProgramFileIcons : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override
    {
        return isCardFile(info) ? QFileIconProvider::icon(File) : QFileIconProvider::icon(info);
    }
    QString type(const QFileInfo& info) const override
    {
        return isCardFile(info) ? QStringLiteral("名片文件") : QFileIconProvider::type(info);
    }

private:
    static bool isCardFile(const QFileInfo& info)
    {
        return info.suffix().compare(QLatin1String("kvx"), Qt::CaseInsensitive) == 0 && !info.isDir();
    }
};

// Qt's standard dialogs run in their own exec() rather than through
// execModal: some finish their work there (the page setup dialog hands its
// choices to the printer only on the way out of exec()).
class QtDialogs : public DialogService {
public:
    std::optional<QString> fileDialog(QWidget* owner, const FileDialogRequest& r) override
    {
        ProgramFileIcons icons; // outlives the dialog, which uses it to the end
        QFileDialog dlg(owner, r.title, r.initDir, qtFilter(r.filter));
        dlg.setIconProvider(&icons);
        dlg.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dlg.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // The callers ask their own overwrite question and add their own extension.
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
            return std::nullopt;
        return dlg.selectedFiles().first();
    }
    std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) override
    {
        QColorDialog dlg(QColor(int(initial & 0xFF), int((initial >> 8) & 0xFF), int((initial >> 16) & 0xFF)), owner);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        const QColor c = dlg.selectedColor();
        return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
    }
    std::optional<PrintDialogPages> printDialog(QWidget* owner, const PrintDialogPages& initial) override
    {
        QPrinter printer;
        QPrintDialog dlg(&printer, owner);
        dlg.setMinMax(initial.minPage, initial.maxPage);
        if (initial.pageRange) {
            printer.setFromTo(initial.fromPage, initial.toPage);
            dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
        }
        printer.setCopyCount(initial.copies);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        PrintDialogPages chosen;
        chosen.minPage = dlg.minPage();
        chosen.maxPage = dlg.maxPage();
        chosen.pageRange = printer.printRange() == QPrinter::PageRange;
        chosen.fromPage = printer.fromPage();
        chosen.toPage = printer.toPage();
        chosen.copies = printer.copyCount();
        return chosen;
    }
    std::optional<QPageLayout> pageSetupDialog(QWidget* owner) override
    {
        QPrinter printer;
        QPageSetupDialog dlg(&printer, owner);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return printer.pageLayout();
    }
};
} // namespace

std::optional<QFont> DialogService::fontDialog(QWidget* owner, const QFont& initial)
{
    QFontDialog dlg(initial, owner);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.selectedFont();
}

void setDialogService(DialogService* service) { g_service = service; }

DialogService& dialogService()
{
    static QtDialogs real;
    return g_service ? *g_service : real;
}

} // namespace platform
