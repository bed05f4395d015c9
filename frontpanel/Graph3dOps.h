#pragma once
// The per-trace helpers of the trace history in the 3-D graph: counting the
// traces, keeping at most N of them with the time axis sliding along,
// time-of-day labels on the time axis, styling the newest trace, the
// projection, and the camera each view remembers. The module state is
// process-wide, as the history is. Rows are 0-based, the trace counter and
// the value pairs 1-based. GUI thread only.
#include <QString>
#include <QtGlobal>
#include <array>

class Graph3DModel;

namespace Graph3dOps {

// Latitude, longitude (degrees), distance, translation x, y, z.
using ViewSettings = std::array<double, 6>;

extern qint32 TraceCounter;
extern qint32 FirstTraceShown;
extern qint32 LastTraceShown;
extern QString LastTimeLabel;
extern qint32 LastLabelTrace;
extern bool TimeLabelPending;
extern bool SpectrogramView;
extern ViewSettings SpectrogramViewSettings;
extern ViewSettings WaterfallViewSettings;

// Every member above back to its start value (tests).
void resetModuleState();

void ResetTraceCounter();
// Keeps at most maxPlots plots: with more, the oldest goes and the time
// axis moves on by one row; the pairs of rows no longer shown go with it.
void LimitPlotCount(Graph3DModel& graph, qint32 maxPlots);
// Counts a trace and adds its value pair, labelled with text when a label
// is due (the first trace, then at most about one a second).
void AddTimeLabel(Graph3DModel& graph, const QString& text);
void SetTimeAxisLabel(Graph3DModel& graph, bool withTime, const QString& text);
void SetGraphProjection(Graph3DModel& graph, bool perspective);
// Styles the newest plot for the view shown.
void FormatLastPlot(Graph3DModel& graph);
void StoreViewSettings(Graph3DModel& graph, bool translationIntoBoth);
// Empties the history to one empty plot, without value pairs.
void ClearWaterfall(Graph3DModel& graph);

// The time-axis label of row `row` (0-based): the pair whose value is
// row + 1; LastTimeLabel when that pair has no time or there is none.
QString rowTimeLabel(const Graph3DModel& graph, double row);

// The time of day as the labels show it ("HH:mm:ss").
QString timeOfDayText();

// The five blanks that start every time-axis label.
inline constexpr char kLabelIndent[] = "     ";

}  // namespace Graph3dOps
