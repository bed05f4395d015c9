// The trace graph: both graphs' axes from the settings, the drawing of a
// trace, the trigger line, the zoom and 3-D buttons and the readout of the
// point under the mouse.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/TraceScaling.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "link/common/Numeric.h"
#include "platform/backcolor.h"
#include "platform/bgrcolor.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/runtime/VbRuntime.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kTimeAxis = 1;
// Axis indices of the waterfall's 3-D graph: 2 carries frequency or time, and 3 carries level, so
// the same index is used both for SetMinMax and for Axes().
constexpr int kXAxis3D = 2;
constexpr int kLevelAxis = 3;
// Back colours for the zoom and 3-D buttons; cmd3D_Click also uses kZoomOff when it hides the
// waterfall, so both buttons share one idle colour.
constexpr qint32 kZoomOff = 0xE0E0E0;
constexpr qint32 kZoomOn = 0x00FF00;
constexpr qint32 kShown3D = 0x80FF80;

// Every method here reads and writes the one shared instrument settings object, and graph3D()
// reaches the waterfall form's 3-D graph through its pointer.
InstrumentSettings& settings() { return KVX3Variables::Settings; }
CWGraph3D& graph3D() { return *waterfallForm().Graph3D; }
}  // namespace

// Sets the x axis before the y axis, so the level axis can copy the x axis's major divisions. It
// then trims the waterfall's plots to the 100 limit, stamps the current time of day as a row label
// and stores the 3-D view with false.
void ControllerForm::setGraphAxes(double xAxisMin, double xAxisMax, double refLvlVal, quint8 rangeVal,
                                  bool calculateRange)
{
    setGraphXAxis(xAxisMin, xAxisMax);
    setGraphYAxis(refLvlVal, rangeVal, calculateRange);
    LimitWaterfallPlots();
    Graph3dOps::AddTimeLabel(graph3D(), Graph3dOps::timeOfDayText());
    Graph3dOps::StoreViewSettings(graph3D(), false);
}

// TraceStart and TraceStop always take the new range, but while a zoom is active neither graph's
// axis is touched, so the zoomed view keeps its range until Out is pressed.
void ControllerForm::setGraphXAxis(double xAxisMinL, double xAxisMaxL)
{
    TraceStart = xAxisMinL;
    TraceStop = xAxisMaxL;
    if (!settings().GraphZoomActive) {
        CWGraph1->Axes(1).SetMinMax(xAxisMinL, xAxisMaxL);
        graph3D().SetMinMax(kXAxis3D, xAxisMinL, xAxisMaxL);
    }
    // A span of 0 means the x axis is time, so the 3-D axis reads in seconds; any other span reads
    // in hertz. The format is written only when it differs.
    const QString format = settings().Span != 0 ? QStringLiteral("k\"Hz\"") : QStringLiteral("k\"s\"");
    if (graph3D().Axes(kXAxis3D).FormatString != format)
        graph3D().setAxisFormatString(kXAxis3D, format);
    // The trace graph reads in the unit of its readouts, metres included.
    CWGraph1->Axes(1).setFormatString(QStringLiteral("k\"%1\"").arg(GetDimension()));
}

void ControllerForm::setGraphYAxis(double refLvlVal, quint8 rangeVal, bool calculateRange)
{
    InstrumentSettings& s = settings();
    CWGraph3D& g = graph3D();
    // The level axis takes as many major divisions as the 3-D x axis, which keeps the two grids in
    // step.
    g.setAxisMajorDivisions(kLevelAxis, g.Axes(kXAxis3D).TicksMajorDivisions);
    double d = TraceScaling::divisionSize(rangeVal);
    // When calculateRange is false, RangeIndex holds a dB-per-division value, and it is mapped to
    // its code for levelAxis: 10 gives 0, 5 gives 1, 2 gives 2 and 1 gives 3. For example, 5
    // dB/div sets RangeIndex to 1. A value outside the list, or one ToByte cannot convert (d
    // becomes 0), leaves RangeIndex as it was.
    if (!calculateRange) {
        // A played-back file gives dB per division; the range code stands
        // in for it during the call.
        d = vb::ToByte(s.RangeIndex).value_or(0);
        const double codes[] = {10, 5, 2, 1};
        for (int c = 0; c < 4; ++c)
            if (d == codes[c])
                s.RangeIndex = c;
    }
    const TraceScaling::LevelAxis a = TraceScaling::levelAxis(s.LevelUnit, s.RangeIndex, refLvlVal, d);
    CWGraph1->Axes(2).setAutoTicks(a.autoTicks);
    CWGraph1->Axes(2).SetMinMax(a.minimum, a.maximum);
    g.SetMinMax(kLevelAxis, a.minimum, a.maximum);
    // A logarithmic level axis clears isTracewellLinFile, so a later linear-percent file flag
    // cannot outlive a dB scale.
    if (a.logarithmic)
        isTracewellLinFile = false;
    Set3DLevelAxisFormat();
    // Puts the dB-per-division value back into RangeIndex, so the caller's settings look unchanged
    // after the call.
    if (!calculateRange)
        s.RangeIndex = d;
    // The legend's two ends are the level axis's minimum and maximum, written in the 3-D level
    // axis's own format string.
    if (waterfallFormExists()) {
        const QString format = g.Axes(kLevelAxis).FormatString;
        waterfallForm().setLegend(TraceScaling::legendText(a.minimum, format),
                                  TraceScaling::legendText(a.maximum, format));
    }
}

void ControllerForm::Set3DLevelAxisFormat()
{
    CWGraph3D& g = graph3D();
    const QString current = g.Axes(kLevelAxis).FormatString;
    // The format comes from the level unit and the range code, with the current format passed in.
    // It is written back only when it changed, so repeated calls cost nothing.
    const QString format = TraceScaling::levelAxisFormat(settings().LevelUnit, settings().RangeIndex, current);
    if (format != current)
        g.setAxisFormatString(kLevelAxis, format);
}

void ControllerForm::LimitWaterfallPlots() { Graph3dOps::LimitPlotCount(graph3D(), 100); }

void ControllerForm::DisplayDataOnGraph(double xAxisMin, double xAxisMax, double DivCoeff)
{
    const InstrumentSettings& s = settings();
    // Detector code 0 selects auto peak, which plots the separate TraceValuesAutoPeak list instead
    // of TraceValues.
    const bool autoPeak = s.TraceDetector == InstrumentSettings::DetectorCodes[0];
    const QList<double> data = autoPeak ? TraceValuesAutoPeak : TraceValues;
    const TraceScaling::XSteps x = TraceScaling::xSteps(xAxisMin, xAxisMax, DivCoeff, s.Span, s.SweepTime, autoPeak);
    // xSteps yields the first x value and the step between points. The same step fills XVector
    // before Plot3DCurve, so the waterfall row lines up with the 2-D trace; reversing the two
    // calls would plot the row against the previous x values.
    CWGraph1->PlotY(data, x.first, x.step);
    FillLoadedXValues(x.step);
    graph3D().Plot3DCurve(YVector, XVector, data, WaterfallLevelColours);
}

void ControllerForm::SetAnnotation(qint16 YCoord)
{
    InstrumentSettings& s = settings();
    CWAnnotation* trigger = CWGraph1->Annotations(QStringLiteral("Trigger"));
    // The trigger level is computed from unit, range, reference and the y coordinate, and it is
    // stored in the settings even when the graph has no "Trigger" annotation.
    const double level = TraceScaling::triggerLevel(s.LevelUnit, s.RangeIndex, s.ReferenceLevel, YCoord);
    s.TriggerLevel = level;
    if (!trigger)
        return;
    trigger->setVisible(1);
    trigger->setCaptionText(QStringLiteral("T"));
    // The caption's x position scales with the sweep time (20 times SweepTime).
    trigger->setCaptionPosition(20 * s.SweepTime, YCoord);
    trigger->setSnapMode(0);
    trigger->setLineSnapMode(0);
    trigger->setLinePoints({0, 0}, {level, level});
    trigger->setVisible(1);
}

QString ControllerForm::GetDimension() const
{
    // Distance-to-fault mode reads in metres whatever the span; otherwise a span of 0 means
    // seconds and any other span means hertz.
    if (InstrumentMode == DISTTOFAULTMEASURE)
        return QStringLiteral("m");
    return settings().Span != 0 ? QStringLiteral("Hz") : QStringLiteral("s");
}

void ControllerForm::cmdZoom_Click()
{
    InstrumentSettings& s = settings();
    // The caption is the zoom state: "Zoom" means not zoomed, so pressing it starts rectangle zoom
    // and relabels the button "Out".
    if (cmdZoom->text() == QLatin1String("Zoom")) {
        CWGraph1->setTrackMode(CWGraph::TrackZoomRect);
        cmdZoom->setText(QStringLiteral("Out"));
        platform::setBackColor(cmdZoom, kZoomOn);
        // GraphZoomActive is read by setGraphXAxis and LoadTheData, which leave the x axis alone
        // while it is set.
        s.GraphZoomActive = true;
    } else {
        // Zooming out restores cursor tracking (the marker variant when a marker is on) and
        // rebuilds the x range from centre, span and sweep time, or from cable length in
        // distance-to-fault mode.
        CWGraph1->setTrackMode(s.MarkerActive ? CWGraph::TrackCursorsMarker : CWGraph::TrackCursors);
        const TraceScaling::XRange x = TraceScaling::traceXRange(s.CenterFrequency, s.Span, s.SweepTime,
                                                                 InstrumentMode == DISTTOFAULTMEASURE, s.CableLength);
        CWGraph1->Axes(1).setMinimum(x.start);
        CWGraph1->Axes(1).setMaximum(x.stop);
        cmdZoom->setText(QStringLiteral("Zoom"));
        platform::setBackColor(cmdZoom, kZoomOff);
        s.GraphZoomActive = false;
    }
    CWGraph1->Refresh();
}

void ControllerForm::cmd3D_Click()
{
    WaterfallForm& w = waterfallForm();
    // Toggles the waterfall window and colours the 3-D button to match its visibility.
    if (w.isVisible()) {
        w.hide();
        platform::setBackColor(cmd3D, kZoomOff);
    } else {
        w.show();
        platform::setBackColor(cmd3D, kShown3D);
    }
}

void ControllerForm::CWGraph1_MouseUp()
{
    // After any mouse release the graph goes back to cursor tracking, even while zoomed, so each
    // zoom rectangle needs a fresh press of Zoom.
    CWGraph1->setTrackMode(settings().MarkerActive ? CWGraph::TrackCursorsMarker : CWGraph::TrackCursors);
}

void ControllerForm::CWGraph1_PlotMouseMove(double xData, double yData)
{
    // The readout shows x in the current dimension and y always in dBm, both with two decimals.
    DeltaLabel->setText(
        QStringLiteral("Cursor:")
        + Numeric::FormatValueWithUnit(vb::Str(xData), GetDimension(), QString(), true, true, 2) + QStringLiteral("; ")
        + Numeric::FormatValueWithUnit(vb::Str(yData), QStringLiteral("dBm"), QString(), true, true, 2));
    QPalette p = DeltaLabel->palette();
    // The colour is given in BGR order and converted by colorFromBgr.
    p.setColor(QPalette::WindowText, platform::colorFromBgr(0xFFFF00));
    DeltaLabel->setPalette(p);
}
