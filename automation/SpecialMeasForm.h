#pragma once
// The special-measurement window: opens a script from the "specialMeas"
// folder, shows its lines, holds the run options, runs, steps and stops it
// through the script interpreter, chooses the results file and opens the
// script editor. The front panel reads its waterfall option, its
// results-file name and its speed slider (0 to 10, start 0: one second
// between played traces).
//
// One instance, created hidden on first use; reading its members never
// shows it. The close box only hides it (a run may execute inside one of its
// handlers); the next opening after that starts from the load state unless a
// run is still active. GUI thread only.
#include "automation/ScriptHost.h"

#include <QString>
#include <QWidget>
#include <memory>

class ControllerScriptPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;
class ScriptInterpreter;
class ScriptMeasurements;
class ScriptStatisticsWindow;

class SpecialMeasForm : public QWidget, public ScriptHost {
    Q_OBJECT
    std::unique_ptr<ControllerScriptPanel> m_panel;
    std::unique_ptr<ScriptInterpreter> m_interpreter;

public:
    explicit SpecialMeasForm(QWidget* parent = nullptr);
    ~SpecialMeasForm() override;

    ScriptInterpreter& interpreter() { return *m_interpreter; }
    // Not owned; nullptr: none (see ScriptInterpreter).
    void setMeasurements(ScriptMeasurements* measurements);
    void setStatistics(ScriptStatisticsWindow* statistics);

    // Results file of the special measurements (the interpreter's).
    QString& DataFileNameSpec;
    // Full path of the loaded script, and the file the editor edits.
    QString currFileName;
    QString CurrScriptFile;

    QListWidget* lstCommands = nullptr;
    QPushButton* cmdOpenCommandsFile = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdExecute = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdStop = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    // Checked: the special measurements keep the waterfall history.
    QCheckBox* chkWaterfall = nullptr;
    QCheckBox* chkStep = nullptr;
    QCheckBox* chkSave = nullptr;
    QCheckBox* chkGetSweep = nullptr;
    QSlider* sldSpeed = nullptr;
    QComboBox* cmboSpecialMeasList = nullptr;
    QLabel* Label1 = nullptr;

    void Form_Load();
    void Form_Unload() {}
    void cmdOpenCommandsFile_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void cmdExecute_Click();
    void cmdStop_Click();
    void cmdNext_Click();
    // The list from a script's text: pieces split at any line end, blank
    // ones left out, the others as written.
    void FillCommandList(const QString& text);
    // The list from currFileName after editing.
    void ReloadCommands();
    // The reload's split: at every CR and every LF, empty pieces skipped,
    // blank-only ones kept.
    static QStringList ParseCommandLines(const QString& text);
    void ShowHelpTopic(qint32 contextId);

    // ScriptHost
    int entryCount() const override;
    QString entry(int index) const override;
    void selectEntry(int index) override;
    bool option(Option option) const override;
    void setOption(Option option, bool checked) override;
    void setButtonVisible(Button button, bool visible) override;
    void setButtonEnabled(Button button, bool enabled) override;
    void setBusyPointer(bool busy) override;
    QString scriptFolder() const override;

protected:
    // The window is no longer open, whichever way it was closed.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    QCheckBox* box(Option option) const;
    QPushButton* button(Button button) const;
    // Back to a freshly created window's state (after the close box).
    void resetToLoadState();
    bool m_closed = false;
};

SpecialMeasForm& specialMeasForm();
bool specialMeasFormExists();
