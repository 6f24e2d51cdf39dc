#pragma once
// Printing a sheet: the cards at their Image1 in text or picture mode, the
// cut marks, the printer text of the text objects, the progress bar of a
// print run, and the printer calibration page. Everything here paints in
// twips on a painter whose origin is the printable area's top-left corner,
// so the same code paints the printer's page and a test's picture.
#include "document/carddocument.h"
#include "print/preview.h"

#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace print {

// The output options as the sheet reads them: an option is on only when its
// box is ticked (value 1).
struct SheetOptions {
    bool cornerMarks = false;   // "四角线"
    bool bisectors = false;     // "平分线"
    bool baseLines = false;     // "基准线"
    bool colour = false;        // "彩色打印"
    bool singleCard = false;    // "单张打印"
    bool textMode = true;       // "文字"; false: "图片"
};

// One sheet: the Image1 and the layout they came from, what each card
// prints (picture mode: the whole card's picture, mirrored when mirror
// printing is on; text mode: the document without its texts and symbols,
// painted at the printer's resolution, then those as printer text) with
// the slot size in twips.
struct SheetContent {
    const std::vector<CardSlot>* Image1 = nullptr;
    int Rows = 0;
    int Cols = 0;
    QImage card; // picture mode's card picture
    float cardWidth = 0;
    float cardHeight = 0;
    const doc::CardDocument* document = nullptr;
};

// The Image1 a sheet prints: slot 0 alone in single-card printing, else
// every slot of the layout; hidden Image1 are skipped.
std::vector<size_t> PrintedSlots(const SheetContent& sheet, const SheetOptions& options);

// How many cards a sheet paints between two reports of its progress.
inline constexpr size_t SheetProgressStep = 256;

// Told while a sheet is painted: the cards painted so far, of `total`.
using SheetProgress = std::function<void(size_t painted, size_t total)>;

// PrintSheet's page: each printed card, each followed by its corner marks,
// then the bisector lines, then the base-line ticks. `dpi` sizes the pens
// given in printer pixels (corner marks and ticks 4, bisectors 2). Text
// mode works out the card's art once a sheet and paints it in every slot,
// at the card's own size and the printer's resolution, under each card's
// own printer text, whose lines are laid out once a sheet too. `progress` is told after every SheetProgressStep
// cards. Gives the number of times the card's art was worked out for the
// sheet (0 or 1).
int PaintSheet(QPainter& p, int dpi, const SheetContent& sheet, const SheetOptions& options,
               const SheetProgress& progress = {});

// ---- Printer text ----

// The lines of a caption: split at every CR LF pair and nowhere else.
QStringList CaptionLines(const QString& text);

// `text` as the screen sets it in `font`, its baseline starting at
// `baseline`: the same glyphs at the same places, each from the printing
// copy of the face that draws it (a fallback face's too), as
// platform::printerFamilies names it. `screenPixels`, where given, is the
// size the screen sets the text at: where the screen makes a bold the face
// lacks at that size, the glyphs print as thick.
void drawPrinterText(QPainter& p, const QPointF& baseline, const QString& text, const QFont& font,
                     int screenPixels = 0);

// The printer's text position and font: lines print with their cell's
// top-left at (CurrentX, CurrentY), and each moves CurrentY one line down
// (the font's height, as doc::lineMetrics gives it for the card's painting)
// and CurrentX back to the printable area's left edge. Each font set and
// each line printed in it is worked out once and kept for the life of the
// object: a sheet's cards, which print the same texts in every slot, lay
// them out once.
class PrinterText {
public:
    explicit PrinterText(QPainter& p);
    ~PrinterText();
    PrinterText(const PrinterText&) = delete;
    PrinterText& operator=(const PrinterText&) = delete;
    double CurrentX = 0;
    double CurrentY = 0;
    // Face name as the card or page names it, size in points.
    void setFont(const QString& name, double points, bool bold = false, bool italic = false, bool underline = false);
    void setColor(quint32 bgr) { color_ = bgr; }
    double lineHeight() const;
    // A box filled with a colour, outline included.
    void fill(const QRectF& r, quint32 bgr);
    void printLine(const QString& line);
    // PrinterPrintLines: every line of the text starting at X.
    void printLines(const QString& text, double X);

private:
    struct Face; // a font as set: its metrics and the lines laid out in it
    QPainter& p_;
    std::vector<std::unique_ptr<Face>> faces_; // the first: no font set yet
    Face* face_;
    quint32 color_ = 0;
};

// Text mode's text for one object of a card printed at (x, y): a box of its
// back colour when opaque, then its caption in its font and colour from its
// top-left corner, every line at its left edge.
void PrintObjectText(PrinterText& t, const doc::CardObject& o, double x, double y);

// ---- Progress bar ----

// The bar itself is ui::DrawProgressBar (ui/progressbar.h).

// The percentage of a run after `done` of `copies`, halves upward.
int PrintPercentOf(int done, int copies);

// ---- Calibration ----

// "2024年3月5日9时7分3秒": one reading of the clock.
QString GetDateTimeText(const QDateTime& now = QDateTime::currentDateTime());

// The question before the calibration page, lines joined by LF then CR.
QString CalibrationQuestion(const QString& paperName);

struct CalibrationPage {
    QString printer;     // the printer list's text
    QString port;
    QString paper;       // the paper list's text
    bool portrait = true;
    QString dateTime;    // GetDateTimeText()
};
// The corner mark 10 mm right of and below the printable area's corner
// (two lines of 567 twips), then the page's seventeen text lines.
void PaintCalibrationPage(QPainter& p, int dpi, const CalibrationPage& page);
// The text lines of the page, in order (line 1 at 40 mm, 40 mm).
QStringList CalibrationPageLines(const CalibrationPage& page);

} // namespace print
