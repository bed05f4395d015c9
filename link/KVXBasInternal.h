#pragma once
// Shared inside the protocol layer only: the busy guard, the waits, the line
// reader with its arrival flag, and the link choice.
#include "link/KVXBas.h"
#include "platform/messagebox.h"

#include <QElapsedTimer>
#include <QString>

namespace KVXBas::detail {

// The front panel's state (ConnectionState, isConnected, ErrorFlag, ...).
KVXBasPanelState& panel();
bool isTcp();
// The serial control when a connection window exists.
platform::SerialControl* serialPort();
bool serialPortOpen();
bool isConnectedToPort();

// True while the layer pumps events or shows a box: entry points called then
// come from an event handler and are refused.
bool refused();

// Called where a send or read failed or found nothing: when the far end has
// closed the TCP link, the first call shows "Error: connection broken",
// marks the link lost and tells the connection window. True while lost.
bool closedLinkReported();

// Marks the layer busy for its lifetime (nestable).
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Pumps events for at most maxMs, waking on any event (data, a click).
void waitForEvents(qint64 maxMs);
// The polling loops' pause: waits up to maxMs for data on the current link
// (waking as soon as it comes), then handles pending events; without a link
// to wait on, waitForEvents.
void waitForLink(int maxMs);
void pump();
platform::MsgAnswer showBox(const QString& text, platform::MsgIcon icon, const QString& title = QString());
// A pause of the modem dialogue: bytes were flushed before it; no events.
void pause(qint64 ms);

struct Line {
    QString text;
    bool arrived = false;
};
// The line reader. timeoutSeconds < 0: the answer time-out of the link
// (ReadResponse); otherwise the caller's (ReadResponseTimeout). emptyFirst:
// on TCP, drop what the buffer holds before reading.
Line readLine(int timeoutSeconds, bool emptyFirst);

// The flush step of an exchange: five raw reads without waiting, and on TCP
// everything the socket holds, all dropped.
void flushLink();

// A status line read as the runtime's Val, rounded half to even, clamped.
int statusOf(const QString& line);
// "0.00" of the seconds since start, in the user's locale.
QString elapsedText(const QElapsedTimer& start);

}  // namespace KVXBas::detail
