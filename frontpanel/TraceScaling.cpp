/*
 * Turns the instrument's raw trace integers and display settings into what both graphs show.
 * divisionSize, logDisplayTop and traceDivisor are the building blocks. levelAxis, triggerLevel
 * and scaleTrace combine them, so the axis, the trigger line and the trace values share the same
 * top and bottom of the display. The format helpers feed legendText, while xSteps, traceXRange and
 * interleaveAutoPeak place the values along x. No state is kept between calls.
 */
#include "frontpanel/TraceScaling.h"

#include "link/KVXBasLevels.h"
#include "platform/runtime/VbRuntime.h"

#include <cmath>

namespace TraceScaling {

namespace {
// Codes 6 and 7 of LevelUnit. Both get a dBm display top and a larger divisor than the dB units.
constexpr double kVolt = 6;
constexpr double kWatt = 7;

// Any range outside 0..3, whether 4 and up or negative, is the 0 to 100 percent display.
bool isLinear(double rangeIndex) { return !(rangeIndex >= 0 && rangeIndex <= 3); }
}  // namespace

double divisionSize(double rangeCode)
{
    if (rangeCode == 0)
        return 10;
    if (rangeCode == 1)
        return 5;
    if (rangeCode == 2)
        return 2;
    if (rangeCode == 3)
        return 1;
    return 10;
}

double logDisplayTop(double levelUnit, double referenceLevel)
{
    // Example: a 1 V reference gives 20*0 - 10*log10(50) + 30, about 13.01 dBm. A 1 W reference in
    // the next branch gives 30 dBm.
    if (levelUnit == kVolt)
        return 20 * KVXBas::Log10(referenceLevel) - 10 * KVXBas::Log10(50) + 30;
    if (levelUnit == kWatt)
        return 10 * KVXBas::Log10(referenceLevel) + 30;
    return referenceLevel;
}

double traceDivisor(double levelUnit)
{
    if (levelUnit == kVolt)
        return 1e6;
    if (levelUnit == kWatt)
        return 1e9;
    return 1000;
}

LevelAxis levelAxis(double levelUnit, double rangeIndex, double referenceLevel, double division)
{
    LevelAxis a;
    double ref = referenceLevel;
    // For the dB units the reference is rounded to whole dB. For example, -20.4 gives -20, so with
    // 10 dB per division the axis runs from -120 to -20.
    if (levelUnit != kVolt && levelUnit != kWatt)
        ref = vb::Round(ref, 0);
    if (isLinear(rangeIndex)) {
        a.minimum = 0;
        a.maximum = 100;
        a.autoTicks = true;
        a.logarithmic = false;
        return a;
    }
    // Units above 5 take their top from logDisplayTop and lose the automatic ticks.
    const double top = levelUnit > 5 ? logDisplayTop(levelUnit, ref) : ref;
    a.autoTicks = !(levelUnit > 5);
    a.minimum = top - 10 * division;
    a.maximum = top;
    return a;
}

QString levelAxisFormat(double levelUnit, double rangeIndex, const QString& current)
{
    static const char* const formats[] = {"k\"dBm\"", "k\"dBmV\"", "k\"dBuV\"", "k\"dBuV/m\"", "k\"dBuA/m\"",
                                          "k\"dB\"",  "%",         "%",         "k\"V/m\""};
    QString format = current;
    // Units 0 to 8 pick a format and any other unit keeps current. A range above 3 then overrides
    // either with percent.
    for (int u = 0; u < 9; ++u)
        if (levelUnit == u)
            format = QString::fromLatin1(formats[u]);
    if (rangeIndex > 3)
        format = QStringLiteral("%");
    return format;
}

QString formatUnit(const QString& format)
{
    // Example: k"dBm" has quotes at 1 and 5, so mid(2, 3) gives dBm. A "%" has no quote and comes
    // back whole.
    const qsizetype open = format.indexOf(QLatin1Char('"'));
    const qsizetype close = format.lastIndexOf(QLatin1Char('"'));
    if (open < 0 || close <= open)
        return format;
    return format.mid(open + 1, close - open - 1);
}

QString legendText(double value, const QString& format)
{
    return vb::Str(value) + QLatin1Char(' ') + formatUnit(format);
}

double triggerLevel(double levelUnit, double rangeIndex, double referenceLevel, double yPercent)
{
    const double d = divisionSize(rangeIndex);
    // Range 4 and up is the percent display, where the position itself is the level.
    if (rangeIndex >= 4)
        return yPercent;
    const double top = logDisplayTop(levelUnit, referenceLevel);
    // The bottom of the display plus the position's share of its ten divisions. Unit 0, range 1 (5
    // dB), reference -10 and 50 percent give -10 - 50 + 25 = -35.
    return top - 10 * d + yPercent * d / 10;
}

XSteps xSteps(double xMin, double xMax, double divCoeff, double span, double sweepTime, bool autoPeak)
{
    const double halves = autoPeak ? 2 : 1;
    // Example: x from 0 to 100 with a divCoeff of 10 gives a step of 10, or 5 with auto peak.
    if (span != 0)
        return {xMin, (xMax - xMin) / (halves * divCoeff)};
    return {0, sweepTime / (halves * (divCoeff - 2))};
}

XRange traceXRange(double centre, double span, double sweepTime, bool distanceToFault, double cableLength)
{
    if (distanceToFault)
        return {0, cableLength};
    if (span == 0)
        return {0, sweepTime};
    return {centre - span / 2, centre + span / 2};
}

void interleaveAutoPeak(QList<double>& values)
{
    constexpr qsizetype points = 301;
    // Only a block of exactly 602 values is rearranged: a0..a300,b0..b300 becomes a0,b0,a1,b1 and
    // so on.
    if (values.size() != 2 * points)
        return;
    QList<double> out(2 * points);
    for (qsizetype j = 0; j < points; ++j) {
        out[2 * j] = values[j];
        out[2 * j + 1] = values[points + j];
    }
    values = std::move(out);
}

ScaleResult scaleTrace(const QList<double>& raw, const ScaleInput& in)
{
    ScaleResult r;
    const qsizetype n = raw.size();
    r.display.resize(n);
    r.rounded.resize(n);
    r.colours.resize(n);
    r.traceMinimum = in.traceMinimum;
    r.traceMaximum = in.traceMaximum;
    const bool linear = isLinear(in.rangeIndex);
    const bool voltOrWatt = in.levelUnit == kVolt || in.levelUnit == kWatt;
    const double divisor = traceDivisor(in.levelUnit);
    // The places keep the small V and W quantities after the division: 10 for V, 20 for W and 3
    // for the dB units.
    const int places = voltOrWatt ? (in.levelUnit == kVolt ? 10 : 20) : 3;
    const double ref = in.referenceLevel;
    // The dB floor is the display top minus ten divisions. For example, a reference of -20 with
    // range 0 gives -120.
    const double bottom = logDisplayTop(in.levelUnit, ref) - 10 * divisionSize(in.rangeIndex);
    const double axisSpan = in.axisMaximum - in.axisMinimum;
    for (qsizetype i = 0; i < n; ++i) {
        // Example for unit 0: raw -45123 becomes -45.123 and stays under a -20 reference. With an
        // axis from -120 to -20 it gets the colour (-45.123+120)*100/100 = 74.877.
        double v = vb::Round(raw[i] / divisor, places);
        if (!voltOrWatt) {
            // The dB units store the value before the reference clip; V and W store it after.
            r.rounded[i] = v;
            v = std::min(v, ref);
            if (linear)
                v = KVXBas::VoltageRatioPercent(v, ref);
        } else {
            // The file keeps the clipped value as well.
            v = std::min(v, ref);
            r.rounded[i] = v;
            if (!linear)
                v = in.levelUnit == kVolt ? KVXBas::VoltToDbm(v) : KVXBas::WattToDbm(v);
            else
                v = v * 100 / ref;  // a reference of 0 has no percentage
        }
        // Percent values are never below 0; a dB floor would cut them.
        if (!linear && v < bottom)
            v = bottom;
        // A non-finite value stops the scaling with ok still false. Points not reached stay 0.
        if (!std::isfinite(v))
            return r;
        r.display[i] = v;
        if (in.trackExtremes) {
            // With restart, the first value seeds both extremes instead of the ones passed in.
            if (i == 0 && in.restartExtremes) {
                r.traceMinimum = v;
                r.traceMaximum = v;
            } else {
                r.traceMinimum = std::min(r.traceMinimum, v);
                r.traceMaximum = std::max(r.traceMaximum, v);
            }
        }
        // A zero-width axis yields a non-finite colour and ends the scaling here.
        const double colour = (v - in.axisMinimum) * 100 / axisSpan;
        if (!std::isfinite(colour))
            return r;
        r.colours[i] = colour;
    }
    if (n > 0) {
        // The end points are pinned to 0 and 100 whatever their values.
        r.colours[0] = 0;
        r.colours[n - 1] = 100;
    }
    r.ok = true;
    return r;
}

}  // namespace TraceScaling
