/*
 * Opens a raw pseudo-terminal pair with a non-blocking master that the test reads and writes under
 * deadlines, and points a port number at its slave in the settings store. A failing constructor
 * step keeps the error text and leaves the later descriptors at -1, so isValid stays false.
 */
#include "tests/support/ptypair.h"

#include "platform/settingsstore.h"
#include "tests/support/peercore.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Any failure up to here keeps the first errno text; a master already opened stays open and
    // the destructor closes it.
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    char name[256] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // A new slave echoes, works in lines and turns CR into LF.
    termios tio{};
    ::tcgetattr(m_slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void PtyPair::closeMaster()
{
    if (m_master >= 0)
        ::close(m_master);
    // Marked closed so the destructor does not close it twice and isValid turns false.
    m_master = -1;
}

bool PtyPair::write(const QByteArray& bytes, int timeoutMs)
{
    const qint64 deadline = peerNowMs() + timeoutMs;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        // EAGAIN, EINTR and a zero-byte write fall through to wait for room until the deadline;
        // any other error ends the write at once.
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        const qint64 left = deadline - peerNowMs();
        if (left <= 0)
            return false;
        pollfd p{m_master, POLLOUT, 0};
        ::poll(&p, 1, int(left));
    }
    return true;
}

QByteArray PtyPair::readAvailable()
{
    QByteArray out;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, n);
    }
    return out;
}

QByteArray PtyPair::read(int timeoutMs, int atLeast)
{
    const qint64 deadline = peerNowMs() + timeoutMs;
    QByteArray out = readAvailable();
    // Gives up with fewer than atLeast bytes once the deadline passes; an atLeast of 0 or less
    // returns after the first drain.
    while (out.size() < atLeast) {
        const qint64 left = deadline - peerNowMs();
        if (left <= 0)
            break;
        pollfd p{m_master, POLLIN, 0};
        if (::poll(&p, 1, int(left)) > 0)
            out += readAvailable();
    }
    return out;
}

PortMapFixture::PortMapFixture(int comNumber) : m_number(comNumber)
{
    // The mapping is saved only when the pair opened, while the destructor deletes the COM<number>
    // entry either way.
    if (m_pty.isValid())
        platform::SaveSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"),
                              QStringLiteral("COM%1").arg(comNumber), m_pty.slavePath());
}

PortMapFixture::~PortMapFixture()
{
    platform::DeleteSetting(QStringLiteral("Panelcast"), QStringLiteral("SerialPorts"),
                            QStringLiteral("COM%1").arg(m_number));
}

}  // namespace testsupport
