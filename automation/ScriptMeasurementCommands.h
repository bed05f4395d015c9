#pragma once
// The measuring rows of the special-measurement scripts: sweeps with the
// external trigger, the averaged complex-trace measurement with its
// statistics, the frequency scan with level limits, the waterfall switch,
// trace saving and loading, screen images and numbered recall. Each row
// reads and changes the run through the interpreter it is handed; the
// statistics window is the one stdForm() gives.
//
// Frequencies in Hz, levels in the instrument's level unit, time-outs in
// whole seconds. A run-time failure is thrown as platform::AppError. GUI
// thread only.
#include "automation/ScriptMeasurements.h"

#include <QString>

class ScriptInterpreter;

class ScriptMeasurementCommands : public ScriptMeasurements {
public:
    RowOutcome runRow(MeasuringRow row, ScriptInterpreter& run) override;

    // One pass of the complex-trace measurement on the trace just read
    // (scaled in place): writes the pass's results and returns mean level
    // (dBm), mean phase (radians), level deviation (dB) and phase deviation
    // (unit selected in the statistics window).
    struct PassResult {
        double meanLevel = 0;
        double meanPhase = 0;
        double stdDevLevel = 0;
        double stdDevPhase = 0;
    };
    static PassResult EvaluateCTrace(ScriptInterpreter& run);
    // The averaged measurement in the statistics window, and its four keyed
    // results (phaseVal in radians, stdDevPhase in the selected unit).
    static void displayPhaseMeasurement(ScriptInterpreter& run, double lvlVal, double stdDevLevel, double phaseVal,
                                        double stdDevPhase);
    static void saveDisplayedMeasurement(ScriptInterpreter& run, double levelAvg, double stdDevLevel,
                                         double phaseAvg, double stdDevPhase);

private:
    static RowOutcome sweep(ScriptInterpreter& run, bool quick);
    static void complexTrace(ScriptInterpreter& run);
    static void scanStep(ScriptInterpreter& run);
    static void scanStop(ScriptInterpreter& run);
    static void saveSweep(ScriptInterpreter& run);
    static void loadTrace(ScriptInterpreter& run);
    static void saveScreen(ScriptInterpreter& run);
    static void autoRecall(ScriptInterpreter& run);
    // The file name of a LOADTRACE or SAVESCREEN line; inside a DO..LOOP
    // block "*" becomes the pass number and the file name loses its blanks.
    static QString rowFileName(ScriptInterpreter& run, const QString& keyword);
};
