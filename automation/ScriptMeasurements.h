#pragma once
// The measuring commands of the special-measurement scripts: sweeps, the
// averaged complex-trace measurement, the frequency scan, the waterfall
// switch, trace saving and loading, screen images and recall. The script
// interpreter matches a line, checks the connection for the rows that need
// the instrument, and hands the row here; the implementation reads and
// changes the run through the interpreter it is given.
//
// A run-time failure (a number out of range, a file that cannot be
// written) is thrown as platform::AppError from the row's own frame, never
// from inside a pumped event handler; the interpreter's run shows it and ends
// the run. GUI thread only.
#include <QtGlobal>

class ScriptInterpreter;

// The measuring rows of the dispatch, in the dispatch's order.
enum class MeasuringRow {
    ComplexTrace,    // row 7, a line containing "CTRACE"
    Sweep,           // "GET TRACE*", "GETSWEEP*"
    QuickSweep,      // "QUICK TRACE*", "QUICKSWEEP*"
    SaveSweep,       // "SAVESWEEP"
    WaterfallOn,     // "WATERFALL ON"
    WaterfallOff,    // "WATERFALL OFF"
    AutoRecall,      // "AUTORECALL*"
    ScanUpperLimit,  // "SCANLVLUPPL*"
    AverageCount,    // "AVGCOUNT*"
    ScanLowerLimit,  // "SCANLVLLOWL*"
    ScanStart,       // "SCANSTART*"
    ScanStep,        // "SCANSTEP*"
    ScanStop,        // "SCANSTOP*"
    LoadTrace,       // "LOADTRACE*"
    SaveScreen,      // "SAVESCREEN*"
};

// What the run does after a measuring row.
enum class RowOutcome {
    Continue,
    // The run ends at once without a message and without the run-end steps
    // (a failed quick-sweep INIT); the interpreter still clears the muted
    // instrument errors, restores the pointer and re-enables the waterfall's
    // Clear entry.
    EndRun,
};

class ScriptMeasurements {
public:
    virtual ~ScriptMeasurements() = default;
    // Runs one measuring row; the interpreter's currentLine() is the
    // normalised line, currentEntry() the line as written.
    virtual RowOutcome runRow(MeasuringRow row, ScriptInterpreter& run) = 0;
};

// A run without measuring commands (tests of the dispatch alone): a matched
// measuring row does nothing.
class NoScriptMeasurements : public ScriptMeasurements {
public:
    RowOutcome runRow(MeasuringRow, ScriptInterpreter&) override { return RowOutcome::Continue; }
};
