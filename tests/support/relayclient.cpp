/*
 * Drives a QTcpSocket from the test's thread, checking its state and data while pumping events so
 * an in-process relay can answer. Every read goes through pull, which appends to one buffer that
 * readUntil empties at its start.
 */
#include "tests/support/relayclient.h"

#include "platform/waits.h"

#include <QElapsedTimer>
#include <QTcpServer>

namespace testsupport {

quint16 freeTcpPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::Any, 0))
        return 0;
    // The port is free only until something else binds it after this close.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool RelayClient::connectTo(quint16 port, const QHostAddress& from, const QHostAddress& host, int timeoutMs)
{
    m_socket.abort();
    if (!from.isNull() && !m_socket.bind(from))
        return false;
    m_socket.connectToHost(host, port);
    // Waiting ends on either a connection or a refusal falling back to unconnected; only the first
    // counts as success.
    return platform::waitUntil(
               [this] {
                   return m_socket.state() == QAbstractSocket::ConnectedState
                          || m_socket.state() == QAbstractSocket::UnconnectedState;
               },
               timeoutMs)
           && m_socket.state() == QAbstractSocket::ConnectedState;
}

bool RelayClient::connectRetrying(quint16 port, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    // Each try may take up to 1000 ms plus the 100 ms pause, so the whole call can run past
    // timeoutMs by about one try.
    while (t.elapsed() < timeoutMs) {
        if (connectTo(port, QHostAddress(), QHostAddress(QHostAddress::LocalHost), 1000))
            return true;
        platform::waitMs(100);
    }
    return false;
}

void RelayClient::send(const QByteArray& bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

void RelayClient::pull()
{
    const QByteArray chunk = m_socket.readAll();
    if (!chunk.isEmpty()) {
        m_received += chunk;
        // Only non-empty reads count, so readsTaken tells how many pieces the bytes came in.
        ++m_reads;
    }
}

QByteArray RelayClient::readUntil(int n, int timeoutMs)
{
    m_received.clear();
    m_reads = 0;
    QElapsedTimer t;
    t.start();
    for (;;) {
        pull();
        if (m_received.size() >= n || t.elapsed() >= timeoutMs)
            break;
        platform::pumpEventsFor(5);
    }
    return m_received;
}

bool RelayClient::quietFor(int ms) { return readUntil(1, ms).isEmpty(); }

bool RelayClient::closedWithin(int timeoutMs)
{
    return platform::waitUntil(
        [this] {
            pull();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
}

void RelayClient::close()
{
    m_socket.disconnectFromHost();
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.waitForDisconnected(1000);
}

}  // namespace testsupport
