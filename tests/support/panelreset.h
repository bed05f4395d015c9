#pragma once
// Panelcast's link state back to the start for tests that connect the real
// windows: the settings record, the front panel's state, the protocol
// layer's input buffer and no-answer flag, and the connection window and
// the front panel's socket registered with the protocol layer. GUI thread.

namespace testsupport {

void resetPanelcastLink();

}  // namespace testsupport
