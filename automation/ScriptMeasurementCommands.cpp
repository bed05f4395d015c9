// The measuring rows' dispatch, the sweeps, the waterfall switch, the
// average count, recall and the frequency scan.
#include "automation/ScriptMeasurementCommands.h"

#include "automation/ScriptHost.h"
#include "automation/ScriptInterpreter.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/common/StringOp.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

namespace {

// Every row reads and writes this one shared settings object, so a value set here, such as the
// centre frequency or the average count, is what later rows and the front panel see.
InstrumentSettings& settings() { return KVX3Variables::Settings; }

// Script sweeps add rows to the waterfall while its box is checked.
void waterfallRow(ScriptInterpreter& run)
{
    // With the waterfall option on, each sweep moves the panel's row index on by one (0, 1, 2,
    // ...). With it off, the index is held at 0, so every sweep lands on the same row.
    ScriptFrontPanel& panel = run.frontPanel();
    if (run.host().option(ScriptHost::Option::Waterfall))
        panel.setYVectorVal(ScriptInterpreter::toInt32(double(panel.yVectorVal()) + 1));
    else
        panel.setYVectorVal(0);
}

// The time-out of a triggered sweep: the number after the keyword.
qint32 triggerTimeout(ScriptInterpreter& run, const char* shortKeyword, const char* longKeyword)
{
    // Both spellings of the keyword are accepted. The line itself decides which one the number
    // follows: "QUICK TRACE 5" does not start with "QUICKSWEEP", so the argument is taken after
    // "QUICK TRACE".
    const QString line = run.currentLine();
    const QString keyword = QLatin1String(line.startsWith(QLatin1String(shortKeyword)) ? shortKeyword : longKeyword);
    QString n = run.argument(keyword);
    // Dots are turned into commas before the text goes to readNumber. The result is then converted
    // to a whole qint32 by toInt32.
    n.replace(QLatin1Char('.'), QLatin1Char(','));
    return ScriptInterpreter::toInt32(ScriptInterpreter::readNumber(n));
}

// "FREQ," and the frequency in the number form that is the same in every
// locale.
bool setFrequency(double hz) { return KVXBas::SendSetCommand(QStringLiteral("FREQ,") + StringOp::TrimVar(hz)); }

}  // namespace

RowOutcome ScriptMeasurementCommands::runRow(MeasuringRow row, ScriptInterpreter& run)
{
    // Reads the number that follows the given keyword on the current line.
    auto number = [&run](const char* keyword) {
        return ScriptInterpreter::readNumber(run.argument(QLatin1String(keyword)));
    };
    // The scan fields live in the run's state, so SCANSTART, SCANSTEP and SCANSTOP rows share them
    // across lines; they work as a set only in that order.
    ScriptRunState& r = run.run;
    switch (row) {
    case MeasuringRow::ComplexTrace: complexTrace(run); break;
    // Only the sweep rows can end the run; every other row falls through to Continue.
    case MeasuringRow::Sweep: return sweep(run, false);
    case MeasuringRow::QuickSweep: return sweep(run, true);
    case MeasuringRow::SaveSweep: saveSweep(run); break;
    // The host option and the panel's waterfall view are switched together, so waterfallRow and
    // loadTrace count rows exactly while the waterfall is shown.
    case MeasuringRow::WaterfallOn:
        run.host().setOption(ScriptHost::Option::Waterfall, true);
        run.frontPanel().showWaterfall();
        break;
    case MeasuringRow::WaterfallOff:
        run.host().setOption(ScriptHost::Option::Waterfall, false);
        run.frontPanel().hideWaterfall();
        break;
    case MeasuringRow::AutoRecall: autoRecall(run); break;
    case MeasuringRow::ScanUpperLimit:
        // Setting a limit also arms it. ScanStop disarms both limits once the scan passes its stop
        // frequency.
        r.scanUpperLimit = number("SCANLVLUPPL");
        r.scanUpperOn = true;
        break;
    case MeasuringRow::AverageCount:
        settings().AverageCount = ScriptInterpreter::toInt16(number("AVGCOUNT"));
        break;
    case MeasuringRow::ScanLowerLimit:
        r.scanLowerLimit = number("SCANLVLLOWL");
        r.scanLowerOn = true;
        break;
    case MeasuringRow::ScanStart:
        r.scanStart = number("SCANSTART");
        // The send result is not checked, so the stored start and centre frequency are updated
        // even when the instrument did not take the command.
        setFrequency(r.scanStart);
        settings().CenterFrequency = r.scanStart;
        break;
    case MeasuringRow::ScanStep: scanStep(run); break;
    case MeasuringRow::ScanStop: scanStop(run); break;
    case MeasuringRow::LoadTrace: loadTrace(run); break;
    case MeasuringRow::SaveScreen: saveScreen(run); break;
    }
    return RowOutcome::Continue;
}

RowOutcome ScriptMeasurementCommands::sweep(ScriptInterpreter& run, bool quick)
{
    waterfallRow(run);
    InstrumentSettings& s = settings();
    // Only a full sweep asks the instrument for its trigger source. A quick sweep relies on the
    // ExtTriggerActive left by an earlier full sweep or setting. Sources 2 and 3 count as
    // external.
    if (!quick) {
        // A failed query leaves the trigger source as it was known.
        QString answer;
        if (KVXBas::SendGetCommand(QStringLiteral("TRIGSRC"), answer)) {
            s.TriggerSource = ScriptInterpreter::toInt16(vb::Val(answer));
            s.ExtTriggerActive = s.TriggerSource == 2 || s.TriggerSource == 3;
        }
    }
    ScriptFrontPanel& panel = run.frontPanel();
    // With an external trigger no sweep is started here. The panel is given the time-out taken
    // from the line and records the triggered sweep itself.
    if (s.ExtTriggerActive) {
        panel.recordExtTrigger(quick ? triggerTimeout(run, "QUICKSWEEP", "QUICK TRACE")
                                     : triggerTimeout(run, "GETSWEEP", "GET TRACE"));
        return RowOutcome::Continue;
    }
    if (!quick) {
        // A full sweep without external trigger goes through the panel's single-play button.
        panel.PlaySingleButton_Click();
        return RowOutcome::Continue;
    }
    // A quick sweep starts the instrument with INIT and reads one trace directly. A failed INIT is
    // the only case in which a measuring row ends the run.
    if (!KVXBas::SendCmdCommand(QStringLiteral("INIT")))
        return RowOutcome::EndRun;
    panel.ReadSingleTrace2(false, false, false, false, false);
    return RowOutcome::Continue;
}

void ScriptMeasurementCommands::autoRecall(ScriptInterpreter& run)
{
    // Outside a DO..LOOP block there is no pass number to append, so the row only shows the
    // message and sends nothing.
    if (!run.isInLoop) {
        platform::showMessageBox(
            QStringLiteral("The filenames can only be genarated automatically within a loop.\r\n"
                           "The last character of your file name will then be replaced with the current index\r\n"
                           "Otherwise it is obsolete"),
            platform::MsgIcon::None, platform::MsgButtons::OK, QStringLiteral("Erroneous usage of a statement"));
        return;
    }
    // The pass number is padded to three digits: argument "setup" in pass 7 sends
    // "recall,setup.007".
    KVXBas::SendCmdCommand(QStringLiteral("recall,") + run.argument(QStringLiteral("AUTORECALL"))
                           + QLatin1Char('.') + vb::Format(run.run.loopPass, QStringLiteral("000")));
}

void ScriptMeasurementCommands::scanStep(ScriptInterpreter& run)
{
    ScriptRunState& r = run.run;
    r.scanStep = ScriptInterpreter::readNumber(run.argument(QStringLiteral("SCANSTEP")));
    // The current line index is remembered so that ScanStop can send the run back here. The lines
    // between SCANSTEP and SCANSTOP therefore form the body repeated for each frequency.
    r.scanStepLine = r.i;
    // A failed query keeps the frequency SCANSTART set.
    QString answer;
    if (KVXBas::SendGetCommand(QStringLiteral("FREQ"), answer)) {
        r.scanStart = vb::Val(answer);
        settings().CenterFrequency = r.scanStart;
    }
}

void ScriptMeasurementCommands::scanStop(ScriptInterpreter& run)
{
    ScriptRunState& r = run.run;
    InstrumentSettings& s = settings();
    const double stop = ScriptInterpreter::readNumber(run.argument(QStringLiteral("SCANSTOP")));
    const double f = s.CenterFrequency;
    // Instrument errors stay muted for the whole scan and are unmuted only when the last step is
    // done.
    s.InstrumentErrorsMuted = true;
    // Waits 50 ms before the level query that follows the frequency set by SCANSTART or by the
    // previous step.
    platform::sleepMs(50);
    // A level that did not come is not saved; an earlier one would be filed
    // under the wrong frequency.
    QString level;
    if (KVXBas::SendGetCommand(QStringLiteral("LEVEL"), level)) {
        const double v = vb::Val(level);
        // A level outside either armed limit is saved, keyed by the centre frequency read at the
        // start of this row.
        if (r.scanUpperOn && v > r.scanUpperLimit)
            run.saveValue(StringOp::TrimVar(f), level);
        if (r.scanLowerOn && v < r.scanLowerLimit)
            run.saveValue(StringOp::TrimVar(f), level);
    }
    // Worked example: start 100e6, step 1e6, stop 102e6. Levels are read at 100, 101 and 102 MHz.
    // After the reading at 102 MHz the next value, 103e6, exceeds stop, so the scan ends.
    const double next = s.CenterFrequency + r.scanStep;
    if (next <= stop) {
        setFrequency(next);
        s.CenterFrequency = next;
        // The run resumes from the SCANSTEP line's position with the new frequency already set.
        r.i = r.scanStepLine;
        return;
    }
    // End of scan: error reports come back and both limits are disarmed for any later scan.
    s.InstrumentErrorsMuted = false;
    r.scanUpperOn = false;
    r.scanLowerOn = false;
}
