#pragma once
// What a queue's driver says of its paper (inside platform only): the sheets
// of its description (PPD) and the resolution it prints at by default.
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

#include <map>
#include <mutex>

namespace platform::printsystem {

// A sheet as the printer's driver describes it, in points: its size and
// the margins it cannot print on, for portrait.
struct DriverSheet {
    QSizeF size;
    QMarginsF margins;
};

// The margins of a portrait sheet on the same sheet turned a quarter: the
// portrait left edge becomes the landscape bottom.
QMarginsF turned(const QMarginsF& m, QPageLayout::Orientation orientation);

// Every paper of the printer's driver description (PPD) by its key. Qt
// lists a paper close to a standard size as that standard size (B5 (JIS)
// as 516 x 729 points where the driver's sheet is 518 x 727); the print
// system would then centre Qt's page on the real sheet and shift every
// card. Empty for a printer without a driver description.
std::map<QString, DriverSheet> readDriverSheets(const QString& printer);

// The driver's sheets of each printer, read once. A run's painting thread
// and the windows' thread both ask: the sheets found stay where they are.
class DriverSheets {
public:
    // The driver's sheet of `paper` on the printer; null when its
    // description has none.
    const DriverSheet* find(const QString& printer, const QPageSize& paper);

private:
    std::mutex reading_;
    std::map<QString, std::map<QString, DriverSheet>> sheets_;
};

// The resolution the queue's driver prints at when a job names none (its
// "Resolution" default, as the print system gives it), the smaller of its
// two axes in dots per inch; 0 when the print system names none.
int driverResolution(const QString& printer);

} // namespace platform::printsystem
