/*
 * Keeps the 3-D graph's state in plain fields and reports each change through modelChanged, so a
 * subclass learns which part to redraw. Each setter stores its value first and only then calls
 * modelChanged with the matching Change kind. Indexed accessors check their 1-based index before
 * touching a list and throw an AppError for a bad one, so a failed call changes nothing and
 * reports nothing. Plots, cursors and value pairs live in lists, and the three axes live in a
 * fixed array. formatAxisValue turns a number and a format string into a label with an engineering
 * prefix and a unit.
 */
#include "platform/graph/Graph3DModel.h"

#include "platform/apperror.h"

#include <algorithm>
#include <cmath>

namespace {
// The plot, axis and cursor checks all call this, so a bad index of any kind raises the same
// error.
[[noreturn]] void outOfRange()
{
    throw platform::AppError(9, QStringLiteral("CWGraph3D"), QStringLiteral("Subscript out of range"));
}
}  // namespace

// PlotsCount is 1 before any curve is added, and the time axis ends at 12 instead of the default
// 10.
Graph3DModel::Graph3DModel()
{
    m_plots.append(Plot3D{});
    m_axes[0].Caption = QStringLiteral("Time");
    m_axes[0].Maximum = 12;
    m_axes[1].Caption = QStringLiteral("Frequency");
    m_axes[1].FormatString = QStringLiteral("k\"Hz\"");
    m_axes[2].Caption = QStringLiteral("Level");
    m_axes[2].FormatString = QStringLiteral("k\"dBm\"");
}

void Graph3DModel::setTrackMode(qint32 mode)
{
    m_trackMode = mode;
    modelChanged(Change::TrackMode);
}

void Graph3DModel::setViewLatitude(double degrees)
{
    m_latitude = degrees;
    modelChanged(Change::Camera);
}

void Graph3DModel::setViewLongitude(double degrees)
{
    m_longitude = degrees;
    modelChanged(Change::Camera);
}

void Graph3DModel::setViewDistance(double d)
{
    m_distance = d;
    modelChanged(Change::Camera);
}

void Graph3DModel::setViewTranslationX(double v)
{
    m_translation[0] = v;
    modelChanged(Change::Camera);
}

void Graph3DModel::setViewTranslationY(double v)
{
    m_translation[1] = v;
    modelChanged(Change::Camera);
}

void Graph3DModel::setViewTranslationZ(double v)
{
    m_translation[2] = v;
    modelChanged(Change::Camera);
}

void Graph3DModel::setProjection(qint32 p)
{
    m_projection = p;
    modelChanged(Change::Projection);
}

void Graph3DModel::setProjectionScale(double s)
{
    m_projectionScale = s;
    modelChanged(Change::Projection);
}

// Valid indices run from 1 to PlotsCount, so with no plots even index 1 fails.
void Graph3DModel::checkPlot(int index) const
{
    if (index < 1 || index > PlotsCount())
        outOfRange();
}

// The returned reference is only good until the plot list changes.
Plot3D& Graph3DModel::Plots(int index)
{
    checkPlot(index);
    return m_plots[index - 1];
}

const Plot3D& Graph3DModel::Plots(int index) const
{
    checkPlot(index);
    return m_plots[index - 1];
}

void Graph3DModel::PlotsAdd()
{
    m_plots.append(Plot3D{});
    modelChanged(Change::Plots);
}

// Later plots shift down by one, so after removing plot 2 the old plot 3 answers to index 2.
void Graph3DModel::PlotsRemove(int index)
{
    checkPlot(index);
    m_plots.removeAt(index - 1);
    modelChanged(Change::Plots);
}

void Graph3DModel::PlotsRemoveAll()
{
    m_plots.clear();
    modelChanged(Change::Plots);
}

// Plots throws before the store, so a bad index leaves the style unchanged and raises no change.
void Graph3DModel::setPlotStyle(int index, qint32 style)
{
    Plots(index).Style = style;
    modelChanged(Change::Plots);
}

void Graph3DModel::setPlotLineWidth(int index, qint32 width)
{
    Plots(index).LineWidth = width;
    modelChanged(Change::Plots);
}

void Graph3DModel::setPlotSmoothing(int index, bool on)
{
    Plots(index).Smoothing = on;
    modelChanged(Change::Plots);
}

void Graph3DModel::Plot3DCurve(const QList<double>& rows, const QList<double>& xValues, const QList<double>& levels,
                               const QList<double>& /*colours*/)
{
    // Callers may pass longer x and row arrays than levels (a 602-point
    // frame with a 301-point trace): no array is read past its own end.
    const qsizetype n = std::min({rows.size(), xValues.size(), levels.size()});
    // If any array is empty, n is 0 and an empty plot is still appended with the default style,
    // line width and smoothing.
    Plot3D plot;
    plot.rows = rows.first(n);
    plot.xValues = xValues.first(n);
    plot.levels = levels.first(n);
    m_plots.append(plot);
    modelChanged(Change::Plots);
}

void Graph3DModel::checkAxis(int index) const
{
    // The axis array has a fixed size, so the bound is the constant 3 rather than a count.
    if (index < 1 || index > 3)
        outOfRange();
}

Axis3D& Graph3DModel::Axes(int index)
{
    checkAxis(index);
    // The check above guarantees index - 1 is at least 0, which makes the unsigned cast exact.
    return m_axes[std::size_t(index - 1)];
}

const Axis3D& Graph3DModel::Axes(int index) const
{
    checkAxis(index);
    return m_axes[std::size_t(index - 1)];
}

void Graph3DModel::setAxisMinimum(int index, double v)
{
    Axes(index).Minimum = v;
    modelChanged(Change::Axes);
}

void Graph3DModel::setAxisMaximum(int index, double v)
{
    Axes(index).Maximum = v;
    modelChanged(Change::Axes);
}

// Both ends are stored before the single change, so the drawing side never sees one end moved
// without the other.
void Graph3DModel::SetMinMax(int index, double min, double max)
{
    Axis3D& a = Axes(index);
    a.Minimum = min;
    a.Maximum = max;
    modelChanged(Change::Axes);
}

void Graph3DModel::setAxisFormatString(int index, const QString& format)
{
    Axes(index).FormatString = format;
    modelChanged(Change::Axes);
}

void Graph3DModel::setAxisTicks(int index, bool majorGrid, bool minorGrid)
{
    Axis3D& a = Axes(index);
    a.TicksMajorGrid = majorGrid;
    a.TicksMinorGrid = minorGrid;
    modelChanged(Change::Axes);
}

void Graph3DModel::setAxisMajorDivisions(int index, qint32 divisions)
{
    Axes(index).TicksMajorDivisions = divisions;
    modelChanged(Change::Axes);
}

void Graph3DModel::ValuePairsAdd(int axis, const QString& name, double value)
{
    Axes(axis).ValuePairs.append(ValuePair3D{name, value});
    modelChanged(Change::Axes);
}

// removeIf keeps the remaining pairs in order, so removing below 5 from 1, 5, 9 leaves 5, 9. The
// change is raised only if a pair was removed.
void Graph3DModel::ValuePairsRemoveBelow(int axis, double value)
{
    QList<ValuePair3D>& pairs = Axes(axis).ValuePairs;
    const qsizetype before = pairs.size();
    pairs.removeIf([value](const ValuePair3D& p) { return p.Value < value; });
    if (pairs.size() != before)
        modelChanged(Change::Axes);
}

void Graph3DModel::ValuePairsRemoveAll(int axis)
{
    Axes(axis).ValuePairs.clear();
    modelChanged(Change::Axes);
}

int Graph3DModel::ValuePairsCount(int axis) const { return int(Axes(axis).ValuePairs.size()); }

// A bad pair index gives nullopt instead of an error, but a bad axis index still throws.
std::optional<ValuePair3D> Graph3DModel::ValuePairs(int axis, int index) const
{
    const auto& pairs = Axes(axis).ValuePairs;
    if (index < 1 || index > pairs.size())
        return std::nullopt;
    return pairs[index - 1];
}

void Graph3DModel::checkCursor(int index) const
{
    if (index < 1 || index > CursorsCount())
        outOfRange();
}

Cursor3D& Graph3DModel::Cursors(int index)
{
    checkCursor(index);
    return m_cursors[index - 1];
}

void Graph3DModel::CursorsAdd()
{
    m_cursors.append(Cursor3D{});
    modelChanged(Change::Cursors);
}

void Graph3DModel::CursorsRemove(int index)
{
    checkCursor(index);
    m_cursors.removeAt(index - 1);
    modelChanged(Change::Cursors);
}

void Graph3DModel::CursorsRemoveAll()
{
    m_cursors.clear();
    modelChanged(Change::Cursors);
}

// The whole cursor is replaced, including its name and colours.
void Graph3DModel::setCursorValues(int index, const Cursor3D& cursor)
{
    Cursors(index) = cursor;
    modelChanged(Change::Cursors);
}

void Graph3DModel::setTop(double twips)
{
    m_top = twips;
    modelChanged(Change::Geometry);
}

void Graph3DModel::setWidth(double twips)
{
    m_width = twips;
    modelChanged(Change::Geometry);
}

void Graph3DModel::setHeight(double twips)
{
    m_height = twips;
    modelChanged(Change::Geometry);
}

QString formatAxisValue(const QString& format, double value, int significantDigits)
{
    // The unit is the text between the first two double quotes; with fewer than two quotes it is
    // empty.
    const qsizetype open = format.indexOf(QLatin1Char('"'));
    const qsizetype close = open < 0 ? -1 : format.indexOf(QLatin1Char('"'), open + 1);
    const QString unit = close > open ? format.mid(open + 1, close - open - 1) : QString();
    // Only a leading k selects the engineering form; any other format keeps the number unscaled.
    const bool engineering = format.startsWith(QLatin1Char('k'));
    QString prefix;
    double mantissa = value;
    // Zero, infinities and NaN have no usable log10 exponent, so they skip scaling.
    if (engineering && value != 0 && std::isfinite(value)) {
        static const char* const prefixes[] = {"f", "p", "n", "u", "m", "", "k", "M", "G", "T", "P"};
        // For example, 1.5e9 gives log10 9.18, divided by 3 is 3.06, floored to 3, so the mantissa
        // is 1.5 with prefix G. Likewise 0.002 gives -1 and becomes 2 with prefix m. The clamp
        // keeps the table index inside its range, so 1e20 gives a mantissa of 1e5 with prefix P.
        int exp3 = int(std::floor(std::log10(std::abs(value)) / 3.0));
        exp3 = std::clamp(exp3, -5, 5);
        mantissa = value / std::pow(10.0, 3 * exp3);
        prefix = QLatin1String(prefixes[exp3 + 5]);
    }
    // The 'g' form drops trailing zeros, so 88e6 under k reads 88; a mantissa needing more digits
    // switches to exponent form, as 123456 reads 1.235e+05.
    QString text = QString::number(mantissa, 'g', significantDigits);
    // With neither unit nor prefix the label is the bare number, while a prefix alone, as under
    // the format k with 1500, still gives 1.5 k.
    if (!unit.isEmpty() || !prefix.isEmpty())
        text += QLatin1Char(' ') + prefix + unit;
    return text;
}
