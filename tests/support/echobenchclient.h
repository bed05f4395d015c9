#pragma once
// A loopback TCP client of Echobench on the test's own thread and event
// loop. send() writes one chunk and pumps events until Echobench's log holds
// one more "Sent:" entry (written for every chunk, answered or not), so two
// quick writes never reach Echobench as one chunk. expect() pumps until
// exactly the given bytes have arrived.
#include <QByteArray>
#include <QTcpSocket>

namespace echobench {
class EchobenchMain;
}

namespace testsupport {

class EchobenchClient {
public:
    explicit EchobenchClient(echobench::EchobenchMain& main) : m_main(main) {}

    // Connects to 127.0.0.1:port; false when it fails or is refused.
    bool connectTo(quint16 port, int timeoutMs = 5000);
    // False when the connection did not stay up (refused or closed at once).
    bool refusedAt(quint16 port, int timeoutMs = 5000);
    bool send(const QByteArray& chunk, int timeoutMs = 5000);
    // The next bytes that arrive must be exactly these.
    bool expect(const QByteArray& bytes, int timeoutMs = 5000);
    void close();

    QTcpSocket& socket() { return m_socket; }
    QByteArray& pending() { return m_received; }
    // How many "Sent:" entries the log holds.
    int sentEntries() const;

private:
    void collect();

    echobench::EchobenchMain& m_main;
    QTcpSocket m_socket;
    QByteArray m_received;
};

// The port the window's txtLocalNetPort box shows, 0 when none.
quint16 shownPort(const echobench::EchobenchMain& main);

}  // namespace testsupport
