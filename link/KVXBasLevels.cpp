#include "link/KVXBasLevels.h"

#include <cmath>

namespace KVXBas {

double VoltageRatioPercent(double a, double b)
{
    return 100 * std::pow(10.0, (a - 30) / 20) / std::pow(10.0, (b - 30) / 20);
}

double DbToLinear(double x) { return std::pow(10.0, x / 10); }

double VoltToDbm(double v) { return 20 * Log10(v) - 10 * Log10(50) + 30; }

double WattToDbm(double p) { return 10 * Log10(p) + 30; }

double Percent(double a, double b)
{
    // A reference of 0 has no percentage; 0 keeps the trace drawable.
    if (b == 0)
        return 0;
    return a * 100 / b;
}

double Log10(double x)
{
    // Callers pass magnitudes; anything at or below 0 is the "no signal"
    // floor rather than -inf or nan. std::log10 is exact at powers of ten, so
    // 1 mW is 0 dBm and not 3.6E-15 dBm as ln(x) / ln(10) would make it.
    if (!(x > 0))
        return -400;
    return std::log10(x);
}

}  // namespace KVXBas
