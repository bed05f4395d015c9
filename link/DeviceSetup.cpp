/*
 * Configures a communication device over the serial port from settings.ini: SetDevice_Click fills
 * the choice dialog's list and shows it, and the dialog's set-up procedure opens the chosen port
 * and baud rate, hides the main window and sends the device's numbered init commands, waiting for
 * "OK" where a reply is expected. The dialog is built on first use and kept in a guarded static
 * pointer, and it stays registered with the form registry until it is destroyed.
 */
#include "link/DeviceSetup.h"

#include "link/ConnectionPanel.h"
#include "link/MainForm.h"
#include "link/common/DeviceList.h"
#include "link/common/DevicesChoiceForm.h"
#include "platform/apperror.h"
#include "platform/formregistry.h"
#include "platform/messagebox.h"
#include "platform/programfolder.h"
#include "platform/serialcontrol.h"
#include "platform/timerlib.h"
#include "platform/waitcursor.h"
#include "platform/waits.h"
#include "services/HelpContextIds.h"
#include "services/HelpFile.h"
#include "services/RoboHelp_CSH.h"

#include <QComboBox>
#include <QDir>
#include <QPointer>
#include <QPushButton>

namespace DeviceSetup {
namespace {

QString settingsFile() { return QDir(platform::programFolder()).filePath(QStringLiteral("settings.ini")); }

// Collects replies until "OK" or the limit, pumping events between polls of
// the device. A lost port is reported once per ErrorFlag.
QByteArray waitForOk(platform::SerialControl& port, int limitMs)
{
    QByteArray reply;
    platform::StopWatch clock;
    for (;;) {
        // A closed port adds nothing to the reply, yet the loop still runs to the limit unless an
        // earlier read brought "OK".
        if (port.PortOpen()) {
            reply += port.InputBytes();
        } else {
            KVXBasPanelState& state = connectionPanel().linkState();
            if (!state.ErrorFlag) {
                platform::showMessageBox(QStringLiteral("Port is not open!"), platform::MsgIcon::Critical);
                state.ErrorFlag = true;
            }
        }
        // The test runs on everything gathered so far, so an "OK" split across two reads still
        // ends the wait.
        if (reply.contains("OK") || clock.Elapsed() > limitMs)
            return reply;
        platform::pumpEventsFor(1);
    }
}

// QPointer becomes null when the form is destroyed, so devicesChoiceForm then builds a new one.
QPointer<DevicesChoiceForm>& slot()
{
    static QPointer<DevicesChoiceForm> form;
    return form;
}

}  // namespace

QStringList ReadCommunicationDevices()
{
    platform::WaitCursor busy;
    return DeviceList::ReadCommunicationDevices(settingsFile());
}

DevicesChoiceForm& devicesChoiceForm()
{
    if (!slot()) {
        auto* form = new DevicesChoiceForm;
        // Closing only hides the form, so the list filled by SetDevice_Click stays for later uses.
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->setSetUpProcedure(&SetCommunicationDevice);
        form->setHelpHandler([form] {
            RoboHelp_CSH launcher;
            qint32 command = RoboHelp_CSH::HH_HELP_CONTEXT;
            launcher.RH_ShowHelp(form, HelpFile::PanelcastHelpFile(), command, HelpContextIds::DeviceChoice);
        });
        // Removes the registry entry by name when the form is destroyed, so the registry drops the
        // unload handler that captures the deleted form.
        QObject::connect(form, &QObject::destroyed,
                         [] { platform::unregisterForm(QStringLiteral("DevicesChoiceForm")); });
        platform::registerForm(QStringLiteral("DevicesChoiceForm"), [form] { form->Form_Unload(); });
        slot() = form;
        // Form_Load runs after slot() is set, so code it reaches already sees the form as
        // existing.
        form->Form_Load();
    }
    return *slot();
}

bool devicesChoiceFormExists() { return !slot().isNull(); }

void SetDevice_Click()
{
    // The devices are read on every click, under the hourglass, even when the list is already
    // filled.
    const QStringList devices = ReadCommunicationDevices();
    DevicesChoiceForm& form = devicesChoiceForm();
    // The list of the first use is kept for the rest of the run.
    if (form.AvailableDevicesChoice->count() == 0)
        form.AvailableDevicesChoice->addItems(devices);
    form.exec();
}

void SetCommunicationDevice(DevicesChoiceForm& form, const QString& Name)
{
    platform::WaitCursor busy;
    // The waits pump events: a second click would start a nested set-up on
    // the open port.
    form.SetDeviceButton->setEnabled(false);
    form.CancelSetDeviceButton->setEnabled(false);
    MainForm& window = mainForm();
    platform::SerialControl& port = window.KVXCommC();
    bool configured = false;
    try {
        DeviceList::OpenSetUpPort(port, form.DevicesPortList->currentText(), form.DevicesBaudList->currentText());
        if (window.isVisible())
            window.hide();
        configured = SendDeviceInitCommands(form, Name);
    } catch (const platform::AppError&) {
        // The port list offers COM1 to COM10 on any machine.
        DeviceList::ClosePortQuietly(port);
        platform::showMessageBox(QStringLiteral("Could not connect to the specified port!"),
                                 platform::MsgIcon::Exclamation);
    }
    // Closed again on every path, since a successful set-up leaves the port open.
    DeviceList::ClosePortQuietly(port);
    form.hide();
    form.SetDeviceButton->setEnabled(true);
    form.CancelSetDeviceButton->setEnabled(true);
    if (configured)
        platform::showMessageBox(QStringLiteral("Device configured."), platform::MsgIcon::Information);
    platform::pumpEvents();
}

bool SendDeviceInitCommands(DevicesChoiceForm& /*form*/, const QString& Name)
{
    platform::SerialControl& port = mainForm().KVXCommC();
    platform::pumpEvents();
    // An AppError raised during the writes or waits ends the sequence with false and shows no
    // message.
    try {
        platform::waitMs(kFirstCommandPauseMs);
        // Commands are numbered from 1, and the first number without a command ends the list, so a
        // device with no commands reports success at once.
        for (int n = 1;; ++n) {
            const std::optional<QString> command = DeviceList::InitCommand(settingsFile(), Name, n);
            if (!command)
                return true;
            port.setOutput(*command + QLatin1Char('\r'));
            platform::waitMs(kAfterWritePauseMs);
            // A command that expects no reply moves on after the write pause alone.
            if (DeviceList::IsNoReplyCommand(*command))
                continue;
            const QByteArray reply = waitForOk(port, DeviceList::ReplyLimitMs(*command));
            if (reply.contains("OK"))
                continue;
            QString text = QStringLiteral("No device found at this port!");
            // A partial reply is appended, e.g. "ERROR" gives the message, then "CODE:" and
            // "ERROR" on their own lines.
            if (!reply.isEmpty())
                text += QStringLiteral("\r\nCODE:\r\n") + QString::fromLatin1(reply);
            platform::showMessageBox(text, platform::MsgIcon::Critical);
            DeviceList::ClosePortQuietly(port);
            platform::pumpEvents();
            return false;
        }
    } catch (const platform::AppError&) {
        // A port that fails mid-way is no configured device.
        return false;
    }
}

}  // namespace DeviceSetup
