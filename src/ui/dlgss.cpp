/*
 * A single dlgss object carries every common dialog's inputs and results as public fields. Each
 * Show method reads those fields, opens its dialog through the platform dialog service and, only
 * on confirmation, writes the results back. File dialogs share showFile and take the filter in
 * pipe form, while it is stored NUL-separated. Values are converted on the way back: font sizes to
 * whole points and page sizes to hundredths of a millimetre.
 */
#include "ui/dlgss.h"

#include "platform/dialogs.h"
#include "platform/modal.h"
#include "platform/prompts.h"
#include "platform/numbers.h"
#include "platform/units.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QFont>
#include <QPageLayout>
#include <cmath>
#include <limits>

namespace ui {

namespace {
constexpr QChar kNul = QChar(u'\0');

// The dialogs, each a modal window about to open.
platform::DialogService& opening()
{
    // modalWindowOpening runs before every dialog call, because each one goes through this helper.
    platform::modalWindowOpening();
    return platform::dialogService();
}

void forgetCustomColors()
{
    // Runs both before and after the colour dialog, so custom colours from one dialog never reach
    // the next.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, Qt::black);
}

bool fitsInt16(qint32 v)
{
    return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
}

// Rounds half away from zero, for example 210 mm gives 21000 and 0.005 mm gives 1.
qint32 hundredthsMm(qreal mm) { return platform::roundHalfAwayToInt(mm * 100.0); }
} // namespace

void dlgss::setFilter(const QString& filter)
{
    QString stored = filter;
    // "Text|*.txt" is stored as "Text", NUL, "*.txt", NUL; pipeFilter undoes this.
    stored.replace(QLatin1Char('|'), kNul);
    stored += kNul;
    m_filter = stored;
}

QString dlgss::pipeFilter() const
{
    QString pairs = m_filter;
    // Only the one trailing NUL added by setFilter is dropped before the rest become pipes again.
    if (pairs.endsWith(kNul))
        pairs.chop(1);
    pairs.replace(kNul, QLatin1Char('|'));
    return pairs;
}

bool dlgss::showFile(bool save)
{
    platform::FileDialogRequest request;
    request.save = save;
    request.title = DialogTitle;
    request.filter = pipeFilter();
    request.initDir = InitDir;
    const std::optional<QString> chosen = opening().fileDialog(hwnd, request);
    // On cancel, FileName and FileTitle keep their earlier values.
    if (!chosen)
        return false;
    FileName = *chosen;
    FileTitle = QFileInfo(*chosen).fileName();
    return true;
}

bool dlgss::RefuseBlankFileName(const QString& extension) const
{
    // No name at all is the caller's to handle: nothing to refuse here.
    if (FileName.isEmpty())
        return false;
    // Only the part before the first NUL counts, and the name is what follows the last '/',
    // trimmed of blanks.
    const qsizetype nul = FileName.indexOf(kNul);
    const QString path = nul < 0 ? FileName : FileName.left(nul);
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).trimmed();
    // With extension ".txt", the path "/d/   .txt" trims to ".txt" and is refused, while
    // "/d/a.txt" passes.
    if (!name.isEmpty() && name != extension)
        return false;
    platform::MsgBox(QStringLiteral("文件名不能为空，请输入文件名。"), platform::vbOKOnly | platform::vbExclamation,
                     QStringLiteral("提示"), hwnd);
    return true;
}

bool dlgss::ShowOpen() { return showFile(false); }

bool dlgss::ShowSave() { return showFile(true); }

bool dlgss::ShowColor(quint32 initial)
{
    forgetCustomColors();
    const std::optional<quint32> chosen = opening().colorDialog(hwnd, initial);
    forgetCustomColors();
    if (!chosen)
        return false;
    Color = *chosen;
    return true;
}

qint32 dlgss::wholePoints(int tenths)
{
    // Round to the nearest whole point; an exact half goes to the even one.
    const bool negative = tenths < 0;
    const int magnitude = negative ? -tenths : tenths;
    // Examples: 125 tenths gives 12, since 12 is even; 135 gives 14, since 13 is odd; 126 gives
    // 13; -135 gives -14.
    int whole = magnitude / 10;
    const int rest = magnitude % 10;
    if (rest > 5 || (rest == 5 && (whole % 2) != 0))
        ++whole;
    return negative ? -whole : whole;
}

bool dlgss::ShowFont()
{
    QFont initial(QStringLiteral("Times New Roman"));
    initial.setPointSize(12);
    initial.setWeight(QFont::Normal);
    const std::optional<QFont> chosen = opening().fontDialog(hwnd, initial);
    if (!chosen)
        return false;
    const QFont& f = *chosen;
    FontName = f.family();
    FontColor = 0; // the font dialog offers no text colour: the initial black
    // A font sized in pixels reports pointSizeF as -1, so it is treated as 0 pt here.
    const qreal points = f.pointSizeF() > 0 ? f.pointSizeF() : 0.0;
    // Two roundings happen: 10.54 pt becomes 105 tenths, which then becomes 10 points.
    FontSize = wholePoints(platform::roundHalfAwayToInt(points * 10.0));
    CharSet = 1; // the fonts carry no character set here: the default set
    Italic = f.italic();
    StrikeOut = f.strikeOut();
    Underline = f.underline();
    FontBlob = f.weight() >= QFont::Bold;
    return true;
}

bool dlgss::ShowPrint()
{
    // Any out-of-range field returns false before a dialog opens, and nothing changes.
    for (qint32 v : {FromPage, ToPage, MinPage, MaxPage, Copies})
        if (!fitsInt16(v))
            return false;
    platform::PrintDialogPages initial;
    initial.minPage = MinPage;
    initial.maxPage = MaxPage;
    // A range is offered only when FromPage is positive and not after ToPage; otherwise the
    // dialog's own range defaults stand.
    initial.pageRange = FromPage > 0 && FromPage <= ToPage;
    if (initial.pageRange) {
        initial.fromPage = FromPage;
        initial.toPage = ToPage;
    }
    // Zero or negative Copies opens the dialog with 1.
    initial.copies = Copies > 0 ? Copies : 1;
    const std::optional<platform::PrintDialogPages> chosen = opening().printDialog(hwnd, initial);
    if (!chosen)
        return false;
    Copies = chosen->copies;
    // FromPage and ToPage keep their old values when the user picks no range.
    if (chosen->pageRange) {
        FromPage = chosen->fromPage;
        ToPage = chosen->toPage;
    }
    MinPage = chosen->minPage;
    MaxPage = chosen->maxPage;
    return true;
}

bool dlgss::ShowPageSetup()
{
    const std::optional<QPageLayout> layout = opening().pageSetupDialog(hwnd);
    if (!layout)
        return false;
    // fullRect is the whole sheet, not the area inside the margins.
    const QRectF paper = layout->fullRect(QPageLayout::Millimeter);
    const QMarginsF margins = layout->margins(QPageLayout::Millimeter);
    PaperWidth = hundredthsMm(paper.width());
    PaperHeight = hundredthsMm(paper.height());
    MarginLeft = hundredthsMm(margins.left());
    MarginTop = hundredthsMm(margins.top());
    MarginRight = hundredthsMm(margins.right());
    MarginBottom = hundredthsMm(margins.bottom());
    return true;
}

} // namespace ui
