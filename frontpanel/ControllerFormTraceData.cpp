// What both trace reads do once the settings are read: the binary read, the
// scaling, the hand-over to the recording, the history and the drawing; and
// the power readings.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/MeasurementWindows.h"
#include "frontpanel/PowerAndReflForm.h"
#include "frontpanel/TraceRecorder.h"
#include "frontpanel/TraceScaling.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"

#include <QAction>
#include <QPushButton>

namespace {
// Rows the waterfall time axis holds when a history restarts: rows 0 to 99.
constexpr qint32 kHistoryLimit = 100;
}

// The auto-peak detector reads its own binary layout and interleaves it; any other detector first
// lays out the x values and the current row, then reads.
bool ControllerForm::ReadTraceData()
{
    const InstrumentSettings& s = KVX3Variables::Settings;
    if (s.TraceDetector == InstrumentSettings::DetectorCodes[0]) {
        // The read works on a copy, so a failed read leaves the stored values as they were.
        QList<double> values = TraceValuesAutoPeak;
        if (!KVXBas::ReadTraceBinary(values, true))
            return false;
        TraceScaling::interleaveAutoPeak(values);
        TraceValuesAutoPeak = values;
        return true;
    }
    resizeXYVectors(300);
    for (qsizetype i = 0; i <= 300; ++i) {
        // Example: start 100 MHz, stop 200 MHz, count 300 gives steps of 1/3 MHz; point 300 lands
        // on 200 MHz.
        XVector[i] = TraceStart + double(i) * (TraceStop - TraceStart) / TracePointCount;
        YVector[i] = YVectorVal;
    }
    TracePointCount = 300;
    QList<double> values = TraceValues;
    if (!KVXBas::ReadTraceBinary(values, false))
        return false;
    TraceValues = values;
    return true;
}

// The divisor depends only on the level unit read with the settings.
void ControllerForm::SetTraceScale() { TraceDivisor = TraceScaling::traceDivisor(KVX3Variables::Settings.LevelUnit); }

// Scales the auto-peak or plain values against axis 3 of the waterfall; extremes are tracked only
// off auto-peak and restart when the graph holds one plot.
bool ControllerForm::CalculateData()
{
    InstrumentSettings& s = KVX3Variables::Settings;
    const bool autoPeak = s.TraceDetector == InstrumentSettings::DetectorCodes[0];
    const CWGraph3D& graph = *waterfallForm().Graph3D;
    TraceScaling::ScaleInput in;
    in.levelUnit = s.LevelUnit;
    in.rangeIndex = s.RangeIndex;
    in.referenceLevel = s.ReferenceLevel;
    in.axisMinimum = graph.Axes(3).Minimum;
    in.axisMaximum = graph.Axes(3).Maximum;
    in.trackExtremes = !autoPeak;
    in.restartExtremes = graph.PlotsCount() == 1;
    in.traceMinimum = s.TraceMinimum;
    in.traceMaximum = s.TraceMaximum;
    const TraceScaling::ScaleResult r = TraceScaling::scaleTrace(autoPeak ? TraceValuesAutoPeak : TraceValues, in);
    // On failure nothing is written back, so the trace and extremes stay as they were.
    if (!r.ok)
        return false;
    (autoPeak ? TraceValuesAutoPeak : TraceValues) = r.display;
    TraceValuesRounded = r.rounded;
    WaterfallLevelColours = r.colours;
    s.TraceMinimum = r.traceMinimum;
    s.TraceMaximum = r.traceMaximum;
    return true;
}

// Lays out 602 x values from TraceStart; start 0 and step 10 give 6010 at point 601.
void ControllerForm::FillLoadedXValues(double step)
{
    resizeXYVectors(601);
    XVector[0] = TraceStart;
    for (qsizetype i = 1; i <= 601; ++i)
        XVector[i] = XVector[i - 1] + step;
    for (double& y : YVector)
        y = YVectorVal;
}

bool ControllerForm::showTraceRead(bool fullRead)
{
    const InstrumentSettings& s = KVX3Variables::Settings;
    TraceCenter = s.CenterFrequency;
    TraceSpan = s.Span;
    if (fullRead) {
        const TraceScaling::XRange x = TraceScaling::traceXRange(s.CenterFrequency, s.Span, s.SweepTime,
                                                                 InstrumentMode == DISTTOFAULTMEASURE, s.CableLength);
        TraceStart = x.start;
        TraceStop = x.stop;
    }
    SetTraceScale();
    // In zero span the x axis is time, so its origin is 0; otherwise the start frequency.
    TraceXOrigin = s.Span == 0 ? 0 : TraceStart;
    // A range index that does not convert to a byte ends as an unsuccessful view.
    const std::optional<quint8> range = vb::ToByte(s.RangeIndex);
    if (!range)
        return unsuccessfulView();
    setGraphAxes(TraceStart, TraceStop, s.ReferenceLevel, *range, true);
    if (!CalculateData())
        return unsuccessfulView();
    // The file copy is set before recording, so a saved view holds this trace.
    setTraceForFile({TraceValuesRounded, TraceStart, TraceStop, s.Span, TracePointCount});
    if (RecordDataFlag) {
        if (m_traceRecorder)
            m_traceRecorder->SaveView(QStringLiteral("trace"));
        else
            saveRecordedView();
    }
    if (fullRead) {
        CWGraph3D& graph = *waterfallForm().Graph3D;
        const bool recording = measurementWindows().recordingRunning();
        const bool series = measurementWindows().waterfallSeries();
        // A lone single read clears the history to one plot and shows rows 0 to 99.
        if (!recording && !series && !ContinuosLoopActive) {
            graph.PlotsRemoveAll();
            graph.PlotsAdd();
            // The history restarts, so does its time axis: row 0 must be
            // on it.
            graph.SetMinMax(1, 0, kHistoryLimit - 1);
            Graph3dOps::FirstTraceShown = 0;
            Graph3dOps::LastTraceShown = kHistoryLimit - 1;
        } else if (series && !recording && !ContinuosLoopActive) {
            Graph3dOps::FormatLastPlot(graph);
        }
    }
    DisplayDataOnGraph(TraceStart, TraceStop, TracePointCount);
    RecordData->setEnabled(true);
    platform::pumpEvents();
    PlaySingleButton->setEnabled(true);
    return true;
}

// Any mode other than these two only toggles the single-read button.
void ControllerForm::ReadPowerValues(const QString& mode, int index)
{
    {
        // The inner block ends the hourglass's scope before the last event pump.
        platform::WaitCursor hourglass;
        platform::pumpEvents();
        PlaySingleButton->setEnabled(false);
        if (mode == QLatin1String("PowerSensor")) {
            ReadValueIntoSoftBox(QStringLiteral("PWR"), index, QStringLiteral("dBm"));
            if (powerAndReflFormExists() && powerAndReflForm().ReadPowerAndRefl)
                ReadValueIntoSoftBox(QStringLiteral("REFL"), 4, QStringLiteral("dBm"));
        } else if (mode == QLatin1String("TDMAPower")) {
            ReadValueIntoSoftBox(QStringLiteral("TDMAPWR"), index, QStringLiteral("dBm"));
        }
        PlaySingleButton->setEnabled(true);
    }
    platform::pumpEvents();
}
