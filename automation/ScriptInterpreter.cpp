/*
 * Runs the script window's command list. cmdExecute_Click resets the run state in startRun and
 * then calls runLine for each index from 0 to the last. runLine waits for Next in step mode, reads
 * and normalises the entry, skips "#" lines and hands the rest to dispatch. The run ends in endRun
 * unless a line left it, and leaveRun follows a normal end, a leave or an AppError shown in a
 * message box. Stop, Next and the option boxes act on a run in progress through continue_,
 * stepReleased and isStepMode, because every wait pumps events. Conversions outside the qint16 or
 * qint32 range throw the "Overflow" AppError.
 */
#include "automation/ScriptInterpreter.h"

#include "automation/ScriptHost.h"
#include "automation/ScriptMeasurements.h"
#include "link/common/StringOp.h"
#include "platform/apperror.h"
#include "platform/runtime/TextCodec1252.h"
#include "platform/runtime/VbRuntime.h"

#include "frontpanel/FileOps.h"
#include "link/KVX3Variables.h"
#include "platform/messagebox.h"
#include "platform/waits.h"

#include <QDir>
#include <QFileInfo>
#include <limits>

namespace {
const char kSource[] = "SpecialMeasForm";
constexpr qint32 kOverflow = 6;

// A shared default whose isVisible is false and whose other calls do nothing, so statistics()
// always gives an object.
ScriptStatisticsWindow& noStatistics()
{
    static ScriptStatisticsWindow none;
    return none;
}

[[noreturn]] void overflow()
{
    throw platform::AppError(kOverflow, QLatin1String(kSource), QStringLiteral("Overflow"));
}
}  // namespace

ScriptInterpreter::ScriptInterpreter(ScriptHost& host, ScriptFrontPanel& frontPanel)
    : m_host(host), m_frontPanel(frontPanel)
{}

ScriptInterpreter::~ScriptInterpreter() = default;

void ScriptInterpreter::setMeasurements(ScriptMeasurements* measurements) { m_measurements = measurements; }
void ScriptInterpreter::setStatistics(ScriptStatisticsWindow* statistics) { m_statistics = statistics; }

ScriptStatisticsWindow& ScriptInterpreter::statistics() { return m_statistics ? *m_statistics : noStatistics(); }

// The keyword is cut only when the line starts with it; otherwise the whole line is trimmed.
// "PAUSE 3" with "PAUSE" gives "3".
QString ScriptInterpreter::argument(const QString& keyword) const
{
    const QString rest = m_line.startsWith(keyword) ? m_line.mid(keyword.size()) : m_line;
    return vb::Trim(rest);
}

// "saveresults data\run*.txt" with script folder F gives F/data/run*.txt; an absolute name is only
// cleaned.
QString ScriptInterpreter::fileNameArgument(const QString& keyword) const
{
    QString name = vb::Trim(m_entry);
    if (name.startsWith(keyword, Qt::CaseInsensitive))
        name = name.mid(keyword.size());
    name = vb::Trim(name);
    if (name.isEmpty())
        return {};
    // Scripts written on Windows name their files with "\".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(name).isAbsolute())
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(m_host.scriptFolder()).filePath(name));
}

// A character whose upper case is several characters, such as ß to SS, or a character missing from
// Windows-1252, such as µ to Greek capital mu, stays as it is.
QString ScriptInterpreter::upperCase(const QString& text)
{
    QString result = text;
    for (qsizetype k = 0; k < result.size(); ++k) {
        const QChar c = result.at(k);
        const QString upper = QString(c).toUpper();
        if (upper.size() != 1 || upper.at(0) == c)
            continue;
        // A character the code page lacks would be written as "?".
        if (!TextCodec1252::canEncode(upper))
            continue;
        result[k] = upper.at(0);
    }
    return result;
}

double ScriptInterpreter::readNumber(const QString& text) { return StringOp::ParseDouble(text); }

qint16 ScriptInterpreter::toInt16(double value)
{
    const auto v = vb::ToInt16(value);
    // An empty result throws the Overflow AppError.
    if (!v)
        overflow();
    return *v;
}

qint32 ScriptInterpreter::toInt32(double value)
{
    const auto v = vb::ToInt32(value);
    if (!v)
        overflow();
    return *v;
}

// "C:/my data/run 1.txt" becomes "C:/my data/run1.txt"; a path without "/" counts wholly as the
// file name.
QString ScriptInterpreter::removeBlanksFromFileName(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    QString fileName = path.mid(slash + 1);
    fileName.remove(QLatin1Char(' '));
    return path.left(slash + 1) + fileName;
}

void ScriptInterpreter::cmdExecute_Click()
{
    // A second Execute (the statistics window's, or this window's after a
    // Stop while a command still waits) would resume a stopped run.
    if (m_running)
        return;
    m_running = true;
    try {
        startRun();
        bool left = false;
        // After Stop, runLine still advances without running lines, so the run walks to its end
        // and endRun restores the buttons; a LOOP row can move run.i back.
        while (!left && run.i <= run.n)
            left = runLine() == LineEnd::Leave;
        // An abort leaves without the run end.
        if (!left)
            endRun();
    } catch (const platform::AppError& error) {
        platform::showMessageBox(error.description(), platform::MsgIcon::None, platform::MsgButtons::OK);
    }
    leaveRun();
}

void ScriptInterpreter::startRun()
{
    run = ScriptRunState{};
    // A block the last run left open (stopped in it, or no LOOP line) ends
    // with that run.
    isInLoop = false;
    lastAnswer.clear();
    m_writeFailureShown = false;
    m_frontPanel.setYVectorVal(0);
    skipFileQuestion = false;
    isStepMode = m_host.option(ScriptHost::Option::Step);
    showStepButtons(isStepMode);
    m_host.setButtonVisible(ScriptHost::Button::Stop, true);
    m_frontPanel.clearWaterfall();
    if (statistics().isVisible()) {
        statistics().cmdClear_Click();
        statistics().setStopEnabled(true);
    }
    m_frontPanel.setWaterfallClearEnabled(false);
    continue_ = true;
    if (!m_host.option(ScriptHost::Option::Save))
        DataFileNameSpec.clear();
    // With Save checked and no name, the save dialog asks for one. Cancelling unchecks Save, and
    // its handler turns recording on, so recording is set off again after it.
    if (DataFileNameSpec.isEmpty() && m_host.option(ScriptHost::Option::Save)) {
        DataFileNameSpec = FileOps::ShowSaveDataFileDialog(CommonDialog1, 4, QLatin1String(kSource));
        if (DataFileNameSpec.isEmpty()) {
            m_host.setOption(ScriptHost::Option::Save, false);
            m_frontPanel.setRecordDataFlag(false);
        }
    }
    // The template flag starts from the results name this run writes to, as
    // SAVERESULTS sets it; what the last run's rows left is gone.
    hasFileNameTemplate = DataFileNameSpec.contains(QLatin1Char('*'));
    m_host.setButtonEnabled(ScriptHost::Button::Execute, false);
    m_host.selectEntry(0);
    // An empty list gives n = -1, so no line runs; more than 32768 entries throw Overflow.
    run.n = toInt16(m_host.entryCount() - 1);
}

ScriptInterpreter::LineEnd ScriptInterpreter::runLine()
{
    if (isStepMode) {
        // Only events change the two flags.
        while (!stepReleased && continue_)
            platform::pumpEventsFor(100);
    }
    stepReleased = false;
    if (continue_) {
        m_host.setBusyPointer(true);
        platform::pumpEvents();
        m_entry = m_host.entry(run.i);
        m_line = upperCase(vb::Trim(m_entry));
        // A "#" line does nothing and releases the next line, so in step mode one Next runs both
        // it and the line after it.
        if (m_line.startsWith(QLatin1Char('#')))
            stepReleased = true;
        else if (dispatch() == LineEnd::Leave)
            return LineEnd::Leave;
    }
    // The Step Mode box may change during a run; it counts from the next line.
    syncStepMode();
    selectCommandLine(run.i);
    m_host.setBusyPointer(false);
    platform::pumpEvents();
    // Keeps ++run.i from wrapping past the qint16 maximum.
    if (run.i == std::numeric_limits<qint16>::max())
        overflow();
    ++run.i;
    return LineEnd::Next;
}

void ScriptInterpreter::endRun()
{
    m_host.setButtonVisible(ScriptHost::Button::Execute, true);
    m_host.setButtonVisible(ScriptHost::Button::Next, false);
    m_host.setButtonVisible(ScriptHost::Button::Stop, false);
    if (statistics().isVisible())
        statistics().setStopEnabled(false);
    // With the GetSweep option on, the run ends by clicking the front panel's single-play button.
    if (m_host.option(ScriptHost::Option::GetSweep))
        m_frontPanel.PlaySingleButton_Click();
    m_host.setButtonEnabled(ScriptHost::Button::Execute, true);
}

void ScriptInterpreter::leaveRun()
{
    KVX3Variables::Settings.InstrumentErrorsMuted = false;
    m_frontPanel.setWaterfallClearEnabled(true);
    m_host.setBusyPointer(false);
    m_running = false;
}

// When not connected, the message is followed by the Stop handling, so the Leave that comes next
// finds Execute back and Next hidden, since endRun is skipped.
bool ScriptInterpreter::instrumentReady()
{
    if (m_frontPanel.isConnected())
        return true;
    platform::showMessageBox(QStringLiteral("Please connect to the instrument first"), platform::MsgIcon::Information,
                             platform::MsgButtons::OK);
    m_host.setBusyPointer(false);
    platform::pumpEvents();
    cmdStop_Click();
    return false;
}

void ScriptInterpreter::cmdStop_Click()
{
    // Clearing continue_ ends a step wait or a pause and makes runLine skip every remaining line.
    continue_ = false;
    m_host.setButtonVisible(ScriptHost::Button::Execute, true);
    m_host.setButtonEnabled(ScriptHost::Button::Execute, true);
    m_host.setButtonVisible(ScriptHost::Button::Next, false);
    stepReleased = false;
    if (statistics().isVisible()) {
        statistics().setStopEnabled(false);
        statistics().setExecuteEnabled(true);
    }
}

void ScriptInterpreter::cmdNext_Click()
{
    if (isStepMode)
        stepReleased = true;
    syncStepMode();
}

void ScriptInterpreter::syncStepMode()
{
    if (!m_host.option(ScriptHost::Option::Step)) {
        isStepMode = false;
        showStepButtons(false);
        // Setting stepReleased here lets a runLine that is waiting for Next go on.
        stepReleased = true;
    } else {
        isStepMode = true;
        showStepButtons(true);
    }
}

// Unlike startRun, this also drops the results name, its template, the complex-trace count and the
// per-pass values.
void ScriptInterpreter::resetWindowState()
{
    continue_ = false;
    isStepMode = false;
    DataFileNameSpec.clear();
    ctraceMeasurementNo = 0;
    stepReleased = false;
    skipFileQuestion = false;
    hasFileNameTemplate = false;
    fileNameTemplate.clear();
    isInLoop = false;
    run = ScriptRunState{};
    lastAnswer.clear();
    passLevels.clear();
    passPhases.clear();
}

void ScriptInterpreter::chkStep_Click(bool checked) { isStepMode = checked; }

void ScriptInterpreter::chkSave_Click(bool checked)
{
    // Unchecked, every trace read goes to the front panel's recording file.
    if (!checked)
        DataFileNameSpec.clear();
    // Recording to the front panel's file is on exactly when the box is off.
    m_frontPanel.setRecordDataFlag(!checked);
}

void ScriptInterpreter::showStepButtons(bool stepMode)
{
    m_host.setButtonVisible(ScriptHost::Button::Execute, !stepMode);
    m_host.setButtonVisible(ScriptHost::Button::Next, stepMode);
}

// Selects the entry after index, the one the next runLine runs; at the last index the selection
// stays.
void ScriptInterpreter::selectCommandLine(qint16 index)
{
    if (index < m_host.entryCount() - 1)
        m_host.selectEntry(index + 1);
}
