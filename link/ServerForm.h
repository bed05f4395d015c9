#pragma once
// The relay server window (caption "Panelcast Server Settings"): listens on a
// TCP port for one client, opens the instrument's serial port (optionally
// probing the instrument and searching its rate) and relays the client's
// bytes to the port and the instrument's bytes back, unchanged.
//
// Settings, section "ServerForm" of the program store: "LocalTCPPort" (the
// port text), "COMPort" and "BaudRate" (list indexes as decimal text),
// written after a successful start; "ListenAddress" (one literal address;
// empty: all addresses) and "AllowedClients" (addresses separated by blanks
// or commas; empty: any client), read at every listen.
//
// One instance, created hidden on first reference (serverForm()), which runs
// Form_Load once; a Yes to the closing question outside server mode destroys
// it (deferred while a start runs). Starts pump events every 10 ms; the probe
// steps wait 4000 ms (CR LF) and 2000 ms (the rest). GUI thread only.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class SerialControl;
class SocketControl;
}  // namespace platform

namespace ServerFormKeys {
inline constexpr char Section[] = "ServerForm";
inline constexpr char LocalTCPPort[] = "LocalTCPPort";
inline constexpr char COMPort[] = "COMPort";
inline constexpr char BaudRate[] = "BaudRate";
inline constexpr char ListenAddress[] = "ListenAddress";
inline constexpr char AllowedClients[] = "AllowedClients";
}  // namespace ServerFormKeys

class ServerForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int kCrLfProbeMs = 4000;
    static constexpr int kProbeMs = 2000;
    static constexpr int kPollMs = 10;
    // The window's own caption while no relay runs.
    static constexpr char kStoppedCaption[] = "Panelcast Server Settings";

    explicit ServerForm(QWidget* parent = nullptr);
    ~ServerForm() override;

    void Form_Load();
    // The closing question; true when the window may close.
    bool Form_Unload();
    void cmdConnect_Click();
    void cmdCancel_Click();
    void CloseCommPort();
    void localPortTextBox_KeyDown(int keyCode, int shift);

    void TCPSocket_ConnectionRequest(qint32 requestID);
    void TCPSocket_DataArrival(qint32 bytesTotal);
    void TCPSocket_Close();
    void SystemCommPort_OnComm();

    // The front panel's one-second check: a socket in the error state is
    // closed and listens again on the port in the port box.
    void watchdogTick();

    bool serverConnected() const { return m_serverConnected; }
    bool probing() const { return m_probing; }
    bool probeSilent() const { return m_probeSilent; }
    bool starting() const { return m_starting; }
    // The picture the cancel button shows: "cancel" or "disconnect".
    QString cancelPicture() const { return m_cancelPicture; }

    QStringList CommPorts;
    bool doBinaryData = false;

    QComboBox* COMList = nullptr;
    QComboBox* BaudList = nullptr;
    QCheckBox* chkBaudRate = nullptr;
    QLineEdit* localPortTextBox = nullptr;
    QLineEdit* localIPTextBox = nullptr;
    QLineEdit* txtClientIP = nullptr;
    QLabel* lblClient = nullptr;
    QLabel* picConnected = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdCancel = nullptr;
    platform::SerialControl* SystemCommPort = nullptr;
    platform::SocketControl* TCPSocket = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Esc goes through the closing question like the window's close.
    void reject() override;

private:
    enum class ProbeResult { Identified, Switched, NextRate, Failed };

    bool StartTCPServer();
    // Listens on the port box's port with the stored address; raises on a
    // bad port or address.
    void listenForClients();
    bool clientAllowed(const QString& address) const;
    bool ConnectToInstrument();
    ProbeResult probeAtCurrentRate(bool switched);
    // Writes Text, then polls until the first non-empty read or LimitMs.
    QString probeStep(const QString& text, int limitMs);
    bool CheckProbeAnswer(const QString& answer);
    void SendToInstrument(const QString& text);
    void setCaptions(const QString& caption);
    // No client shown, its box emptied, and the window no taller than what
    // it shows.
    void hideClient();
    // The window at the size of what it shows: it grows by itself for rows
    // that appear but keeps the room of rows that go.
    void fitToContents();
    // The window as before a start: its own caption, no client shown.
    void showStopped();
    // The instrument's port closed under a running relay (the device went
    // away): the client is let go, listening stops and the window says so
    // until the next start. Nothing happens while the port is open.
    void checkInstrumentPort();
    void setCancelPicture(const QString& picture);
    void logRelayFailure(const QString& where, const QString& description);

    QString m_mainCaption;
    // The port the running relay opened, for the loss notice.
    QString m_instrumentPort;
    QString m_cancelPicture;
    bool m_serverConnected = false;
    bool m_probing = false;
    bool m_probeSilent = false;
    bool m_starting = false;
    bool m_closeRequested = false;
    // The instrument speaks only when asked: what it sends before the
    // current client's first request answers a client that has left.
    bool m_clientSpoke = false;
};

// The one relay window; the first reference creates it hidden and runs its
// Form_Load.
ServerForm& serverForm();
bool serverFormExists();
