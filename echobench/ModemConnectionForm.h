#pragma once
// Echobench's serial window ("RS232 Connection"): chooses a COM port and rate,
// opens the one serial port of the program (also used by the device set-up),
// optionally detects a modem, and answers every received chunk like the
// instrument would. GUI thread only.
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
namespace platform {
class SerialControl;
}

namespace echobench {

class EchobenchMain;

class ModemConnectionForm : public QDialog {
    Q_OBJECT
public:
    explicit ModemConnectionForm(EchobenchMain& main, QWidget* parent = nullptr);
    ~ModemConnectionForm() override;

    void Form_Load();
    void Form_Unload() {}
    void ConnectButton_Click();
    void DisconnectButton_Click();
    // The receive handler: answers one received chunk.
    void SystemCommPort_OnComm();
    void SendToCommPort(const QByteArray& text);
    void RedialWithoutDialTone();
    void CloseCommPort();

    // Port names of the serial-port key, as found at load.
    QStringList CommPorts;

    QComboBox* COMList = nullptr;
    QComboBox* BaudList = nullptr;
    QCheckBox* chkModemDetect = nullptr;
    QPushButton* ConnectButton = nullptr;
    QPushButton* DisconnectButton = nullptr;
    QLabel* PortLabel = nullptr;
    QLabel* BaudRateLabel = nullptr;
    platform::SerialControl* SystemCommPort = nullptr;

private:
    void receive();
    void logBaudRateAdvice();
    void showHelp();

    EchobenchMain& m_main;
};

}  // namespace echobench
