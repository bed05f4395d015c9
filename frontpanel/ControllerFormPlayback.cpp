// File > Load Data: loading trace files and older logs, and playing a
// recording back into the trace graph and the waterfall.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/FileOps.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/MeasurementWindows.h"
#include "frontpanel/TraceFileReader.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBasLevels.h"
#include "link/common/Numeric.h"
#include "platform/graph/CWGraph.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <cmath>

namespace {

// The owner name is passed to the open-file dialog together with the dialog object and filter
// index 4.
const QString kOwner = QStringLiteral("ControllerForm");
// The same level-axis index of the 3-D graph as in the graph code; the level colours are scaled to
// that axis's range.
constexpr int kLevelAxis = 3;

void showUnreadable()
{
    platform::showMessageBox(QStringLiteral("The file could not be read as a trace file."),
                             platform::MsgIcon::Information, platform::MsgButtons::OK);
}

QString hzText(double value)
{
    // Hertz with automatic prefix and no decimals, used for the centre and span labels.
    return Numeric::FormatValueWithUnit(value, QStringLiteral("Hz"), QString(), true, false, 0);
}

// The settings a load takes from the file and gives back at its end: a
// later refresh re-reads only some of them from the instrument.
struct SavedLevelFields {
    quint8 detector;
    double unit;
    double range;
    double reference;
    // Snapshots the detector, unit, range and reference before a load overwrites them from the
    // file; restore writes all four back.
    explicit SavedLevelFields(const InstrumentSettings& s)
        : detector(s.TraceDetector), unit(s.LevelUnit), range(s.RangeIndex), reference(s.ReferenceLevel)
    {}
    void restore(InstrumentSettings& s) const
    {
        s.TraceDetector = detector;
        s.LevelUnit = unit;
        s.RangeIndex = range;
        s.ReferenceLevel = reference;
    }
};

}  // namespace

void ControllerForm::updateLoadDataEnabled()
{
    // A second load would share the arrays and leave the running loop
    // without its Stop button.
    LoadData->setEnabled(!m_playbackRunning && !ContinuosLoopActive && !RecordData->isChecked());
}

void ControllerForm::setPlaybackMode(bool on)
{
    // Turning playback on hides the Connection and Utility menus and the Continuous key, shows
    // Stop and sets STOPFlag. The playback loop runs only while STOPFlag stays true.
    Connection->menuAction()->setVisible(!on);
    Utility->menuAction()->setVisible(!on);
    PlayContinuousButton->setVisible(!on);
    StopButton->setVisible(on);
    if (on)
        STOPFlag = true;
    // The flag is set before updateLoadDataEnabled runs, so Load Data is disabled for the whole
    // playback and enabled again when it ends.
    m_playbackRunning = on;
    updateLoadDataEnabled();
}

void ControllerForm::LoadData_Click()
{
    const QString path = FileOps::ShowOpenDataFileDialog(CommonDialog1, 4, kOwner, this);
    // An empty path means the dialog was cancelled, and an empty file counts as unreadable.
    if (path.isEmpty())
        return;
    const QString text = FileOps::ReadFileToString(path);
    if (text.isEmpty()) {
        showUnreadable();
        return;
    }
    const QString loaderText = TraceFileReader::loaderText(text);
    // Older logs go to their own single-trace loader; any other file plays from row 0, labelled
    // with the file's date text.
    if (FileOps::isOlderLogFormat(text))
        LoadTheDataForOlderVersions(loaderText);
    else
        LoadTheData(loaderText, FileOps::GetLastFileDateTime(), 0);
}

void ControllerForm::LoadTheData(const QString& text, const QString& fileDateText, qint32 startRow)
{
    // pumpEvents inside the loop can deliver another Load click, so a running playback refuses a
    // second one.
    if (text.isEmpty() || m_playbackRunning)
        return;
    auto& s = KVX3Variables::Settings;
    const SavedLevelFields saved(s);
    setPlaybackMode(true);
    CWGraph3D* graph3d = waterfallForm().Graph3D;

    YVectorVal = startRow;
    // A nonzero start row continues an existing waterfall without clearing it and is played as a
    // recording.
    bool recording = startRow != 0;
    if (startRow == 0)
        Graph3dOps::ClearWaterfall(*graph3d);

    const bool autoPeak = text.contains(QLatin1String("Auto Peak"));
    // The detector code follows the file: 0 for auto peak, otherwise 3. Auto peak carries two
    // values per point, hence 602 slots instead of 301.
    s.TraceDetector = autoPeak ? 0 : 3;
    IsLINValued = text.contains(QLatin1String("lin 0 - 100%"));
    isTracewellLinFile = IsLINValued && !text.contains(QLatin1String("Panelcast"));
    const bool zeroSpan = text.contains(QLatin1String("ZERO SPAN"));
    if (zeroSpan)
        s.Span = 0;

    QStringList tokens;
    {
        platform::WaitCursor busy;
        tokens = TraceFileReader::tokens(text);
    }
    DataXAxisArrayToLoad.clear();
    DataValArrayToLoad = QList<double>(autoPeak ? 602 : 301, 0.0);

    // The range starts at 10 before the header keys are read, and any of the three level values
    // the header carries replaces the current one.
    TraceFileReader::LevelSettings level{s.ReferenceLevel, 10, s.LevelUnit};
    TraceFileReader::readHeaderKeys(tokens, s.RangeIndex, level);
    s.ReferenceLevel = level.referenceLevel;
    s.RangeIndex = level.rangeIndex;
    s.LevelUnit = level.levelUnit;

    qsizetype start = qMax<qsizetype>(TraceFileReader::dataStart(tokens, 0), 0);
    const QString rowLabel = TraceFileReader::rowLabel(tokens, fileDateText);
    // More than 970 tokens after the first marks the file as a recording of several traces.
    if (tokens.size() - 1 > 970)
        recording = true;

    bool failed = false;
    qsizetype next = -1;
    do {
        // Pumping events keeps the window responsive and lets Stop change STOPFlag. A pending
        // shutdown ends the loop at once.
        platform::pumpEvents();
        if (shutdownPending())
            break;
        const auto parsed =
            TraceFileReader::ParseTracePoints(tokens, autoPeak, start, level, DataXAxisArrayToLoad, DataValArrayToLoad);
        // At least two x values are needed, because the step is taken from the first two.
        if (!parsed.ok || DataXAxisArrayToLoad.size() < 2) {
            failed = true;
            break;
        }
        next = parsed.next;
        start = next;
        // In a recording, the next trace's data start is searched from where this one ended. If
        // none is found, start stays at next.
        if (recording && next > 0) {
            const qsizetype found = TraceFileReader::dataStart(tokens, next);
            if (found >= 0)
                start = found;
        }
        const double firstX = DataXAxisArrayToLoad.constFirst();
        const double lastX = DataXAxisArrayToLoad.constLast();
        const double traceStop = lastX;
        // The centre is the midpoint of the first and last x. For example, 100 MHz to 200 MHz
        // gives a centre of 150 MHz and, outside zero span, a span of 100 MHz.
        s.CenterFrequency = firstX + (lastX - firstX) / 2;
        if (zeroSpan) {
            CFLabel->setText(QStringLiteral("Center: "));
            SpanLabel->setText(QStringLiteral("Span: 0 Hz"));
        } else {
            s.Span = lastX - firstX;
            CFLabel->setText(QStringLiteral("Center: ") + hzText(s.CenterFrequency));
            SpanLabel->setText(QStringLiteral("Span: ") + hzText(s.Span));
        }
        if (!s.GraphZoomActive)
            CWGraph1->Axes(1).SetMinMax(zeroSpan ? 0 : firstX, zeroSpan ? traceStop : lastX);
        if (!IsLINValued) {
            setGraphYAxis(s.ReferenceLevel, vb::ToByte(s.RangeIndex).value_or(0), false);
        } else {
            // Unit 6 takes the reference as a voltage and higher units as a power, converting it
            // to dBm before the percent conversion.
            if (s.LevelUnit > 5) {
                // Mended: the levels are already percent of the reference in
                // dBm; scaling them again by the division size would leave
                // the axis.
                const double ref =
                    s.LevelUnit == 6 ? KVXBas::VoltToDbm(s.ReferenceLevel) : KVXBas::WattToDbm(s.ReferenceLevel);
                for (double& v : DataValArrayToLoad)
                    v = KVXBas::VoltageRatioPercent(v, ref);
            }
            CWGraph1->Axes(2).SetMinMax(0, 100);
            setGraphYAxis(s.ReferenceLevel, vb::ToByte(s.RangeIndex).value_or(0), true);
        }
        setGraphXAxis(firstX, lastX);
        LimitWaterfallPlots();
        Graph3dOps::AddTimeLabel(*graph3d, rowLabel);

        const double yMin = graph3d->Axes(kLevelAxis).Minimum;
        const double yMax = graph3d->Axes(kLevelAxis).Maximum;
        const double axisSpan = yMax - yMin;
        // An empty level axis would give no colour at all; the row then
        // draws in the bottom colour rather than as NaN.
        WaterfallLevelColours = QList<double>(DataValArrayToLoad.size(), 0.0);
        for (qsizetype i = 0; i < WaterfallLevelColours.size(); ++i)
            WaterfallLevelColours[i] = axisSpan != 0 ? 100 * (DataValArrayToLoad.at(i) - yMin) / axisSpan : 0;
        // Pinning the first point to 0 and the last to 100 makes each row use the full colour
        // scale.
        WaterfallLevelColours.first() = 0;
        WaterfallLevelColours.last() = 100;
        if (recording)
            Graph3dOps::FormatLastPlot(*graph3d);

        const double fileStep = DataXAxisArrayToLoad.at(1) - firstX;
        // Auto peak halves the file's step for its doubled point count. For example, a 10 kHz file
        // step plots at 5 kHz.
        const double plotStep = autoPeak ? fileStep / 2 : fileStep;
        if (zeroSpan)
            CWGraph1->PlotY(DataValArrayToLoad, 0, traceStop / (autoPeak ? 601 : 300));
        else
            CWGraph1->PlotY(DataValArrayToLoad, firstX, plotStep);

        FillLoadedXValues(plotStep);
        graph3d->Plot3DCurve(YVector, XVector, DataValArrayToLoad, WaterfallLevelColours);
        ++YVectorVal;

        // Speed 10 plays without pause; any other speed waits 1000 - 100 × speed ms per trace, so
        // speed 3 waits 700 ms.
        const int speed = measurementWindows().playbackSpeed();
        if (speed != 10)
            platform::sleepMs(1000 - 100 * speed);
    } while (next >= 0 && STOPFlag);

    // Settings are restored before playback mode ends, and any read failure is reported only after
    // that.
    saved.restore(s);
    setPlaybackMode(false);
    Graph3dOps::StoreViewSettings(*graph3d, true);
    if (failed)
        showUnreadable();
}

void ControllerForm::LoadTheDataForOlderVersions(const QString& text)
{
    // An older log holds one trace; it is drawn on the trace graph only, with no waterfall row and
    // no change to the settings.
    const auto log = TraceFileReader::readOlderLog(text);
    if (!log.ok) {
        showUnreadable();
        return;
    }
    const double firstX = log.x.constFirst();
    const double lastX = log.x.constLast();
    if (log.zeroSpan) {
        CFLabel->setText(QStringLiteral("Center: "));
        SpanLabel->setText(QStringLiteral("Span: 0 Hz"));
    } else {
        CFLabel->setText(QStringLiteral("Center: ") + hzText(firstX + (lastX - firstX) / 2));
        SpanLabel->setText(QStringLiteral("Span: ") + hzText(lastX - firstX));
    }
    if (!KVX3Variables::Settings.GraphZoomActive)
        CWGraph1->Axes(1).SetMinMax(log.zeroSpan ? 0 : firstX, lastX);
    // The axis otherwise keeps the unit of the trace shown before the file.
    CWGraph1->Axes(1).setFormatString(log.zeroSpan ? QStringLiteral("k\"s\"") : QStringLiteral("k\"Hz\""));
    // The level axis is fixed: 0 to 100 for linear logs, otherwise -120 to -20.
    CWGraph1->Axes(2).SetMinMax(log.lin ? 0 : -120, log.lin ? 100 : -20);
    DataXAxisArrayToLoad = log.x;
    DataValArrayToLoad = log.levels;
    const double fileStep = log.x.at(1) - firstX;
    // Min-max logs carry two values per point, so like auto peak they use 601 steps in zero span
    // and half the file step otherwise.
    if (log.zeroSpan)
        CWGraph1->PlotY(log.levels, 0, lastX / (log.minMax ? 601 : 300));
    else
        CWGraph1->PlotY(log.levels, firstX, log.minMax ? fileStep / 2 : fileStep);
}
