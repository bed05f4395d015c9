#pragma once
// The TCP socket control of both programs: one control is either a client
// (Connect), a listener (Listen) or the connection it accepted on itself
// (Accept after ConnectionRequest). State carries the control's own codes,
// which the link code tests:
//   0 closed, 2 listening, 6 connecting (host lookup included), 7 connected,
//   8 closing (the peer closed; held until Close), 9 error (held until Close).
// The control never enters 1 (open).
//
// Events (DataArrival, ConnectionRequest, CloseEvent) are raised on the
// window thread from the event loop, never from inside PeekData or GetData.
// CloseEvent means the peer closed the connection; this side's own Close
// raises none. Failures throw platform::AppError.
//
// A peer that ends its sending side may still read (a client that half-closes
// after its request): the control stays connected, and SendData works, until
// the bytes sent before the end have been taken and a read finds nothing
// more, or until CloseEvent is raised, which comes after the DataArrival of
// those bytes and never while a DataArrival handler runs.
// Text is one character per byte (Latin-1). GUI thread only.
//
// Example (a relay accepting one client on the same control):
//   sock.setLocalPort(0); sock.Listen();           // State() == 2
//   ConnectionRequest(id) -> sock.Close(); sock.Accept(id);  // State() == 7
#include <QAbstractSocket>
#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

class QSocketNotifier;
class QTcpServer;
class QTcpSocket;

namespace platform {

class SocketControl : public QObject {
    Q_OBJECT
public:
    static constexpr int sckClosed = 0;
    static constexpr int sckOpen = 1;
    static constexpr int sckListening = 2;
    static constexpr int sckConnecting = 6;
    static constexpr int sckConnected = 7;
    static constexpr int sckClosing = 8;
    static constexpr int sckError = 9;

    static constexpr int sckTCPProtocol = 0;
    static constexpr int sckUDPProtocol = 1;

    explicit SocketControl(QObject* parent = nullptr);
    ~SocketControl() override;

    // Only TCP (0) is offered.
    int Protocol() const { return m_protocol; }
    void setProtocol(int protocol);

    QString RemoteHost() const { return m_remoteHost; }
    void setRemoteHost(const QString& host) { m_remoteHost = host; }
    // The port to connect to; after Accept the peer's port; during a
    // ConnectionRequest handler the requester's port.
    int RemotePort() const;
    void setRemotePort(int port);
    // The port to listen on (0: the system chooses); after Listen the bound
    // port, after Connect the local end's port.
    int LocalPort() const { return m_localPort; }
    void setLocalPort(int port);

    // Starts connecting to RemoteHost:RemotePort; State follows.
    void Connect();
    void Connect(const QString& host, int port);
    // Listens on LocalPort; the address defaults to all addresses.
    void Listen(const QHostAddress& address = QHostAddress(QHostAddress::Any));
    // Takes the requester of ConnectionRequest(requestID) onto this control.
    // Valid while that handler runs, in state 0 or 2 (a listener is closed).
    void Accept(int requestID);
    // Closes the connection or stops listening; State becomes 0.
    void Close();

    int State() const { return m_state; }

    // Sends the bytes as they are, in order; what the system does not take at
    // once goes out from the event loop. Throws outside state 7.
    void SendData(const QByteArray& bytes);
    void SendData(const QString& text);
    // Copies everything waiting without taking it (empty when nothing waits).
    QByteArray PeekData();
    QString PeekText() { return QString::fromLatin1(PeekData()); }
    // Takes everything waiting; throws when nothing waits and the control is
    // not connected (or the peer has ended and all it sent is taken).
    QByteArray GetData();
    QString GetText() { return QString::fromLatin1(GetData()); }
    qint64 BytesReceived() const;
    // The peer has ended its sending side (closed, or only half-closed), as
    // a read or the event loop has seen; false again for a new connection.
    bool peerEnded() const { return m_peerEnded; }
    // Waits without handling events until input (or the peer's close) waits
    // or ms pass: 1 input, 0 time-out, -1 nothing to wait on (not connected).
    int waitForInput(int ms);

    QString LocalIP() const;
    QString LocalHostName() const;
    // The peer's address (the requester's during a ConnectionRequest).
    QString RemoteHostIP() const;

Q_SIGNALS:
    void DataArrival(qint32 bytesTotal);
    void ConnectionRequest(qint32 requestID);
    void CloseEvent();

private:
    void attach(QTcpSocket* socket);
    void holdDescriptor();
    void detachSocket();
    void onConnected();
    void onReadyRead();
    void onSocketError(QAbstractSocket::SocketError error);
    void onDisconnected();
    void onNewConnection();
    void peerClosed();
    void pollSocket();
    qint64 available() const;
    void queueDataArrival();
    void queueCloseEvent();
    void postCloseEvent();
    void sendUnsent();

    QTcpServer* m_server = nullptr;
    QTcpSocket* m_socket = nullptr;
    QHash<int, QTcpSocket*> m_parked;
    // Bytes read from the system by this control and not yet taken; always
    // older than what Qt's buffer holds.
    QByteArray m_taken;
    QPointer<QTcpSocket> m_requester;
    // A second descriptor of the connection, held until Close: Qt closes its
    // own as soon as it reads the peer's end, which would take the sending
    // side down with it. All reads and sends of the control go through it.
    int m_fd = -1;
    // Bytes SendData could not hand to the system yet, sent when it takes
    // more (write notifier on m_fd).
    QByteArray m_unsent;
    QSocketNotifier* m_writable = nullptr;
    int m_arrivalDepth = 0;
    bool m_closeAfterArrival = false;
    bool m_peerEnded = false;
    int m_protocol = sckTCPProtocol;
    QString m_remoteHost;
    int m_remotePort = 0;
    int m_localPort = 0;
    int m_state = sckClosed;
    int m_nextRequestId = 0;
    bool m_dataDue = false;
    bool m_closeRaised = false;
    quint64 m_generation = 0;
};

}  // namespace platform
