#include "tests/support/scriptrecorders.h"

#include "automation/ScriptInterpreter.h"

namespace testsupport {

void FakeScriptHost::setOption(Option option, bool checked)
{
    // An option never set counts as unchecked. Setting false on a fresh host therefore returns
    // here without calling any handler, like a box whose state does not change.
    if (options.value(option, false) == checked)
        return;
    options[option] = checked;
    // As the real boxes' toggled signals do.
    if (!interpreter)
        return;
    // Only Step and Save have handlers. Any other option is stored and nothing more.
    if (option == Option::Step)
        interpreter->chkStep_Click(checked);
    else if (option == Option::Save)
        interpreter->chkSave_Click(checked);
}

void RecordingScriptPanel::PlaySingleButton_Click()
{
    calls.append(QStringLiteral("PlaySingleButton_Click"));
    // The hook runs after the call is recorded, so it can already see this call in the list.
    if (onSingleView)
        onSingleView();
}

bool RecordingScriptPanel::ReadSingleTrace2(bool readFreq, bool readSpan, bool readRefLevel, bool readRange,
                                            bool readTraceDet)
{
    calls.append(QStringLiteral("ReadSingleTrace2(%1,%2,%3,%4,%5)")
                     .arg(int(readFreq))
                     .arg(int(readSpan))
                     .arg(int(readRefLevel))
                     .arg(int(readRange))
                     .arg(int(readTraceDet)));
    // Queued results are used up one per call. Once the queue is empty, every read succeeds. For
    // example, a queue holding {false} makes the first read fail and every later read pass.
    return readResults.isEmpty() ? true : readResults.dequeue();
}

void RecordingScriptPanel::LoadTheData(const QString& text, const QString& fileDateText, qint32 startRow)
{
    // The recorded form separates text, date text and start row with '|'. For example, text "abc",
    // date "d" and row 3 give LoadTheData(abc|d|3).
    calls.append(QStringLiteral("LoadTheData(%1|%2|%3)").arg(text, fileDateText).arg(startRow));
}

void RecordingScriptPanel::LoadTheDataForOlderVersions(const QString& text)
{
    calls.append(QStringLiteral("LoadTheDataForOlderVersions(%1)").arg(text));
}

QString RecordingScriptPanel::saveGraphImage(const QString& path)
{
    calls.append(QStringLiteral("saveGraphImage(%1)").arg(path));
    // Returns an empty string for any path; no image is written.
    return {};
}

void RecordingScriptPanel::showWaterfall()
{
    waterfallShown = true;
    calls.append(QStringLiteral("showWaterfall"));
}

void RecordingScriptPanel::hideWaterfall()
{
    waterfallShown = false;
    calls.append(QStringLiteral("hideWaterfall"));
}

void RecordingScriptPanel::recordExtTrigger(qint32 timeoutSeconds)
{
    calls.append(QStringLiteral("recordExtTrigger(%1)").arg(timeoutSeconds));
}

RowOutcome RecordingMeasurements::runRow(MeasuringRow row, ScriptInterpreter& run)
{
    // The line and entry are read here, before onRow runs. They show where the interpreter stood
    // when it reached this row, even if the hook moves it on.
    calls.append({row, run.currentLine(), run.currentEntry()});
    // With no hook set, every row lets the run continue.
    return onRow ? onRow(row, run) : RowOutcome::Continue;
}

QString measuringRowName(MeasuringRow row)
{
    switch (row) {
    case MeasuringRow::ComplexTrace:
        return QStringLiteral("ComplexTrace");
    case MeasuringRow::Sweep:
        return QStringLiteral("Sweep");
    case MeasuringRow::QuickSweep:
        return QStringLiteral("QuickSweep");
    case MeasuringRow::SaveSweep:
        return QStringLiteral("SaveSweep");
    case MeasuringRow::WaterfallOn:
        return QStringLiteral("WaterfallOn");
    case MeasuringRow::WaterfallOff:
        return QStringLiteral("WaterfallOff");
    case MeasuringRow::AutoRecall:
        return QStringLiteral("AutoRecall");
    case MeasuringRow::ScanUpperLimit:
        return QStringLiteral("ScanUpperLimit");
    case MeasuringRow::AverageCount:
        return QStringLiteral("AverageCount");
    case MeasuringRow::ScanLowerLimit:
        return QStringLiteral("ScanLowerLimit");
    case MeasuringRow::ScanStart:
        return QStringLiteral("ScanStart");
    case MeasuringRow::ScanStep:
        return QStringLiteral("ScanStep");
    case MeasuringRow::ScanStop:
        return QStringLiteral("ScanStop");
    case MeasuringRow::LoadTrace:
        return QStringLiteral("LoadTrace");
    case MeasuringRow::SaveScreen:
        break;
    }
    // SaveScreen falls out of the switch so that every path returns a value. Any value outside the
    // listed enumerators is also named SaveScreen.
    return QStringLiteral("SaveScreen");
}

}  // namespace testsupport
