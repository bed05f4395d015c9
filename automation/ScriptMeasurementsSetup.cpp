/*
 * Keeps one measurement-command object and one statistics-window adapter for the whole program and
 * hands both to whichever run attaches. g_run remembers that run for attachedScriptRun. Detaching
 * clears the run's pointers but forgets the run only if it is the one remembered, so detaching an
 * older run leaves a newer attachment in place.
 */
#include "automation/ScriptMeasurementsSetup.h"

#include "automation/STDForm.h"
#include "automation/ScriptHost.h"
#include "automation/ScriptInterpreter.h"
#include "automation/ScriptMeasurementCommands.h"

#include <QPushButton>

namespace {

ScriptInterpreter* g_run = nullptr;

// The statistics window as the run sees it. The window itself is created
// only when a measurement first shows it.
class StatisticsWindow : public ScriptStatisticsWindow {
public:
    // Existence is checked first, so asking whether the window is visible never creates it.
    bool isVisible() const override { return stdFormExists() && stdForm().isVisible(); }
    void cmdClear_Click() override { stdForm().cmdClear_Click(); }
    void setStopEnabled(bool on) override { stdForm().cmdStop->setEnabled(on); }
    void setExecuteEnabled(bool on) override { stdForm().cmdExecute->setEnabled(on); }
};

ScriptMeasurementCommands& commands()
{
    static ScriptMeasurementCommands c;
    return c;
}

StatisticsWindow& statistics()
{
    static StatisticsWindow w;
    return w;
}

}  // namespace

void attachMeasurements(ScriptInterpreter& run)
{
    run.setMeasurements(&commands());
    run.setStatistics(&statistics());
    g_run = &run;
}

void detachMeasurements(ScriptInterpreter& run)
{
    run.setMeasurements(nullptr);
    run.setStatistics(nullptr);
    if (g_run == &run)
        g_run = nullptr;
}

ScriptInterpreter* attachedScriptRun() { return g_run; }
