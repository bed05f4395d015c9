#pragma once
// Echobench's TCP window ("TCP/IP Connection"): listens on a port ("1177"
// unless changed), takes one client onto the listening control itself, and
// answers every received chunk through the command answerer; when the
// client closes it listens again on the port in the box. It also shows the
// local network data and the server list. Shown modally by the main window;
// it hides itself once listening, and lives on hidden with its socket.
// GUI thread only.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace platform {
class SocketControl;
}

namespace echobench {

class EchobenchMain;

class TCPConnectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TCPConnectionForm(EchobenchMain& main, QWidget* parent = nullptr);
    ~TCPConnectionForm() override;

    void Form_Load();
    void Form_Unload() {}
    void ListenButton_Click();
    void QuitTCPButton_Click();
    void cmdEnumServers_Click();

    void TCPSocket_ConnectionRequest(qint32 requestID);
    void TCPSocket_DataArrival(qint32 bytesTotal);
    void TCPSocket_Close();
    // Sends one answer in one write and logs it.
    void SendAnswer(const QByteArray& answer);

    QLineEdit* LocalPortTextBox = nullptr;
    QLineEdit* LocalIPTextBox = nullptr;
    QLineEdit* localHostNameTextBox = nullptr;
    QLineEdit* txtSubnet = nullptr;
    QLineEdit* txtPhysAddr = nullptr;
    QListWidget* listComputers = nullptr;
    QPushButton* ListenButton = nullptr;
    QPushButton* QuitTCPButton = nullptr;
    QPushButton* cmdEnumServers = nullptr;
    platform::SocketControl* TCPSocket = nullptr;

private:
    void ShowHelp();

    EchobenchMain& m_main;
};

}  // namespace echobench
