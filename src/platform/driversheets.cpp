/*
 * Tells the print path what a queue's driver says about its paper, through the loaded print system
 * library. readDriverSheets opens the queue's driver description and turns each named sheet's
 * printable area into margins. DriverSheets keeps those maps per printer under one lock, reading
 * each printer once. driverResolution asks the print system for the queue's default resolution.
 */
#include "platform/driversheets.h"

#include "platform/cupslibrary.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace platform::printsystem {

QMarginsF turned(const QMarginsF& m, QPageLayout::Orientation orientation)
{
    // Landscape rotates the margins a quarter turn: portrait top becomes left, right becomes top,
    // bottom becomes right, and left becomes bottom.
    return orientation == QPageLayout::Portrait ? m : QMarginsF(m.top(), m.right(), m.bottom(), m.left());
}

std::map<QString, DriverSheet> readDriverSheets(const QString& printer)
{
    std::map<QString, DriverSheet> sheets;
    const QByteArray name = queueName(printer);
    const Cups& c = cups();
    const char* file = c.loaded() ? c.getPPD(name.constData()) : nullptr;
    if (!file)
        return sheets;
    const QByteArray path(file);
    if (ppd_file_t* ppd = c.openPPD(path.constData())) {
        for (int i = 0; i < ppd->num_sizes; ++i) {
            const ppd_size_t& s = ppd->sizes[i];
            if (s.width <= 0 || s.length <= 0)
                continue;
            // The description gives the printable area's edges measured from the bottom-left
            // corner, so top and right margins are the sheet's extent minus those edges: with
            // length 842 and top 830, the top margin is 12.
            const QMarginsF m(s.left, s.length - s.top, s.width - s.right, s.bottom);
            sheets[QString::fromUtf8(s.name)] = DriverSheet{QSizeF(s.width, s.length), m};
        }
        c.closePPD(ppd);
    }
    ::unlink(path.constData());
    return sheets;
}

const DriverSheet* DriverSheets::find(const QString& printer, const QPageSize& paper)
{
    const std::lock_guard lock(reading_);
    auto known = sheets_.find(printer);
    if (known == sheets_.end())
        known = sheets_.emplace(printer, readDriverSheets(printer)).first;
    const auto sheet = known->second.find(paper.key());
    // Entries are never erased and map nodes do not move, so the pointer stays valid.
    return sheet == known->second.end() ? nullptr : &sheet->second;
}

int driverResolution(const QString& printer)
{
    const Destination d(printer);
    if (!d.dest)
        return 0;
    const Cups& c = cups();
    cups_dinfo_t* info = c.copyDestInfo(CUPS_HTTP_DEFAULT, d.dest);
    if (!info)
        return 0;
    int dpi = 0;
    if (ipp_attribute_t* found = c.findDestDefault(CUPS_HTTP_DEFAULT, d.dest, info, "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = c.resolutionOf(found, 0, &y, &units);
        // A resolution per centimetre becomes per inch: 118 per cm gives 299.72, rounded to 300.
        const double perInch = units == IPP_RES_PER_CM ? 2.54 : 1.0;
        if (x > 0 && y > 0)
            dpi = int(std::lround(std::min(x, y) * perInch));
    }
    c.freeDestInfo(info);
    return dpi;
}

} // namespace platform::printsystem
