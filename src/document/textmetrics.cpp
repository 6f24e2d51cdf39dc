#include "document/textmetrics.h"

#include "platform/fonts.h"
#include "platform/units.h"

#include <QFontMetricsF>
#include <cmath>

namespace doc {

QFont labelFont(const CardObject& o)
{
    QFont f = platform::cardFont(o.FontName, 1, o.FontBold, o.FontItalic, o.FontUnderline);
    // Points to pixels at 96 dpi: 1 pt = 20 twips = 4/3 px.
    const double px = double(o.FontSize) * 20.0 / double(platform::TwipsPerPixel);
    f.setPixelSize(std::max(1, int(std::lround(px))));
    return f;
}

QStringList labelLines(const QString& caption)
{
    QString s = caption;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s.split(QLatin1Char('\n'));
}

double labelLineHeight(const QFontMetricsF& fm) { return fm.height(); }

void applyAutoSize(CardObject& o)
{
    if (!o.AutoSize || o.Type != ControlType::Label)
        return;
    const QFontMetricsF fm(labelFont(o));
    const QStringList lines = labelLines(o.Caption);
    double w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    const double h = labelLineHeight(fm) * double(lines.size());
    o.Width = float(std::ceil(w) * platform::TwipsPerPixel);
    o.Height = float(std::ceil(h) * platform::TwipsPerPixel);
}

} // namespace doc
