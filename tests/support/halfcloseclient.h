#pragma once
// A loopback TCP client that sends its request and then ends its sending
// side (shutdown for writing), as `printf ... | socat - TCP:...` does, and
// reads on until the server closes. Plain POSIX socket on the test's thread;
// the reads pump the test's events, so a server in the same thread answers
// meanwhile. Milliseconds throughout.
#include <QByteArray>

namespace testsupport {

class HalfCloseClient {
public:
    HalfCloseClient() = default;
    ~HalfCloseClient();
    HalfCloseClient(const HalfCloseClient&) = delete;
    HalfCloseClient& operator=(const HalfCloseClient&) = delete;

    // Connects to 127.0.0.1:port; false when refused.
    bool connectTo(quint16 port);
    // Sends the bytes in full (blocking; callable from another thread).
    bool sendAll(const QByteArray& bytes);
    // Sends the bytes in full, then shuts the sending side down.
    bool sendAndEnd(const QByteArray& bytes);
    // Pumps events and reads until the server's end of stream or the time-out;
    // everything read so far is in received().
    bool readToEnd(int timeoutMs = 5000);
    // Pumps events and reads until at least n bytes have come in all.
    bool readAtLeast(qsizetype n, int timeoutMs = 5000);

    const QByteArray& received() const { return m_received; }
    bool ended() const { return m_ended; }

private:
    // Takes what waits without blocking; notes the server's end.
    void collect();

    int m_fd = -1;
    QByteArray m_received;
    bool m_ended = false;
};

}  // namespace testsupport
