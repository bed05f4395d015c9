#pragma once
// The connection window (caption "Connect"): the serial port and baud rate,
// the telephone number of a dial-up link, the connect, dial, cancel and
// disconnect buttons, the per-kind connection settings, the serial-port
// control every serial and modem link runs on, and the identification run
// once a link is up. Shown modally by the Connection menu; hiding it ends
// that display.
//
// The window exists once (mainForm() creates it hidden on first use, without
// loading its lists: Form_Load runs in the first layout of the Connection
// menu). It registers itself with the protocol layer as its connection
// window and under "MainForm" for the shutdown.
// Times in milliseconds. GUI thread only.
#include "link/KVXBas.h"
#include "platform/timerlib.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace MainFormKeys {
// Program-settings store: application, and the keys of each kind's section
// (named after the kind: "DIRECTCON", "MODEMCON", ...).
inline constexpr char App[] = "Panelcast";
inline constexpr char CommPort[] = "CommPort";
inline constexpr char BaudRate[] = "BaudRate";
inline constexpr char TelNumber[] = "TelNumber";
}  // namespace MainFormKeys

class MainForm : public QDialog, public KVXBasConnectionWindow {
    Q_OBJECT
public:
    explicit MainForm(QWidget* parent = nullptr);
    ~MainForm() override;

    // What the protocol layer uses.
    platform::SerialControl& KVXCommC() override { return *m_comm; }
    bool IsConnectedToPort() const override { return m_connectedToPort; }
    void setIsConnectedToPort(bool connected) override { m_connectedToPort = connected; }
    void DisconnectButton_Click() override;
    void hideOnPic() override;
    void setDefaultPointer() override { unsetCursor(); }
    void tcpLinkClosedByPeer() override;

    // Serial-port names found at load, in registry order.
    QStringList CommPorts;
    // The identification runs.
    bool IsConnecting = false;
    // A connect, dial or disconnect of this window runs; its waits pump
    // events, so clicks arrive in the middle of it.
    bool connectionChanging() const { return m_connecting || m_disconnecting; }

    // --- Window and settings ---
    void Form_Load();
    bool formLoaded() const { return m_loaded; }
    void Form_Unload() {}
    void EnumerateComPorts();
    void SetAllFramesInvisible();
    void LoadSettings_Click();
    void SaveSettings_Click();
    void COMList_KeyDown(int keyCode, int shift);
    void CancelConnButton_Click();
    void CancelConnButton1_Click();
    // Shows the window modally; returns when it is hidden.
    void showModal();

    // --- Connect, dial, disconnect ---
    void KVXButton_Click();
    void DialButton_Click();
    void CancelButton_Click();
    void DisconnectButton2_Click() { DisconnectButton_Click(); }
    // "stop" halts the front panel's clock; any other word starts it.
    void InitTimer(const QString& command);
    void CloseTCPSocket();
    void CloseComPort();
    void HangUpModem();
    // A dial answer naming a failure shows its message and closes the port.
    bool CheckAnswer(const QString& answer);

    // --- Identification ---
    void InitConnection();
    void DeselectOptionBoxes();
    // The centre frequency (span) into the record and the front panel's
    // label; on failure both are left as they were.
    bool GetFreqForLabel();
    bool GetSpanForLabel();

    // --- Controls ---
    QGroupBox* DirectConnectionFrame = nullptr;
    QLabel* PortLabel = nullptr;
    QComboBox* COMList = nullptr;
    QLabel* BaudRateLabel = nullptr;
    QComboBox* BaudList = nullptr;
    QPushButton* KVXButton = nullptr;
    QPushButton* DisconnectButton = nullptr;
    QPushButton* CancelConnButton1 = nullptr;
    QPushButton* SaveSettingsButton = nullptr;
    QPushButton* LoadSettingsButton = nullptr;
    QLineEdit* IDText = nullptr;
    QLabel* OnPic = nullptr;
    QLineEdit* AirBaudRateText = nullptr;
    QGroupBox* ModemConnectionFrame = nullptr;
    QLabel* TelNumberLabel = nullptr;
    QLineEdit* TelNumberBox = nullptr;
    QLabel* AirBaudRateLabel = nullptr;
    QPushButton* DialButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* DisconnectButton2 = nullptr;
    QPushButton* CancelConnButton = nullptr;
    QMenu* conSettings = nullptr;
    QAction* LoadSettings = nullptr;
    QAction* SaveSettings = nullptr;

private:
    void buildControls();
    void connectHandlers();
    // The settings section of the current kind; empty for TCPCON.
    QString settingsSection() const;
    bool OpenSelectedComPort();
    bool EnableModemResponses();
    void CloseSerialConnection();
    // The closing steps every disconnect ends with, once the instrument has
    // been told (or cannot be): the socket or port closed, the window's
    // buttons and the panel's menus, clock and pictures back to disconnected.
    void endConnection();
    // Appends what the port gives until the text holds "OK" or the time
    // since `since` passes 7 s; no events are handled.
    void waitForOk(QString& answer, const platform::StopWatch& since);
    // The failure and mismatch ends of the identification.
    void endIdentification(bool mismatch);

    platform::SerialControl* m_comm = nullptr;
    bool m_connectedToPort = false;
    bool m_loaded = false;
    bool m_connecting = false;
    bool m_disconnecting = false;
    // Start of the modem answer waits.
    platform::StopWatch m_modemStart;
};

// The one connection window, created hidden on first use.
MainForm& mainForm();
bool mainFormExists();
