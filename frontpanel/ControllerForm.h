#pragma once
// The front panel window: the program's start-up window and the only one
// that stays open all the time. Its public state (ControllerFormState) is the
// shared state of the whole program; other modules read and write it, and
// the controls below, by name:
//
//     controllerForm().isConnected = true;
//     if (controllerForm().ConnectionState == ControllerForm::TCPCON) ...
//     controllerForm().DebugTextBox->setPlainText(...);
//
// The window exists once: controllerForm() creates it, hidden, on first use
// (a QApplication must exist), and it is destroyed with the application.
// Reading or writing its state never shows it; Form_Load runs the start-up.
// Control arrays hold indexes 0 to 4. Colours are blue-green-red numbers.
// GUI thread only.
//
// Who owns which handlers of this window (each concern's handlers live in a
// file of the folder that owns it; the controls stay here):
// - menus/: the hard keys, measurement-mode keys, soft-key panel and marker
//   keys (menus/SoftKeyPanel.cpp and the menu files beside it);
// - link/: the connection handlers (Connection menu, remote/local toggle),
//   written against the link's own interfaces (KVXBasFrontPanel in
//   link/KVXBas.h, KVXBasLinkBar in link/ConnectionHandlers.h), which this
//   window implements: the link never includes this header;
// - frontpanel/: start-up, shutdown, help, the Utility menu, the trace view
//   and graph handlers;
// - automation/: the special measurements, recording and scripts, which
//   this window reaches only through MeasurementWindows
//   (frontpanel/MeasurementWindows.h); automation/ implements and registers
//   it, and this folder includes nothing of automation/.
// The widget members below are grouped by the same owners.
#include "frontpanel/ControllerFormState.h"
#include "frontpanel/TraceFileFormat.h"
#include "frontpanel/TraceReadState.h"
#include "link/ConnectionHandlers.h"
#include "link/ConnectionPanel.h"
#include "platform/controls/CommonDialog.h"

#include <QMainWindow>
#include <array>
#include <functional>

class CWGraph;
class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace platform {
class LockableComboBox;
class SocketControl;
class TimerObject;
}  // namespace platform

class TraceRecorder;

class ControllerForm : public QMainWindow,
                       public ControllerFormState,
                       public TraceReadState,
                       public KVXBasFrontPanel,
                       public KVXBasLinkBar,
                       public ConnectionPanel {
    Q_OBJECT
public:
    explicit ControllerForm(QWidget* parent = nullptr);
    ~ControllerForm() override;

    // Puts every state variable back to its start value (for tests).
    void resetState();

    // What the protocol layer uses of the window.
    KVXBasPanelState& linkState() override { return *this; }
    void showDebugLine(const QString& text) override;
    void setBusyPointer(bool busy) override;
    // What the link's connection handlers use of the window.
    QString remoteLocalCaption() const override;
    void setRemoteLocalCaption(const QString& caption) override;

    // What the connection sequences use of the window
    // (ControllerFormConnection.cpp).
    qint16 openMenu() const override { return State; }
    void setOpenMenu(qint16 menuId) override { State = menuId; }
    qint16 instrumentMode() const override { return InstrumentMode; }
    void setInstrumentMode(qint16 mode) override { InstrumentMode = mode; }
    bool immediateConnect() const override { return immConnectState; }
    void setImmediateConnect(bool on) override { immConnectState = on; }
    void hideImmediateConnect() override;
    bool continuousViewRunning() const override { return ContinuosLoopActive; }
    void setSingleSweepMode(bool on) override { SingleSweepModeActive = on; }
    void startClock() override;
    void stopClock() override;
    void showClockZero() override;
    void deselectModeOptions() override;
    void checkModeOption(qint16 mode) override;
    void setCenterLabel(const QString& text) override;
    void setSpanLabel(const QString& text) override;
    void showConnected() override;
    void setConnectedMenus(bool connected) override;
    void fillFrequencyFields() override { FillTextFields(QStringLiteral("FREQ")); }
    void hideOnlinePicture() override;
    void showDisconnected() override;
    void setButtonsStatus(qint16 menuId) override { SetButtonsStatus(menuId); }
    void readFirstTrace() override;

    // The first trace read after a connection: a refresh without queries.
    // Counted for the connection tests.
    int firstTraceReads() const { return m_firstTraceReads; }

    // --- Trace reads and the continuous view (ControllerFormTrace.cpp,
    // ControllerFormContinuous.cpp) ---
    // Reads one trace (or, in the power menus, the power values).
    void PlaySingleButton_Click();
    // Full read: every displayed setting, then the trace.
    bool ReadSingleTrace();
    // Refresh: the flagged settings, then the trace.
    bool ReadSingleTrace2(bool ReadFreq, bool ReadSpan, bool ReadRefLevel, bool ReadRange, bool ReadTraceDet);
    bool ReadTraceData();
    // mode "PowerSensor" or "TDMAPower"; index of the soft box.
    void ReadPowerValues(const QString& mode, int index);
    void SetTraceScale();
    // Scales the trace read into display values and waterfall colours;
    // false when a value would not be a finite number.
    bool CalculateData();
    // XVector from TraceStart by step, YVector all YVectorVal (602 points).
    void FillLoadedXValues(double step);
    void PlayContinuousButton_Click();
    void RunContinuousView();
    void StopButton_Click();
    void SetPlayState(bool flag) { STOPFlag = flag; }
    // Replaces the trace file writer as the receiver of every trace read
    // while recording (nullptr: the writer, saveRecordedView). Not owned.
    void setTraceRecorder(TraceRecorder* recorder) { m_traceRecorder = recorder; }
    TraceRecorder* traceRecorder() const { return m_traceRecorder; }

    // --- Trace graph (ControllerFormGraph.cpp) ---
    void setGraphAxes(double xAxisMin, double xAxisMax, double refLvlVal, quint8 rangeVal, bool calculateRange);
    void setGraphXAxis(double xAxisMinL, double xAxisMaxL);
    void setGraphYAxis(double refLvlVal, quint8 rangeVal, bool calculateRange);
    void Set3DLevelAxisFormat();
    void LimitWaterfallPlots();
    // Draws the trace read (auto peak or normal) in both graphs.
    void DisplayDataOnGraph(double xAxisMin, double xAxisMax, double DivCoeff);
    // The trigger line at YCoord percent of the display height.
    void SetAnnotation(qint16 YCoord);
    // "Hz", "s" in zero span, "m" in distance-to-fault mode.
    QString GetDimension() const;
    void cmdZoom_Click();
    void cmd3D_Click();
    void CWGraph1_MouseUp();
    void CWGraph1_PlotMouseMove(double xData, double yData);

    // --- Start-up, clock, help, Utility menu, shutdown (frontpanel/) ---
    void Form_Load();
    void StartAsServer();
    void ShowHelpTopic(qint32 contextId);
    void HelpHelp_Click();
    void About_Click();
    void UpNow_Timer();
    void ExitObject_Click();
    void Form_Unload();
    void UtilityGraphSettings_Click();
    void UtilityServer_Click();
    void UtilityStartup_Click();
    void UtilityTrouble_Click();
    // The graph's key-down event: F1 opens the front panel's help topic.
    void CWGraph1_KeyDown(int keyCode, int shift);

    // --- File menu: trace files, power log, graph image (frontpanel/) ---
    void SaveCurrentView_Click();
    // "trace" or "power" (exact); other kinds do nothing.
    void SaveView(const QString& kind);
    void SaveTraceView(bool withHeader);
    void savePowerValues();
    void RecordData_Click();
    void ReadTriggerSource();
    void MenuFileSaveImage_Click();
    void DelLogFile_Click();
    void LoadData_Click();
    // Loads a trace file's text (";" already turned into CR) and plays its
    // traces back from waterfall row startRow (0 clears the waterfall).
    void LoadTheData(const QString& text, const QString& fileDateText, qint32 startRow);
    void LoadTheDataForOlderVersions(const QString& text);
    // Hooks of the trace reads: the last trace read, as the trace file
    // takes it; and the save after each trace while RecordDataFlag is set,
    // which always appends to DataFileName.
    void setTraceForFile(const TraceFile::TraceForFile& trace) { m_traceForFile = trace; }
    const TraceFile::TraceForFile& traceForFile() const { return m_traceForFile; }
    void saveRecordedView();
    // A file playback is running.
    bool playbackRunning() const { return m_playbackRunning; }
    // Load Data is available unless a playback, the continuous view or a
    // recording runs; whoever starts or ends one of those calls this.
    void updateLoadDataEnabled();

    // --- Connection handlers (link/ConnectionHandlers.cpp) ---
    void Disconnect_Click() { ConnectionHandlers::Disconnect_Click(); }
    void OnOffButton_Click() { ConnectionHandlers::OnOffButton_Click(*this); }

    // --- Entries into the special measurements (MeasurementWindows) ---
    void cmdSpecial_Click();

    // --- Soft-key panel services used at start-up and by the menus (menus/) ---
    // Soft key index red, the others the button face.
    void SetSoftButtonsColor(int index);
    // "gray" button face, "red" 255, "green" 49152; other words do nothing.
    void SetButtonColor(int index, const QString& colour);
    // Resets the panel, then lays it out for a menu id (frames, boxes, lists
    // and their entries, locks and the layout's key marks); 0, MEAS_TRD and
    // MEAS_LLINES get the reset only. Remembers the last id laid out.
    void SetTextFieldsAndFrames(qint16 tempState);
    qint16 lastLaidOutMenu() const { return m_lastLaidOutMenu; }
    // Every hard key on its resting picture, then the key of tempState's
    // menu on its active one.
    void SetButtonsStatus(qint16 tempState);
    // Puts the settings record on the panel for a menu name ("FREQ", "SPAN",
    // "AMPT", "BW", "SWEEP", "TRACE", "MARKER", "MEAS", "CHANNELPOWER",
    // "OCCBANDWIDTH", "TDMAPOWER", "DTF"), asking the instrument on the
    // name's first fill only for what the trace read does not re-read.
    // Remembers the last name filled.
    void FillTextFields(const QString& buttonClicked);
    QString lastFilledMenu() const { return m_lastFilledMenu; }
    // Enters a menu: boxes emptied, State := tempState (the old one kept in
    // PreviousState), key 0 red, every key shown.
    void InitForm(qint16 tempState);
    void SetStates(qint16 oldState, qint16 newState);
    // The panel's resets before each layout.
    void HideChoiceBoxes();
    void UnlockChoiceBoxes();
    void UnlockTextFields();
    void SetSoftBoxesToEditable();
    void SetButtonsActive();
    // Get mode (false) or set mode (true); the menu routines read it here.
    bool panelInSetMode() const;
    void setPanelSetMode(bool on);
    // The soft-key panel's events (index 0 to 4).
    void SoftKey_Click(int index);
    void SoftTextBox_KeyPress(int index, int keyAscii);
    void SoftTextBox_KeyDown(int index, int keyCode, int shift);
    void ChoiceBox_Click(int index);
    void SetOption_Click() {}
    // The hard keys; FrequencyButton_Click and MeasButton_Click are also
    // called from code.
    void FrequencyButton_Click();
    void SpanButton_Click();
    void AmplitudeButton_Click();
    void BWButton_Click();
    void SweepButton_Click();
    void TraceButton_Click();
    void MarkerButton_Click();
    void MeasButton_Click();
    // Queries Command ("PWR", "REFL", "TDMAPWR") and shows the answer with
    // Unit in soft box Index; an unanswered query shows 0 and the unit.
    void ReadValueIntoSoftBox(const QString& command, int index, const QString& unit);
    // A soft key's caption as the code reads it (lines joined by CR LF); the
    // key shows the lines one under the other.
    QString softKeyCaption(int index) const;
    void setSoftKeyCaption(int index, const QString& caption);
    // The user dragged a cursor to (x, y): moves it and rewrites the marker
    // readouts from the cursor positions; no traffic (menus/MarkerKeys.cpp).
    void ShowCursorReadout(int cursorIndex, double x, double y, bool tracking);

    // --- Measurement-mode keys, their option buttons and PRESET (menus/) ---
    // Public: the MEAS menu's mode pick and the option buttons call them.
    void AnalyzerButton_Click();
    void TrackButton_Click();
    void PwrButton_Click();
    void ChnPwrButton_Click();
    void OccBWButton_Click();
    void TDMAButton_Click();
    void DistFaultButton_Click();
    // Runs AnalyzerButton_Click when AnalyzerCheck is checked.
    void AnalyzerCheck_Click();
    void ResetButton_Click();

    // --- Marker switches and keys (menus/MarkerKeys.cpp) ---
    // The check boxes' handlers run on every change of their box, from the
    // user or from code, and act on the box's new state.
    void MarkerCheckBox_Click();
    void DeltaCheckBox_Click();
    void MarkPkButton_Click();
    void NextPeakButton_Click();
    void MinPeakButton_Click();
    void MarkToCentButton_Click();
    void MarkToRefButton_Click();
    // Level of marker 1 in dBm, the base of the delta cursor: set when the
    // marker is switched on and when cursor 1 is dragged.
    double MarkerLevel = 0;

    // Ends the event loop with a code; tests replace it.
    std::function<void(int)> endProgram;

    // Set by "SERVER" start-up when the relay window ended the program:
    // main() then returns without showing the front panel.
    bool endRequested() const { return m_endRequested; }
    void requestEnd() { m_endRequested = true; }
    // The shutdown waits for a running exchange or view loop to return.
    bool shutdownPending() const { return m_shutdownPending; }

    // === Controls whose handlers live in menus/ ===
    // --- Hard keys (pictures from ButtonImage) ---
    QToolButton* FrequencyButton = nullptr;
    QToolButton* SpanButton = nullptr;
    QToolButton* AmplitudeButton = nullptr;
    QToolButton* BWButton = nullptr;
    QToolButton* SweepButton = nullptr;
    QToolButton* TraceButton = nullptr;
    QToolButton* MeasButton = nullptr;
    QToolButton* MarkerButton = nullptr;
    QToolButton* TrackButton = nullptr;

    // --- Measurement-mode keys and their option buttons (one group) ---
    QPushButton* AnalyzerButton = nullptr;
    QPushButton* PwrButton = nullptr;
    QPushButton* ChnPwrButton = nullptr;
    QPushButton* OccBWButton = nullptr;
    QPushButton* TDMAButton = nullptr;
    QPushButton* DistFaultButton = nullptr;
    QRadioButton* AnalyzerCheck = nullptr;
    QRadioButton* TrackingGenCheck = nullptr;
    QRadioButton* PowerSensorCheck = nullptr;
    QRadioButton* ChannelPowerCheck = nullptr;
    QRadioButton* OccBWCheck = nullptr;
    QRadioButton* TDMAPowerCheck = nullptr;
    QRadioButton* DistFaultCheck = nullptr;
    QButtonGroup* modeGroup = nullptr;
    QPushButton* ResetButton = nullptr;

    // --- Soft-key panel ---
    std::array<QPushButton*, 5> SoftKey{};
    std::array<QGroupBox*, 5> SoftFrame{};
    std::array<QLineEdit*, 5> SoftTextBox{};
    std::array<platform::LockableComboBox*, 5> ChoiceBox{};
    // Hidden get/set mode of the panel (exclusive).
    QRadioButton* GetOption = nullptr;
    QRadioButton* SetOption = nullptr;
    // The next key typed into a soft box first empties it (0 or 1).
    qint16 FirstKeyClears = 0;
    QString LastPowerText;
    QString LastReflText;

    // --- Marker keys and readouts ---
    QCheckBox* MarkerCheckBox = nullptr;
    QCheckBox* DeltaCheckBox = nullptr;
    QPushButton* MarkPkButton = nullptr;
    QPushButton* NextPeakButton = nullptr;
    QPushButton* MinPeakButton = nullptr;
    QPushButton* MarkToCentButton = nullptr;
    QPushButton* MarkToRefButton = nullptr;
    QLabel* MarkerLabel = nullptr;
    QLabel* DeltaLabel = nullptr;

    // === Controls whose handlers live in frontpanel/ ===
    // --- Acquisition ---
    QPushButton* PlaySingleButton = nullptr;
    QPushButton* PlayContinuousButton = nullptr;
    QPushButton* StopButton = nullptr;

    // --- Graph ---
    CWGraph* CWGraph1 = nullptr;
    QPushButton* cmdZoom = nullptr;
    QPushButton* cmd3D = nullptr;
    QLabel* CFLabel = nullptr;
    QLabel* SpanLabel = nullptr;

    // --- Clock ---
    QLabel* TimeLabel = nullptr;
    // The one-second clock: 1000 ms, off until start-up.
    platform::TimerObject* UpNow = nullptr;

    // --- File, Utility and Help menus ---
    QMenu* FileMenu = nullptr;
    QAction* SaveCurrentView = nullptr;
    QAction* MenuFileSaveImage = nullptr;
    QAction* RecordData = nullptr;
    QAction* LoadData = nullptr;
    QAction* DelLogFile = nullptr;
    QAction* ExitObject = nullptr;
    QMenu* Utility = nullptr;
    QAction* SetDevice = nullptr;
    QAction* UtilityTrouble = nullptr;
    QAction* UtilityGraphSettings = nullptr;
    QAction* UtilityServer = nullptr;
    QAction* UtilityStartup = nullptr;
    QMenu* Help = nullptr;
    QAction* HelpHelp = nullptr;
    QAction* About = nullptr;

    // === Controls whose handlers live in link/ ===
    // --- Link bar ---
    QPushButton* ImmConnect = nullptr;
    QPushButton* OnOffButton = nullptr;
    QPushButton* LocalButton = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* ConnectedPic = nullptr;
    QLabel* Picture3 = nullptr;
    // The TCP client link to a relay server; the protocol layer uses it.
    platform::SocketControl* TCPSocket = nullptr;

    // --- Connection menu ---
    QMenu* Connection = nullptr;
    QAction* Direct = nullptr;
    QAction* Modem = nullptr;
    QAction* GSM = nullptr;
    QAction* ModemToGSM = nullptr;
    QAction* GSMToModem = nullptr;
    QAction* TCPConnection = nullptr;
    QAction* Disconnect = nullptr;

    // --- Manual command terminal ---
    QGroupBox* ManualCommandFrame = nullptr;
    QLineEdit* ManualCommandText = nullptr;
    QPushButton* SendButton = nullptr;
    QLineEdit* ManualCommandTextAnsw = nullptr;
    QPlainTextEdit* DebugTextBox = nullptr;

    // === Controls that open the special measurements ===
    QPushButton* cmdSpecial = nullptr;

    // === Shared ===
    CommonDialog CommonDialog1;

    // The controls whose F1 opens the front panel's help topic, a soft key
    // for each index (the graph answers through its own key-down event).
    QList<QWidget*> helpKeyControls() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Wires the hard keys and the soft-key panel (menus/).
    void connectMenuHandlers();
    // Wires the mode keys, their option buttons and PRESET (menus/).
    void connectModeHandlers();
    // An option button of modeGroup (id: its mode) changed its check.
    void modeOptionToggled(int id, bool checked);

    // Wires the marker check boxes and keys (menus/).
    void connectMarkerHandlers();
    // The shared steps of the five marker keys (menus/MarkerKeys.cpp).
    void runMarkerKey(int key);
    void ShowAllSoftKeys();
    // The shared sequence of the hard keys (menus/).
    void openHardKeyMenu(qint16 menuId);
    // A hard key's menu laid out as its key press does: soft keys, frames
    // and the lit hard key, without the key's refusals, queries and fill
    // (menus/).
    void layOutHardKeyMenu(qint16 menuId);
    void buildControls();
    void buildMenus();
    void connectHandlers();
    void connectConnectionMenu();
    void connectFileMenu();
    void saveTraceFile(bool withHeader, bool append);
    // Shows a file error's text (OK, no icon, the program's title).
    static void reportFileError(const QString& error);
    void setPlaybackMode(bool on);
    QWidget* buildSoftKeyPanel();
    QWidget* buildKeyColumn();
    QWidget* buildLinkBar();
    // Asks the closing question; true when the user wants to close.
    bool askClose();
    // The shutdown after Yes; defers itself while an exchange or loop runs.
    void runShutdown();
    void finishShutdown();
    bool waitPending() const;

    qint16 m_lastLaidOutMenu = 0;
    int m_firstTraceReads = 0;
    TraceRecorder* m_traceRecorder = nullptr;
    void connectTraceHandlers();
    // The end of every read that failed on the wire: the single-view
    // button usable again.
    bool traceReadFailed();
    // The "Unsuccessful View" end of both reads (no box on a lost link).
    bool unsuccessfulView();
    // Both reads from step 7 on: axes, scaling, recording, history, drawing.
    bool showTraceRead(bool fullRead);
    // "FREQ" and "SPAN" with their labels.
    bool queryCenter();
    bool querySpan();
    QString m_lastFilledMenu;
    bool m_endRequested = false;
    bool m_shutdownPending = false;
    bool m_shuttingDown = false;
    TraceFile::TraceForFile m_traceForFile;
    bool m_playbackRunning = false;
};

// The one front panel, created hidden on first use.
ControllerForm& controllerForm();
// Whether the front panel has been created.
bool controllerFormExists();
