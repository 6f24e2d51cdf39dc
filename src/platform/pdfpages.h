#pragma once
// The PDF page writer of the system's printers (inside platform only): each
// page a PDF file of the driver's own sheet, the file CUPS is given.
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
    // `printers` tells each printer's set-up.
    explicit PdfPages(PrinterService& printers);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    // The page as a PDF of the driver's own sheet, in a file of its own
    // that the caller removes once it has been sent. The printer's set-up
    // is asked here, on the caller's thread.
    WrittenPage writePage(const PageJob& job, const PagePainter& paint);

    // What writing a page needs: its printer's resolution and the page's
    // layout, and the file it goes to.
    struct PageSetup {
        WrittenPage written;
        QString file;
        int dpi = 0;
        QPageLayout layout;
    };

    // The page laid out on the printer's set-up (as the print service told
    // it), and a file made for it; no file where the set-up has no
    // resolution. Asks the print service nothing.
    static PageSetup setUpPage(const PageJob& job, const PrinterService::PageSetUp& printer);

    // Makes the PDF writer of every page, once: Qt's printer asks the print
    // service for the default printer as it is made, so it is made where a
    // question to the service belongs, not as a page is painted.
    void makeWriter();

    // Paints and writes the page, on whichever thread calls it. Once the
    // writer is made it asks the print service nothing.
    void write(PageSetup& page, const PagePainter& paint);

private:
    // One PDF writer for every page: building a printer per page costs
    // more than the page.
    QPrinter& pdfWriter();

    PrinterService& printers_;
    std::mutex writing_; // one page at a time through the writer
    std::unique_ptr<QPrinter> pdf_;
};

} // namespace platform::printsystem
