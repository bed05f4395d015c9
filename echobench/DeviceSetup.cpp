/*
 * Configures a serial device from the device list. SetCommunicationDevice opens the port chosen in
 * the form and hides any visible serial window. SendDeviceInitCommands then sends the commands
 * numbered 1, 2, … of section Name, each with a CR, until the first number for which no command is
 * returned. After each command that waits for a reply, waitForOk polls the port in 1 ms slices,
 * without handling events, until the reply holds "OK" or the command's limit runs out. The port is
 * closed after success or failure, and the form is hidden in both cases.
 */
#include "echobench/DeviceSetup.h"

#include "echobench/PanelcastFolder.h"
#include "link/common/DevicesChoiceForm.h"
#include "platform/apperror.h"
#include "platform/messagebox.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/timerlib.h"
#include "platform/waits.h"

#include <QComboBox>

namespace echobench {
namespace {

// Pause before the first command is written, after the wait cursor has been painted.
constexpr int kFirstCommandPauseMs = 1000;
// Every written command is followed by this pause, including no-reply commands, so consecutive
// writes are always at least 50 ms apart.
constexpr int kAfterWritePauseMs = 50;
constexpr int kPollSliceMs = 1;

// The path is rebuilt on each call, and SendDeviceInitCommands asks for it once per command
// number.
QString settingsFile() { return PanelcastFolderFile(QStringLiteral("settings.ini")); }

// One command's reply wait: 1 ms slices that poll the device and handle no
// events. A lost port is reported once per set-up, then the wait runs out.
QByteArray waitForOk(platform::SerialControl& port, int limitMs, bool& portLossShown)
{
    // Bytes build up across polls, so an "OK" that arrives split over two reads is still found.
    QByteArray reply;
    platform::StopWatch clock;
    while (true) {
        if (port.PortOpen()) {
            try {
                reply += port.InputBytes();
            } catch (const platform::AppError&) {
                // A read error while the port still reports open is passed on to the caller. An
                // error raised after the port closed is swallowed, so the next pass reaches the
                // port-lost branch instead.
                if (port.PortOpen())
                    throw;
            }
        } else if (!portLossShown) {
            // The flag belongs to the caller and is shared by every command of one set-up. It is
            // set before the box is shown, so the box appears at most once per set-up.
            portLossShown = true;
            platform::showMessageBox(QStringLiteral("Port is not open!"), platform::MsgIcon::Critical);
        }
        // The check follows at least one read, so even a zero limit gets one poll. The comparison
        // is strict: with limitMs 500, the wait ends only once more than 500 ms have passed.
        if (reply.contains("OK") || clock.Elapsed() > limitMs)
            return reply;
        platform::sleepMs(kPollSliceMs);
    }
}

}  // namespace

QStringList ReadCommunicationDevices() { return DeviceList::ReadCommunicationDevices(settingsFile()); }

bool SendDeviceInitCommands(DevicesChoiceForm& form, platform::SerialControl& port, const QString& Name)
{
    // Pumping events once lets the wait cursor appear before the blocking loop, which handles no
    // events until it ends.
    form.setCursor(Qt::WaitCursor);
    platform::pumpEvents();
    try {
        platform::sleepMs(kFirstCommandPauseMs);
        bool portLossShown = false;
        // Numbering starts at 1, and the first number without a command ends the list, so a gap
        // drops every later command.
        for (int n = 1;; ++n) {
            const std::optional<QString> next = DeviceList::InitCommand(settingsFile(), Name, n);
            if (!next)
                break;
            const QString command = *next;
            port.setOutput(command + QLatin1Char('\r'));
            platform::sleepMs(kAfterWritePauseMs);
            // A no-reply command has already had its 50 ms pause and goes straight on to the next
            // number.
            if (IsNoReplyCommand(command))
                continue;
            const int limit = DeviceList::ReplyLimitMs(command);
            const QByteArray reply = waitForOk(port, limit, portLossShown);
            // "OK" anywhere in the reply counts, even when other bytes come before it.
            if (reply.contains("OK"))
                continue;
            QString text = QStringLiteral("No device found at this port!");
            // Any bytes received are shown as Latin-1 text under "CODE:"; an empty reply shows the
            // message alone.
            if (!reply.isEmpty())
                text += QStringLiteral("\r\nCODE:\r\n") + QString::fromLatin1(reply);
            platform::showMessageBox(text, platform::MsgIcon::Critical);
            DeviceList::ClosePortQuietly(port);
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
    try {
        // Opening throws AppError on failure, and this is caught below before anything is sent.
        DeviceList::OpenSetUpPort(port, form.DevicesPortList->currentText(), form.DevicesBaudList->currentText());
    } catch (const platform::AppError&) {
        // Nothing was sent; the program goes on as after any set-up.
        DeviceList::ClosePortQuietly(port);
        platform::showMessageBox(QStringLiteral("Could not connect to the specified port!"),
                                 platform::MsgIcon::Information);
        form.unsetCursor();
        form.hide();
        platform::pumpEvents();
        return;
    }
    // serialWindow may be null, and it is hidden only if it is currently shown.
    if (target.serialWindow && target.serialWindow->isVisible())
        target.serialWindow->hide();
    // Closed here whatever the result; the failure path of SendDeviceInitCommands has already
    // closed it once.
    const bool configured = SendDeviceInitCommands(form, port, Name);
    DeviceList::ClosePortQuietly(port);
    form.hide();
    // On failure no further box appears: a missing "OK" already showed its own, and a port error
    // shows none.
    if (configured)
        platform::showMessageBox(QStringLiteral("Device configured."), platform::MsgIcon::Information);
    platform::pumpEvents();
}

}  // namespace echobench
