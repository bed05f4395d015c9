#pragma once
// Joins a script run to the measuring rows and the statistics window: the
// run gets the measurement commands and the statistics window as its
// ScriptStatisticsWindow, and becomes the run that the statistics window's
// Execute, Stop and Clear and the recording window's triggered sweeps act
// on. The script window attaches its run once. GUI thread only.
class ScriptInterpreter;

// Not owned; the run must outlive its attachment (or be detached).
void attachMeasurements(ScriptInterpreter& run);
void detachMeasurements(ScriptInterpreter& run);
// The run attached last; nullptr when none.
ScriptInterpreter* attachedScriptRun();
