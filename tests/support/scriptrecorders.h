#pragma once
// Stand-ins around the script interpreter, so that it runs without windows:
// a script window (list, options, buttons, pointer) whose Step and Save
// boxes run the interpreter's change handlers as the real boxes do, a front
// panel that records every routine called and holds the state the scripts
// read, and measuring rows that record each call. GUI thread only.
#include "automation/ScriptHost.h"
#include "automation/ScriptMeasurements.h"

#include <QList>
#include <QMap>
#include <QQueue>
#include <QStringList>
#include <functional>

class ScriptInterpreter;

namespace testsupport {

class FakeScriptHost : public ScriptHost {
public:
    // Receives the Step and Save handlers; may be set after construction.
    ScriptInterpreter* interpreter = nullptr;
    QStringList entries;
    QString folder;
    QMap<Option, bool> options;
    QMap<Button, bool> visible{{Button::Execute, true}, {Button::Next, false}, {Button::Stop, false}};
    QMap<Button, bool> enabled{{Button::Execute, true}, {Button::Next, true}, {Button::Stop, true}};
    int selected = -1;
    bool busy = false;

    int entryCount() const override { return int(entries.size()); }
    QString entry(int index) const override { return entries.value(index); }
    void selectEntry(int index) override { selected = index; }
    bool option(Option option) const override { return options.value(option, false); }
    void setOption(Option option, bool checked) override;
    void setButtonVisible(Button button, bool on) override { visible[button] = on; }
    void setButtonEnabled(Button button, bool on) override { enabled[button] = on; }
    void setBusyPointer(bool on) override { busy = on; }
    QString scriptFolder() const override { return folder; }
};

class RecordingScriptPanel : public ScriptFrontPanel {
public:
    bool connected = true;
    bool recordData = false;
    qint32 yVector = 0;
    QString dialogFileName;
    bool waterfallClearEnabled = true;
    bool waterfallShown = false;
    // Results of ReadSingleTrace2 in order; true when empty.
    QQueue<bool> readResults;
    // Every routine as called, e.g. "ReadSingleTrace2(0,0,0,0,0)".
    QStringList calls;
    // Called by PlaySingleButton_Click (to act while the run waits).
    std::function<void()> onSingleView;

    bool isConnected() const override { return connected; }
    bool recordDataFlag() const override { return recordData; }
    void setRecordDataFlag(bool on) override { recordData = on; }
    qint32 yVectorVal() const override { return yVector; }
    void setYVectorVal(qint32 row) override { yVector = row; }
    void setDialogFileName(const QString& name) override { dialogFileName = name; }
    void PlaySingleButton_Click() override;
    bool ReadSingleTrace2(bool readFreq, bool readSpan, bool readRefLevel, bool readRange,
                          bool readTraceDet) override;
    void SaveCurrentView_Click() override { calls.append(QStringLiteral("SaveCurrentView_Click")); }
    void LoadTheData(const QString& text, const QString& fileDateText, qint32 startRow) override;
    void LoadTheDataForOlderVersions(const QString& text) override;
    QString saveGraphImage(const QString& path) override;
    void clearWaterfall() override { calls.append(QStringLiteral("clearWaterfall")); }
    void showWaterfall() override;
    void hideWaterfall() override;
    void setWaterfallClearEnabled(bool on) override { waterfallClearEnabled = on; }
    void recordExtTrigger(qint32 timeoutSeconds) override;
};

class RecordingMeasurements : public ScriptMeasurements {
public:
    struct Call {
        MeasuringRow row;
        QString line;
        QString entry;
    };
    QList<Call> calls;
    // Runs for each row after it is recorded; its outcome is the row's.
    std::function<RowOutcome(MeasuringRow, ScriptInterpreter&)> onRow;

    RowOutcome runRow(MeasuringRow row, ScriptInterpreter& run) override;
};

// The row's name as the dispatch table calls it ("Sweep", "ScanStop", ...).
QString measuringRowName(MeasuringRow row);

}  // namespace testsupport
