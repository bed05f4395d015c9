#pragma once
// The statistics of one complex trace (CTRACE): 301 levels in thousandths
// of a dB(m) followed by 301 phases in millionths of a radian, as the
// instrument sends them. The level mean is the level of the mean power; the
// deviations divide by 299 for the 301 points, as stored results expect.
// Stateless; any thread.
#include <QString>
#include <array>
#include <span>

namespace PhaseStatistics {

constexpr int kPoints = 301;
// Degrees per radian as the statistics and their results use it.
constexpr double kDegreesPerRadian = 57.2957795;
// The window's pi for its unit switch (180 / kPi is not kDegreesPerRadian).
constexpr double kPi = 3.14159265;

using ComplexTrace = std::array<double, 2 * kPoints>;

// The square root of the sum of (value - mean)^2 over values 0 to 300,
// divided by 299.
double StdDeviation(std::span<const double> values, double mean);

// One pass: levels in dBm (the mean of the powers) and dB, phases in radians.
struct Evaluation {
    double meanLevel = 0;
    double stdDevLevel = 0;
    double meanPhase = 0;
    double stdDevPhase = 0;
};

// Scales the trace in place (levels to dB, phases to radians) and returns
// its statistics. A power sum of 0 gives the -400 floor, times 10.
Evaluation Evaluate(ComplexTrace& trace);

// The window's number texts: the value in the forms runtime's Format
// pattern, a blank and the unit, trimmed ("-2.58 dBm", ".5").
QString FormatValue(double value, const QString& unit, const QString& pattern);

}  // namespace PhaseStatistics
