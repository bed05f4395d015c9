/*
 * Sets up a loopback listener on a system-chosen port whose accept queue a parked client fills,
 * and closes both sockets in the destructor. Any failing step returns early and leaves m_port at
 * 0.
 */
#include "tests/support/fulllistener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

FullListener::FullListener()
{
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // Port 0 in the zeroed address lets bind pick a free port, and getsockname writes the chosen
    // one back into a for the connect below.
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(m_listenFd, 0) != 0
        || ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return;
    // The parked client completes its handshake into the queue and fills it.
    m_parkedFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_parkedFd < 0 || ::connect(m_parkedFd, reinterpret_cast<sockaddr*>(&a), len) != 0)
        return;
    // Set only after the parked connect succeeds, so a nonzero port means every step above
    // succeeded.
    m_port = ntohs(a.sin_port);
}

FullListener::~FullListener()
{
    if (m_parkedFd >= 0)
        ::close(m_parkedFd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
}

}  // namespace testsupport
