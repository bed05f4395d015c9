// The trace reads: the single view, the full read and the refresh, the
// binary read with the auto-peak order, the scaling and the power readings.
#include "frontpanel/ControllerForm.h"
#include "frontpanel/Graph3dOps.h"
#include "frontpanel/MeasurementWindows.h"
#include "frontpanel/PowerAndReflForm.h"
#include "frontpanel/TraceRecorder.h"
#include "frontpanel/TraceScaling.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace {
// Shown when a trace read is asked for while no link is up.
const QString kConnectFirst = QStringLiteral("Please connect to the intrument first.");
const QString kUnsuccessful = QStringLiteral("Unsuccessful View");

// The settings record that every query of this file reads into.
InstrumentSettings& settings() { return KVX3Variables::Settings; }

// One query of the trace reads; the answer is read with Val.
bool query(const char* keyword, QString& answer, double& value)
{
    // The answer and the value are written only on success; on a failed send both keep what they
    // held.
    QString text;
    if (!KVXBas::SendGetCommand(QLatin1String(keyword), text))
        return false;
    answer = text;
    value = vb::Val(text);
    return true;
}

}  // namespace

// Outside a continuous view and the power menus this reads one trace; in the power menu or
// power-sensor mode it reads the power instead, during a view as well.
void ControllerForm::PlaySingleButton_Click()
{
    const bool powerMenus = State == POWER || InstrumentMode == POWERSENSOR;
    if (!ContinuosLoopActive && !powerMenus) {
        // The waterfall row restarts at 0 unless a recording or a waterfall series is collecting
        // rows.
        if (!measurementWindows().recordingRunning() && !measurementWindows().waterfallSeries())
            YVectorVal = 0;
        ReadSingleTrace();
        return;
    }
    // During a view outside the power menus a power query would go to an
    // analyzer that never answers it.
    if (!powerMenus)
        return;
    // Power goes to soft box 0; reflection goes to box 4 only while the power-and-reflection
    // window exists and asks for it.
    ReadValueIntoSoftBox(QStringLiteral("PWR"), 0, QStringLiteral("dBm"));
    if (powerAndReflFormExists() && powerAndReflForm().ReadPowerAndRefl)
        ReadValueIntoSoftBox(QStringLiteral("REFL"), 4, QStringLiteral("dBm"));
    // The recorder saves the reading when one exists, otherwise the panel's own SaveView does.
    if (RecordDataFlag) {
        if (m_traceRecorder)
            m_traceRecorder->SaveView(QStringLiteral("power"));
        else
            SaveView(QStringLiteral("power"));
    }
}

// TraceCenter takes the settings' centre only after the read succeeded; on failure it keeps its
// old value.
bool ControllerForm::queryCenter()
{
    if (!readCenterForLabel(*this, QueryAnswer))
        return false;
    TraceCenter = settings().CenterFrequency;
    return true;
}

bool ControllerForm::querySpan()
{
    if (!readSpanForLabel(*this, QueryAnswer))
        return false;
    TraceSpan = settings().Span;
    return true;
}

// Re-enables the single-read button and returns false, so a caller can end with a single return of
// it.
bool ControllerForm::traceReadFailed()
{
    PlaySingleButton->setEnabled(true);
    return false;
}

// Pumps events and returns false after the message, so callers end a failed view with one return.
bool ControllerForm::unsuccessfulView()
{
    PlaySingleButton->setEnabled(true);
    // A link its far end closed under the read has said so already.
    if (!settings().CancelPressed && !KVXBas::linkLost())
        platform::showMessageBox(kUnsuccessful, platform::MsgIcon::Information);
    platform::pumpEvents();
    return false;
}

// The settings are read in a fixed order (centre, span, reference level, unit, range, dynamic
// range, detector, sweep time), then WAIT, then the binary trace.
bool ControllerForm::ReadSingleTrace()
{
    if (!isConnected) {
        platform::showMessageBox(kConnectFirst, platform::MsgIcon::Information);
        return false;
    }
    InstrumentSettings& s = settings();
    RecordData->setEnabled(false);
    platform::WaitCursor hourglass;
    platform::pumpEvents();
    PlaySingleButton->setEnabled(false);
    // In single-sweep mode a sweep is triggered first; a refused INIT ends the read quietly.
    if (SingleSweepModeActive && !KVXBas::SendCmdCommand(QStringLiteral("INIT")))
        return traceReadFailed();
    // A query that timed out where the no-answer flag is tested ends as an
    // unsuccessful view; any other failed query quietly.
    auto failed = [this](bool tested) { return tested && KVXBas::NoAnswer ? unsuccessfulView() : traceReadFailed(); };
    double v = 0;
    if (!queryCenter())
        return failed(true);
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (!querySpan())
        return failed(true);
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (!query("REFLVL", QueryAnswer, s.ReferenceLevel))
        return failed(true);
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (!query("UNIT", QueryAnswer, s.LevelUnit) || !query("RANGE", QueryAnswer, s.RangeIndex))
        return failed(false);
    if (!query("DYNRANGE", QueryAnswer, v))
        return failed(true);
    // A dynamic range that does not convert to a byte ends the read as an unsuccessful view.
    const std::optional<quint8> dynamicRange = vb::ToByte(v);
    if (!dynamicRange)
        return unsuccessfulView();
    s.DynamicRange = *dynamicRange;
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (!query("TRACEDET", QueryAnswer, v))
        return failed(false);
    const std::optional<quint8> detector = vb::ToByte(v);
    if (!detector)
        return unsuccessfulView();
    s.TraceDetector = *detector;
    if (!query("SWPTIME", QueryAnswer, s.SweepTime))
        return failed(false);
    // The stop watch restarts just before WAIT, so the wait is timed from this point.
    s.StopWatch.Reset();
    // Only the no-answer flag counts here: a status on "WAIT" is shown by
    // the protocol layer and the trace is read all the same.
    KVXBas::SendCmdCommand(QStringLiteral("WAIT"));
    // ReadTraceData divides the x spacing by this count, so it must be set before that call.
    TracePointCount = 300;
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (!ReadTraceData())
        return traceReadFailed();
    // Outside a continuous view the waterfall's counter and first plot are cleared, so a single
    // read starts a fresh history.
    if (!ContinuosLoopActive) {
        Graph3dOps::ResetTraceCounter();
        waterfallForm().Graph3D->ValuePairsRemoveAll(1);
    }
    // A full read makes showTraceRead work out the x range from the settings just read.
    return showTraceRead(true);
}

// Re-reads only the settings whose flags are set, then the trace; each failed query ends quietly,
// and NoAnswer is still tested after every step.
bool ControllerForm::ReadSingleTrace2(bool ReadFreq, bool ReadSpan, bool ReadRefLevel, bool ReadRange,
                                      bool ReadTraceDet)
{
    // A no-answer left from an earlier exchange ends the read before anything is sent.
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    // ErrorFlag keeps the message to the first failed call; later calls only re-enable the
    // buttons.
    if (!isConnected) {
        if (!ErrorFlag)
            platform::showMessageBox(kConnectFirst, platform::MsgIcon::Information);
        ErrorFlag = true;
        PlaySingleButton->setEnabled(true);
        PlayContinuousButton->setEnabled(true);
        RecordData->setEnabled(true);
        return false;
    }
    InstrumentSettings& s = settings();
    RecordData->setEnabled(false);
    platform::WaitCursor hourglass;
    platform::pumpEvents();
    PlaySingleButton->setEnabled(false);
    // Here the sweep is triggered while recording, not in single-sweep mode.
    if (RecordDataFlag && !KVXBas::SendCmdCommand(QStringLiteral("INIT")))
        return traceReadFailed();
    auto failed = [this] { return traceReadFailed(); };
    double v = 0;
    if (ReadFreq && !queryCenter())
        return failed();
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (ReadSpan && !querySpan())
        return failed();
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (ReadRefLevel && !query("REFLVL", QueryAnswer, s.ReferenceLevel))
        return failed();
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (ReadRange && !query("RANGE", QueryAnswer, s.RangeIndex))
        return failed();
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    if (ReadTraceDet) {
        if (!query("TRACEDET", QueryAnswer, v))
            return failed();
        const std::optional<quint8> detector = vb::ToByte(v);
        if (!detector)
            return unsuccessfulView();
        s.TraceDetector = *detector;
    }
    // The WAIT result is not tested; only the no-answer flag counts.
    KVXBas::SendCmdCommand(QStringLiteral("WAIT"));
    if (KVXBas::NoAnswer)
        return unsuccessfulView();
    // The x range is set here, from settings that may not all have been re-read, because
    // ReadTraceData builds the x values from TraceStart and TraceStop.
    const TraceScaling::XRange x = TraceScaling::traceXRange(s.CenterFrequency, s.Span, s.SweepTime,
                                                             InstrumentMode == DISTTOFAULTMEASURE, s.CableLength);
    TraceStart = x.start;
    TraceStop = x.stop;
    if (!ReadTraceData())
        return traceReadFailed();
    // A failed showTraceRead has already re-enabled the single-read button, so it returns at once.
    if (!showTraceRead(false))
        return false;
    PlayContinuousButton->setEnabled(true);
    return true;
}
