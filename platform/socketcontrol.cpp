/*
 * Wraps a QTcpServer and a QTcpSocket behind one numeric state, and raises DataArrival,
 * ConnectionRequest and CloseEvent as queued calls from the event loop. Once connected, the
 * control duplicates the socket's descriptor and does its own non-blocking recv and send on that
 * copy. Bytes read this way wait in m_taken, ahead of Qt's buffer. A generation counter, bumped by
 * Connect, Listen, Accept and Close, makes events queued for an earlier connection do nothing.
 * Incoming connections are parked by id for the length of the ConnectionRequest handler, and
 * refused if Accept does not take them.
 */
#include "platform/socketcontrol.h"

#include "platform/apperror.h"

#include <QHostInfo>
#include <QMetaObject>
#include <QNetworkInterface>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

const QString kSource = QStringLiteral("SocketControl");

constexpr int kInvalidArgument = 40014;
constexpr int kWrongState = 40006;
constexpr int kAddressInUse = 10048;
constexpr int kNotConnected = 10057;
constexpr int kUnsupportedProtocol = 10043;

AppError wrongState()
{
    return AppError(kWrongState, kSource,
                    QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
}

}  // namespace

SocketControl::SocketControl(QObject* parent) : QObject(parent) {}

SocketControl::~SocketControl()
{
    detachSocket();
    delete m_server;
    // Parked sockets have no parent once onNewConnection clears it, so they must be deleted here
    // by hand.
    for (QTcpSocket* s : std::as_const(m_parked))
        delete s;
}

void SocketControl::setProtocol(int protocol)
{
    if (protocol != sckTCPProtocol)
        throw AppError(kUnsupportedProtocol, kSource, QStringLiteral("Protocol not supported"));
    m_protocol = protocol;
}

int SocketControl::RemotePort() const
{
    // During a ConnectionRequest handler m_requester points at the incoming socket, so the
    // requester's port is reported instead of the configured one.
    if (m_requester)
        return m_requester->peerPort();
    return m_remotePort;
}

void SocketControl::setRemotePort(int port)
{
    if (port < 0 || port > 65535)
        throw AppError(kInvalidArgument, kSource, QStringLiteral("Invalid argument"));
    m_remotePort = port;
}

void SocketControl::setLocalPort(int port)
{
    if (port < 0 || port > 65535)
        throw AppError(kInvalidArgument, kSource, QStringLiteral("Invalid argument"));
    if (m_state != sckClosed)
        throw wrongState();
    m_localPort = port;
}

void SocketControl::Connect(const QString& host, int port)
{
    setRemoteHost(host);
    setRemotePort(port);
    Connect();
}

void SocketControl::Connect()
{
    if (m_state != sckClosed)
        throw wrongState();
    // Bumping the generation makes any event still queued for a previous connection on this
    // control return without effect.
    ++m_generation;
    auto* socket = new QTcpSocket(this);
    attach(socket);
    m_state = sckConnecting;
    // setRemotePort checked the range 0..65535, so the cast to quint16 does not truncate.
    socket->connectToHost(m_remoteHost, static_cast<quint16>(m_remotePort));
}

void SocketControl::Listen(const QHostAddress& address)
{
    if (m_state != sckClosed)
        throw wrongState();
    ++m_generation;
    auto* server = new QTcpServer(this);
    if (!server->listen(address, static_cast<quint16>(m_localPort))) {
        const bool inUse = server->serverError() == QAbstractSocket::AddressInUseError;
        const QString why = server->errorString();
        delete server;
        // AddressInUseError gets its own code; any other listen failure is thrown with Qt's
        // message text.
        throw AppError(inUse ? kAddressInUse : kWrongState, kSource, inUse ? QStringLiteral("Address in use") : why);
    }
    connect(server, &QTcpServer::newConnection, this, &SocketControl::onNewConnection);
    m_server = server;
    // With m_localPort 0 the system picks the port, which is read back here so that LocalPort
    // reports the bound one.
    m_localPort = server->serverPort();
    m_state = sckListening;
}

void SocketControl::onNewConnection()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // The parent is cleared so that closing and deleting the server in Accept or Close does
        // not delete the parked socket with it.
        socket->setParent(nullptr);
        const int id = ++m_nextRequestId;
        m_parked.insert(id, socket);
        // The previous requester is saved and restored, so that if handlers nest, RemotePort and
        // RemoteHostIP answer again for the outer requester afterwards.
        QPointer<QTcpSocket> previous = m_requester;
        m_requester = socket;
        try {
            Q_EMIT ConnectionRequest(id);
        } catch (const std::exception& e) {
            // A handler's failure must not leave the event loop's slot.
            qWarning("ConnectionRequest handler failed: %s", e.what());
        }
        m_requester = previous;
        // Not taken by Accept inside the handler: refuse at once.
        if (QTcpSocket* left = m_parked.take(id)) {
            left->abort();
            left->deleteLater();
        }
    }
}

void SocketControl::Accept(int requestID)
{
    if (!m_parked.contains(requestID))
        throw AppError(kInvalidArgument, kSource, QStringLiteral("Invalid argument"));
    if (m_state == sckListening) {
        // Accepting on a listener stops listening. The server is disconnected first so that no
        // further newConnection reaches this control. Setting m_server to null also ends the loop
        // in onNewConnection.
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
        m_state = sckClosed;
    }
    if (m_state != sckClosed)
        throw wrongState();
    // Taking the socket out of m_parked means the refusal step in onNewConnection finds nothing to
    // abort.
    QTcpSocket* socket = m_parked.take(requestID);
    ++m_generation;
    socket->setParent(this);
    attach(socket);
    m_remotePort = socket->peerPort();
    m_remoteHost = socket->peerAddress().toString();
    m_state = sckConnected;
    // The descriptor is duplicated only while the socket is connected. A socket that already
    // dropped keeps m_fd at -1, and SendData then throws.
    holdDescriptor();
    // Data or a close that came before Accept raised its signals while no slot of this control was
    // connected. The input is therefore pulled in now and the events are queued by hand.
    if (socket->bytesAvailable() > 0 || socket->state() != QAbstractSocket::ConnectedState) {
        pollSocket();
        if (available() > 0 && !m_dataDue)
            queueDataArrival();
        // Gone before it was taken: what it sent is still answered first.
        if (m_fd < 0)
            peerClosed();
    }
}

void SocketControl::attach(QTcpSocket* socket)
{
    // The per-connection flags restart here, so a new connection does not inherit a pending event
    // or a peer end seen on the last one.
    m_socket = socket;
    m_dataDue = false;
    m_closeRaised = false;
    m_closeAfterArrival = false;
    m_peerEnded = false;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::connected, this, &SocketControl::onConnected);
    connect(socket, &QTcpSocket::readyRead, this, &SocketControl::onReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, &SocketControl::onSocketError);
    connect(socket, &QTcpSocket::disconnected, this, &SocketControl::onDisconnected);
}

void SocketControl::holdDescriptor()
{
    if (m_fd >= 0 || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    const qintptr fd = m_socket->socketDescriptor();
    if (fd < 0)
        return;
    // F_DUPFD_CLOEXEC yields a copy with close-on-exec set. On failure m_fd stays -1 and sends
    // throw as if not connected.
    m_fd = ::fcntl(int(fd), F_DUPFD_CLOEXEC, 0);
    if (m_fd < 0)
        return;
    m_writable = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
    // The notifier starts disabled and sendUnsent enables it only while bytes wait, since an
    // enabled write notifier fires on every loop pass while the socket can take data.
    m_writable->setEnabled(false);
    connect(m_writable, &QSocketNotifier::activated, this, &SocketControl::sendUnsent);
}

void SocketControl::detachSocket()
{
    // Unsent bytes are dropped, as a reset would.
    m_unsent.clear();
    m_peerEnded = false;
    delete m_writable;
    m_writable = nullptr;
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    m_taken.clear();
    // Signals are cut before abort, which can emit disconnected or errorOccurred, so this side's
    // own teardown raises no CloseEvent.
    socket->disconnect(this);
    socket->abort();
    // deleteLater keeps the object valid in case this runs while the socket is still delivering
    // one of its signals.
    socket->deleteLater();
}

void SocketControl::Close()
{
    ++m_generation;  // drops events still queued
    if (m_server) {
        m_server->disconnect(this);
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
    detachSocket();
    m_dataDue = false;
    m_state = sckClosed;
}

void SocketControl::onConnected()
{
    // Only a pending Connect completes here; a connected signal arriving in any other state
    // changes nothing.
    if (m_state == sckConnecting) {
        m_state = sckConnected;
        m_localPort = m_socket->localPort();
        m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        holdDescriptor();
    }
}

void SocketControl::onReadyRead()
{
    if (!m_dataDue)
        queueDataArrival();
}

void SocketControl::onSocketError(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::SocketTimeoutError: return;  // an empty poll; the connection is fine
    case QAbstractSocket::RemoteHostClosedError: peerClosed(); return;
    default:
        // In state 8 an UnknownSocketError leaves the state alone. Any other error sets state 9
        // and raises no event.
        if (m_state == sckClosing && error == QAbstractSocket::UnknownSocketError)
            return;
        m_state = sckError;
        return;
    }
}

void SocketControl::onDisconnected()
{
    // Only a live connection turns a disconnect into a peer close; other states are left as they
    // are.
    if (m_state == sckConnected)
        peerClosed();
}

void SocketControl::peerClosed()
{
    // The peer has ended its sending side, or is gone; which of the two
    // only a send can tell. The state follows once its bytes are handled.
    if (m_state == sckError)
        return;
    m_peerEnded = true;
    // In state 7 the control stays connected, so remaining bytes can still be read and answers
    // sent. It moves to 8 when CloseEvent is raised or when GetData finds nothing left.
    if (m_state != sckConnected)
        m_state = sckClosing;
    queueCloseEvent();
}

void SocketControl::queueDataArrival()
{
    m_dataDue = true;
    // The captured generation makes this arrival do nothing if Close or a new connection happened
    // before it runs.
    const quint64 gen = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, gen] {
            if (gen != m_generation)
                return;
            // m_dataDue is cleared before emitting, so data arriving during the handler can queue
            // the next arrival.
            m_dataDue = false;
            const qint64 n = available();
            if (n <= 0)
                return;
            // Depth counts nested DataArrival emissions from a handler that pumps events; its
            // destructor restores the count even if the handler throws.
            struct Depth {
                int& d;
                explicit Depth(int& depth) : d(depth) { ++d; }
                ~Depth() { --d; }
            } depth(m_arrivalDepth);
            // The count is capped at the qint32 maximum; for example, 3 GB waiting is reported as
            // 2147483647.
            Q_EMIT DataArrival(static_cast<qint32>(qMin<qint64>(n, 0x7fffffff)));
            // Only the outermost handler, and only on the same connection, releases a close that
            // was deferred while handlers ran.
            if (m_arrivalDepth == 1 && m_closeAfterArrival && gen == m_generation) {
                m_closeAfterArrival = false;
                postCloseEvent();
            }
        },
        Qt::QueuedConnection);
}

void SocketControl::queueCloseEvent()
{
    // One CloseEvent per connection: m_closeRaised is reset only by attach.
    if (m_closeRaised)
        return;
    m_closeRaised = true;
    postCloseEvent();
}

void SocketControl::postCloseEvent()
{
    const quint64 gen = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, gen] {
            if (gen != m_generation)
                return;
            // A handler that pumps events while it answers still sends its
            // answer: the close waits for it.
            if (m_arrivalDepth > 0) {
                m_closeAfterArrival = true;
                return;
            }
            // The state moves to 8 as the event is raised, unless GetData has already moved it.
            if (m_state == sckConnected)
                m_state = sckClosing;
            Q_EMIT CloseEvent();
        },
        Qt::QueuedConnection);
}

// m_taken holds older bytes than Qt's buffer, so the two together are exactly what GetData would
// return.
qint64 SocketControl::available() const { return m_taken.size() + (m_socket ? m_socket->bytesAvailable() : 0); }

void SocketControl::pollSocket()
{
    // Qt's buffer fills only in the event loop or in a wait; reading the
    // system here brings in what came since, in one call (Qt's own zero wait
    // costs a poll, a size query and a read, and a signal). Qt's bytes are
    // older than the system's, so they move first.
    if (!m_socket)
        return;
    if (m_socket->bytesAvailable() > 0)
        m_taken += m_socket->readAll();
    // The system is read only on a live connection whose end has not yet been seen; after the end,
    // recv would only report it again.
    if (m_fd < 0 || m_peerEnded || m_state != sckConnected)
        return;
    const qsizetype before = m_taken.size();
    bool ended = false;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            m_taken.append(buf, n);
            // A short read took all the system held: asking again would only
            // hear "nothing more". A full one may have left more behind it,
            // or the peer's end, which the next poll finds otherwise.
            if (size_t(n) < sizeof buf)
                break;
            continue;
        }
        // An interrupted call took no data and is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        if (n < 0 && errno != ECONNRESET) {
            // The error is taken by this read; Qt would have raised it.
            m_state = sckError;
            break;
        }
        ended = true;  // a reset reads as the end too
        break;
    }
    // The data's event goes first, so its answer is sent before the close.
    if (m_taken.size() > before && !m_dataDue)
        queueDataArrival();
    if (ended)
        peerClosed();
}

int SocketControl::waitForInput(int ms)
{
    if (!m_socket || m_state != sckConnected)
        return -1;
    // Waiting bytes or an already seen end answer at once, without a system call.
    if (available() > 0 || m_peerEnded)
        return 1;
    if (m_fd < 0)
        return -1;
    pollfd p{m_fd, POLLIN, 0};
    // A negative time-out would make poll wait without limit, so it is treated as 0, which checks
    // without waiting.
    const int r = ::poll(&p, 1, ms < 0 ? 0 : ms);
    if (r <= 0)
        return r < 0 ? -1 : 0;
    // POLLHUP counts as input because the next read reports the end; POLLERR or POLLNVAL alone
    // give -1.
    return (p.revents & (POLLIN | POLLHUP)) ? 1 : -1;
}

qint64 SocketControl::BytesReceived() const { return available(); }

QByteArray SocketControl::PeekData()
{
    // Reading from the system first lets a peek see bytes the event loop has not yet delivered.
    pollSocket();
    if (!m_socket)
        return {};
    if (m_socket->bytesAvailable() > 0)
        return m_taken + m_socket->peek(m_socket->bytesAvailable());
    return m_taken;
}

QByteArray SocketControl::GetData()
{
    pollSocket();
    if (m_socket && available() > 0) {
        // std::exchange empties m_taken in the same step, so the next call starts from nothing.
        QByteArray out = std::exchange(m_taken, QByteArray());
        if (m_socket->bytesAvailable() > 0)
            out += m_socket->readAll();
        return out;
    }
    // Example: after the peer half-closes and its last 10 bytes are taken, the next GetData finds
    // none, moves from 7 to 8 and throws.
    if (m_peerEnded && m_state == sckConnected)
        m_state = sckClosing;  // all it sent is taken
    if (m_state != sckConnected)
        throw AppError(kNotConnected, kSource, QStringLiteral("Socket is not connected"));
    return {};
}

// Each character becomes one byte; characters outside Latin-1 are not kept.
void SocketControl::SendData(const QString& text) { SendData(text.toLatin1()); }

void SocketControl::SendData(const QByteArray& bytes)
{
    if (m_state != sckConnected || !m_socket || m_fd < 0)
        throw AppError(kNotConnected, kSource, QStringLiteral("Socket is not connected"));
    // Straight to the system: one call, in order, and no notifier to arm and
    // disarm (each of which wakes the event loop) unless it takes less.
    m_unsent += bytes;
    // Bytes go out at once only when nothing was pending. Otherwise the armed write notifier sends
    // the whole queue, in order, when the system takes more.
    if (m_unsent.size() == bytes.size())
        sendUnsent();
}

void SocketControl::sendUnsent()
{
    qsizetype sent = 0;
    int failure = 0;
    while (sent < m_unsent.size()) {
        const ssize_t n =
            ::send(m_fd, m_unsent.constData() + sent, size_t(m_unsent.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else {
            // EAGAIN leaves the rest for the notifier; any other error is kept so that the queue
            // can be dropped below.
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
                failure = errno;
            break;
        }
    }
    // Example: of 100 queued bytes the system takes 60, so 40 remain and the notifier is enabled.
    m_unsent.remove(0, sent);
    if (failure != 0) {
        m_unsent.clear();
        // A broken pipe or a reset is reported as the peer's close, with CloseEvent; any other
        // failure sets state 9.
        if (failure == EPIPE || failure == ECONNRESET)
            peerClosed();
        else
            m_state = sckError;
    }
    if (m_writable)
        m_writable->setEnabled(!m_unsent.isEmpty());
}

QString SocketControl::LocalIP() const
{
    // Returns the first non-loopback IPv4 address in interface order; a machine without one
    // reports the loopback address.
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback())
            return a.toString();
    return QStringLiteral("127.0.0.1");
}

QString SocketControl::LocalHostName() const { return QHostInfo::localHostName(); }

QString SocketControl::RemoteHostIP() const
{
    // The requester comes first, so a ConnectionRequest handler sees the incoming peer rather than
    // this control's own connection.
    const QTcpSocket* s = m_requester ? m_requester.data() : m_socket;
    if (!s)
        return m_remoteHost;
    QHostAddress a = s->peerAddress();
    bool ok = false;
    const quint32 v4 = a.toIPv4Address(&ok);
    if (ok)
        a = QHostAddress(v4);  // "::ffff:127.0.0.1" on a dual-stack listener
    return a.toString();
}

}  // namespace platform
