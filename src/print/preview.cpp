/*
 * Lays out the preview's card slots and provides the print window's helpers: per-printer
 * calibration and paper settings, the resolution caption, sorted insertion and the scroll
 * arithmetic of the sheet pane. BuildPreview places slot 0 at the layout's offsets, then row 0
 * from left to right, then each further row below it, and shownSlots counts the slots it left
 * visible.
 */
#include "print/preview.h"

#include "platform/settings.h"
#include "platform/units.h"
#include "platform/numbers.h"
#include "print/printnumbers.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace print {

void BuildPreview(std::vector<CardSlot>& Image1, const SheetLayout& l, float snapW, float snapH)
{
    // Counted in 64 bits; zero or negative columns or rows give n <= 0, meaning no card fits.
    const qint64 n = qint64(l.Cols) * qint64(l.Rows);
    // Slots once made are kept; the list grows to what the layout needs.
    if (Image1.size() < size_t(std::max<qint64>(n, 1)))
        Image1.resize(size_t(std::max<qint64>(n, 1)));

    CardSlot& first = Image1[0];
    first.Left = float(l.x0);
    first.Top = float(l.y0);
    first.Width = snapW;
    first.Height = snapH;
    first.Visible = n > 0;

    // Every slot but 0 is hidden first; the loop below shows the first n again, so the slots
    // beyond the new layout stay hidden.
    for (size_t i = 1; i < Image1.size(); ++i)
        Image1[i].Visible = false;
    if (n <= 0)
        return;
    for (qint64 i = 1; i < n; ++i) {
        CardSlot& s = Image1[size_t(i)];
        s.Width = first.Width;
        s.Height = first.Height;
        s.Visible = true;
    }

    // The layout's gaps are in 0.1 mm; the slots are in twips.
    const double gapX = double(l.GapX) * platform::TwipsPerTenthMm;
    const double gapY = double(l.GapY) * platform::TwipsPerTenthMm;
    // Row 0: each column from its left neighbour as that neighbour stands.
    for (int j = 1; j < l.Cols; ++j) {
        const CardSlot& left = Image1[size_t(j - 1)];
        // Each column starts at its left neighbour's right edge plus the gap, so the columns must
        // be set from left to right.
        Image1[size_t(j)].Left = float(double(left.Left) + double(left.Width) + gapX);
        Image1[size_t(j)].Top = left.Top;
    }
    // The other rows: the column's place in row 0, the row's pitch down.
    for (int a = 1; a < l.Rows; ++a) {
        for (int c = 0; c < l.Cols; ++c) {
            const size_t k = size_t(a) * size_t(l.Cols) + size_t(c);
            Image1[k].Left = Image1[size_t(c)].Left;
            // Top = y0 + a * (Height + gapY): y0 = 100, Height = 3000 and gapY = 100 put row 2 at
            // 6300.
            Image1[k].Top = float(double(a) * double(first.Height) + double(first.Top) + double(a) * gapY);
        }
    }
}

int shownSlots(const std::vector<CardSlot>& Image1)
{
    int n = 0;
    for (const CardSlot& s : Image1)
        n += s.Visible ? 1 : 0;
    return n;
}

// A stored calibration is a measured distance of at most 999 less 100
// (0.1 mm); one further from 0 either way counts as none, as a missing one does.
platform::Preference<float> CalibrationSetting(const QString& printerName, const QString& key)
{
    return {printerName, key, -MaxCalibration, MaxCalibration};
}

Calibration ReadCalibration(const QString& printerName)
{
    // A missing key reads as 0, which means no calibration.
    auto read = [&](const QString& key) { return CalibrationSetting(printerName, key).value(0); };
    return {read(QStringLiteral("left")), read(QStringLiteral("top"))};
}

namespace {
// The paper a 16-bit paper code names.
platform::Preference<int> paperSetting(const QString& printerName)
{
    return {printerName, QStringLiteral("paper"), 0, 32767};
}
} // namespace

RememberedChoice ReadRememberedChoice(const QString& printerName)
{
    RememberedChoice c;
    c.paperCode = paperSetting(printerName).value(0);
    return c;
}

void RememberChoice(const QString& printerName, int paperCode)
{
    paperSetting(printerName).set(paperCode);
}

QString ResolutionCaption(int dpiX, int dpiY)
{
    return QStringLiteral("分辩率:") + formatSingle(float(dpiX)) + QStringLiteral(" × ") + formatSingle(float(dpiY))
           + QStringLiteral(" DPI");
}

int sortedInsertPosition(const QStringList& entries, const QString& text)
{
    int pos = 0;
    // A linear scan that stops at the first entry sorting after the text: ["a", "b", "d"] with "B"
    // gives 2, after the equal "b".
    while (pos < entries.size() && QString::compare(entries[pos], text, Qt::CaseInsensitive) <= 0)
        ++pos;
    return pos;
}

ScrollRange scrollRangeFor(float sheet, float pane, float otherBar)
{
    ScrollRange r;
    r.Visible = sheet > pane;
    // Max = -(sheet - pane + 170 + otherBar), rounded: a sheet of 20000 in a pane of 15000 with a
    // 255 bar gives -5425; Value starts at Min.
    r.Max = -platform::roundHalfAwayToInt(double(sheet) - double(pane) + 170.0 + double(otherBar));
    r.Value = r.Min;
    return r;
}

int ScrollKeyStep(int V, int Min, int Max, bool down)
{
    const double absV = std::abs(double(V));
    const double absMin = std::abs(double(Min));
    const double absMax = std::abs(double(Max));
    // Max is normally negative, so the step is too and "down" moves toward Max: with Max = -5425
    // the step is -271.25, taking V = 100 to -171. Within |Max| / 20 of an end the value jumps to
    // that end.
    const double step = double(Max) / 20.0;
    double next;
    if (down)
        next = absMax / 20.0 > absMax - absV ? double(Max) : double(V) + step;
    else
        next = absMax / 20.0 > absV - absMin ? double(Min) : double(V) - step;
    return platform::roundToIntHalfEven(next);
}

float sheetPositionFor(float pane, float sheet)
{
    // Pane 12000 and sheet 9000 give (12000 - 9000 - 510) / 2 = 1245.
    if (pane - 510.0f > sheet)
        return (pane - sheet - 510.0f) / 2.0f;
    return 100.0f;
}

} // namespace print
