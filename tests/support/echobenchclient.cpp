/*
 * A test-side loopback client of Echobench. Every wait is a platform::waitUntil poll, so the test
 * thread's event loop keeps running Echobench and the socket together. send() compares the count
 * of "Sent:" entries before and after writing. expect() gathers incoming bytes into m_received and
 * consumes exactly as many as it compares.
 */
#include "tests/support/echobenchclient.h"

#include "echobench/EchobenchMain.h"
#include "platform/waits.h"

#include <QHostAddress>
#include <QLineEdit>
#include <QTest>
#include <QTextEdit>

namespace testsupport {

bool EchobenchClient::connectTo(quint16 port, int timeoutMs)
{
    m_socket.connectToHost(QHostAddress::LocalHost, port);
    // A refused connection never reaches the connected state, so it ends as false on timeout.
    return platform::waitUntil([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, timeoutMs);
}

bool EchobenchClient::refusedAt(quint16 port, int timeoutMs)
{
    QTcpSocket probe;
    bool gone = false;
    // An error and a close both count as refused. The probe is local, so a connection that stayed
    // up is dropped when it goes out of scope.
    QObject::connect(&probe, &QTcpSocket::errorOccurred, [&gone](QAbstractSocket::SocketError) { gone = true; });
    QObject::connect(&probe, &QTcpSocket::disconnected, [&gone] { gone = true; });
    probe.connectToHost(QHostAddress::LocalHost, port);
    return platform::waitUntil([&gone] { return gone; }, timeoutMs);
}

int EchobenchClient::sentEntries() const
{
    // Counts every "Sent:" anywhere in the log text, not only at line starts.
    return int(m_main.listReceive->toPlainText().count(QStringLiteral("Sent:")));
}

bool EchobenchClient::send(const QByteArray& chunk, int timeoutMs)
{
    const int before = sentEntries();
    m_socket.write(chunk);
    m_socket.flush();
    return platform::waitUntil([&] { return sentEntries() > before; }, timeoutMs);
}

void EchobenchClient::collect() { m_received += m_socket.readAll(); }

bool EchobenchClient::expect(const QByteArray& bytes, int timeoutMs)
{
    // The wait's result is ignored: on timeout the comparison below runs on shorter data and
    // fails.
    platform::waitUntil(
        [&] {
            collect();
            return m_received.size() >= bytes.size();
        },
        timeoutMs);
    const QByteArray got = m_received.left(bytes.size());
    // The compared bytes are consumed even on a mismatch, so the next expect starts after them.
    m_received.remove(0, got.size());
    if (got != bytes) {
        qWarning("expected %s, got %s", bytes.toHex(' ').constData(), got.toHex(' ').constData());
        return false;
    }
    return true;
}

void EchobenchClient::close()
{
    m_socket.disconnectFromHost();
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.waitForDisconnected(2000);
}

// toUInt gives 0 for empty or non-numeric text.
quint16 shownPort(const echobench::EchobenchMain& main) { return quint16(main.txtLocalNetPort->text().toUInt()); }

}  // namespace testsupport
