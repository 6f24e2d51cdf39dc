#include "print/printnumbers.h"

#include <cmath>

namespace print {

QString formatSingle(float v)
{
    QString s = QString::number(double(v), 'g', 7);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

QString formatHashDot00(float v)
{
    if (!std::isfinite(v))
        return QString::number(double(v));
    // A float has 24 significant bits, so |v| * 100 is exact in a double and
    // std::round sees the true halves.
    const double hundredths = std::round(std::fabs(double(v)) * 100.0);
    if (hundredths >= 9.0e15) // beyond exact whole numbers: plain form
        return QString::number(double(v), 'f', 2);
    const auto whole = qint64(hundredths) / 100;
    const auto frac = int(qint64(hundredths) % 100);
    QString s;
    if (v < 0 && hundredths > 0)
        s += QLatin1Char('-');
    if (whole > 0)
        s += QString::number(whole);
    s += QLatin1Char('.');
    s += QStringLiteral("%1").arg(frac, 2, 10, QLatin1Char('0'));
    return s;
}

} // namespace print
