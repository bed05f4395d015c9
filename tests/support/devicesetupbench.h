#pragma once
// A bench for Echobench's device set-up: Echobench's program folder is the
// sub-folder "Echobench" below a settings.ini, the device is a scripted modem
// on COM7 (a pseudo-terminal), and the set-up runs on its own serial port
// with the shared device window. Echobench's rule set: no answer to "AT&W".
#include "link/common/DevicesChoiceForm.h"
#include "platform/serialcontrol.h"
#include "tests/support/fakeinstrument.h"
#include "tests/support/messageboxrecorder.h"
#include "tests/support/peerthread.h"
#include "tests/support/ptypair.h"
#include "tests/support/scriptedmodem.h"
#include "tests/support/testenv.h"

#include <memory>

namespace testsupport {

class DeviceSetupBench {
public:
    explicit DeviceSetupBench(const QByteArray& settingsIni);
    ~DeviceSetupBench();
    DeviceSetupBench(const DeviceSetupBench&) = delete;
    DeviceSetupBench& operator=(const DeviceSetupBench&) = delete;

    // Starts the modem's thread; add rules first.
    void start();
    // Shows the window and runs the set-up of the named device.
    void run(const QString& device);

    TestEnvironment env;
    PortMapFixture com{7};
    FakeInstrument instrument;
    ScriptedModem modem{instrument};
    std::unique_ptr<PtyPeer> peer;
    platform::SerialControl port;
    DevicesChoiceForm form;
    MessageBoxRecorder boxes;
};

}  // namespace testsupport
