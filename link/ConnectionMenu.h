#pragma once
// The front panel's Connection menu and its two link buttons: each entry
// sets the connection kind, lays the connection window out for it with the
// kind's stored settings and shows it modally (the TCP entry shows the TCP
// client dialog instead); the immediate-connect button connects over the
// serial cable at once; the unplug button disconnects. The front panel
// connects its menu entries and buttons to these. While the link is busy
// (see linkBusy) each of them does nothing. GUI thread only.
#include <QtGlobal>

namespace ConnectionMenu {

// A connection is being made, identified or closed, or an exchange waits:
// a connect, dial or disconnect started now would run inside that wait and
// open or close the link under it.
bool linkBusy();
// The disconnect entries' test: busy, unless the continuous view runs (the
// disconnect then only shows why it refuses).
bool disconnectIgnored();

// Lays the connection window out for kind (a KVXBasPanelState kind), loads
// that kind's settings and, unless the immediate-connect button started the
// attempt, shows the window; returns when it is hidden.
void SetConnectionState(qint16 kind);

void Direct_Click();
void Modem_Click();
void GSM_Click();
void ModemToGSM_Click();
void GSMToModem_Click();
void TCPConnection_Click();
void ImmConnect_Click();
void Command1_Click();

}  // namespace ConnectionMenu
