/*
 * Keeps the trace history of a 3-D graph in process-wide counters and settings. AddTimeLabel
 * counts each new trace and gives it a value pair on time axis 1; LimitPlotCount trims the oldest
 * plots and slides that axis's range; rowTimeLabel finds a row's pair again by its value.
 * FormatLastPlot styles the newest plot according to SpectrogramView, and StoreViewSettings keeps
 * one camera per view. ClearWaterfall restarts the history, and resetModuleState restarts
 * everything.
 */
#include "frontpanel/Graph3dOps.h"

#include "platform/formsdate.h"
#include "platform/graph/Graph3DModel.h"

namespace Graph3dOps {

namespace {
// The graph's axis numbers for the time axis (the trace rows) and the level axis.
constexpr int kTimeAxis = 1;
constexpr int kLevelAxis = 3;
}  // namespace

qint32 TraceCounter = 0;
qint32 FirstTraceShown = 0;
qint32 LastTraceShown = 0;
QString LastTimeLabel;
qint32 LastLabelTrace = 0;
bool TimeLabelPending = false;
bool SpectrogramView = false;
ViewSettings SpectrogramViewSettings{};
ViewSettings WaterfallViewSettings{};

void resetModuleState()
{
    TraceCounter = 0;
    FirstTraceShown = 0;
    LastTraceShown = 0;
    LastTimeLabel.clear();
    LastLabelTrace = 0;
    TimeLabelPending = false;
    SpectrogramView = false;
    SpectrogramViewSettings = {};
    WaterfallViewSettings = {};
}

QString timeOfDayText() { return platform::formatTimeHhNnSs(platform::formsNow()); }

void ResetTraceCounter() { TraceCounter = 0; }

void LimitPlotCount(Graph3DModel& graph, qint32 maxPlots)
{
    const int count = graph.PlotsCount();
    // The shown range moves by exactly one row per call, whatever count - maxPlots is; with
    // maxPlots 50 and 51 plots, the rows shown go from 0..49 to 1..50.
    if (count > maxPlots) {
        graph.PlotsRemove(count - maxPlots);
        ++FirstTraceShown;
        ++LastTraceShown;
        graph.SetMinMax(kTimeAxis, FirstTraceShown, LastTraceShown);
        // Without this the pairs would grow by one per trace for as long as
        // a view runs.
        graph.ValuePairsRemoveBelow(kTimeAxis, FirstTraceShown);
    } else {
        // At or below the limit, the range goes back to the full 0..maxPlots-1, so a history that
        // shrank, for example through ClearWaterfall, starts unslid.
        graph.SetMinMax(kTimeAxis, 0, maxPlots - 1);
        FirstTraceShown = 0;
        LastTraceShown = maxPlots - 1;
    }
}

void AddTimeLabel(Graph3DModel& graph, const QString& text)
{
    ++TraceCounter;
    // A single plot means the history has just started or been cleared, so the next label's time
    // is taken afresh.
    if (graph.PlotsCount() == 1)
        TimeLabelPending = true;
    const QString now = timeOfDayText();
    // The time and trace number are recorded on the call after a labelled trace, because only
    // SetTimeAxisLabel with a time leaves TimeLabelPending true.
    if (TimeLabelPending) {
        LastTimeLabel = now;
        LastLabelTrace = TraceCounter;
    }
    // Example: trace 1 is labelled; trace 2 records LastTimeLabel and LastLabelTrace 2 and stays
    // blank; a later trace gets text only once the clock text differs and the counter exceeds 4,
    // so labels stay at least three traces apart.
    if (TraceCounter == 1 || (now != LastTimeLabel && TraceCounter > LastLabelTrace + 2))
        SetTimeAxisLabel(graph, true, text);
    else
        SetTimeAxisLabel(graph, false, QString());
}

void SetTimeAxisLabel(Graph3DModel& graph, bool withTime, const QString& text)
{
    const QString indent = QString::fromLatin1(kLabelIndent);
    // The pair's value is the trace counter, which rowTimeLabel matches as row + 1; a pair without
    // time holds just the indent.
    graph.ValuePairsAdd(kTimeAxis, withTime ? indent + text : indent, TraceCounter);
    TimeLabelPending = withTime;
}

void SetGraphProjection(Graph3DModel& graph, bool perspective)
{
    if (perspective) {
        graph.setProjection(Graph3DModel::Perspective);
    } else {
        graph.setProjection(Graph3DModel::Orthographic);
        // The scale is set back to 1 only for the orthographic view.
        graph.setProjectionScale(1.0);
    }
    // Turns the level axis ticks on while keeping that axis's current minor grid flag.
    const Axis3D& level = graph.Axes(kLevelAxis);
    graph.setAxisTicks(kLevelAxis, true, level.TicksMinorGrid);
}

void FormatLastPlot(Graph3DModel& graph)
{
    // Plots are 1-based, so the count is the newest plot's index; an empty graph is left alone.
    const int last = graph.PlotsCount();
    if (last < 1)
        return;
    graph.setPlotSmoothing(last, false);
    graph.setPlotLineWidth(last, 2);
    graph.setPlotStyle(last, SpectrogramView ? 4 : 1);
}

void StoreViewSettings(Graph3DModel& graph, bool translationIntoBoth)
{
    const ViewSettings now{graph.ViewLatitude(),     graph.ViewLongitude(),    graph.ViewDistance(),
                           graph.ViewTranslationX(), graph.ViewTranslationY(), graph.ViewTranslationZ()};
    (SpectrogramView ? SpectrogramViewSettings : WaterfallViewSettings) = now;
    // Only entries 3 to 5, the translation, are copied into both views; the angles and distance
    // stay per view.
    if (translationIntoBoth) {
        for (ViewSettings* s : {&SpectrogramViewSettings, &WaterfallViewSettings})
            for (int i = 3; i < 6; ++i)
                (*s)[std::size_t(i)] = now[std::size_t(i)];
    }
}

void ClearWaterfall(Graph3DModel& graph)
{
    graph.PlotsRemoveAll();
    // One empty plot remains for the next trace to fill, and the counter reset makes the next
    // AddTimeLabel label trace 1.
    graph.PlotsAdd();
    graph.ValuePairsRemoveAll(kTimeAxis);
    ResetTraceCounter();
    graph.setPlotLineWidth(graph.PlotsCount(), 2);
}

QString rowTimeLabel(const Graph3DModel& graph, double row)
{
    // A linear scan of the 1-based pairs; a row with no pair, whether trimmed or not yet added,
    // gives LastTimeLabel.
    for (int i = 1; i <= graph.ValuePairsCount(kTimeAxis); ++i) {
        const std::optional<ValuePair3D> p = graph.ValuePairs(kTimeAxis, i);
        // The comparison is exact, so whole rows match; a fractional row matches no pair and falls
        // through to LastTimeLabel.
        if (p && p->Value == row + 1)
            return p->Name.trimmed().isEmpty() ? LastTimeLabel : p->Name;
    }
    return LastTimeLabel;
}

}  // namespace Graph3dOps
