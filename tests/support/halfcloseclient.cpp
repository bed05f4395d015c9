/*
 * Runs a plain POSIX loopback client. connectTo opens m_fd; sendAll and sendAndEnd write, and the
 * read methods poll collect inside platform::waitUntil. Each poll appends what is queued to
 * m_received and sets m_ended on end of stream or a hard error, so both reads see the same
 * accumulated state.
 */
#include "tests/support/halfcloseclient.h"

#include "platform/waits.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

HalfCloseClient::~HalfCloseClient()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool HalfCloseClient::connectTo(quint16 port)
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // On loopback the system completes the handshake against the listen
    // queue, so this returns without the server's event loop.
    return ::connect(m_fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
}

bool HalfCloseClient::sendAll(const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero or any error other than EINTR stops with false; bytes already sent stay sent.
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

bool HalfCloseClient::sendAndEnd(const QByteArray& bytes) { return sendAll(bytes) && ::shutdown(m_fd, SHUT_WR) == 0; }

void HalfCloseClient::collect()
{
    char buf[65536];
    for (;;) {
        // MSG_DONTWAIT keeps each poll from blocking so waitUntil can pump events between polls;
        // the loop drains everything queued.
        const ssize_t n = ::recv(m_fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) {
            m_received.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // 0 is the server's orderly close; EAGAIN only means nothing is queued yet, so the poll
        // returns without ending.
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
            m_ended = true;
        return;
    }
}

bool HalfCloseClient::readToEnd(int timeoutMs)
{
    return platform::waitUntil(
        [this] {
            collect();
            return m_ended;
        },
        timeoutMs);
}

bool HalfCloseClient::readAtLeast(qsizetype n, int timeoutMs)
{
    // The size is checked again after the wait because end of stream also stops it: a server that
    // closes after 3 of 5 wanted bytes gives false.
    return platform::waitUntil(
               [this, n] {
                   collect();
                   return m_received.size() >= n || m_ended;
               },
               timeoutMs)
           && m_received.size() >= n;
}

}  // namespace testsupport
