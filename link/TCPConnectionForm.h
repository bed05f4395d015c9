#pragma once
// Panelcast's TCP client dialog (caption "TCP/IP Connection"): address and
// port of a relay server, connect and quit, and the connection's status
// line. Connecting runs the front panel's socket through its states, sends
// a bare CR as a probe and, when anything answers, the identification.
// Stored in section "TCPCON" of the program settings: "RemoteIP" and
// "RemotePort", as typed.
//
// Created hidden on first use (tcpConnectionForm()); Form_Load runs at its
// first showing only, afterwards it is hidden, never destroyed.
// Times in milliseconds. GUI thread only.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace TCPConnectionKeys {
inline constexpr char Section[] = "TCPCON";
inline constexpr char RemoteIP[] = "RemoteIP";
inline constexpr char RemotePort[] = "RemotePort";
}  // namespace TCPConnectionKeys

class TCPConnectionForm : public QDialog {
    Q_OBJECT
public:
    // A connect that stays in state 6 longer than this gives up.
    static constexpr int kConnectTimeoutMs = 15000;
    // The probe waits this long for any answer.
    static constexpr int kProbeTimeoutMs = 5000;

    explicit TCPConnectionForm(QWidget* parent = nullptr);
    ~TCPConnectionForm() override;

    void Form_Load();
    void Form_Unload() {}
    // Runs Form_Load at the first showing, then shows the dialog modally;
    // returns when it is hidden.
    void showModal();
    void ConnectTCPButton_Click();
    void QuitTCPButton_Click();
    void IPAdressTextBox_KeyDown(int keyCode, int shift);
    void RemotePortTextBox_KeyDown(int keyCode, int shift) { IPAdressTextBox_KeyDown(keyCode, shift); }
    // A connection attempt is running (a second press is ignored).
    bool attemptRunning() const { return m_attempting; }

    QLabel* IPAdressLabel = nullptr;
    QLineEdit* IPAdressTextBox = nullptr;
    QLabel* RemotePortLabel = nullptr;
    QLineEdit* RemotePortTextBox = nullptr;
    QPushButton* ConnectTCPButton = nullptr;
    QPushButton* QuitTCPButton = nullptr;
    QLineEdit* IDTextBox = nullptr;

private:
    // Connects and waits for state 7; false when the attempt ended.
    bool connectSocket(const QString& host, int port);

    bool m_loaded = false;
    bool m_attempting = false;
    bool m_quit = false;
};

TCPConnectionForm& tcpConnectionForm();
bool tcpConnectionFormExists();
