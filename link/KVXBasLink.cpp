// The protocol layer's link: windows, busy guard, raw send and receive, the
// line reader, plausibility, status messages and the serial port opening.
#include "link/KVX3Variables.h"
#include "link/KVXBasInternal.h"
#include "platform/apperror.h"
#include "platform/debugoutput.h"
#include "platform/messagebox.h"
#include "platform/runtime/TextCodec1252.h"
#include "platform/runtime/VbRuntime.h"
#include "platform/serialcontrol.h"
#include "platform/socketcontrol.h"
#include "platform/waits.h"

#include <QElapsedTimer>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

namespace KVXBas {

QByteArray InputBuffer;
bool NoAnswer = false;
bool DataArrived = false;

namespace {

Q_LOGGING_CATEGORY(lcLink, "panelcast.link", QtInfoMsg)

KVXBasConnectionWindow* g_window = nullptr;
KVXBasFrontPanel* g_panel = nullptr;
KVXBasPanelState g_ownState;
KVXBasPanelState* g_state = &g_ownState;
QPointer<platform::SocketControl> g_socket;
int g_busy = 0;
bool g_lost = false;
QString g_debugText;
bool g_debugDue = false;
std::function<void(const QString&)> g_debugSink;

InstrumentSettings& rec() { return KVX3Variables::Settings; }

}  // namespace

void setConnectionWindow(KVXBasConnectionWindow* window) { g_window = window; }
KVXBasConnectionWindow* connectionWindow() { return g_window; }

void setFrontPanel(KVXBasFrontPanel* panel)
{
    g_panel = panel;
    g_state = panel ? &panel->linkState() : &g_ownState;
}

KVXBasFrontPanel* frontPanel() { return g_panel; }

void setTCPSocket(platform::SocketControl* socket)
{
    static QMetaObject::Connection arrival;
    QObject::disconnect(arrival);
    g_socket = socket;
    g_lost = false;
    if (socket)
        arrival = QObject::connect(socket, &platform::SocketControl::DataArrival, socket, &TCPSocket_DataArrival);
}

platform::SocketControl* tcpSocket() { return g_socket; }

bool exchangeRunning() { return g_busy > 0; }

namespace {

void showConnectionBroken() { detail::showBox(QStringLiteral("Error: connection broken"), platform::MsgIcon::None); }

// What the socket knows without reading.
bool closedByPeerNow()
{
    if (!detail::isTcp() || !g_socket || g_socket->BytesReceived() > 0)
        return false;
    const int state = g_socket->State();
    return state == platform::SocketControl::sckClosing || state == platform::SocketControl::sckError
           || (state == platform::SocketControl::sckConnected && g_socket->peerEnded());
}

}  // namespace

bool linkClosedByPeer()
{
    if (!detail::isTcp() || !g_socket)
        return false;
    // The peer's end may have come since events last ran; a peek reads it.
    g_socket->PeekData();
    return closedByPeerNow();
}

bool linkLost() { return g_lost && detail::isTcp(); }

void forgetLostLink() { g_lost = false; }

namespace detail {

KVXBasPanelState& panel() { return *g_state; }

bool isTcp() { return panel().ConnectionState == KVXBasPanelState::TCPCON; }

platform::SerialControl* serialPort() { return g_window ? &g_window->KVXCommC() : nullptr; }

bool serialPortOpen()
{
    platform::SerialControl* port = serialPort();
    return port && port->PortOpen();
}

bool isConnectedToPort() { return g_window && g_window->IsConnectedToPort(); }

bool refused() { return g_busy > 0; }

bool closedLinkReported()
{
    if (linkLost())
        return true;
    if (!closedByPeerNow())
        return false;
    g_lost = true;
    NoAnswer = true;
    showConnectionBroken();
    if (g_window) {
        // Its closing steps pump events; a key pressed meanwhile must not
        // start an exchange of its own.
        BusyScope busy;
        g_window->tcpLinkClosedByPeer();
    }
    return true;
}

BusyScope::BusyScope() { ++g_busy; }
BusyScope::~BusyScope() { --g_busy; }

void waitForEvents(qint64 maxMs)
{
    BusyScope busy;
    platform::pumpEventsFor(maxMs);
}

void waitForLink(int maxMs)
{
    BusyScope busy;
    int r = -1;
    if (isTcp()) {
        if (g_socket)
            r = g_socket->waitForInput(maxMs);
    } else if (platform::SerialControl* port = serialPort()) {
        r = port->waitForInput(maxMs);
    }
    // Events are handled at least once a millisecond, also while data keeps
    // coming; data that is there is read first.
    static QElapsedTimer lastPump;
    if (r < 0) {
        platform::pumpEventsFor(maxMs);
    } else if (r == 0 || !lastPump.isValid() || lastPump.elapsed() >= 1) {
        platform::pumpEvents();
    } else {
        return;
    }
    lastPump.start();
}

void pump()
{
    BusyScope busy;
    platform::pumpEvents();
}

platform::MsgAnswer showBox(const QString& text, platform::MsgIcon icon, const QString& title)
{
    BusyScope busy;
    return platform::showMessageBox(text, icon, platform::MsgButtons::OK, title);
}

void pause(qint64 ms) { platform::sleepMs(ms); }

int statusOf(const QString& line)
{
    // Nearly every status is one digit, which needs no parsing.
    if (line.size() == 1 && line[0] >= u'0' && line[0] <= u'9')
        return line[0].unicode() - u'0';
    const double v = vb::Val(line);
    const double clamped =
        std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max()));
    return static_cast<int>(std::nearbyint(clamped));
}

QString elapsedText(const QElapsedTimer& start)
{
    // A fast link gives the same hundredths time after time; the text
    // depends on nothing else than them and the decimal mark.
    static qint64 lastMs = -1;
    static QString lastMark;
    static QString lastText;
    const qint64 ms = start.elapsed();
    const QString mark = QLocale().decimalPoint();
    if (ms != lastMs || mark != lastMark) {
        lastText = vb::Format(double(ms) / 1000.0, QStringLiteral("0.00"));
        lastMs = ms;
        lastMark = mark;
    }
    return lastText;
}

namespace {

int code(QChar c) { return c.unicode(); }
int code(char c) { return static_cast<unsigned char>(c); }

// No answer of a healthy link holds a code of 128 or more, not even part of
// one, so such a code is a wrong rate at once.
template <typename Text>
bool hasHighCode(const Text& text)
{
    return std::any_of(text.begin(), text.end(), [](auto c) { return code(c) >= 128; });
}

// The buffer is judged as its bytes, which are the Latin-1 codes of the text.
template <typename Text>
bool plausible(const Text& text)
{
    if (hasHighCode(text))
        return false;
    if (text.size() < 3) {
        for (auto c : text)
            if (code(c) >= 58)
                return false;
    }
    return true;
}

// What one raw read gave: bytes from the socket, text from the serial port.
// The line reader keeps bytes; ReadLinkInput hands out text.
class LinkInput {
public:
    explicit LinkInput(QByteArray bytes = {}) : m_bytes(std::move(bytes)) {}
    explicit LinkInput(QString text) : m_text(std::move(text)), m_isText(true) {}
    bool isEmpty() const { return m_isText ? m_text.isEmpty() : m_bytes.isEmpty(); }
    QByteArray bytes() const { return m_isText ? m_text.toLatin1() : m_bytes; }
    QString text() const
    {
        if (m_isText)
            return m_text;
        return m_bytes.isEmpty() ? QString() : QString::fromLatin1(m_bytes);
    }

private:
    QByteArray m_bytes;
    QString m_text;
    bool m_isText = false;
};

// ReadLinkInput without the busy guard.
LinkInput readLinkInput(bool Wait)
{
    LinkInput in;
    try {
        if (!isTcp()) {
            if (isConnectedToPort() && serialPortOpen()) {
                platform::SerialControl* port = serialPort();
                port->setInputMode(platform::SerialControl::comInputModeText);
                in = LinkInput(port->InputText());
            } else if (!panel().ErrorFlag) {
                showBox(QStringLiteral("Not Connected To Port!"), platform::MsgIcon::Critical);
                panel().ErrorFlag = true;
            }
        } else if (Wait) {
            if (!g_socket)
                throw platform::AppError(10057, QStringLiteral("KVXBas"), QStringLiteral("No socket"));
            if (closedLinkReported())
                return LinkInput();
            rec().ReceiveStopWatch.Reset();
            // Take first, sleep after: data that is there is taken at once,
            // in one read. A control that is no longer connected gives what
            // it still holds; the last take reports it after the wait.
            QByteArray got;
            for (;;) {
                if (g_socket->State() == platform::SocketControl::sckConnected || g_socket->BytesReceived() > 0)
                    got = g_socket->GetData();
                if (!got.isEmpty() || rec().ReceiveStopWatch.Elapsed() > 100)
                    break;
                waitForLink(10);
            }
            if (got.isEmpty())
                got = g_socket->GetData();
            in = LinkInput(std::move(got));
        }
    } catch (const platform::AppError& e) {
        qCInfo(lcLink) << "receive failed:" << e.description();
        if (closedLinkReported())
            return LinkInput();
        if (isTcp() && panel().ErrorFlag)
            showBox(QStringLiteral("TCP/IP Socket error\r\nPlease make a new connection."),
                    platform::MsgIcon::Critical);
        return LinkInput();
    }
    if (!in.isEmpty() && platform::debugOutputEnabled())
        platform::outputDebugString(QStringLiteral("<-") + in.text());
    DataArrived = false;
    return in;
}

// A partial answer ("V" of an identity) is judged only by its codes; the
// short-text rule waits until the line is complete or the time is up.
void judgePlausibility(bool complete)
{
    if (panel().BinaryModeActive || panel().ErrorFlag)
        return;
    if (complete ? plausible(InputBuffer) : !hasHighCode(InputBuffer))
        return;
    showBox(QStringLiteral("Incorrect baud rate for the connection!\r\nReceived: ")
                + TextCodec1252::decode(InputBuffer),
            platform::MsgIcon::Information, QStringLiteral("Incorrect baud rate"));
    panel().ErrorFlag = true;
}

}  // namespace

void flushLink()
{
    // What the raw reads give is dropped, so it is never turned into text.
    for (int i = 0; i < 5; ++i)
        if (!refused())
            readLinkInput(false);
    // On TCP the raw reads above do nothing; an answer that came after a
    // time-out would otherwise be read as this exchange's status.
    if (isTcp() && g_socket) {
        try {
            g_socket->GetData();
        } catch (const platform::AppError&) {
        }
    }
}

Line readLine(int timeoutSeconds, bool emptyFirst)
{
    const bool own = timeoutSeconds < 0;
    const int T = own ? ResponseTimeoutSeconds(panel().ConnectionState, rec().WaitCommandActive, rec().SweepTime)
                      : timeoutSeconds;
    // Seconds as milliseconds pass the 32-bit range above 24 days; the
    // stopwatch stops counting there, so such a time-out never ends.
    const qint64 limitMs = qint64(T) * 1000;
    try {
        if (isTcp() && emptyFirst)
            InputBuffer.clear();
        rec().StopWatch.Reset();
        for (;;) {
            if (!isTcp() && !serialPortOpen()) {
                if (own) {
                    if (!rec().CancelPressed)
                        showBox(QStringLiteral("Port not open!"), platform::MsgIcon::Critical);
                    NoAnswer = true;
                } else {
                    showBox(QStringLiteral("Port not open!"), platform::MsgIcon::Critical);
                }
                return {};
            }
            // A line already in the buffer is taken without reading or
            // waiting; a fast peer is served at once.
            qsizetype cr = InputBuffer.indexOf('\r');
            if (cr < 0) {
                if (!refused())
                    InputBuffer += readLinkInput(true).bytes();
                cr = InputBuffer.indexOf('\r');
                if (cr < 0)
                    judgePlausibility(false);
            }
            if (cr >= 0) {
                judgePlausibility(true);
                const QString line = QLatin1StringView(InputBuffer.constData(), cr);
                InputBuffer.remove(0, cr + 1);
                NoAnswer = false;
                return {line, true};
            }
            // Nothing more can come: no time-out to wait out, nothing more to
            // report.
            if (linkLost()) {
                NoAnswer = true;
                return {};
            }
            if (rec().StopWatch.Elapsed() > limitMs)
                break;
            waitForLink(1);
        }
        judgePlausibility(true);
        if (panel().isConnected) {
            if (own) {
                if (!NoAnswer)
                    showBox(QStringLiteral("No response received!"), platform::MsgIcon::Exclamation);
            } else {
                showBox(QStringLiteral("External trigger timed out!"), platform::MsgIcon::Exclamation);
            }
            NoAnswer = true;
            return {};
        }
        if (!panel().ErrorFlag && !rec().CancelPressed)
            showBox(QStringLiteral("No KVX3 found at the specified address!"), platform::MsgIcon::Critical);
        if (panel().ConnectionState == KVXBasPanelState::DIRECTCON && serialPort())
            serialPort()->setPortOpen(false);
        if (g_window) {
            g_window->DisconnectButton_Click();
            g_window->hideOnPic();
            g_window->setDefaultPointer();
        }
        pump();
        return {};
    } catch (const platform::AppError& e) {
        qCInfo(lcLink) << "line read failed:" << e.description();
        NoAnswer = false;
        return {};
    }
}

}  // namespace detail

using namespace detail;

int ResponseTimeoutSeconds(qint16 connectionState, bool waitCommandActive, double sweepTime)
{
    const int base = connectionState == KVXBasPanelState::DIRECTCON ? 9 : 16;
    if (!waitCommandActive)
        return base;
    // Halves go to the even neighbour: 10.5 s is 10 s.
    return static_cast<int>(std::nearbyint(std::clamp(2.0 * sweepTime + base, 0.0, 2.0e9)));
}

QString ReadResponse(bool* arrived)
{
    if (refused()) {
        if (arrived)
            *arrived = false;
        return {};
    }
    const Line l = readLine(-1, true);
    if (arrived)
        *arrived = l.arrived;
    return l.text;
}

QString ReadResponseTimeout(qint32 Seconds, bool* arrived)
{
    if (refused()) {
        if (arrived)
            *arrived = false;
        return {};
    }
    const Line l = readLine(std::max(0, Seconds), true);
    if (arrived)
        *arrived = l.arrived;
    return l.text;
}

QString ReadLinkInput(bool Wait)
{
    if (refused())
        return {};
    return readLinkInput(Wait).text();
}

void SendString(const QString& Text)
{
    if (refused())
        return;
    if (linkLost()) {
        NoAnswer = true;
        return;
    }
    try {
        if (isTcp()) {
            if (!g_socket)
                throw platform::AppError(10057, QStringLiteral("KVXBas"), QStringLiteral("No socket"));
            g_socket->SendData(Text);
        } else if (isConnectedToPort()) {
            serialPort()->setOutput(Text);
            if (platform::debugOutputEnabled())
                platform::outputDebugString(QStringLiteral("-> ") + Text);
        }
    } catch (const platform::AppError& e) {
        qCInfo(lcLink) << "send failed:" << e.description();
        if (!closedLinkReported())
            showConnectionBroken();
    }
}

bool IsPlausibleResponse(const QString& Text) { return plausible(Text); }

void ShowInstrumentError(int Code, const QString& Command)
{
    if (!rec().RemoteModeActive || rec().InstrumentErrorsMuted)
        return;
    const QString forCommand = QStringLiteral(" for command <") + Command + QLatin1Char('>');
    const QString manual = QStringLiteral("Please refer to the KVX3 Q7 Manual for further instructions.");
    const QString crlf = QStringLiteral("\r\n");
    QString text;
    switch (Code) {
    case 1: text = QStringLiteral("Syntax error! ") + forCommand + crlf + manual; break;
    case 2:
        text = QStringLiteral("Execution error ") + forCommand + crlf
               + QStringLiteral("Command is not allowed in the current measurement mode") + crlf + manual;
        break;
    case 3: text = QStringLiteral("Dataset Storage Full ") + forCommand + crlf + manual; break;
    case 4:
        text =
            QStringLiteral("Not Allowed ") + forCommand + crlf
            + QStringLiteral("In the current state of the instrument setting this parameter or value is not allowed.")
            + crlf + manual;
        break;
    case 5:
        text = QStringLiteral("Out of Range ") + forCommand + crlf
               + QStringLiteral("The parameter value is out of range and cannot be programmed.") + crlf + manual;
        break;
    case 7:
        text = QStringLiteral("ERROR: The baud rate is incorrect.") + crlf
               + QStringLiteral("The baud rates of the remote modem and the instrument have to match.");
        break;
    default: return;
    }
    showBox(text, platform::MsgIcon::Information, QStringLiteral("KVX3 Error"));
}

void ShowDebugText(const QString& Text)
{
    g_debugText = Text;
    if (g_debugSink)
        g_debugSink(Text);
    qCDebug(lcLink).noquote() << Text;
    // The box is repainted only when events run, and nobody reads faster
    // than a few lines a second: one update per 100 ms at most keeps a fast
    // exchange from laying the box out at every step. The last line always
    // shows.
    if (!g_panel || g_debugDue)
        return;
    g_debugDue = true;
    static QElapsedTimer lastUpdate;
    const qint64 since = lastUpdate.isValid() ? lastUpdate.elapsed() : 100;
    // The panel is looked up when the update runs: it may have gone.
    QTimer::singleShot(int(std::max<qint64>(0, 100 - since)), [] {
        g_debugDue = false;
        lastUpdate.start();
        if (g_panel)
            g_panel->showDebugLine(g_debugText);
    });
}

QString debugText() { return g_debugText; }

void setDebugTextSink(std::function<void(const QString&)> sink) { g_debugSink = std::move(sink); }

void TCPSocket_DataArrival(qint32 /*bytesTotal*/) { DataArrived = true; }

bool OpenInstrumentComPort(qint16 Port, qint32 Baud)
{
    if (refused())
        return false;
    try {
        if (!g_window)
            throw platform::AppError(8002, QStringLiteral("KVXBas"), QStringLiteral("No serial port"));
        platform::SerialControl& c = g_window->KVXCommC();
        c.setCommPort(Port);
        c.setDTREnable(true);
        c.setHandshaking(platform::SerialControl::comNone);
        c.setInBufferSize(12000);
        c.setInputLen(0);
        c.setOutBufferSize(2048);
        c.setRThreshold(1);
        c.setRTSEnable(true);
        c.setSettings(QString::number(Baud) + QStringLiteral(",N,8,1"));
        c.setPortOpen(true);
    } catch (const platform::AppError& e) {
        qCInfo(lcLink) << "port open failed:" << e.description();
        if (!panel().ErrorFlag)
            showBox(QStringLiteral("Port already opened!"), platform::MsgIcon::Critical);
        panel().ErrorFlag = true;
        return false;
    }
    g_window->setIsConnectedToPort(true);
    InputBuffer.clear();
    return true;
}

}  // namespace KVXBas
