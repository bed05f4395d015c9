/*
 * Puts the settings record, the front panel's state and the protocol layer's buffer, flag, window
 * and socket back to their start values.
 */
#include "tests/support/panelreset.h"

#include "frontpanel/ControllerForm.h"
#include "link/KVX3Variables.h"
#include "link/KVXBas.h"
#include "link/MainForm.h"

namespace testsupport {

void resetPanelcastLink()
{
    KVX3Variables::Settings = InstrumentSettings{};
    controllerForm().resetState();
    KVXBas::InputBuffer.clear();
    KVXBas::NoAnswer = false;
    KVXBas::setConnectionWindow(&mainForm());
    KVXBas::setTCPSocket(controllerForm().TCPSocket);
}

}  // namespace testsupport
