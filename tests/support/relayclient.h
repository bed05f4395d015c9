#pragma once
// A TCP client on the test's thread for relay tests: connects (optionally
// from a given loopback address), sends, and reads while pumping the test's
// events, so the relay in the same process runs meanwhile. Milliseconds.
#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>

namespace testsupport {

// A TCP port that was free a moment ago (bound on all addresses, port 0).
quint16 freeTcpPort();

class RelayClient {
public:
    // Connects to host:port, bound to from when given; false on failure or
    // after timeoutMs.
    bool connectTo(quint16 port, const QHostAddress& from = QHostAddress(),
                   const QHostAddress& host = QHostAddress(QHostAddress::LocalHost), int timeoutMs = 3000);
    // Retries every 100 ms until connected or timeoutMs pass.
    bool connectRetrying(quint16 port, int timeoutMs);
    void send(const QByteArray& bytes);
    // Everything received until at least n bytes are here or timeoutMs pass.
    QByteArray readUntil(int n, int timeoutMs);
    // True when nothing arrives for ms.
    bool quietFor(int ms);
    // True when the peer closes the connection within timeoutMs.
    bool closedWithin(int timeoutMs);
    // How many separate reads brought the bytes taken so far.
    int readsTaken() const { return m_reads; }
    void close();
    QTcpSocket& socket() { return m_socket; }

private:
    void pull();

    QTcpSocket m_socket;
    QByteArray m_received;
    int m_reads = 0;
};

}  // namespace testsupport
