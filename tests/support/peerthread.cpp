/*
 * Runs a peer core behind a pseudo-terminal master or a loopback TCP socket on its own thread.
 * Each pass polls the data descriptor with an eventfd, hands input to the core, queues its replies
 * by due time, fires its timer and writes what is due. Every transport registers in a global list,
 * so the test clock can ask through allPeersIdle whether all peers wait and can wake them after a
 * jump.
 */
#include "tests/support/peerthread.h"

#include "tests/support/ptypair.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

namespace {
std::mutex g_peersLock;
std::vector<PeerThread*> g_peers;
}  // namespace

// Stops at the first busy peer; false then comes back with due holding only the earlier peers'
// times.
bool allPeersIdle(qint64& due)
{
    std::lock_guard<std::mutex> l(g_peersLock);
    due = -1;
    for (const PeerThread* peer : g_peers) {
        qint64 next = -1;
        if (!peer->idle(next))
            return false;
        if (next >= 0 && (due < 0 || next < due))
            due = next;
    }
    return true;
}

void wakeAllPeers()
{
    std::lock_guard<std::mutex> l(g_peersLock);
    for (PeerThread* peer : g_peers)
        peer->wakeUp();
}

PeerThread::PeerThread(PeerCore& core) : m_core(core)
{
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The core's wake-up writes to the eventfd, so an injection from the test's thread breaks this
    // thread's poll.
    m_core.setWakeup([this] {
        const quint64 one = 1;
        [[maybe_unused]] const auto n = ::write(m_wakeFd, &one, sizeof one);
    });
    // Registered before the derived constructor starts the thread; idle() reports busy until the
    // first poll, since m_busy starts true.
    std::lock_guard<std::mutex> l(g_peersLock);
    g_peers.push_back(this);
}

PeerThread::~PeerThread()
{
    stop();
    // Cleared before the fd is closed so the core can no longer write to it.
    m_core.setWakeup({});
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void PeerThread::startThread()
{
    m_thread = std::thread([this] { run(); });
}

void PeerThread::stop()
{
    {
        // Removed from the registry first so the clock stops asking this peer while it shuts down.
        std::lock_guard<std::mutex> l(g_peersLock);
        std::erase(g_peers, this);
    }
    m_stop = true;
    const quint64 one = 1;
    [[maybe_unused]] const auto n = ::write(m_wakeFd, &one, sizeof one);
    // Not joinable when no thread was started (a TcpPeer whose socket setup failed) or on the
    // second call, from the base destructor.
    if (m_thread.joinable())
        m_thread.join();
}

void PeerThread::wakeUp()
{
    const quint64 one = 1;
    [[maybe_unused]] const auto n = ::write(m_wakeFd, &one, sizeof one);
}

bool PeerThread::idle(qint64& due) const
{
    due = m_nextDue.load();
    if (m_busy.load() || (due >= 0 && due <= peerNowMs()))
        return false;
    // Bytes the program has sent are read before the clock may move on.
    const int fd = m_watched.load();
    if (fd < 0)
        return true;
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0 || !(p.revents & POLLIN);
}

// The due time and watched fd are stored before m_busy is cleared; an untimed poll waits without
// limit.
int PeerThread::pollFor(pollfd* fds, int count, bool timed)
{
    const int timeout = timed ? pollTimeoutMs() : -1;
    m_nextDue = timed ? nextDueMs() : -1;
    m_watched = fds[0].fd;
    m_busy = false;
    const int r = ::poll(fds, nfds_t(count), timeout);
    m_busy = true;
    return r;
}

void PeerThread::drainWake()
{
    quint64 v;
    [[maybe_unused]] const auto n = ::read(m_wakeFd, &v, sizeof v);
}

void PeerThread::schedule(const Reply& reply)
{
    // An answer never overtakes an earlier one.
    qint64 t = peerNowMs();
    for (const TimedWrite& w : reply) {
        t += w.delayMs;
        if (!m_out.empty() && m_out.back().due > t)
            t = m_out.back().due;
        m_out.push_back({t, w.bytes});
    }
}

void PeerThread::runTimer()
{
    const qint64 at = m_core.nextTimerMs();
    if (at >= 0 && at <= peerNowMs())
        schedule(m_core.onTimer());
}

qint64 PeerThread::nextDueMs() const
{
    qint64 next = -1;
    if (!m_out.empty())
        next = m_out.front().due;
    const qint64 timer = m_core.nextTimerMs();
    if (timer >= 0 && (next < 0 || timer < next))
        next = timer;
    return next;
}

int PeerThread::pollTimeoutMs() const
{
    const qint64 next = nextDueMs();
    if (next < 0)
        return -1;
    // An overdue time gives 0; the 60 s ceiling keeps the value in an int and makes the thread
    // look again at least each minute.
    return int(qBound<qint64>(qint64(0), next - peerNowMs(), qint64(60000)));
}

bool PeerThread::flushDue(int fd)
{
    while (!m_out.empty() && m_out.front().due <= peerNowMs()) {
        const QByteArray bytes = m_out.front().bytes;
        m_out.pop_front();
        qsizetype done = 0;
        while (done < bytes.size()) {
            // MSG_NOSIGNAL turns a closed TCP peer into an error instead of SIGPIPE; a
            // pseudo-terminal master gives ENOTSOCK and is written with write() instead.
            const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
            const ssize_t m =
                (n < 0 && errno == ENOTSOCK) ? ::write(fd, bytes.constData() + done, size_t(bytes.size() - done)) : n;
            if (m > 0) {
                done += m;
                continue;
            }
            if (m < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            // A full descriptor waits up to 100 ms for room before retrying; a stop request ends
            // the flush.
            pollfd p{fd, POLLOUT, 0};
            ::poll(&p, 1, 100);
            if (m_stop)
                return false;
        }
    }
    return true;
}

PtyPeer::PtyPeer(PtyPair& pty, PeerCore& core) : PeerThread(core), m_master(pty.masterFd()) { startThread(); }

PtyPeer::~PtyPeer() { stop(); }

void PtyPeer::run()
{
    char buf[4096];
    while (!m_stop) {
        pollfd fds[2] = {{m_master, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        const int r = pollFor(fds, 2, true);
        if (m_stop)
            break;
        if (r > 0 && (fds[1].revents & POLLIN))
            drainWake();
        if (r > 0 && (fds[0].revents & POLLIN)) {
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                schedule(m_core.onInput(QByteArray(buf, n), PtyPair::lineBaudOf(m_master)));
        } else if (r > 0 && (fds[0].revents & (POLLHUP | POLLERR))) {
            ::usleep(5000);  // no slave open at the moment
        }
        // Timer and due writes are handled on every pass, whether the poll returned input, a
        // wake-up or a time-out.
        runTimer();
        flushDue(m_master);
    }
}

TcpPeer::TcpPeer(PeerCore& core) : PeerThread(core)
{
    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, read back below with getsockname.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 4) != 0
        || ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        // After any failure there is no listening socket and no thread; isValid() then returns
        // false.
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
        return;
    }
    m_port = ntohs(a.sin_port);
    startThread();
}

TcpPeer::~TcpPeer()
{
    stop();
    if (m_client >= 0)
        ::close(m_client);
    if (m_listen >= 0)
        ::close(m_listen);
}

void TcpPeer::setCloseAfterLine(const QByteArray& line)
{
    std::lock_guard<std::mutex> l(m_lock);
    m_closeAfter = line;
}

void TcpPeer::dropClient()
{
    m_dropRequested = true;
    wakeUp();
    // Waits up to about 5 s (5000 × 1 ms) for the thread to clear the request.
    for (int i = 0; i < 5000 && m_dropRequested.load() && !m_stop.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TcpPeer::closeClient()
{
    ::close(m_client);
    m_client = -1;
    // Queued writes and any partial line of the old client are dropped, so nothing reaches the
    // next one.
    m_out.clear();
    m_lineBuf.clear();
    m_closePending = false;
    m_core.onConnectionEnd();
}

void TcpPeer::run()
{
    char buf[4096];
    while (!m_stop) {
        const int watched = m_client >= 0 ? m_client : m_listen;
        pollfd fds[2] = {{watched, POLLIN, 0}, {m_wakeFd, POLLIN, 0}};
        // Without a client the poll waits only for a connection or a wake-up, not for the timer.
        const int r = pollFor(fds, 2, m_client >= 0);
        if (m_stop)
            break;
        if (r > 0 && (fds[1].revents & POLLIN))
            drainWake();
        if (m_dropRequested.load()) {
            if (m_client >= 0)
                closeClient();
            m_dropRequested = false;
            continue;
        }
        if (m_client < 0) {
            if (r > 0 && (fds[0].revents & POLLIN)) {
                m_client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
                if (m_client >= 0) {
                    // The status and value of an answer go out as one segment.
                    const int one = 1;
                    ::setsockopt(m_client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                    ++m_accepted;
                    m_core.onConnectionStart();
                }
            }
            continue;
        }
        if (r > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) {
            const ssize_t n = ::recv(m_client, buf, sizeof buf, 0);
            // Zero means the client closed and a negative value an error; both end the connection.
            if (n <= 0) {
                closeClient();
                continue;
            }
            const QByteArray chunk(buf, n);
            schedule(m_core.onInput(chunk, 0));
            std::lock_guard<std::mutex> l(m_lock);
            // Lines are collected only while a close line is set; they are split at CR and
            // compared without it.
            if (!m_closeAfter.isNull()) {
                m_lineBuf += chunk;
                int cr;
                while ((cr = m_lineBuf.indexOf('\r')) >= 0) {
                    if (m_lineBuf.left(cr) == m_closeAfter)
                        m_closePending = true;
                    m_lineBuf.remove(0, cr + 1);
                }
            }
        }
        runTimer();
        if (!flushDue(m_client)) {
            closeClient();
            continue;
        }
        // The close waits until every queued write, including the answer to that line, has gone
        // out.
        if (m_closePending && m_out.empty())
            closeClient();
    }
}

}  // namespace testsupport
