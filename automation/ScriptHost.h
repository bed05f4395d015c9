#pragma once
// What the script interpreter uses of the windows around it, so that it runs
// without them in tests: the script window's list, options, buttons and
// pointer (ScriptHost), the front panel (ScriptFrontPanel) and the statistics
// window (ScriptStatisticsWindow). GUI thread only.
#include <QString>
#include <QtGlobal>

class ScriptHost {
public:
    enum class Option { Waterfall, Step, Save, GetSweep };
    enum class Button { Execute, Next, Stop };

    virtual ~ScriptHost() = default;

    // The command list; entry() gives "" past the end (the list may change
    // while a run reads it).
    virtual int entryCount() const = 0;
    virtual QString entry(int index) const = 0;
    virtual void selectEntry(int index) = 0;

    // Setting an option to a value it does not hold runs its change handler
    // (the interpreter's chkStep_Click / chkSave_Click for Step and Save).
    virtual bool option(Option option) const = 0;
    virtual void setOption(Option option, bool checked) = 0;

    virtual void setButtonVisible(Button button, bool visible) = 0;
    virtual void setButtonEnabled(Button button, bool enabled) = 0;

    // The hourglass over the script window while a line runs.
    virtual void setBusyPointer(bool busy) = 0;

    // The folder relative file names of a script are taken against: the
    // loaded script's folder, or the script folder when none is loaded.
    virtual QString scriptFolder() const = 0;
};

class ScriptFrontPanel {
public:
    virtual ~ScriptFrontPanel() = default;

    virtual bool isConnected() const = 0;
    virtual bool recordDataFlag() const = 0;
    virtual void setRecordDataFlag(bool on) = 0;
    // The waterfall row of the next trace read.
    virtual qint32 yVectorVal() const = 0;
    virtual void setYVectorVal(qint32 row) = 0;
    // The name the front panel's file dialog proposes next.
    virtual void setDialogFileName(const QString& name) = 0;

    virtual void PlaySingleButton_Click() = 0;
    virtual bool ReadSingleTrace2(bool readFreq, bool readSpan, bool readRefLevel, bool readRange,
                                  bool readTraceDet) = 0;
    virtual void SaveCurrentView_Click() = 0;
    virtual void LoadTheData(const QString& text, const QString& fileDateText, qint32 startRow) = 0;
    virtual void LoadTheDataForOlderVersions(const QString& text) = 0;
    // Writes the trace graph's picture (Windows metafile) to path; "" or the
    // file error's text.
    virtual QString saveGraphImage(const QString& path) = 0;

    // The waterfall window: its graph emptied, shown modeless, hidden, and
    // its Clear menu entry.
    virtual void clearWaterfall() = 0;
    virtual void showWaterfall() = 0;
    virtual void hideWaterfall() = 0;
    virtual void setWaterfallClearEnabled(bool enabled) = 0;

    // A triggered recording from a script: arms the instrument and waits up
    // to timeoutSeconds for the external trigger.
    virtual void recordExtTrigger(qint32 timeoutSeconds) = 0;
};

// The statistics window as the run sees it; the default is a window that is
// never visible.
class ScriptStatisticsWindow {
public:
    virtual ~ScriptStatisticsWindow() = default;
    virtual bool isVisible() const { return false; }
    virtual void cmdClear_Click() {}
    virtual void setStopEnabled(bool) {}
    virtual void setExecuteEnabled(bool) {}
};
