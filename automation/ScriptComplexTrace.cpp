// The averaged complex-trace measurement: its passes, the statistics of
// each pass with their results, the display and the keyed results.
#include "automation/PhaseStatistics.h"
#include "automation/STDForm.h"
#include "automation/ScriptInterpreter.h"
#include "automation/ScriptMeasurementCommands.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/apperror.h"
#include "platform/runtime/VbRuntime.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

const char kSource[] = "SpecialMeasForm";
// The error number raised when the complex-trace transfer fails.
constexpr qint32 kTransferFailed = 9;
constexpr double kDeg = PhaseStatistics::kDegreesPerRadian;

bool radians() { return stdForm().optRadians->isChecked(); }

// Values for the results file are written in the runtime's general number form.
QString text(double value) { return vb::GeneralNumber(value); }

// Example: key(3, "meanLVL") gives "3:meanLVL". The ":" makes saveValue expand "*" to the
// measurement number.
QString key(qint16 n, const char* name) { return QString::number(n) + QLatin1Char(':') + QLatin1String(name); }

// Averages only the first count entries; the vectors may be longer after an earlier run with more
// passes.
double mean(const std::vector<double>& values, std::size_t count)
{
    double sum = 0;
    for (std::size_t k = 0; k < count; ++k)
        sum += values[k];
    return sum / double(count);
}

}  // namespace

// Evaluates the pass in Settings.CTraceData, scaling it in place, and writes its values. Example
// with "res*.txt" and measurement 2: the 301 phase points go to "resTEMP_2.txt" and the other keys
// without ":" to "resVALUES.txt".
ScriptMeasurementCommands::PassResult ScriptMeasurementCommands::EvaluateCTrace(ScriptInterpreter& run)
{
    STDForm& w = stdForm();
    const qint16 n = run.ctraceMeasurementNo;
    const QString L = run.DataFileNameSpec;
    const PhaseStatistics::Evaluation e = PhaseStatistics::Evaluate(KVX3Variables::Settings.CTraceData);
    QString templ = L;
    run.BuildOutputFileName(0, false, QStringLiteral("VALUES"), templ);
    run.saveValue(QStringLiteral("NEXT MEAS:"), QString::number(n));
    // For measurement 1, each pass overwrites refMeasLevel with its own mean; complexTrace then
    // replaces it with the average of all passes.
    if (n == 1) {
        run.saveValue(QStringLiteral("meanLvl"), text(e.meanLevel));
        w.refMeasLevel = e.meanLevel;
    } else {
        run.saveValue(QStringLiteral("meanLvl"), text(e.meanLevel - w.refMeasLevel));
    }
    templ = L;
    run.BuildOutputFileName(0, false, QStringLiteral("*"), templ);
    run.saveValue(QStringLiteral("stDevLvl"), text(e.stdDevLevel));
    // Set back explicitly so that the phase points start from the run's own name.
    run.DataFileNameSpec = L;
    const auto& trace = KVX3Variables::Settings.CTraceData;
    // The phase points are written after Evaluate has scaled them, so they are in radians.
    for (int i = PhaseStatistics::kPoints; i < 2 * PhaseStatistics::kPoints; ++i)
        run.saveValue(QStringLiteral("CTRACE_TEMP"), text(trace[std::size_t(i)]));
    if (n == 1) {
        w.refPhase = radians() ? e.meanPhase : e.meanPhase * kDeg;
        run.saveValue(QStringLiteral("meanPhase"), text(w.refPhase));
    } else {
        run.saveValue(QStringLiteral("meanPhase"),
                      text(radians() ? e.meanPhase - w.refPhase : e.meanPhase * kDeg - w.refPhase));
    }
    run.saveValue(QStringLiteral("stdDevPh(rad)"), text(e.stdDevPhase));
    run.saveValue(QStringLiteral("stdDevPh(deg)"), text(e.stdDevPhase * kDeg));
    // Level and phase means stay in dBm and radians, while the phase deviation is already in the
    // selected unit, as showMeasurement expects.
    return {e.meanLevel, e.meanPhase, e.stdDevLevel, radians() ? e.stdDevPhase : e.stdDevPhase * kDeg};
}

void ScriptMeasurementCommands::displayPhaseMeasurement(ScriptInterpreter& run, double lvlVal, double stdDevLevel,
                                                        double phaseVal, double stdDevPhase)
{
    stdForm().showMeasurement(run.ctraceMeasurementNo, lvlVal, stdDevLevel, phaseVal, stdDevPhase);
}

void ScriptMeasurementCommands::saveDisplayedMeasurement(ScriptInterpreter& run, double levelAvg,
                                                         double stdDevLevel, double phaseAvg, double stdDevPhase)
{
    const qint16 n = run.ctraceMeasurementNo;
    const bool r = radians();
    run.saveValue(key(n, "meanLVL"), text(levelAvg));
    run.saveValue(key(n, "stdLVL"), text(stdDevLevel));
    // Only the phase mean is converted here; stdDevPhase arrives already in the selected unit, and
    // the key suffix (r) or (d) names that unit.
    run.saveValue(key(n, r ? "meanPhase(r)" : "meanPhase(d)"), text(r ? phaseAvg : phaseAvg * kDeg));
    run.saveValue(key(n, r ? "stdPhase(r)" : "stdPhase(d)"), text(stdDevPhase));
}

void ScriptMeasurementCommands::complexTrace(ScriptInterpreter& run)
{
    STDForm& w = stdForm();
    // Execute stays disabled until the averaged result is shown and saved.
    w.cmdExecute->setEnabled(false);
    if (!w.isVisible())
        w.show();
    // Each call is one measurement: the count goes up once, and all its passes share that number.
    run.ctraceMeasurementNo = ScriptInterpreter::toInt16(double(run.ctraceMeasurementNo) + 1);
    // No AVGCOUNT (or a count below 1) makes one pass.
    const qint16 count = KVX3Variables::Settings.AverageCount;
    const int passes = std::max<int>(1, count);
    PassResult last;
    for (int k = 1; k <= passes; ++k) {
        if (!run.continue_)
            return;
        // The label counts down the remaining passes: with AverageCount 3 it shows 3, 2, 1, and it
        // is emptied after the last pass.
        w.lblAvgCount->setText(QString::number(count - k + 1));
        KVXBas::SendCmdCommand(QStringLiteral("INIT"));
        // WAIT is sent only before the first pass's read.
        if (k == 1)
            KVXBas::SendCmdCommand(QStringLiteral("WAIT"));
        // A failed read would leave the last pass's already scaled values
        // to be scaled and saved again as a new measurement.
        if (!KVXBas::ReadCTraceBinary(KVX3Variables::Settings.CTraceData))
            throw platform::AppError(kTransferFailed, QLatin1String(kSource),
                                     QStringLiteral("Complex trace transfer failed"));
        last = EvaluateCTrace(run);
        // The pass vectors only ever grow; entries beyond the current pass count are ignored by
        // mean().
        if (run.passLevels.size() < std::size_t(k)) {
            run.passLevels.resize(std::size_t(k));
            run.passPhases.resize(std::size_t(k));
        }
        run.passLevels[std::size_t(k - 1)] = last.meanLevel;
        run.passPhases[std::size_t(k - 1)] = last.meanPhase;
    }
    w.lblAvgCount->setText(QString());
    // The shown level and phase are plain averages of the pass means, so passes of 5.0 and 5.2 dBm
    // give 5.1. The deviations come from the last pass only.
    const double level = mean(run.passLevels, std::size_t(passes));
    const double phase = mean(run.passPhases, std::size_t(passes));
    // For the reference, these averages replace the single-pass values, so later measurements
    // compare against the average.
    if (run.ctraceMeasurementNo == 1) {
        w.refMeasLevel = level;
        w.refPhase = radians() ? phase : phase * kDeg;
    }
    displayPhaseMeasurement(run, level, last.stdDevLevel, phase, last.stdDevPhase);
    saveDisplayedMeasurement(run, level, last.stdDevLevel, phase, last.stdDevPhase);
    // Puts the name template back after the keyed results.
    run.RestoreOutputFileName();
    w.cmdExecute->setEnabled(true);
}
