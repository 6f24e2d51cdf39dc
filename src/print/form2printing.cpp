// The print window's printing: the copies of a run, each sheet, the card's
// picture for picture output, and the calibration page.
#include "print/form2.h"

#include "platform/modal.h"
#include "platform/numbers.h"
#include "platform/printers.h"
#include "platform/prompts.h"
#include "print/frmabout2.h"
#include "print/printnumbers.h"
#include "ui/coolbutton.h"
#include "ui/picbox.h"
#include "ui/progressbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <memory>

namespace print {

void Form2::PrintCopies()
{
    // One run at a time: Enter in the copies box during a run does nothing.
    if (printing_)
        return;
    // Picture mode prints the card's picture: without one nothing is sent.
    if (!sheetOptions().textMode && printPicture().isNull()) {
        platform::MsgBox(NoCardPictureMessage, platform::vbExclamation, PaperTitle, this);
        return;
    }
    printing_ = true;
    ycframe(false);
    const int copies = platform::ValInt(Text2->text());
    // Each sheet is painted here and travels to the printer while the next
    // one is painted; a copy the printer did not take is counted at the end.
    const std::unique_ptr<platform::PrintRun> run = platform::printerService().startRun();
    for (int done = 1; done <= copies; ++done) {
        PrintSheet(*run);
        Picture2_1->show();
        QApplication::processEvents();
        PrintPercent = PrintPercentOf(done, copies);
        QImage bar(Picture2_1->size(), QImage::Format_RGB32);
        ui::DrawProgressBar(bar, PrintPercent);
        Picture2_1->setPicture(bar);
        Picture2_1->repaint();
    }
    const std::vector<int> jobs = run->finish();
    const auto lost = std::count(jobs.begin(), jobs.end(), 0);
    Picture2_1->hide();
    Picture2_0->update();
    // Single-card printing keeps the layout locked after a run.
    ycframe(!ticked(5));
    if (ticked(5)) {
        cool[PrintButton]->setEnabled(true);
        cool[CloseButton]->setEnabled(true);
    }
    printing_ = false;
    if (lost > 0)
        platform::MsgBox(QStringLiteral("%1 份中有 %2 份没有送到打印机%3！请检查打印机后补打这些份数。")
                             .arg(copies)
                             .arg(lost)
                             .arg(session_.Printer.DeviceName),
                         platform::vbExclamation, PaperTitle, this);
}

void Form2::PrintSheet(platform::PrintRun& run)
{
    const PrintSession& S = session_;
    SheetContent sheet;
    sheet.Image1 = &Picture1_0->Image1;
    sheet.Rows = S.layout.Rows;
    sheet.Cols = S.layout.Cols;
    const SheetOptions options = sheetOptions();
    if (!options.textMode)
        sheet.card = printPicture();
    sheet.cardWidth = snapshots_.Width;
    sheet.cardHeight = snapshots_.Height;
    sheet.document = &card_;
    platform::PageJob job{S.Printer.DeviceName, S.Printer.Paper, orientation(), options.colour, JobTitle};
    run.printPage(job, [&](QPainter& p, int dpi) { PaintSheet(p, dpi, sheet, options); });
}

const QImage& Form2::printPicture()
{
    // Rendered when picture mode first prints, then kept for the window's
    // life: straight, and flipped once mirror printing asks for it.
    const bool mirrored = ticked(4);
    QImage& picture = mirrored ? mirroredPicture_ : straightPicture_;
    if (picture.isNull()) {
        if (straightPicture_.isNull())
            straightPicture_ = PrintPicture(card_, snapshots_.Width, snapshots_.Height);
        if (mirrored)
            mirroredPicture_ = straightPicture_.mirrored(true, false);
    }
    return picture;
}

void Form2::calibrate()
{
    const QString question = CalibrationQuestion(combo2->currentText());
    if (platform::MsgBox(QString(question).remove(QLatin1Char('\r')), platform::vbOKCancel, QStringLiteral("打印校验页"),
                         this)
        != platform::vbOK) {
        parkFocus();
        return;
    }
    const PrintSession& S = session_;
    CalibrationPage page;
    page.printer = combo1_0->currentText();
    page.port = platform::printerService().port(S.Printer.DeviceName);
    page.paper = combo2->currentText();
    page.portrait = Option2[0]->isChecked();
    page.dateTime = GetDateTimeText();
    const platform::PageJob job{S.Printer.DeviceName, S.Printer.Paper, orientation(), false, JobTitle};
    if (!platform::printerService().printPage(job, [&](QPainter& p, int dpi) { PaintCalibrationPage(p, dpi, page); })) {
        // Nothing to measure: the window for the values does not open.
        platform::MsgBox(QStringLiteral("校准页没有打印出来！请检查打印机") + page.printer + QStringLiteral("后再试。"),
                         platform::vbInformation, PaperTitle, this);
        parkFocus();
        return;
    }
    frmAbout2 values(session_, this);
    platform::execModal(values);
}

} // namespace print
