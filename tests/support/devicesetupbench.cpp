/*
 * Sets up Echobench's device set-up bench. The constructor sets the program folder, writes
 * settings.ini, adds the modem's "AT&W" rule and selects COM7 in the device list. start() attaches
 * the scripted modem to the pseudo-terminal, and run() shows the window and hands the bench's own
 * serial port to SetCommunicationDevice.
 */
#include "tests/support/devicesetupbench.h"

#include "echobench/DeviceSetup.h"
#include "platform/programfolder.h"

#include <QComboBox>
#include <QDir>

namespace testsupport {

DeviceSetupBench::DeviceSetupBench(const QByteArray& settingsIni)
{
    platform::setProgramFolder(QDir(env.programFolder()).filePath(QStringLiteral("Echobench")));
    env.writeProgramFile(QStringLiteral("settings.ini"), settingsIni);
    modem.addRule({"AT&W", false, true, 0, QByteArray(), std::nullopt});
    form.DevicesPortList->setCurrentText(QStringLiteral("COM7"));
}

DeviceSetupBench::~DeviceSetupBench()
{
    // The port closes before the pair goes away.
    if (port.PortOpen())
        port.setPortOpen(false);
}

void DeviceSetupBench::start() { peer = std::make_unique<PtyPeer>(com.pty(), modem); }

void DeviceSetupBench::run(const QString& device)
{
    form.show();
    echobench::SetCommunicationDevice(form, {&port, nullptr}, device);
}

}  // namespace testsupport
