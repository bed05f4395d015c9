// The recording itself: the interval timer's tick and the triggered loop.
#include "automation/ScriptInterpreter.h"
#include "automation/ScriptMeasurementsSetup.h"
#include "automation/TimeForm.h"
#include "frontpanel/ControllerForm.h"
#include "frontpanel/WaterfallForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/graph/CWGraph3D.h"
#include "platform/timerlib.h"
#include "platform/waits.h"

#include <QAction>
#include <QPushButton>

namespace {
void stopScript()
{
    // Does nothing when no script run is attached.
    if (ScriptInterpreter* run = attachedScriptRun())
        run->cmdStop_Click();
}
}  // namespace

bool TimeForm::takeReading(bool restyle)
{
    ControllerForm& f = controllerForm();
    // The first reading, or any reading in POWER state, goes through the single-play path and
    // always counts as a success.
    if (m_tickCount == 0 || f.State == ControllerForm::POWER) {
        f.PlaySingleButton_Click();
        return true;
    }
    if (restyle) {
        ++f.YVectorVal;
        CWGraph3D& graph = *waterfallForm().Graph3D;
        // The plot count doubles as the index of the newest plot; with no plots, nothing is
        // restyled.
        if (const int last = graph.PlotsCount(); last > 0) {
            graph.setPlotSmoothing(last, false);
            graph.setPlotLineWidth(last, 2);
        }
    }
    return f.ReadSingleTrace2(false, false, false, false, false);
}

void TimeForm::X_Timer(qint32 /*milliseconds*/)
{
    ControllerForm& f = controllerForm();
    // Unchecking Record Data is the stop signal: the timer is disabled, Play is enabled again, and
    // the count starts over.
    if (!f.RecordData->isChecked()) {
        ContinuousRecording = false;
        f.PlayContinuousButton->setEnabled(true);
        X->setEnabled(false);
        m_tickCount = 0;
        return;
    }
    ContinuousRecording = true;
    platform::pumpEvents();
    // With external trigger active, a tick only pumps events.
    if (!KVX3Variables::Settings.ExtTriggerActive) {
        // A failed read is tried again at the next tick, uncounted.
        if (!takeReading(true))
            return;
        ++m_tickCount;
    }
    platform::pumpEvents();
}

void TimeForm::drainLink()
{
    // Two rounds, 300 ms apart, each sending a CR and reading what comes back.
    platform::sleepMs(300);
    KVXBas::SendString(QStringLiteral("\r"));
    KVXBas::ReadLinkInput(false);
    platform::sleepMs(300);
    platform::pumpEvents();
    KVXBas::SendString(QStringLiteral("\r"));
    KVXBas::ReadLinkInput(false);
}

void TimeForm::RecordExtTrigger(qint32 timeout, bool fromScript)
{
    ControllerForm& f = controllerForm();
    ContinuousRecording = true;
    bool waited = true;
    // The loop repeats while STOPFlag stays set.
    f.STOPFlag = true;
    platform::pumpEvents();
    do {
        platform::pumpEvents();
        // After a failed wait, the next pass drains the link and stops the script or presses Stop.
        if (!waited) {
            drainLink();
            if (fromScript) {
                stopScript();
            } else {
                f.StopButton_Click();
                ContinuousRecording = false;
            }
            continue;
        }
        if (fromScript)
            KVXBas::SendCmdCommand(QStringLiteral("INIT"));
        if (!KVXBas::SendCmdCommandWaitTrigger(QStringLiteral("WAIT"), timeout)) {
            waited = false;
            if (fromScript) {
                stopScript();
                drainLink();
            }
            continue;
        }
        if (!takeReading(false)) {
            ContinuousRecording = false;
            // Without this the panel would go on showing a recording that
            // has ended.
            if (!fromScript)
                f.StopButton_Click();
            return;
        }
        ++m_tickCount;
    } while (f.STOPFlag && !fromScript);
    ContinuousRecording = false;
    platform::pumpEvents();
}
