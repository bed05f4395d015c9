#pragma once
// Panelcast's Connection > "TCP/IP Connection..." as a user does it: the
// dialog opens, the user types 127.0.0.1 and the port and presses Connect.
// Returns when the menu handler returns (connected or not). GUI thread.
#include <QtGlobal>
#include <functional>

namespace testsupport {

// openDialog shows the dialog (empty: the menu entry's handler is called).
void connectThroughTcpDialog(quint16 port, const std::function<void()>& openDialog = {});

}  // namespace testsupport
