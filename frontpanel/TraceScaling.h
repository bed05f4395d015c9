#pragma once
// The calculations behind a displayed trace, free of any window: the
// division size of a display range, the top of the logarithmic display, the
// divisor of the raw values, the level axis's range, format and legend, the
// x range and step, and the scaling of one trace into display values with
// its waterfall colours.
//
// Raw trace values are integers in thousandths of the level unit for the dB
// units (LevelUnit 0-5), millionths of a volt (6) or billionths of a watt
// (7). Display values are in dB of the unit (dBm for V and W) in the
// logarithmic ranges (RangeIndex 0-3) and in percent in the others.
// Stateless; callable from any thread.
#include <QList>
#include <QString>

namespace TraceScaling {

// dB per division: 10, 5, 2, 1 for the range codes 0-3, 10 for any other.
double divisionSize(double rangeCode);

// The reference level as the top of the logarithmic display: in dBm for V
// (20 log10(ref) - 10 log10(50) + 30) and W (10 log10(ref) + 30), as it is
// for every other unit.
double logDisplayTop(double levelUnit, double referenceLevel);

// 1000, 10^6 for V, 10^9 for W.
double traceDivisor(double levelUnit);

// The level axis of both graphs for a trace.
struct LevelAxis {
    double minimum = 0;
    double maximum = 0;
    // Automatic ticks of the 2-D y axis (false with V and W in dB).
    bool autoTicks = true;
    // The range is in dB (not the 0 to 100 display).
    bool logarithmic = true;
};
// rangeIndex is the settings' RangeIndex (decides 0..100), division the dB
// per division. The reference is rounded half-even to a whole number unless
// the unit is V or W.
LevelAxis levelAxis(double levelUnit, double rangeIndex, double referenceLevel, double division);

// The 3-D level axis's number format for a unit and range; current is kept
// for a unit outside the table.
QString levelAxisFormat(double levelUnit, double rangeIndex, const QString& current);
// The unit of a number format: the text between the quotes of k"unit", or
// the whole format when it has no quotes ("%").
QString formatUnit(const QString& format);
// Str(value), a blank and the format's unit: '-70 dBm', ' 0 %'.
QString legendText(double value, const QString& format);

// The trigger line's level for a position in percent of the display height.
double triggerLevel(double levelUnit, double rangeIndex, double referenceLevel, double yPercent);

// First x and step of a plotted trace. autoPeak halves the step (two
// values per x step). In zero span x starts at 0 and steps by
// sweepTime / (divCoeff - 2), so 301 points run slightly past the sweep.
struct XSteps {
    double first = 0;
    double step = 0;
};
XSteps xSteps(double xMin, double xMax, double divCoeff, double span, double sweepTime, bool autoPeak);

// The x range of a trace: centre +- span/2; 0..sweepTime in zero span;
// 0..cableLength in distance-to-fault mode whatever the span.
struct XRange {
    double start = 0;
    double stop = 0;
};
XRange traceXRange(double centre, double span, double sweepTime, bool distanceToFault, double cableLength);

// Auto peak: the block carries every point's first value at 0-300 and its
// second at 301-601; afterwards point j's values sit at 2j and 2j+1. A list
// of another size is left alone.
void interleaveAutoPeak(QList<double>& values);

// What the scaling needs besides the values.
struct ScaleInput {
    double levelUnit = 0;
    double rangeIndex = 0;
    double referenceLevel = 0;
    // The 3-D level axis the colours are relative to.
    double axisMinimum = 0;
    double axisMaximum = 100;
    // Track TraceMinimum/TraceMaximum (not for auto peak), restarting them
    // at the first value when restartExtremes is set.
    bool trackExtremes = false;
    bool restartExtremes = false;
    double traceMinimum = 0;
    double traceMaximum = 0;
};
struct ScaleResult {
    // False when a value or colour would not be a finite number; the other
    // members are then not to be used.
    bool ok = false;
    QList<double> display;
    // Each raw value over the divisor, rounded (the trace file's values).
    QList<double> rounded;
    // Per point, percent of the level axis; the first 0 and the last 100.
    QList<double> colours;
    double traceMinimum = 0;
    double traceMaximum = 0;
};
ScaleResult scaleTrace(const QList<double>& raw, const ScaleInput& in);

}  // namespace TraceScaling
