#pragma once
// The interpreter of the special-measurement scripts: runs the command list
// of the script window line by line against the instrument (commands,
// settings, queries, comments, pauses, loops, step mode, Stop) and writes
// the results file. The window, the front panel and the statistics window
// are reached through ScriptHost, ScriptFrontPanel and
// ScriptStatisticsWindow; the measuring rows through ScriptMeasurements.
//
// A run is one call of cmdExecute_Click that pumps events after every line
// and in every wait, so Stop, Next and the options work meanwhile; a second
// call while a run is active returns at once. Times in milliseconds,
// frequencies in Hz. GUI thread only.
#include "platform/controls/CommonDialog.h"

#include <QString>
#include <QtGlobal>
#include <vector>

class ScriptFrontPanel;
class ScriptHost;
class ScriptMeasurements;
class ScriptStatisticsWindow;
enum class MeasuringRow;

// What lives for one run: every value starts at 0, empty or false when a
// run starts.
struct ScriptRunState {
    // Index of the line running (0-based into the list) and the last index,
    // fixed when the run starts. A row that sets i makes the run go on with
    // line i + 1.
    qint16 i = 0;
    qint16 n = 0;
    // DO..LOOP: the DO line's index and the pass number (1 in the first
    // pass, 0 outside a block).
    qint16 loopStartLine = 0;
    qint16 loopPass = 0;
    // The frequency scan: current frequency and step (Hz), the SCANSTEP
    // line's index, the level limits (the instrument's level unit).
    double scanStart = 0;
    double scanStep = 0;
    qint16 scanStepLine = 0;
    double scanUpperLimit = 0;
    double scanLowerLimit = 0;
    bool scanUpperOn = false;
    bool scanLowerOn = false;
    // Waterfall row of loaded traces.
    qint16 loadedTraceRow = 0;
};

class ScriptInterpreter {
public:
    ScriptInterpreter(ScriptHost& host, ScriptFrontPanel& frontPanel);
    ~ScriptInterpreter();
    ScriptInterpreter(const ScriptInterpreter&) = delete;
    ScriptInterpreter& operator=(const ScriptInterpreter&) = delete;

    // Not owned; nullptr: a matched measuring row does nothing, and the
    // statistics window is never visible.
    void setMeasurements(ScriptMeasurements* measurements);
    void setStatistics(ScriptStatisticsWindow* statistics);

    ScriptHost& host() { return m_host; }
    ScriptFrontPanel& frontPanel() { return m_frontPanel; }
    ScriptStatisticsWindow& statistics();

    // --- The run ---
    void cmdExecute_Click();
    void cmdStop_Click();
    void cmdNext_Click();
    // The Step Mode and Save Results boxes changed to checked.
    void chkStep_Click(bool checked);
    void chkSave_Click(bool checked);
    // A run is active (cmdExecute_Click has not returned).
    bool running() const { return m_running; }
    // The state below back to a fresh window's (not during a run).
    void resetWindowState();

    // The line running: normalised (upper case, blanks stripped at both
    // ends) and as written in the list.
    const QString& currentLine() const { return m_line; }
    const QString& currentEntry() const { return m_entry; }
    // The normalised line without the keyword at its start, blanks stripped.
    QString argument(const QString& keyword) const;
    // A file name from the line as written, keeping its case: the first
    // keyword removed regardless of case, blanks stripped, "\" read as a
    // folder separator, made absolute against the script's folder. "" when
    // the line names no file.
    QString fileNameArgument(const QString& keyword) const;

    // --- Results file ---
    // Appends one line (key, value) to the results file.
    void saveValue(const QString& command, const QString& Answer);
    // Expands "*" in DataFileNameSpec and remembers the template; with
    // returnTemplate, templ receives it when neither text nor templ is given.
    void BuildOutputFileName(qint16 index, bool returnTemplate, const QString& text, QString& templ);
    void RestoreOutputFileName();

    // --- Shared helpers of the script lines ---
    // Upper case that keeps every character whose upper case is not one
    // Windows-1252 character ("µ", "ß", "ÿ" stay).
    static QString upperCase(const QString& text);
    // The leading number of a text, "," or "." as the decimal mark, 0 when
    // none.
    static double readNumber(const QString& text);
    // Rounded halves to even; out of range throws platform::AppError
    // ("Overflow").
    static qint16 toInt16(double value);
    static qint32 toInt32(double value);
    // Removes the blanks of the file-name part of a path; folders keep theirs.
    static QString removeBlanksFromFileName(const QString& path);

    // --- State shared with the window, the front panel and the rows ---
    // The run may go on; cleared by cmdStop_Click.
    bool continue_ = false;
    bool isStepMode = false;
    // Results file name or template ("*" expanded per value); absolute.
    QString DataFileNameSpec;
    // Complex-trace measurements since the statistics were last cleared.
    qint16 ctraceMeasurementNo = 0;
    // Next has released the next line; kept between runs.
    bool stepReleased = false;
    // No more questions about a missing results file in this run.
    bool skipFileQuestion = false;
    // DataFileNameSpec is a template that RestoreOutputFileName puts back.
    bool hasFileNameTemplate = false;
    QString fileNameTemplate;
    bool isInLoop = false;
    ScriptRunState run;
    // The last query answer of the run.
    QString lastAnswer;
    // Mean level and phase of each pass of the complex-trace measurement
    // (pass k at index k - 1).
    std::vector<double> passLevels;
    std::vector<double> passPhases;
    // The script window's file dialog.
    CommonDialog CommonDialog1;

private:
    // What the run does after a line.
    enum class LineEnd { Next, Leave };
    LineEnd runLine();
    LineEnd dispatch();
    // false after the not-connected abort.
    bool instrumentReady();
    LineEnd measure(MeasuringRow row, bool needsInstrument);
    void runQuery();
    void runComment();
    void runPause();
    void runLoop();
    void showDialogLine();
    void startRun();
    void endRun();
    // Every way out of a run: no muted instrument errors left behind, the
    // waterfall's Clear entry and the pointer back.
    void leaveRun();
    void selectCommandLine(qint16 index);
    void showStepButtons(bool stepMode);
    // Step mode and the buttons as the Step Mode box says.
    void syncStepMode();
    // The first failed write of a run is shown; the rest stay quiet.
    void reportWriteFailure(const QString& path, const QString& error);

    ScriptHost& m_host;
    ScriptFrontPanel& m_frontPanel;
    ScriptMeasurements* m_measurements = nullptr;
    ScriptStatisticsWindow* m_statistics = nullptr;
    bool m_running = false;
    bool m_writeFailureShown = false;
    QString m_line;
    QString m_entry;
};
