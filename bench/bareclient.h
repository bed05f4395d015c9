#pragma once
// A blocking loopback TCP client that knows nothing but the bytes: the floor
// the benchmarks hold the program's own link against. One write per send();
// TCP_NODELAY. Any thread, one thread per client.
#include <QByteArray>
#include <QtGlobal>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

// A blocking client that knows nothing but the bytes.
class BareClient {
public:
    explicit BareClient(quint16 port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(port);
        const int one = 1;
        ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~BareClient()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool ok() const { return m_fd >= 0; }
    void send(const QByteArray& b) { [[maybe_unused]] auto n = ::send(m_fd, b.constData(), size_t(b.size()), 0); }
    // Reads until `crs` CRs (counted from the start) or `bytes` bytes came.
    QByteArray read(int crs, int bytes = -1)
    {
        QByteArray got;
        char buf[4096];
        while ((bytes >= 0 && got.size() < bytes) || (bytes < 0 && got.count('\r') < crs)) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            got.append(buf, n);
        }
        return got;
    }

private:
    int m_fd = -1;
};
