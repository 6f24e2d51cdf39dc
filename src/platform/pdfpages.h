#pragma once
// The PDF page writer of the system's printers (inside platform only): each
// page a PDF file of the driver's own sheet, the file CUPS is given.
#include "platform/driversheets.h"
#include "platform/printers.h"

#include <QPageLayout>
#include <QString>

#include <memory>
#include <mutex>

class QPrinter;

namespace platform::printsystem {

// A page written and waiting to be sent.
struct WrittenPage {
    PageJob job;
    QString file; // empty: the page could not be written
};

class PdfPages {
public:
    // `printers` gives each printer's resolution and margins, `sheets` its
    // driver's sheets.
    PdfPages(PrinterService& printers, DriverSheets& sheets);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // The page as a PDF of the driver's own sheet, in a file of its own
    // that the caller removes once it has been sent. The page is set up
    // here, on the caller's thread; `write` paints and writes it, on
    // whichever thread calls it.
    WrittenPage writePage(const PageJob& job, const PagePainter& paint);

    // What writing a page needs to know of its printer, asked before the
    // page is painted, and the file it goes to.
    struct PageSetup {
        WrittenPage written;
        QString file;
        int dpi = 0;
        QPageLayout layout;
    };

    // `dpi` is the printer's resolution.
    PageSetup setUpPage(const PageJob& job, int dpi);

    void write(PageSetup& page, const PagePainter& paint);

private:
    // One PDF writer for every page: building a printer per page costs
    // more than the page.
    QPrinter& pdfWriter();

    PrinterService& printers_;
    DriverSheets& sheets_;
    std::mutex writing_; // one page at a time through the writer
    std::unique_ptr<QPrinter> pdf_;
};

} // namespace platform::printsystem
