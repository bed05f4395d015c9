#pragma once
// Panelcast's Connection > "TCP/IP Connection..." as a user does it: the
// dialog opens, the user types 127.0.0.1 and the port and presses Connect.
// Returns when the menu handler returns (connected or not). GUI thread.
#include <QtGlobal>

namespace testsupport {

void connectThroughTcpDialog(quint16 port);

}  // namespace testsupport
