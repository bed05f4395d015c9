#pragma once
// The device window of both programs ("Set Device"): pick a device from
// settings.ini, a COM port and a baud rate, then run the program's own set-up.
// The lists are filled once and kept while the window is hidden between uses.
// Each program injects its own set-up procedure and help key. GUI thread only.
#include <QDialog>
#include <QString>
#include <functional>

class QComboBox;
class QPushButton;
class QKeyEvent;

class DevicesChoiceForm : public QDialog {
    Q_OBJECT
public:
    // Gets the device name (trimmed) and the window itself.
    using SetUpProcedure = std::function<void(DevicesChoiceForm&, const QString&)>;

    explicit DevicesChoiceForm(QWidget* parent = nullptr);

    void setSetUpProcedure(SetUpProcedure procedure) { m_setUp = std::move(procedure); }
    void setHelpHandler(std::function<void()> handler) { m_help = std::move(handler); }

    // Runs the injected set-up for the named device; nothing when none is set.
    void SetCommunicationDevice(const QString& name);

    void Form_Load();
    void SetDeviceButton_Click();
    void CancelSetDeviceButton_Click();
    void Form_Unload() {}

    QComboBox* AvailableDevicesChoice = nullptr;
    QComboBox* DevicesPortList = nullptr;
    QComboBox* DevicesBaudList = nullptr;
    QPushButton* SetDeviceButton = nullptr;
    QPushButton* CancelSetDeviceButton = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SetUpProcedure m_setUp;
    std::function<void()> m_help;
};
