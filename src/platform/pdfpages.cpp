/*
 * Writes each page as a PDF file sized to its printer's sheet. writePage asks the PrinterService
 * for the printer's set-up, setUpPage turns it into a page layout and a new temporary file, and
 * write paints into that file through one shared QPrinter. A page with no resolution, no file or a
 * failed painting comes back with an empty file name.
 */
#include "platform/pdfpages.h"

#include "platform/safefile.h"
#include "platform/units.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

namespace platform::printsystem {

PdfPages::PdfPages(PrinterService& printers) : printers_(printers) {}

PdfPages::~PdfPages() = default;

WrittenPage PdfPages::writePage(const PageJob& job, const PagePainter& paint)
{
    PageSetup page = setUpPage(job, printers_.pageSetUp(job));
    write(page, paint);
    return page.written;
}

PdfPages::PageSetup PdfPages::setUpPage(const PageJob& job, const PrinterService::PageSetUp& printer)
{
    // written.file stays empty until write succeeds, so every early return below yields an
    // unwritten page.
    PageSetup page{WrittenPage{job, QString()}, QString(), printer.dpi, QPageLayout()};
    // With no resolution no file is made, so write later returns at once.
    if (page.dpi <= 0)
        return page;
    // The origin is the corner of the printable area: margins no wider
    // than the printer needs.
    page.layout = QPageLayout(QPageSize(printer.sheet, QPageSize::Point, QString(), QPageSize::ExactMatch),
                              job.orientation, printer.margins, QPageLayout::Point, QMarginsF());
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/velmora-XXXXXX.pdf"));
    // The file must outlive this QTemporaryFile, since the writer reopens it by name and the
    // caller removes it after sending.
    file.setAutoRemove(false);
    if (!file.open())
        return page;
    file.close();
    // The writer opens the file again by its name: the regular file made here only.
    if (!isWritableTarget(file.fileName(), nullptr))
        file.remove();
    else
        page.file = file.fileName();
    return page;
}

void PdfPages::write(PageSetup& page, const PagePainter& paint)
{
    if (page.file.isEmpty())
        return;
    const PageJob& job = page.written.job;
    // The one QPrinter is reconfigured per page, so a second thread must not change its file or
    // layout mid-painting.
    const std::lock_guard lock(writing_);
    QPrinter& pdf = pdfWriter();
    pdf.setOutputFileName(page.file);
    pdf.setDocName(job.title);
    pdf.setColorMode(job.colour ? QPrinter::Color : QPrinter::GrayScale);
    pdf.setResolution(page.dpi);
    pdf.setPageLayout(page.layout);
    QPainter p;
    bool written = p.begin(&pdf);
    if (written) {
        // The painter then works in twips: one unit is dpi / TwipsPerInch device pixels.
        p.scale(page.dpi / TwipsPerInch, page.dpi / TwipsPerInch);
        paint(p, page.dpi);
        written = p.end();
    }
    // A painter that failed to begin or end leaves no partial PDF behind.
    if (written)
        page.written.file = page.file;
    else
        QFile::remove(page.file);
}

void PdfPages::makeWriter()
{
    const std::lock_guard lock(writing_);
    pdfWriter();
}

QPrinter& PdfPages::pdfWriter()
{
    if (!pdf_) {
        pdf_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        pdf_->setOutputFormat(QPrinter::PdfFormat);
        pdf_->setCreator(QStringLiteral("Velmora"));
    }
    return *pdf_;
}

} // namespace platform::printsystem
