#include "echobench/DeviceSetup.h"

#include "echobench/PanelcastFolder.h"
#include "link/common/DevicesChoiceForm.h"
#include "link/common/INIIO.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/messagebox.h"
#include "platform/apperror.h"
#include "platform/serialcontrol.h"
#include "platform/timerlib.h"
#include "platform/waits.h"

#include <QComboBox>

namespace echobench {
namespace {

constexpr int kFirstCommandPauseMs = 1000;
constexpr int kAfterWritePauseMs = 50;
constexpr int kPollSliceMs = 1;

QString settingsFile() { return PanelcastFolderFile(QStringLiteral("settings.ini")); }

// A missing file, section or key reads as the text of the number 1, which
// ends every list.
QString iniValue(const QString& section, const QString& key)
{
    TaggedValue value;
    INIIO::INIValue(settingsFile(), section, key, value, 1);
    return TaggedText::toText(value);
}

bool readsAsOne(const QString& text) { return vb::Val(text) == 1.0; }

QString initKey(int n) { return QStringLiteral("INIT") + QString::number(n); }

void closeQuietly(platform::SerialControl& port)
{
    try {
        if (port.PortOpen())
            port.setPortOpen(false);
    } catch (const platform::AppError&) {
    }
}

// One command's reply wait: 1 ms slices that poll the device and handle no
// events. A lost port is reported once per set-up, then the wait runs out.
QByteArray waitForOk(platform::SerialControl& port, int limitMs, bool& portLossShown)
{
    QByteArray reply;
    platform::StopWatch clock;
    while (true) {
        if (port.PortOpen()) {
            try {
                reply += port.InputBytes();
            } catch (const platform::AppError&) {
                if (port.PortOpen())
                    throw;
            }
        } else if (!portLossShown) {
            portLossShown = true;
            platform::showMessageBox(QStringLiteral("Port is not open!"), platform::MsgIcon::Critical);
        }
        if (reply.contains("OK") || clock.Elapsed() > limitMs)
            return reply;
        platform::sleepMs(kPollSliceMs);
    }
}

}  // namespace

bool IsNoReplyCommand(const QString& command)
{
    return command == QLatin1String("AT&W") || command == QLatin1String("ATQ1")
           || command == QLatin1String("AT&W0") || command == QLatin1String("AT&W1");
}

QStringList ReadCommunicationDevices()
{
    QStringList list{QStringLiteral("NONE")};
    platform::pumpEvents();
    for (int n = 1;; ++n) {
        const QString value = iniValue(QStringLiteral("DEVICES"), initKey(n));
        if (readsAsOne(value))
            break;
        if (list.last() != QLatin1String("NONE"))
            list.append(QString());
        list.last() = value;
    }
    platform::pumpEvents();
    return list;
}

bool SendDeviceInitCommands(DevicesChoiceForm& form, platform::SerialControl& port, const QString& Name)
{
    form.setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    try {
        platform::sleepMs(kFirstCommandPauseMs);
        bool portLossShown = false;
        for (int n = 1;; ++n) {
            const QString command = iniValue(Name, initKey(n));
            if (readsAsOne(command))
                break;
            port.setOutput(command + QLatin1Char('\r'));
            platform::sleepMs(kAfterWritePauseMs);
            if (IsNoReplyCommand(command))
                continue;
            const int limit = command == QLatin1String("AT+CGATT") ? kAttachReplyLimitMs : kReplyLimitMs;
            const QByteArray reply = waitForOk(port, limit, portLossShown);
            if (reply.contains("OK"))
                continue;
            QString text = QStringLiteral("No device found at this port!");
            if (!reply.isEmpty())
                text += QStringLiteral("\r\nCODE:\r\n") + QString::fromLatin1(reply);
            platform::showMessageBox(text, platform::MsgIcon::Critical);
            closeQuietly(port);
            form.unsetCursor();
            platform::pumpEvents();
            return false;
        }
    } catch (const platform::AppError&) {
        // A failure of the port ends the set-up silently, never as a success.
        form.unsetCursor();
        return false;
    }
    form.unsetCursor();
    return true;
}

void SetCommunicationDevice(DevicesChoiceForm& form, const DeviceSetupPort& target, const QString& Name)
{
    platform::SerialControl& port = *target.port;
    QString portText = form.DevicesPortList->currentText().toUpper();
    portText.remove(QStringLiteral("COM"));
    try {
        port.setCommPort(portText.toInt());
        port.setDTREnable(true);
        port.setHandshaking(platform::SerialControl::comRTSXOnXOff);
        port.setInBufferSize(1024);
        port.setInputLen(0);
        port.setOutBufferSize(1024);
        port.setRThreshold(1);
        port.setRTSEnable(true);
        port.setSettings(form.DevicesBaudList->currentText().trimmed() + QStringLiteral(",N,8,1"));
        port.setSThreshold(1);
        port.setPortOpen(true);
    } catch (const platform::AppError&) {
        // Nothing was sent; the program goes on as after any set-up.
        closeQuietly(port);
        platform::showMessageBox(QStringLiteral("Could not connect to the specified port!"),
                                 platform::MsgIcon::Information);
        form.unsetCursor();
        form.hide();
        platform::pumpEvents();
        return;
    }
    if (target.serialWindow && target.serialWindow->isVisible())
        target.serialWindow->hide();
    const bool configured = SendDeviceInitCommands(form, port, Name);
    closeQuietly(port);
    form.hide();
    if (configured)
        platform::showMessageBox(QStringLiteral("Device configured."), platform::MsgIcon::Information);
    platform::pumpEvents();
}

}  // namespace echobench
