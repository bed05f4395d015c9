#pragma once
// The help topics of both programs: each window's context id and the controls
// whose F1 opens it. Every window that offers help takes its ids from here,
// and its tests iterate its own rows (selected by folder and window).
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace HelpContextIds {

inline constexpr qint32 FrontPanelHelpMenu = 1110;  // Help > Help, no owner window
inline constexpr qint32 FrontPanel = 2111;
inline constexpr qint32 DeviceChoice = 1112;
inline constexpr qint32 TcpClient = 1113;
inline constexpr qint32 ConnectionWindow = 1113;
inline constexpr qint32 Recording = 1114;
inline constexpr qint32 RelayServer = 3113;
inline constexpr qint32 ScriptWindow = 4111;
inline constexpr qint32 ScriptEditor = 4111;
inline constexpr qint32 Waterfall = 5111;
inline constexpr qint32 EchobenchHelpMenu = 3111;  // Help > Help, the main window as owner
inline constexpr qint32 EchobenchSerial = 3112;
inline constexpr qint32 EchobenchTcp = 3113;

enum class Program { Panelcast, Echobench };

// How a row's topic is asked for.
enum class Trigger {
    HelpMenu,  // a Help menu entry
    F1,  // F1 on one of the row's controls
    F1AnyControl,  // F1 on the row's controls and, through the window's own
                   // key handler, anywhere in the window
};

struct Row {
    qint32 id;
    Program program;
    QString folder;  // source folder that wires the keys
    QString window;  // class of the window
    Trigger trigger;
    QStringList controls;  // controls whose F1 opens the topic (empty for a menu entry)
    bool hasOwner;  // the window passes itself as the owner
    bool opensTopic;  // false where the window's handler opens nothing
};

inline const QList<Row>& Table()
{
    static const QList<Row> rows = {
        {FrontPanelHelpMenu,
         Program::Panelcast,
         QStringLiteral("frontpanel"),
         QStringLiteral("ControllerForm"),
         Trigger::HelpMenu,
         {QStringLiteral("HelpHelp")},
         false,
         true},
        {FrontPanel,
         Program::Panelcast,
         QStringLiteral("frontpanel"),
         QStringLiteral("ControllerForm"),
         Trigger::F1,
         {QStringLiteral("AmplitudeButton"),
          QStringLiteral("AnalyzerButton"),
          QStringLiteral("BWButton"),
          QStringLiteral("ChnPwrButton"),
          QStringLiteral("CWGraph1"),
          QStringLiteral("DeltaCheckBox"),
          QStringLiteral("FrequencyButton"),
          QStringLiteral("MarkerButton"),
          QStringLiteral("MarkerCheckBox"),
          QStringLiteral("MarkPkButton"),
          QStringLiteral("MarkToCentButton"),
          QStringLiteral("MarkToRefButton"),
          QStringLiteral("MeasButton"),
          QStringLiteral("MinPeakButton"),
          QStringLiteral("NextPeakButton"),
          QStringLiteral("OccBWButton"),
          QStringLiteral("PlayContinuousButton"),
          QStringLiteral("PlaySingleButton"),
          QStringLiteral("PwrButton"),
          QStringLiteral("SendButton"),
          QStringLiteral("SoftKey"),
          QStringLiteral("SpanButton"),
          QStringLiteral("SweepButton"),
          QStringLiteral("TDMAButton"),
          QStringLiteral("TraceButton"),
          QStringLiteral("TrackButton")},
         true,
         true},
        // The soft-key panel's value boxes live on the front panel but are
        // wired by the panel's own code.
        {FrontPanel,
         Program::Panelcast,
         QStringLiteral("menus"),
         QStringLiteral("ControllerForm"),
         Trigger::F1,
         {QStringLiteral("SoftTextBox")},
         true,
         true},
        {DeviceChoice,
         Program::Panelcast,
         QStringLiteral("link"),
         QStringLiteral("DevicesChoiceForm"),
         Trigger::F1AnyControl,
         {QStringLiteral("AvailableDevicesChoice"), QStringLiteral("DevicesBaudList"),
          QStringLiteral("DevicesPortList")},
         true,
         true},
        {TcpClient,
         Program::Panelcast,
         QStringLiteral("link"),
         QStringLiteral("TCPConnectionForm"),
         Trigger::F1,
         {QStringLiteral("IPAdressTextBox"), QStringLiteral("RemotePortTextBox")},
         true,
         true},
        {ConnectionWindow,
         Program::Panelcast,
         QStringLiteral("link"),
         QStringLiteral("MainForm"),
         Trigger::F1,
         {QStringLiteral("COMList"), QStringLiteral("BaudList")},
         true,
         true},
        {Recording,
         Program::Panelcast,
         QStringLiteral("automation"),
         QStringLiteral("TimeForm"),
         Trigger::F1,
         {QStringLiteral("TimeIntervalBox")},
         true,
         true},
        {RelayServer,
         Program::Panelcast,
         QStringLiteral("link"),
         QStringLiteral("ServerForm"),
         Trigger::F1AnyControl,
         {QStringLiteral("localPortTextBox")},
         true,
         true},
        {ScriptWindow,
         Program::Panelcast,
         QStringLiteral("automation"),
         QStringLiteral("SpecialMeasForm"),
         Trigger::F1,
         {QStringLiteral("lstCommands"), QStringLiteral("cmdOpenCommandsFile"), QStringLiteral("cmdEdit"),
          QStringLiteral("cmdExecute"), QStringLiteral("cmdNext"), QStringLiteral("cmdStop"), QStringLiteral("chkSave"),
          QStringLiteral("chkStep"), QStringLiteral("chkWaterfall")},
         true,
         true},
        {ScriptEditor,
         Program::Panelcast,
         QStringLiteral("automation"),
         QStringLiteral("ScriptEditor"),
         Trigger::F1,
         {QStringLiteral("cmdCancel"), QStringLiteral("cmdClose"), QStringLiteral("txtNotepad")},
         true,
         false},
        {Waterfall,
         Program::Panelcast,
         QStringLiteral("frontpanel"),
         QStringLiteral("WaterfallForm"),
         Trigger::F1,
         {QStringLiteral("Graph3D")},
         true,
         true},
        {EchobenchHelpMenu,
         Program::Echobench,
         QStringLiteral("echobench"),
         QStringLiteral("EchobenchMain"),
         Trigger::HelpMenu,
         {QStringLiteral("HelpHelp")},
         true,
         true},
        {EchobenchSerial,
         Program::Echobench,
         QStringLiteral("echobench"),
         QStringLiteral("ModemConnectionForm"),
         Trigger::F1AnyControl,
         {QStringLiteral("COMList"), QStringLiteral("BaudList"), QStringLiteral("chkModemDetect"),
          QStringLiteral("ConnectButton"), QStringLiteral("DisconnectButton")},
         true,
         true},
        {EchobenchTcp,
         Program::Echobench,
         QStringLiteral("echobench"),
         QStringLiteral("TCPConnectionForm"),
         Trigger::F1AnyControl,
         {QStringLiteral("LocalPortTextBox"), QStringLiteral("ListenButton"), QStringLiteral("QuitTCPButton"),
          QStringLiteral("listComputers")},
         true,
         true},
    };
    return rows;
}

}  // namespace HelpContextIds
