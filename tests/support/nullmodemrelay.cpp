/*
 * Relays bytes between two pseudo-terminal masters on a worker thread: each chunk read from one
 * master is written whole to the other, and an eventfd lets the destructor break the thread's poll
 * so it can be joined.
 */
#include "tests/support/nullmodemrelay.h"

#include "tests/support/ptypair.h"

#include <cerrno>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace testsupport {
namespace {

// The masters are non-blocking: loop until everything is written.
void writeAll(int fd, const char* data, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n > 0) {
            data += n;
            size -= n;
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            // Any error other than EAGAIN or EINTR drops the rest of the chunk; a zero-byte write
            // falls through to the wait below.
            return;
        } else {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
        }
    }
}

}  // namespace

NullModemRelay::NullModemRelay(PtyPair& a, PtyPair& b)
    : m_a(a.masterFd()), m_b(b.masterFd()), m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    m_thread = std::thread([this] { run(); });
}

NullModemRelay::~NullModemRelay()
{
    // Set before the wake-up write so that the woken loop finds it and exits.
    m_stop = true;
    const uint64_t one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0) {
        // The thread still ends at its next poll time-out.
    }
    m_thread.join();
    ::close(m_wakeFd);
}

void NullModemRelay::run()
{
    char buf[4096];
    while (!m_stop) {
        pollfd fds[3] = {{m_a, POLLIN, 0}, {m_b, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        // A time-out or error goes round again to recheck m_stop; the wake fd is never read, it
        // only ends the wait.
        if (::poll(fds, 3, 200) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (!(fds[i].revents & POLLIN))
                continue;
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0)
                writeAll(i == 0 ? m_b : m_a, buf, n);
        }
    }
}

}  // namespace testsupport
