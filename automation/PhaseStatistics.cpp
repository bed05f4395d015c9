/*
 * Computes the level and phase statistics of one complex trace. Evaluate scales both halves in
 * place. It averages the levels as powers and converts the result back to dB, averages the phases
 * plainly, and hands each half with its mean to StdDeviation.
 */
#include "automation/PhaseStatistics.h"

#include "link/KVXBasLevels.h"
#include "link/common/Numeric.h"

#include <cmath>

namespace PhaseStatistics {

double StdDeviation(std::span<const double> values, double mean)
{
    double sum = 0;
    // Only the first kPoints values count; a shorter span stops early but is still divided by 299.
    for (int i = 0; i < kPoints && i < int(values.size()); ++i) {
        const double d = values[i] - mean;
        sum += d * d;
    }
    return std::sqrt(sum / 299);
}

Evaluation Evaluate(ComplexTrace& trace)
{
    Evaluation e;
    double power = 0;
    for (int i = 0; i < kPoints; ++i) {
        trace[i] /= 1000;
        power += KVXBas::DbToLinear(trace[i]);
    }
    // Example: levels of 0 and 10 dBm (powers 1 and 10) give 10·log10(5.5) ≈ 7.4 dBm, not 5 dBm.
    e.meanLevel = 10 * KVXBas::Log10(power / kPoints);
    // The level deviation is taken around this power-based mean, not around the plain mean of the
    // dB values.
    e.stdDevLevel = StdDeviation(std::span<const double>(trace.data(), kPoints), e.meanLevel);
    double phaseSum = 0;
    for (int i = kPoints; i < 2 * kPoints; ++i) {
        trace[i] /= 1000000;
        phaseSum += trace[i];
    }
    // A plain mean: phases near +-pi are not unwrapped.
    e.meanPhase = phaseSum / kPoints;
    e.stdDevPhase = StdDeviation(std::span<const double>(trace.data() + kPoints, kPoints), e.meanPhase);
    return e;
}

QString FormatValue(double value, const QString& unit, const QString& pattern)
{
    return Numeric::FormatValueWithUnit(value, unit, pattern, false, false, 0);
}

}  // namespace PhaseStatistics
