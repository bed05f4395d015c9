#pragma once
// Panelcast's end of the instrument's remote-control protocol: the command,
// set and query exchanges, the line reader with its time-outs, raw send and
// receive, the status messages and the binary trace transfer. The link is
// chosen on every call from the front panel's ConnectionState: TCPCON uses
// the front panel's socket, every other kind the connection window's serial
// port. Bytes on the wire are Latin-1: one character per byte.
//
// Example (query exchange; PC lines end with CR, never LF):
//   PC "GET\r"  ->  "0\r"        PC "FREQ\r"  ->  "0\r92.6e6\r"
//
// One exchange at a time: while an exchange waits (pumping events) or shows
// a box, every entry point called from an event handler returns its failure
// value at once without touching the wire or the link state.
// A time-out, a closed port or a failure is never reported as success.
// GUI thread only; times in milliseconds unless named seconds.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace platform {
class SerialControl;
class SocketControl;
}  // namespace platform

// What the protocol layer uses of the connection window: its serial control
// and port flag, its disconnect handler and its busy picture and pointer.
class KVXBasConnectionWindow {
public:
    virtual ~KVXBasConnectionWindow() = default;
    virtual platform::SerialControl& KVXCommC() = 0;
    virtual bool IsConnectedToPort() const = 0;
    virtual void setIsConnectedToPort(bool connected) = 0;
    virtual void DisconnectButton_Click() = 0;
    // Hides the "connecting" picture OnPic.
    virtual void hideOnPic() = 0;
    // Puts the window's mouse pointer back to the default.
    virtual void setDefaultPointer() = 0;
    // The far end closed the TCP link: this end is closed and the panel shows
    // the disconnected state, without the question and without an exchange.
    // Called once per lost link, from inside the exchange that found it.
    virtual void tcpLinkClosedByPeer() {}
};

// The part of the front panel's public state that the protocol layer reads
// and writes. The front panel's state derives from it, so every other module
// keeps reaching these members by their names on the front panel.
struct KVXBasPanelState {
    // Connection kinds: the value of ConnectionState (5 names no kind; 0
    // before the first Connection menu choice). The protocol layer uses the
    // socket for TCPCON and the serial port for every other value.
    static constexpr qint16 DIRECTCON = 1;
    static constexpr qint16 MODEMCON = 2;
    static constexpr qint16 GSMCON = 3;
    static constexpr qint16 TCPCON = 4;
    static constexpr qint16 MODEMGSMCON = 6;
    static constexpr qint16 GSMMODEMCON = 7;

    // Current connection kind; 0 before the first Connection menu choice.
    qint16 ConnectionState = 0;
    // The instrument link is up.
    bool isConnected = false;
    // A link error has been reported; follow-up failures stay quiet.
    bool ErrorFlag = false;
    // A binary trace has been requested since start; never cleared.
    bool BinaryModeActive = false;
};

// What the protocol layer uses of the front panel: the state above, the
// debug line and the busy pointer.
class KVXBasFrontPanel {
public:
    virtual ~KVXBasFrontPanel() = default;
    // Lives as long as the front panel.
    virtual KVXBasPanelState& linkState() = 0;
    // The debug line shows Text. Asked for at most once per 100 ms, from the
    // event loop.
    virtual void showDebugLine(const QString& text) = 0;
    // The hourglass over the front panel while busy; false restores the
    // default pointer.
    virtual void setBusyPointer(bool busy) = 0;
};

namespace KVXBas {

// Link state.
// Received bytes not yet taken as lines.
extern QByteArray InputBuffer;
// The last line read timed out or found the serial port closed.
extern bool NoAnswer;
// The socket reported data; cleared by every raw receive.
extern bool DataArrived;

// The windows the layer talks through; nullptr while they do not exist
// (no serial port, no socket: the link counts as closed).
void setConnectionWindow(KVXBasConnectionWindow* window);
KVXBasConnectionWindow* connectionWindow();
// The front panel; while none is registered the layer keeps the state
// itself, starting from its start values, and shows no debug line.
void setFrontPanel(KVXBasFrontPanel* panel);
KVXBasFrontPanel* frontPanel();
// The front panel's socket; its DataArrival runs TCPSocket_DataArrival.
void setTCPSocket(platform::SocketControl* socket);
platform::SocketControl* tcpSocket();

// An exchange is waiting (pumping events) or showing a box.
bool exchangeRunning();

// On TCP: the far end has closed the link and nothing it sent is left to
// read (the socket is looked at now). False on every other link.
bool linkClosedByPeer();
// A send or read has found the TCP link closed by its far end: that
// exchange showed "Error: connection broken" once and the connection window
// was told; every send and read returns at once (NoAnswer set) until the
// next TCP connection is made or another socket is registered. Always
// false on a serial link.
bool linkLost();
// A new TCP connection is being made: a link lost before is forgotten.
void forgetLostLink();

// Opens the connection window's serial port at Baud ("<Baud>,N,8,1").
bool OpenInstrumentComPort(qint16 Port, qint32 Baud);

bool SendCmdCommand(const QString& Command);
// Each status line is awaited up to Seconds; false also when a line timed out.
bool SendCmdCommandWaitTrigger(const QString& Command, qint32 Seconds);
bool SendSetCommand(const QString& Setting);
// Value gets the answer only on success; on failure it keeps what it held.
bool SendGetCommand(const QString& Query, QString& Value);

// The next line without its CR; arrived (if given) tells a line, also an
// empty one, from a time-out, a closed port or a failure.
QString ReadResponse(bool* arrived = nullptr);
QString ReadResponseTimeout(qint32 Seconds, bool* arrived = nullptr);
// Everything received so far (TCP with Wait: up to 100 ms for the first byte).
QString ReadLinkInput(bool Wait);
// Sends the text as it is; callers append the CR.
void SendString(const QString& Text);

bool IsPlausibleResponse(const QString& Text);
void ShowInstrumentError(int Code, const QString& Command);
// The front panel's debug box shows Text (updated when events next run).
void ShowDebugText(const QString& Text);
// The line the debug box shows or is about to show.
QString debugText();
// Receives every debug line as it is written (tests); empty: none.
void setDebugTextSink(std::function<void(const QString&)> sink);
void TCPSocket_DataArrival(qint32 bytesTotal);

// The answer time-out of ReadResponse in whole seconds for a connection
// kind, lengthened after "WAIT" by twice the sweep time (halves to even).
int ResponseTimeoutSeconds(qint16 connectionState, bool waitCommandActive, double sweepTime);

// Binary traces: 301 values (602 when AutoPeak), raw instrument units. The
// array is resized to the count, keeping its contents; on failure it is left
// as it was.
bool ReadTraceBinary(QList<double>& Values, bool AutoPeak);
// 301 levels then 301 phases into the 602 elements of Values.
bool ReadCTraceBinary(std::array<double, 602>& Values);

// The message shown for a displayed-trace transfer that ends without a
// whole block.
inline constexpr char kTraceFailedText[] = "Binary trace transfer failed";

}  // namespace KVXBas
