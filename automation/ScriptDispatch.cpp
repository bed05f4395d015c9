// The dispatch of script lines and the lines that do not measure: results
// switches, step mode, commands, settings, queries, dialogs, comments,
// pauses and loops.
#include "automation/Q7Parser.h"
#include "automation/ScriptHost.h"
#include "automation/ScriptInterpreter.h"
#include "automation/ScriptMeasurements.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/waits.h"

#include <QElapsedTimer>

namespace {
QString L(const char* text) { return QLatin1String(text); }
}  // namespace

// Tests the normalised line against the keywords in the order written and runs the first that
// matches. A line that matches none does nothing, and the run goes on. Leave comes only from the
// not-connected abort or from a measuring row that ends the run. Exact tests (==) reject trailing
// text; startsWith tests accept it.
ScriptInterpreter::LineEnd ScriptInterpreter::dispatch()
{
    const QString& line = m_line;
    if (line == L("NOSAVE")) {
        m_frontPanel.setRecordDataFlag(false);
        skipFileQuestion = true;
    } else if (line.startsWith(L("SAVERESULTS"))) {
        m_host.setOption(ScriptHost::Option::Save, true);
        m_frontPanel.setRecordDataFlag(false);
        skipFileQuestion = true;
        // The name comes from the line as written, so its case is kept; with no name it is empty
        // and the template flag is false.
        DataFileNameSpec = fileNameArgument(L("SAVERESULTS"));
        hasFileNameTemplate = DataFileNameSpec.contains(QLatin1Char('*'));
        m_frontPanel.setDialogFileName(DataFileNameSpec);
    } else if (line == L("STEPMODE")) {
        m_host.setOption(ScriptHost::Option::Step, true);
        // Next takes Execute's place, and runLine waits for it from the next line on.
        isStepMode = true;
        showStepButtons(true);
    } else if (line.startsWith(L("CMD "))) {
        if (!instrumentReady())
            return LineEnd::Leave;
        // The argument is taken from the upper-cased line, so commands go out in upper case; one
        // that fails the syntax check is skipped without a message.
        QString command = argument(L("CMD"));
        if (Q7Parser::CheckCommandSyntax(command))
            KVXBas::SendCmdCommand(command);
    } else if (line.startsWith(L("SET "))) {
        if (!instrumentReady())
            return LineEnd::Leave;
        QString setting = argument(L("SET"));
        // Every comma after the first becomes a decimal point: "RBW,1,5" is sent as "RBW,1.5".
        const qsizetype comma = setting.indexOf(QLatin1Char(','));
        if (comma >= 0)
            setting = setting.left(comma + 1) + setting.mid(comma + 1).replace(QLatin1Char(','), QLatin1Char('.'));
        if (Q7Parser::CheckCommandSyntax(setting))
            KVXBas::SendSetCommand(setting);
    } else if ((!line.contains(L("TRACE")) && line.startsWith(L("GET "))) || line.contains(L("CTRACE"))) {
        if (line.contains(L("CTRACE")))
            return measure(MeasuringRow::ComplexTrace, true);
        if (!instrumentReady())
            return LineEnd::Leave;
        runQuery();
    } else if (line.startsWith(L("GET TRACE")) || line.startsWith(L("GETSWEEP"))) {
        return measure(MeasuringRow::Sweep, true);
    } else if (line.startsWith(L("QUICK TRACE")) || line.startsWith(L("QUICKSWEEP"))) {
        return measure(MeasuringRow::QuickSweep, true);
    } else if (line == L("SAVESWEEP")) {
        return measure(MeasuringRow::SaveSweep, false);
    } else if (line.startsWith(L("SHOWDIALOG"))) {
        showDialogLine();
    } else if (line == L("WATERFALL ON")) {
        return measure(MeasuringRow::WaterfallOn, false);
    } else if (line == L("WATERFALL OFF")) {
        return measure(MeasuringRow::WaterfallOff, false);
    } else if (line.startsWith(L("AUTORECALL"))) {
        return measure(MeasuringRow::AutoRecall, true);
    } else if (line.startsWith(L("COMMENT"))) {
        runComment();
    } else if (line.startsWith(L("PAUSE"))) {
        runPause();
    } else if (line == L("DO")) {
        // DO runs once per block: LOOP jumps back to its index, and runLine then moves on to the
        // line after it, so entering from outside makes the pass 1.
        isInLoop = true;
        run.loopStartLine = run.i;
        run.loopPass = toInt16(run.loopPass + 1.0);
    } else if (line.startsWith(L("LOOP"))) {
        runLoop();
    } else if (line.startsWith(L("SCANLVLUPPL"))) {
        return measure(MeasuringRow::ScanUpperLimit, false);
    } else if (line.startsWith(L("AVGCOUNT"))) {
        return measure(MeasuringRow::AverageCount, false);
    } else if (line.startsWith(L("SCANLVLLOWL"))) {
        return measure(MeasuringRow::ScanLowerLimit, false);
    } else if (line.startsWith(L("SCANSTART"))) {
        return measure(MeasuringRow::ScanStart, true);
    } else if (line.startsWith(L("SCANSTEP"))) {
        return measure(MeasuringRow::ScanStep, true);
    } else if (line.startsWith(L("SCANSTOP"))) {
        return measure(MeasuringRow::ScanStop, true);
    } else if (line.startsWith(L("LOADTRACE"))) {
        return measure(MeasuringRow::LoadTrace, false);
    } else if (line.startsWith(L("SAVESCREEN"))) {
        return measure(MeasuringRow::SaveScreen, false);
    }
    return LineEnd::Next;
}

// The instrument check comes first, and its abort leaves the run. With no measurements object set
// the row is skipped, and only RowOutcome::EndRun from the row leaves.
ScriptInterpreter::LineEnd ScriptInterpreter::measure(MeasuringRow row, bool needsInstrument)
{
    if (needsInstrument && !instrumentReady())
        return LineEnd::Leave;
    if (!m_measurements)
        return LineEnd::Next;
    return m_measurements->runRow(row, *this) == RowOutcome::EndRun ? LineEnd::Leave : LineEnd::Next;
}

void ScriptInterpreter::runQuery()
{
    QString query = argument(L("GET"));
    if (!Q7Parser::CheckCommandSyntax(query))
        return;
    // A failed exchange has been reported by the protocol layer; an earlier
    // answer must not be filed under this line's key.
    lastAnswer.clear();
    QString answer;
    if (!KVXBas::SendGetCommand(query, answer))
        return;
    // Commas become semicolons, so "1,2" is stored as "1;2"; the key is the line as written.
    answer.replace(QLatin1Char(','), QLatin1Char(';'));
    lastAnswer = answer;
    saveValue(m_entry, answer);
}

// The line is upper-cased, so the box shows upper-case text; each CRLF becomes a line break, and
// blanks at both ends of the whole text go.
void ScriptInterpreter::showDialogLine()
{
    QString text = argument(L("SHOWDIALOG"));
    text.replace(L("CRLF"), L("\r\n"));
    platform::showMessageBox(vb::Trim(text), platform::MsgIcon::None, platform::MsgButtons::OK);
}

// The text is the upper-cased rest of the line. With " I " in it, every " I " is removed and the
// rest is saved under "loopcount" after the pass: pass 3 of "COMMENT I READY" saves "3; READY".
// "COMMENT I" alone has no blank after the I, so it goes to "comment" as "I".
void ScriptInterpreter::runComment()
{
    const QString keyword = L("COMMENT");
    QString text = m_line.mid(keyword.size());
    if (text.contains(L(" I "))) {
        text.remove(L(" I "));
        saveValue(L("loopcount"), QString::number(run.loopPass) + L("; ") + vb::Trim(text));
    } else {
        saveValue(L("comment"), vb::Trim(text));
    }
}

void ScriptInterpreter::runPause()
{
    // Zero or no number waits for OK instead of a time; "PAUSE 2.5" waits 2500 ms and ends early
    // at Stop.
    const double seconds = readNumber(argument(L("PAUSE")).replace(QLatin1Char('.'), QLatin1Char(',')));
    KVX3Variables::Settings.StopWatch.Reset();
    if (seconds == 0) {
        platform::showMessageBox(L("Press OK to continue"), platform::MsgIcon::Information, platform::MsgButtons::OK);
        return;
    }
    // Exchanges run by pumped events restart the shared stopwatch, so the
    // pause keeps its own time.
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        platform::sleepMs(1);
        platform::pumpEvents();
        if (!continue_)
            break;
    } while (double(elapsed.elapsed()) <= seconds * 1000);
}

// LOOP n runs the block n times: after DO sets pass 1, LOOP 3 goes back at passes 1 and 2 and
// leaves at 3. LOOP 0, or no number, leaves at once after one pass, and a negative count loops
// until Stop.
void ScriptInterpreter::runLoop()
{
    const qint16 count = toInt16(readNumber(argument(L("LOOP"))));
    if (count < 0) {
        run.i = run.loopStartLine;
    } else if (run.loopPass >= count) {
        isInLoop = false;
        run.loopPass = 0;
        hasFileNameTemplate = false;
    } else {
        run.i = run.loopStartLine;
        run.loopPass = toInt16(run.loopPass + 1.0);
    }
}
